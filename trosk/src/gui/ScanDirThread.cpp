#include "gui/ScanDirThread.h"

#include "dadi/Trosk.h"
#include "gui/FileResultModel.h"

#include <orv/ErrorHandling.h>
#include <orv/TimeTools.h>

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <thread>

namespace troskar {

void ScanDirThread::runCustom()
{
    if (!pFilterCurrent)
        ORV_FATAL_NULL(QStringLiteral("pFilterCurrent == NULL"));
    // the last listing goes here, off the GUI thread
    std::vector<QFileInfo>().swap(listedFiles);
    listedSort.clear();
    if (isCancelled()) {
        if (feedEngine)
            feedEngine->endFeed();
        return;
    }
    if (feedEngine) {
        Trosk* engine = feedEngine;
        dirInfo.keepList = false;
        // the walk leaves half of the processors to the search it feeds
        dirInfo.walkThreads = std::max(2u, std::thread::hardware_concurrency() / 2);
        // each folder's names go to the engine as bytes: no text is made of a path that is no result
        dirInfo.scan_dir_names(
            dirInfo.root, *pFilterCurrent,
            [engine](const QByteArray& folder, const std::string& names) { engine->feedNames(folder, names); });
        // also after a cancel: the workers wait for the feed until it ends
        engine->endFeed();
        return;
    }
    listNames();
}

void ScanDirThread::listNames()
{
    std::mutex mutex;
    dirInfo.keepList = false;
    dirInfo.walkThreads = 0;
    // the walking threads hand a folder's names at a time, several at once; the walk looks at a
    // file's time and size only when its name passes, and counts the files it passes over
    dirInfo.scan_dir_names(dirInfo.root, *pFilterCurrent, [&](const QByteArray& folder, const std::string& bytes) {
        const QString base = QFile::decodeName(folder);
        std::vector<QFileInfo> kept;
        for (size_t at = 0; at < bytes.size();) {
            const char* name = bytes.data() + at;
            const size_t length = std::strlen(name);
            at += length + 1;
            kept.emplace_back(base + QFile::decodeName(QByteArray::fromRawData(name, static_cast<int>(length))));
        }
        std::lock_guard<std::mutex> lock(mutex);
        listedFiles.insert(listedFiles.end(), std::make_move_iterator(kept.begin()),
                           std::make_move_iterator(kept.end()));
    });
    if (isCancelled())
        return;
    // the table shows the files by path first: sorted here, a large listing costs it one pass
    std::vector<FileResultSort::RowIndex> order;
    listedSort.sort(listedFiles, FileResultModel::COLUMN_PATH, true, order);
    orv::XDadiStats figures;
    figures.filesTotal = dirInfo.countFiles.load();
    figures.files = listedFiles.size();
    figures.bytes = dirInfo.countBytes.load();
    stats = figures;
}

void ScanDirThread::launch()
{
    dirInfo.atomicFlagCancel = false;
    cancelled.store(false);
    setFinished(false);
    launched.store(true);
    setAutoDelete(false);
    pool.setMaxThreadCount(1);
    pool.start(this);
}

void ScanDirThread::launch(const QString& folder, bool hiddenFiles, const orv::XFileFilter& filter, Trosk* feed)
{
    startTime = orv::getMicrosecondsSteady();
    dirInfo.root = folder;
    dirInfo.setHiddenFiles(hiddenFiles);
    pFilterCurrent = &filter;
    feedEngine = feed;
    launch();
}

bool ScanDirThread::wait_done(int ms)
{
    const unsigned long long deadline = orv::getMillisecondsSteady() + static_cast<unsigned long long>(ms);
    while (isActive()) {
        if (ms >= 0 && orv::getMillisecondsSteady() > deadline)
            return false;
        QThread::msleep(2);
    }
    return true;
}

bool ScanDirThread::isActive() const
{
    return launched.load() && !isFinished();
}

void ScanDirThread::cancel()
{
    cancelled.store(true);
    dirInfo.atomicFlagCancel = true;
}

} // namespace troskar
