#include "DadiThread.h"

#include "FileSearch_p.h"
#include "Searcher_p.h"
#include "ThreadControllerDadi.h"
#include "Trosk.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XPagesAhead.h>

#include <QFile>

#include <exception>

namespace troskar {

DadiThread::~DadiThread() = default;

FileResult DadiThread::searchJob(const FileJob& job)
{
    const char* prefix = "DadiThread::runCustom";
    const auto pathOf = [&job]() {
        return job.info ? job.info->absoluteFilePath() : job.byBytes ? QFile::decodeName(job.pathBytes) : job.path;
    };
    try {
        if (job.info)
            return searcher->searchFile(*job.info);
        if (!job.byBytes)
            return searcher->searchPath(job.path);
        FileResult result = searcher->searchBytePath(job.pathBytes, job.folderFd, job.nameOffset);
        if (result.isKept())
            setBytePath(result, job.pathBytes, trosk->infoForResults);
        return result;
    } catch (const std::exception& e) {
        // out of memory, most likely: the file is reported as not fully searched
        orv::logError("$, search of <<<$>>> ended early: $", prefix, pathOf(), e.what());
    } catch (...) {
        orv::logError("$, search of <<<$>>> ended early", prefix, pathOf());
    }
    stats.filesIncomplete += 1;
    FileResult result;
    result.ramLayer.flagIncomplete = true;
    if (job.byBytes)
        setBytePath(result, job.pathBytes, trosk->infoForResults);
    else
        result.fileInfo = job.info ? *job.info : QFileInfo(job.path);
    return result;
}

void DadiThread::setBytePath(FileResult& result, const QByteArray& path, bool withInfo)
{
    // a copy of its own: the job's array is reused for the next file
    result.pathBytes = QByteArray(path.constData(), path.size());
    if (withInfo)
        result.fileInfo = QFileInfo(QFile::decodeName(result.pathBytes));
}

void DadiThread::runCustom()
{
    if (trosk == nullptr)
        ORV_FATAL_NULL(QStringLiteral("trosk == NULL"));
    Searcher own(contentFilter, "DadiThread::runCustom");
    own.setScreen(prefilter);
    own.setStats(&stats);
    own.setShare(trosk->fileShare.get());
    own.setStopped([this] { return controller->isStopRequested(); });
    searcher = &own;
    FileJob job;
    trosk->fileShare->join();
    // the results stay in this thread's heap: its pages are backed ahead of them
    orv::XPagesAhead heapAhead;
    const unsigned long long markLimit = own.markLimit();
    while (controller->keepRunning()) {
        if (!trosk->nextJob(job))
            break;
        // once the search's mark budget is spent files are counted only
        own.setMarkLimit(trosk->hasMarkRoom() ? markLimit : 0);
        FileResult result = searchJob(job);
        if (!result.isKept())
            continue;
        trosk->budgetMarks(result.ramLayer);
        heapAhead.follow(result.pathBytes.isEmpty() ? static_cast<const void*>(result.ramLayer.arMarkRam.data())
                                                    : result.pathBytes.constData());
        controller->appendResult(std::move(result));
    }
    // no file left: help with the large files others still search
    own.setMarkLimit(markLimit);
    ThreadControllerDadi* const control = controller;
    own.helpShare([control] { return control->keepRunning(); });
    searcher = nullptr;
    trosk->countRunning.fetch_sub(1);
}

} // namespace troskar
