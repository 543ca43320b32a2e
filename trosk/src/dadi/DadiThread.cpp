#include "DadiThread.h"

#include "ThreadControllerDadi.h"
#include "Trosk.h"

#include <orv/ErrorHandling.h>

namespace troskar {

DadiThread::~DadiThread() = default;

void DadiThread::runCustom()
{
    if (trosk == nullptr)
        ::nullPointerHandling("src/dadi/DadiThread", 14, QStringLiteral("trosk == NULL"));
    while (controller->keepRunning()) {
        const QFileInfo* file = trosk->nextFile();
        if (file == nullptr)
            break;
        FileResult result = Trosk::searchFile(*file, contentFilter, &stats, "DadiThread::runCustom");
        if (result.hasHits())
            controller->appendResult(std::move(result));
    }
    trosk->countRunning.fetch_sub(1);
}

} // namespace troskar
