// The text view over large files, offscreen, against `wc -l` on the same files in the same run.
// Usage: bench_text_view [--lines-mb N] [--long-mb N] [--cjk-mb N] [--dir FOLDER]
//        bench_text_view --screenshot FILE.png   (the text preview with hits on a small fixture)
// Times are wall-clock milliseconds of the GUI thread; "paint" is one render of the viewport into an
// image; "CPU" is the GUI thread's own CPU time (wall times move with the machine's load).
// BENCH_STEPS=1 prints every resize step and every event-loop turn over 8 ms.
#include "common/BenchFiles.h"

#include <orv/XLineInfo.h>
#include <orv/dadi/XRamLayerGroup.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/viewText/XTextView.h>
#include <orv/lumex/viewText/XTextViewModel.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <functional>

using orv::dadi::XRam;
using orv::viewText::XTextView;
using orv::viewText::XTextViewModel_File;

namespace {

using benchfiles::makeLines;
using benchfiles::Random;
using benchfiles::writeChunks;

bool makeLongLine(const QString& path, qint64 bytes)
{
    return benchfiles::makeOneLine(path, bytes, true);
}

// CJK lines of about 80 bytes (26 characters of 3 bytes and a line feed)
bool makeCjk(const QString& path, qint64 bytes)
{
    Random rnd;
    return writeChunks(path, bytes, [&rnd](QByteArray& chunk) {
        QString text;
        for (int line = 0; line < 8192; ++line) {
            for (int i = 0; i < 26; ++i)
                text += QChar(0x4E00 + static_cast<int>(rnd.next() % 0x5000));
            text += QLatin1Char('\n');
        }
        chunk = text.toUtf8();
    });
}

double msSince(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

double msOfWc(const QString& path)
{
    QElapsedTimer t;
    t.start();
    QProcess wc;
    wc.start(QStringLiteral("wc"), {QStringLiteral("-l"), path});
    wc.waitForFinished(-1);
    return msSince(t);
}

// Resident memory in MB from /proc/self/status: "VmRSS", "RssAnon" (heap, index) or "RssFile"
// (pages of mapped files, the shown file among them).
long rssMb(const char* key = "VmRSS")
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

// CPU time of the calling thread: the GUI thread's own work, apart from waiting for a busy machine.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Page faults and voluntary context switches (waits) of the calling thread so far.
std::pair<long, long> threadFaultsWaits()
{
    rusage ru{};
    getrusage(RUSAGE_THREAD, &ru);
    return {ru.ru_minflt + ru.ru_majflt, ru.ru_nvcsw};
}

// Runs the event loop until the background index is in; the longest single turn of the loop
// is how long the GUI thread was blocked.
double waitIndexedLive(XTextViewModel_File* model, double* worstCpu = nullptr)
{
    double worst = 0;
    double cpuWorst = 0;
    QElapsedTimer guard;
    guard.start();
    bool last = false;
    while (!last) {
        last = !model->isIndexing() || guard.elapsed() >= 600000;
        QElapsedTimer turn;
        turn.start();
        const double cpu = threadCpuMs();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        worst = std::max(worst, msSince(turn));
        cpuWorst = std::max(cpuWorst, threadCpuMs() - cpu);
        if (qEnvironmentVariableIsSet("BENCH_STEPS") && msSince(turn) > 8)
            std::printf("    turn: %.1f ms, CPU %.1f ms\n", msSince(turn), threadCpuMs() - cpu);
    }
    if (worstCpu)
        *worstCpu = std::max(*worstCpu, cpuWorst);
    return worst;
}

// One paint of the viewport into an image kept from paint to paint, as a window paints into
// its backing store: the time is the view's, not the first touch of fresh pixmap memory. The
// image is made for the largest viewport once, also across resizes.
double paintMs(XTextView& view)
{
    static QImage target;
    QWidget* vp = view.viewport();
    if (target.width() < vp->width() || target.height() < vp->height()) {
        target = QImage(std::max(vp->width(), 1200), std::max(vp->height(), 900), QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::white);
    }
    QElapsedTimer t;
    t.start();
    vp->render(&target);
    return target.isNull() ? -1 : msSince(t);
}

void benchFile(const char* label, const QString& path)
{
    const double mb = QFile(path).size() / 1e6;
    msOfWc(path); // warm the page cache for both
    const double wc = msOfWc(path);

    // the view in a window that keeps its size, as the preview panel in the main window: the
    // resizes below are the view's (a splitter), not the window's, which also gets a new
    // backing store from the platform each time (measured apart at the end)
    QWidget window;
    window.resize(1300, 900);
    XTextView view;
    view.setParent(&window);
    view.setFont(orv::XTools::getMonoFont(14));
    view.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();

    QElapsedTimer t;
    t.start();
    if (!view.loadFile(path, false)) {
        std::printf("%s: cannot load\n", label);
        return;
    }
    const double loaded = msSince(t);
    QCoreApplication::processEvents();
    const double firstPaint = paintMs(view);
    const double firstScreen = msSince(t);
    auto* model = dynamic_cast<XTextViewModel_File*>(view.getTextViewModel());
    double blockedCpu = 0;
    const double blocked = waitIndexedLive(model, &blockedCpu);
    paintMs(view);
    const double indexed = msSince(t);
    const long rss = rssMb();
    const long rssAnon = rssMb("RssAnon");
    const long rssFile = rssMb("RssFile");
    const double indexMb = model->lineInfos().size() * sizeof(orv::XLineInfo) / 1048576.0;

    std::printf("\n%s: %.0f MB, %d rows, %d lines\n", label, mb, view.count_lines(), view.count_real_lines());
    std::printf("  first screen        %8.1f ms (loadFile %.1f ms, paint %.1f ms)\n", firstScreen, loaded, firstPaint);
    std::printf("  full row index      %8.1f ms   wc -l %8.1f ms   ratio wc/index %.2f; GUI thread blocked at most "
                "%.1f ms meanwhile (CPU %.1f ms)\n",
                indexed, wc, wc / indexed, blocked, blockedCpu);
    std::printf("  memory              RSS %ld MB, row index %.0f MB, RSS - index %.0f MB (anonymous %ld MB - index "
                "%.0f MB, mapped files %ld MB)\n",
                rss, indexMb, rss - indexMb, rssAnon, rssAnon - indexMb, rssFile);
    std::fflush(stdout);

    t.restart();
    double cpu = threadCpuMs();
    view.scrollToRow(view.count_lines() - 1);
    QCoreApplication::processEvents();
    double p = paintMs(view);
    std::printf("  jump to last line   %8.2f ms (paint %.2f ms; GUI thread CPU %.2f ms)\n", msSince(t), p,
                threadCpuMs() - cpu);

    const long long size = QFile(path).size();
    t.restart();
    cpu = threadCpuMs();
    view.scrollToRam(XRam(size - 100, size - 95));
    const double jumpCall = msSince(t);
    QCoreApplication::processEvents();
    p = paintMs(view);
    std::printf("  jump to byte at end %8.2f ms (scrollToRam %.2f ms, paint %.2f ms; GUI thread CPU %.2f ms)\n",
                msSince(t), jumpCall, p, threadCpuMs() - cpu);

    // wrap on at a width, then 10 resizes from another one on; the rows are rebuilt once the
    // size has settled
    const auto wrapResizes = [&](const char* what, int wrapWidth, int firstWidth) {
        if (view.width() != wrapWidth) {
            view.resize(wrapWidth, 700);
            QCoreApplication::processEvents();
        }
        QElapsedTimer t;
        t.start();
        const double cpu = threadCpuMs();
        view.setWrap(true);
        QCoreApplication::processEvents();
        double worst = msSince(t);
        double worstCpu = threadCpuMs() - cpu;
        for (int i = 0; i < 10; ++i) {
            QElapsedTimer r;
            r.start();
            const double c = threadCpuMs();
            const std::pair<long, long> fw = threadFaultsWaits();
            view.resize(firstWidth + 20 * i, 700);
            const double c1 = threadCpuMs();
            QCoreApplication::processEvents();
            const double c2 = threadCpuMs();
            paintMs(view);
            if (qEnvironmentVariableIsSet("BENCH_STEPS"))
                std::printf(
                    "    resize %d: %.1f ms, CPU %.1f ms (resize %.1f, events %.1f, paint %.1f), page faults %ld, "
                    "waits %ld, indexing %d\n",
                    i, msSince(r), threadCpuMs() - c, c1 - c, c2 - c1, threadCpuMs() - c2,
                    threadFaultsWaits().first - fw.first, threadFaultsWaits().second - fw.second, model->isIndexing());
            worst = std::max(worst, msSince(r));
            worstCpu = std::max(worstCpu, threadCpuMs() - c);
        }
        const double wrapGui = msSince(t);
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300) {
            QElapsedTimer turn;
            turn.start();
            const double c = threadCpuMs();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            worst = std::max(worst, msSince(turn));
            worstCpu = std::max(worstCpu, threadCpuMs() - c);
        }
        worst = std::max(worst, waitIndexedLive(model, &worstCpu));
        std::printf("  %-19s %8.1f ms for the steps (longest GUI block %.1f ms, most GUI thread CPU in one block %.1f "
                    "ms), wrapped index ready after %.0f ms, %d rows\n",
                    what, wrapGui, worst, worstCpu, msSince(t), view.count_lines());
        std::fflush(stdout);
        view.setWrap(false);
        model->waitIndexed(600000);
        QCoreApplication::processEvents();
    };
    wrapResizes("wrap + 10 resizes", 1000, 900);
    // rows of 40 to 60 characters: every 80-byte line is cut, the rows are built anew while the
    // view is resized
    wrapResizes("narrow wrap+resizes", 600, 500);

    // the window itself resized: the platform gives it a new backing store each time, whose
    // fresh pages are touched by the first paint
    double windowWorst = 0;
    double windowCpu = 0;
    long windowFaults = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer r;
        r.start();
        const double c = threadCpuMs();
        const std::pair<long, long> fw = threadFaultsWaits();
        window.resize(1300 - 40 * i, 900);
        QCoreApplication::processEvents();
        windowWorst = std::max(windowWorst, msSince(r));
        windowCpu = std::max(windowCpu, threadCpuMs() - c);
        windowFaults = std::max(windowFaults, threadFaultsWaits().first - fw.first);
    }
    std::printf("  window resizes      longest %.1f ms, CPU %.1f ms, %ld page faults (new backing store)\n",
                windowWorst, windowCpu, windowFaults);

    const qint64 bytes = model->bytesCount();
    for (long long marks : {1000LL, 1000000LL}) {
        auto& layer = view.renderer.layerGroup.add_layer(1000, true);
        layer.clear();
        const long long step = std::max<long long>(bytes / marks, 2);
        for (long long i = 0; i < marks; ++i)
            layer.add_mark(XRam(i * step, i * step + 1));
        // the first paint after the marks were set builds the lookup table, in whichever turn it comes
        QElapsedTimer firstTimer;
        firstTimer.start();
        const double firstCpu = threadCpuMs();
        view.scrollToRow(view.count_lines() / 2);
        QCoreApplication::processEvents();
        paintMs(view);
        const double first = msSince(firstTimer);
        const double firstCpuMs = threadCpuMs() - firstCpu;
        double best = 1e9;
        for (int i = 0; i < 5; ++i)
            best = std::min(best, paintMs(view));
        std::printf("  paint, %7lld marks %8.2f ms (first paint with lookup table %.1f ms, CPU %.1f ms)\n", marks, best,
                    first, firstCpuMs);
        std::fflush(stdout);
    }
}

int screenshot(const QString& file)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hits.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    for (int i = 0; i < 1200; ++i)
        f.write(QStringLiteral("%1: the quick brown fox jumps over the lazy dog. A hit in line %1 here!\n")
                    .arg(i)
                    .toUtf8());
    f.close();
    orv::PreviewAscii preview;
    preview.ini();
    QWidget* w = preview.widget_preview();
    w->resize(800, 400);
    w->show();
    preview.open_file(QFileInfo(path));
    auto& view = preview.get_XTextView();
    auto& layer = view.renderer.layerGroup.add_layer(orv::PreviewAscii::SEARCH_LAYER_DEFAULT, true);
    const QByteArray bytes = [&] {
        QFile r(path);
        r.open(QIODevice::ReadOnly);
        return r.readAll();
    }();
    for (int at = bytes.indexOf("fox"); at >= 0; at = bytes.indexOf("fox", at + 1))
        layer.add_mark(XRam(at, at + 3, XRam::CATEGORY_SEARCH_RESULT, QColor(Qt::green).rgba()));
    layer.set_active_mark_index(10);
    preview.set_XRamLayer(&layer);
    view.scrollToRam(layer.arMarkRam[10]);
    view.renderer.layerSelection.mark_by_category(XTextView::SELECTION_STANDARD)->start = bytes.indexOf("lazy");
    view.renderer.layerSelection.mark_by_category(XTextView::SELECTION_STANDARD)->end = bytes.indexOf("lazy") + 8;
    view.renderer.layerSelection.mark_by_category(XTextView::SELECTION_STANDARD)->color = view.selection_color().rgba();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    return w->grab().save(file) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qint64 linesMb = 1024, longMb = 200, cjkMb = 100;
    QString dirBase;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        const QString& val = args[i + 1];
        if (key == QLatin1String("--screenshot"))
            return screenshot(val);
        if (key == QLatin1String("--lines-mb"))
            linesMb = val.toLongLong();
        else if (key == QLatin1String("--long-mb"))
            longMb = val.toLongLong();
        else if (key == QLatin1String("--cjk-mb"))
            cjkMb = val.toLongLong();
        else if (key == QLatin1String("--dir"))
            dirBase = val;
    }
    QTemporaryDir tmp(dirBase.isEmpty() ? QString() : dirBase + QStringLiteral("/bench-XXXXXX"));
    if (!tmp.isValid())
        return 1;
    struct Job
    {
        const char* label;
        const char* file;
        qint64 mb;
        bool (*make)(const QString&, qint64);
    };
    const Job jobs[] = {{"80-byte lines", "lines.txt", linesMb, makeLines},
                        {"one long line", "long.txt", longMb, makeLongLine},
                        {"CJK text", "cjk.txt", cjkMb, makeCjk}};
    std::printf("text view, offscreen, viewport 1000x700; goal: first screen < 1000 ms, jumps and paints < 16 ms\n");
    for (const Job& job : jobs) {
        if (job.mb <= 0)
            continue;
        const QString path = tmp.filePath(QString::fromLatin1(job.file));
        if (!job.make(path, job.mb * 1000 * 1000))
            return 1;
        benchFile(job.label, path);
        QFile::remove(path);
    }
    return 0;
}
