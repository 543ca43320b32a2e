#include "DadiThread.h"

#include "FileBytes_p.h"
#include "FileSearch_p.h"
#include "ThreadControllerDadi.h"
#include "Trosk.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>

#include <exception>

namespace troskar {

DadiThread::~DadiThread() = default;

FileResult DadiThread::searchJob(const FileJob& job)
{
    const char* prefix = "DadiThread::runCustom";
    try {
        return job.info ? searchOneFile(*job.info, contentFilter, &stats, *buffer, prefix, &prefilter)
                        : searchOnePath(job.path, contentFilter, &stats, *buffer, prefix, &prefilter);
    } catch (const std::exception& e) {
        // out of memory, most likely: the file is reported as not fully searched
        const QString path = job.info ? job.info->absoluteFilePath() : job.path;
        orv::logError("$, search of <<<$>>> ended early: $", prefix, path, e.what());
    } catch (...) {
        orv::logError("$, search of <<<$>>> ended early", prefix, job.info ? job.info->absoluteFilePath() : job.path);
    }
    stats.filesIncomplete += 1;
    FileResult result;
    result.ramLayer.flagIncomplete = true;
    result.fileInfo = job.info ? *job.info : QFileInfo(job.path);
    return result;
}

void DadiThread::runCustom()
{
    if (trosk == nullptr)
        ::nullPointerHandling("src/dadi/DadiThread", 14, QStringLiteral("trosk == NULL"));
    FileBytes bytes;
    buffer = &bytes;
    FileJob job;
    while (controller->keepRunning()) {
        if (!trosk->nextJob(job))
            break;
        FileResult result = searchJob(job);
        if (result.isKept())
            controller->appendResult(std::move(result));
    }
    buffer = nullptr;
    trosk->countRunning.fetch_sub(1);
}

} // namespace troskar
