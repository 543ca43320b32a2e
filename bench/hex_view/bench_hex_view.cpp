// Hex preview on a sparse 3 GB file, offscreen: the time to open it, to paint 100 pages while
// paging down, and to jump to the end and paint. Each must stay under one frame (16 ms).
// Peer: xxd formatting the same last page from the same offset, started once per page.
#include <orv/lumex/PreviewHex.h>
#include <orv/lumex/filePreview/hexViewer/LineComponent.h>
#include <orv/lumex/filePreview/hexViewer/MemMapModel.h>
#include <orv/lumex/panel/XScrollPane.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

// 3,000,000,000 is above the signed 32-bit maximum of 2,147,483,647, so the size and the offsets
// taken from it have to stay 64-bit.
constexpr qint64 kFileSize = 3000000000LL;
constexpr double kFrameMs = 16.0;

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

bool makeSparse(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Sets the length without writing data, so on a file system with sparse files the gaps take no
    // disk blocks; they read back as zeros.
    if (ftruncate(f.handle(), kFileSize) != 0)
        return false;
    // a little data at both ends and in the middle
    for (qint64 at : {qint64(0), kFileSize / 2, kFileSize - 64}) {
        f.seek(at);
        // The literal has 65 characters and the count of 64 drops the final J. The last write
        // starts at 2,999,999,936 and therefore ends exactly at kFileSize; a longer one would grow
        // the file.
        f.write("The quick brown fox jumps over the lazy dog 0123456789 ABCDEFGHIJ", 64);
    }
    return true;
}

void report(const char* what, double value, bool within)
{
    std::printf("%-34s %9.3f ms  %s\n", what, value, within ? "ok" : "OVER 16 ms");
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, because the platform plugin is chosen
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared before the viewer and so destroyed after it: the file is removed only once the
    // viewer is gone.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    const QString path = dir.filePath("sparse-3GB.bin");
    if (!makeSparse(path)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
        return 2;
    }

    orv::PreviewHex hex;
    hex.ini();
    QWidget* w = hex.widget_preview();
    w->resize(900, 700);
    w->show();
    // Delivers the pending show and resize events now, so that they don't fall into the timed
    // opening.
    QApplication::processEvents();
    orv::hexViewer::LineComponent* view = hex.line_view();

    QElapsedTimer t;
    t.start();
    const bool opened = hex.open_file(QFileInfo(path));
    // repaint() paints before it returns, whereas update() would only queue the paint and leave it
    // outside the measured time.
    view->repaint();
    const double openMs = ms(t);
    if (!opened) {
        std::fprintf(stderr, "open failed\n");
        return 1;
    }

    const int lines = int(view->getLinesPerClientRect());
    std::vector<double> pages;
    orv::XScrollPane* pane = hex.scroll_pane();
    for (int i = 0; i < 100; ++i) {
        t.restart();
        // The step is one less than the line count of a page: 39 for a page of 40 lines.
        pane->scrollRelative(lines - 1);
        view->repaint();
        pages.push_back(ms(t));
    }
    std::sort(pages.begin(), pages.end());

    t.restart();
    hex.scroll_to_end();
    view->repaint();
    const double endMs = ms(t);

    // peer: xxd on one page at the end of the file
    double peerMs = -1;
    const QString xxd = QStandardPaths::findExecutable(QStringLiteral("xxd"));
    if (!xxd.isEmpty()) {
        // With 16 bytes to a line, a page of 40 lines is 640 bytes, and xxd starts at offset
        // 2,999,999,360.
        const qint64 bytes = qint64(lines) * 16;
        std::vector<double> runs;
        for (int i = 0; i < 10; ++i) {
            QProcess p;
            // The clock starts before the process does, so each run includes launching xxd and
            // collecting its output.
            t.restart();
            p.start(xxd, {QStringLiteral("-s"), QString::number(kFileSize - bytes), QStringLiteral("-l"),
                          QString::number(bytes), path});
            p.waitForFinished(10000);
            p.readAllStandardOutput();
            runs.push_back(ms(t));
        }
        std::sort(runs.begin(), runs.end());
        peerMs = runs[runs.size() / 2];
    }

    // The times are sorted ascending, so of 100 entries index 50 is the median, 95 the 95th
    // percentile and the last one the worst.
    const double median = pages[pages.size() / 2];
    const double p95 = pages[pages.size() * 95 / 100];
    const double worst = pages.back();
    std::printf("hex view, sparse file of %lld bytes, %llu lines, %d lines per page, 900x700 offscreen\n", kFileSize,
                static_cast<unsigned long long>(hex.model().size()), lines);
    report("open + first paint", openMs, openMs < kFrameMs);
    report("page down + paint, median of 100", median, median < kFrameMs);
    report("page down + paint, 95th of 100", p95, p95 < kFrameMs);
    report("page down + paint, worst of 100", worst, worst < kFrameMs);
    report("jump to end + paint", endMs, endMs < kFrameMs);
    // peerMs stays at -1 when xxd isn't installed; the comparison is then left out.
    if (peerMs >= 0) {
        std::printf("%-34s %9.3f ms\n", "xxd, one page at the end (median)", peerMs);
        std::printf("ratio xxd page / our page paint (median): %.1f\n", peerMs / median);
    }
    hex.close_preview();
    // The worst page decides, not the median, and the peer's time has no influence on the exit
    // code.
    const bool ok = openMs < kFrameMs && worst < kFrameMs && endMs < kFrameMs;
    return ok ? 0 : 1;
}
