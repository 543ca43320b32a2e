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
    while (controller->keepRunning()) {
        const QFileInfo* file = trosk->nextFile();
        if (file == nullptr)
            break;
        FileResult result = searchOneFile(*file, contentFilter, &stats, buffer, "DadiThread::runCustom");
        if (result.hasHits())
            controller->appendResult(std::move(result));
    }
    trosk->countRunning.fetch_sub(1);
}

} // namespace troskar
