#include "DadiThread.h"

#include "FileBytes_p.h"
#include "FileSearch_p.h"
#include "ThreadControllerDadi.h"
#include "Trosk.h"

#include <orv/ErrorHandling.h>

namespace troskar {

DadiThread::~DadiThread() = default;

void DadiThread::runCustom()
{
    if (trosk == nullptr)
        ::nullPointerHandling("src/dadi/DadiThread", 14, QStringLiteral("trosk == NULL"));
    FileBytes buffer;
    FileJob job;
    while (controller->keepRunning()) {
        if (!trosk->nextJob(job))
            break;
        FileResult result = job.info ? searchOneFile(*job.info, contentFilter, &stats, buffer,
                                                     "DadiThread::runCustom", &prefilter)
                                     : searchOnePath(job.path, contentFilter, &stats, buffer,
                                                     "DadiThread::runCustom", &prefilter);
        if (result.hasHits())
            controller->appendResult(std::move(result));
    }
    trosk->countRunning.fetch_sub(1);
}

} // namespace troskar
