#include "gui/ScanDirThread.h"

#include "dadi/Trosk.h"

#include <orv/ErrorHandling.h>
#include <orv/TimeTools.h>

#include <QThread>

#include <algorithm>
#include <thread>

namespace troskar {

void ScanDirThread::runCustom()
{
    if (!pFilterCurrent)
        ORV_FATAL_NULL(QStringLiteral("pFilterCurrent == NULL"));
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
    dirInfo.keepList = true;
    dirInfo.walkThreads = 0;
    dirInfo.scan_dir(dirInfo.root);
    if (!isCancelled())
        stats = dirInfo.setup_filtered_files(*pFilterCurrent, true);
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
