// Line index build speed against `wc -l` on the same files, in the same run.
// Usage: bench_line_index [--size-mb N] [--nolf-mb N] [--binary-mb N] [--repeat N] [--dir FOLDER] [--verbose]
// --verbose prints every pass.
// The files are generated into a temporary folder (below --dir when given) and removed after.
#include "common/BenchFiles.h"

#include <orv/XLineReaderDA.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Sizes count millions of bytes, and a size of 0 or less skips that file.
struct Options
{
    qint64 linesMb = 1024;
    qint64 noLfMb = 200;
    qint64 binaryMb = 1024;
    int repeat = 3;
    bool verbose = false;
    QString dir;
};

using benchfiles::makeBinary;
using benchfiles::makeLines;

// Brings makeOneLine to the two-argument signature that Job::make needs.
bool makeNoLineFeeds(const QString& path, qint64 bytes)
{
    return benchfiles::makeOneLine(path, bytes, false);
}

// Wall time, CPU time (user + sys) and minor page faults of one pass.
struct Pass
{
    double wall = 0;
    double cpu = 0;
    long faults = 0;
};

// A snapshot of running totals: one pass is the difference between two of them.
struct Usage
{
    double cpu = 0;
    long faults = 0;

    static Usage of(int who)
    {
        rusage ru{};
        ::getrusage(who, &ru);
        Usage u;
        // Whole seconds and microseconds are summed apart: 1 s user, 0 s system and 200000 +
        // 300000 microseconds give 1.5.
        u.cpu = ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
        // Minor and major faults are added, so pages that had to be read from disk count too.
        u.faults = ru.ru_minflt + ru.ru_majflt;
        return u;
    }
};

// Times a whole wc process, its start included.
Pass secondsOfWc(const QString& path)
{
    const Usage before = Usage::of(RUSAGE_CHILDREN);
    QElapsedTimer t;
    t.start();
    QProcess wc;
    wc.setProgram(QStringLiteral("wc"));
    wc.setArguments({QStringLiteral("-l"), path});
    wc.start();
    wc.waitForFinished(-1);
    Pass p;
    p.wall = t.nsecsElapsed() / 1e9;
    // A child enters RUSAGE_CHILDREN only once it has ended and been waited for, so this snapshot
    // must follow waitForFinished().
    const Usage after = Usage::of(RUSAGE_CHILDREN);
    p.cpu = after.cpu - before.cpu;
    p.faults = after.faults - before.faults;
    if (wc.exitCode() != 0)
        std::fprintf(stderr, "wc -l failed on %s\n", qPrintable(path));
    return p;
}

// Indexes the file in this process with a new reader for each pass, and hands the line count back
// through records.
Pass secondsOfIndex(const QString& path, unsigned long long& records)
{
    const Usage before = Usage::of(RUSAGE_SELF);
    QElapsedTimer t;
    t.start();
    Pass p;
    {
        orv::XLineReaderDA reader;
        if (!reader.openFile(path, 65536, true))
            std::fprintf(stderr, "cannot index %s\n", qPrintable(path));
        records = reader.countLines();
        // Taken while the reader still exists, so wall time leaves out its destruction; the CPU
        // time and faults are read after the scope and include it.
        p.wall = t.nsecsElapsed() / 1e9;
    }
    const Usage after = Usage::of(RUSAGE_SELF);
    p.cpu = after.cpu - before.cpu;
    p.faults = after.faults - before.faults;
    return p;
}

void measure(const char* label, const QString& path, int repeat, bool verbose)
{
    const double mb = QFile(path).size() / 1e6;
    secondsOfWc(path); // warm the page cache
    // The huge start times let the first pass replace them.
    Pass wcBest{1e30, 0, 0}, idxBest{1e30, 0, 0}, idxFirst, wcFirst;
    double worstRatio = 1e30;
    long fewestFaults = -1, mostFaults = 0;
    unsigned long long records = 0;
    for (int i = 0; i < repeat; ++i) {
        // Both programs run in each pass, so a slow spell of the machine is likelier to touch both
        // than just one.
        const Pass w = secondsOfWc(path);
        const Pass x = secondsOfIndex(path, records);
        if (i == 0) {
            idxFirst = x;
            wcFirst = w;
        }
        if (verbose)
            std::printf("  pass %d: index %.3f s cpu %.3f s faults %ld; wc -l %.3f s\n", i + 1, x.wall, x.cpu, x.faults,
                        w.wall);
        // The whole Pass is kept, so the CPU time and faults printed belong to the fastest pass
        // and are not minimums of their own.
        if (w.wall < wcBest.wall)
            wcBest = w;
        if (x.wall < idxBest.wall)
            idxBest = x;
        // Above 1 the index is faster: wc at 0.6 s and the index at 0.2 s give 3. This ratio
        // compares times of the same pass, while the main ratio divides two best times that may
        // come from different passes.
        worstRatio = std::min(worstRatio, w.wall / x.wall);
        // -1 means no pass yet, since 0 is a possible fault count.
        fewestFaults = fewestFaults < 0 ? x.faults : std::min(fewestFaults, x.faults);
        mostFaults = std::max(mostFaults, x.faults);
    }
    std::printf("%-14s %6.0f MB  index %7.1f MB/s (%llu records)  wc -l %7.1f MB/s  ratio %.2f (worst pass %.2f)\n",
                label, mb, mb / idxBest.wall, records, mb / wcBest.wall, wcBest.wall / idxBest.wall, worstRatio);
    std::printf("%-14s best passes: index wall %.3f s cpu %.3f s faults %ld (all passes %ld-%ld); "
                "wc -l wall %.3f s cpu %.3f s faults %ld\n",
                "", idxBest.wall, idxBest.cpu, idxBest.faults, fewestFaults, mostFaults, wcBest.wall, wcBest.cpu,
                wcBest.faults);
    // the first pass gets fresh memory for its index; later ones may take the block of the one before
    std::printf("%-14s first pass: index wall %.3f s cpu %.3f s faults %ld; wc -l wall %.3f s; ratio %.2f\n", "",
                idxFirst.wall, idxFirst.cpu, idxFirst.faults, wcFirst.wall, wcFirst.wall / idxFirst.wall);
    // Shows the finished rows before the next file is generated, even when the output goes to a
    // pipe.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options opt;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--verbose")) {
            opt.verbose = true;
            continue;
        }
        // A last key without a value ends the parsing and is ignored.
        if (i + 1 >= args.size())
            break;
        const QString& key = args[i];
        const QString& val = args[i + 1];
        if (key == QLatin1String("--size-mb"))
            opt.linesMb = val.toLongLong();
        else if (key == QLatin1String("--nolf-mb"))
            opt.noLfMb = val.toLongLong();
        else if (key == QLatin1String("--binary-mb"))
            opt.binaryMb = val.toLongLong();
        else if (key == QLatin1String("--repeat"))
            opt.repeat = std::max(1, val.toInt());
        else if (key == QLatin1String("--dir"))
            opt.dir = val;
        // Steps over the value, also after an unknown key.
        ++i;
    }
    // The folder is removed by its destructor, so the early returns below clean up too.
    QTemporaryDir tmp(opt.dir.isEmpty() ? QString() : opt.dir + QStringLiteral("/bench-XXXXXX"));
    if (!tmp.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    std::printf("index build (maximal line length 65536) against wc -l, best of %d; ratio = wc time / index time\n",
                opt.repeat);

    struct Job
    {
        const char* label;
        const char* file;
        qint64 mb;
        bool (*make)(const QString&, qint64);
    };
    const Job jobs[] = {{"80-byte lines", "lines.txt", opt.linesMb, makeLines},
                        {"no line feeds", "nolf.txt", opt.noLfMb, makeNoLineFeeds},
                        {"binary", "binary.bin", opt.binaryMb, makeBinary}};
    for (const Job& job : jobs) {
        // Text that is not a number also ends up here, as toLongLong() turns it into 0.
        if (job.mb <= 0)
            continue;
        const QString path = tmp.filePath(QString::fromLatin1(job.file));
        // Decimal megabytes, matching the division by 1e6 in measure(): 1024 gives 1,024,000,000
        // bytes.
        if (!job.make(path, job.mb * 1000 * 1000)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        measure(job.label, path, opt.repeat, opt.verbose);
        // Removed before the next file is made, so the disk needs room for the largest file and
        // not for the sum.
        QFile::remove(path);
    }
    return 0;
}
