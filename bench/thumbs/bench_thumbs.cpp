// Thumbnails of 500 generated 4000 x 3000 JPEGs through the program's loader: a cold pass (decode
// and write the cache files) and a cached pass, with 1 and with 6 loader threads. Goal: the cached
// pass under 1 s. Peer: the plain way, QImageReader decoding each picture fully and QImage::scaled,
// on a pool of the same number of threads; the ratio is peer time / our time. The peer decodes 60
// pictures and its time is scaled to all of them (a full run of it takes minutes).
// Usage: bench_thumbs [count] [width height]
#include "dir/PanThumb.h"
#include "dir/PanelThumbs.h"
#include "dir/ThumbLoader.h"

#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XThumb.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QThreadPool>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

using namespace troskar;

namespace {

constexpr int kThumbWidth = 128;

double secs(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// pictures that differ from each other, with gradients and shapes so that JPEG has work to do
bool generate(const QString& folder, int count, QSize size)
{
    std::atomic<int> failed{0};
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    for (int i = 0; i < count; i++) {
        pool.start([&failed, folder, i, size]() {
            QImage img(size, QImage::Format_RGB32);
            QPainter p(&img);
            QLinearGradient g(0, 0, size.width(), size.height());
            g.setColorAt(0, QColor::fromHsv((i * 37) % 360, 200, 230));
            g.setColorAt(1, QColor::fromHsv((i * 91 + 120) % 360, 160, 90));
            p.fillRect(img.rect(), g);
            for (int k = 0; k < 40; k++) {
                p.setBrush(QColor::fromHsv((i * 13 + k * 29) % 360, 180, 200));
                p.drawEllipse(QPoint((k * 997 + i * 31) % size.width(), (k * 613 + i * 17) % size.height()),
                              size.width() / 12, size.height() / 12);
            }
            p.end();
            if (!img.save(QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i, 4, 10, QLatin1Char('0'))), "JPG", 90))
                failed++;
        });
    }
    pool.waitForDone();
    return failed.load() == 0;
}

// One pass: fresh tiles for every picture, all queued, the time until every tile has reported.
double loaderPass(const std::vector<QFileInfo>& files, int threads, int* errors)
{
    PanelThumbs panel;
    panel.set_dirs_and_files(nullptr, files, kThumbWidth);
    std::vector<PanThumb*> tiles = panel.thumbs();
    std::atomic<int> done{0};
    for (PanThumb* t : tiles)
        t->thumb()->listenerLoaded += [&done]() { done++; };
    ThumbLoader loader;
    loader.set_max_threads(threads);
    QElapsedTimer timer;
    timer.start();
    for (PanThumb* t : tiles)
        loader.add(t);
    loader.start();
    QDeadlineTimer deadline(30 * 60 * 1000);
    while (done.load() < int(tiles.size()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double s = secs(timer);
    *errors = 0;
    for (PanThumb* t : tiles)
        *errors += t->thumb()->is_ready() ? 0 : 1;
    return s;
}

double peerPass(const std::vector<QFileInfo>& files, int threads)
{
    const size_t sample = std::min<size_t>(files.size(), 60);
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    QElapsedTimer timer;
    timer.start();
    for (size_t i = 0; i < sample; i++) {
        const QString path = files[i].absoluteFilePath();
        pool.start([path]() {
            QImageReader reader(path);
            reader.setAutoTransform(true);
            const QImage img = reader.read();
            const QImage small = img.scaled(kThumbWidth, kThumbWidth, Qt::KeepAspectRatio, Qt::FastTransformation);
            (void)small;
        });
    }
    pool.waitForDone();
    return sample == 0 ? 0.0 : secs(timer) * double(files.size()) / double(sample);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    orv::KernelGUI kernel(argc, argv, environ, false);
    const QStringList args = QCoreApplication::arguments();
    const int count = args.size() > 1 ? args[1].toInt() : 500;
    const QSize size = args.size() > 3 ? QSize(args[2].toInt(), args[3].toInt()) : QSize(4000, 3000);

    QTemporaryDir config;
    QTemporaryDir pictures;
    std::unique_ptr<orv::Orvane> root(orv::LumexTesting::createDefaultConfig());
    root->setFile(config.filePath(QStringLiteral("troskar-config.xml")));
    kernel.setNodeApp(root->query(QCoreApplication::applicationName()));

    std::printf("generating %d JPEGs of %dx%d ...\n", count, size.width(), size.height());
    std::fflush(stdout);
    QElapsedTimer gen;
    gen.start();
    if (!generate(pictures.path(), count, size)) {
        std::printf("cannot write the pictures\n");
        return 1;
    }
    std::printf("generated in %.1f s\n", secs(gen));
    const QFileInfoList list = QDir(pictures.path()).entryInfoList(QDir::Files, QDir::Name);
    const std::vector<QFileInfo> files(list.begin(), list.end());
    const QString cacheDir = config.filePath(QStringLiteral("cache"));

    std::printf("\n%-8s %-7s %10s %10s %8s %7s\n", "threads", "pass", "ours s", "peer s*", "ratio", "errors");
    bool goal = true;
    for (int threads : {1, 6}) {
        QDir(cacheDir).removeRecursively();
        int errors = 0;
        const double peer = peerPass(files, threads);
        const double cold = loaderPass(files, threads, &errors);
        std::printf("%-8d %-7s %10.3f %10.3f %8.2f %7d\n", threads, "cold", cold, peer, peer / cold, errors);
        const double cached = loaderPass(files, threads, &errors);
        std::printf("%-8d %-7s %10.3f %10.3f %8.2f %7d\n", threads, "cached", cached, peer, peer / cached, errors);
        std::fflush(stdout);
        goal = goal && cached < 1.0 && errors == 0;
    }
    std::printf("* peer: full decode + QImage::scaled, timed on 60 pictures and scaled to all\n");
    std::printf("\ngoal (cached pass under 1 s with both thread counts): %s\n", goal ? "met" : "MISSED");
    kernel.setNodeApp(nullptr);
    return goal ? 0 : 2;
}
