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
    listedLeftOut.fill(0);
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
    const orv::XFileFilter& filter = *pFilterCurrent;
    orv::XFileFilter names;
    names.arPattern = filter.arPattern;
    names.arNotPattern = filter.arNotPattern;
    // the other parts, each on its own, in the order a file left out is counted
    orv::XFileFilter parts[LISTED_PART_COUNT];
    parts[LISTED_TEXT_FILES].textFileExtensions = filter.textFileExtensions;
    parts[LISTED_TIME].areaTime = filter.areaTime;
    parts[LISTED_TIME].time1 = filter.time1;
    parts[LISTED_TIME].time2 = filter.time2;
    parts[LISTED_SIZE].areaSize = filter.areaSize;
    parts[LISTED_SIZE].size1 = filter.size1;
    parts[LISTED_SIZE].size2 = filter.size2;
    const bool active[LISTED_PART_COUNT] = {filter.has_TextFile_extensions(), filter.has_time_filter(),
                                            filter.has_size_filter()};
    const bool namesOnly = !active[LISTED_TEXT_FILES] && !active[LISTED_TIME] && !active[LISTED_SIZE];
    std::mutex mutex;
    dirInfo.keepList = false;
    dirInfo.walkThreads = 0;
    // the walking threads hand a folder's names at a time, several at once
    dirInfo.scan_dir_names(dirInfo.root, names, [&](const QByteArray& folder, const std::string& bytes) {
        const QString base = QFile::decodeName(folder);
        std::vector<QFileInfo> kept;
        std::array<unsigned long long, LISTED_PART_COUNT> leftOut{};
        for (size_t at = 0; at < bytes.size();) {
            const char* name = bytes.data() + at;
            const size_t length = std::strlen(name);
            at += length + 1;
            QFileInfo file(base + QFile::decodeName(QByteArray::fromRawData(name, static_cast<int>(length))));
            if (!namesOnly) {
                int refused = -1;
                for (int part = 0; part < LISTED_PART_COUNT && refused < 0; ++part)
                    if (active[part] && !parts[part].match(file))
                        refused = part;
                if (refused >= 0) {
                    ++leftOut[static_cast<size_t>(refused)];
                    continue;
                }
            }
            kept.push_back(std::move(file));
        }
        std::lock_guard<std::mutex> lock(mutex);
        listedFiles.insert(listedFiles.end(), std::make_move_iterator(kept.begin()),
                           std::make_move_iterator(kept.end()));
        for (size_t part = 0; part < leftOut.size(); ++part)
            listedLeftOut[part] += leftOut[part];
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
