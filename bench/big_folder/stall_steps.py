#!/usr/bin/env python3
"""The GUI thread's steps in each stall a window told (BENCH_STALLS=1), from a profile of the same run.

  BENCH_STALLS=1 perf record -k CLOCK_MONOTONIC -F 299 --call-graph dwarf,32768 -o run.perf \\
      build-release/bench/bench_big_folder --churn DIR 2> run.log
  bench/big_folder/stall_steps.py run.perf run.log [--min-ms 100] [--depth 8]
"""
import argparse
import collections
import re
import subprocess


def samples(perf, tid, start, end):
    out = subprocess.run(['perf', 'script', '-i', perf, '--tid', tid, '--time', '%.6f,%.6f' % (start, end),
                          '-F', 'ip,sym'], capture_output=True, text=True, check=False).stdout
    for block in out.split('\n\n'):
        frames = [line.strip().split(None, 1)[-1] for line in block.strip().split('\n') if line.strip()]
        frames = [f for f in frames if 'unknown' not in f]
        if frames:
            yield frames


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('perf')
    ap.add_argument('log')
    ap.add_argument('--min-ms', type=int, default=100)
    ap.add_argument('--depth', type=int, default=8)
    args = ap.parse_args()
    # the GUI thread is the process's first: its thread id is the process id
    first = subprocess.run(['perf', 'script', '-i', args.perf, '-F', 'pid'], capture_output=True, text=True,
                           check=False).stdout.split()
    tid = first[0] if first else ''
    for line in open(args.log, encoding='utf-8', errors='replace'):
        m = re.match(r'STALL end (\S+) ms (\d+)', line)
        if not m or int(m.group(2)) < args.min_ms:
            continue
        end, ms = float(m.group(1)), int(m.group(2))
        steps = collections.Counter(' < '.join(f[:args.depth]) for f in samples(args.perf, tid, end - ms / 1000, end))
        print('=== stall %d ms ending at %.3f, %d samples' % (ms, end, sum(steps.values())))
        for step, count in steps.most_common(6):
            print('  %4d %s' % (count, step[:400]))


if __name__ == '__main__':
    main()
