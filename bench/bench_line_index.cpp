// Line index build speed against `wc -l` on the same files, in the same run.
// Usage: bench_line_index [--size-mb N] [--nolf-mb N] [--binary-mb N] [--repeat N] [--dir FOLDER]
// The files are generated into a temporary folder (below --dir when given) and removed after.
#include "common/BenchFiles.h"

#include <orv/XLineReaderDA.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

struct Options
{
    qint64 linesMb = 1024;
    qint64 noLfMb = 200;
    qint64 binaryMb = 1024;
    int repeat = 3;
    QString dir;
};

using benchfiles::makeBinary;
using benchfiles::makeLines;

bool makeNoLineFeeds(const QString& path, qint64 bytes)
{
    return benchfiles::makeOneLine(path, bytes, false);
}

double secondsOfWc(const QString& path)
{
    QElapsedTimer t;
    t.start();
    QProcess wc;
    wc.setProgram(QStringLiteral("wc"));
    wc.setArguments({QStringLiteral("-l"), path});
    wc.start();
    wc.waitForFinished(-1);
    const double s = t.nsecsElapsed() / 1e9;
    if (wc.exitCode() != 0)
        std::fprintf(stderr, "wc -l failed on %s\n", qPrintable(path));
    return s;
}

double secondsOfIndex(const QString& path, unsigned long long& records)
{
    QElapsedTimer t;
    t.start();
    orv::XLineReaderDA reader;
    if (!reader.openFile(path, 65536, true))
        std::fprintf(stderr, "cannot index %s\n", qPrintable(path));
    records = reader.countLines();
    return t.nsecsElapsed() / 1e9;
}

void measure(const char* label, const QString& path, int repeat)
{
    const double mb = QFile(path).size() / 1e6;
    secondsOfWc(path); // warm the page cache
    double wcBest = 1e30, idxBest = 1e30;
    unsigned long long records = 0;
    for (int i = 0; i < repeat; ++i) {
        wcBest = std::min(wcBest, secondsOfWc(path));
        idxBest = std::min(idxBest, secondsOfIndex(path, records));
    }
    std::printf("%-22s %8.0f MB  index %8.1f MB/s (%llu records)  wc -l %8.1f MB/s  ratio %.2f\n", label, mb,
                mb / idxBest, records, mb / wcBest, wcBest / idxBest);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options opt;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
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
    }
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
        if (job.mb <= 0)
            continue;
        const QString path = tmp.filePath(QString::fromLatin1(job.file));
        if (!job.make(path, job.mb * 1000 * 1000)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        measure(job.label, path, opt.repeat);
        QFile::remove(path);
    }
    return 0;
}
