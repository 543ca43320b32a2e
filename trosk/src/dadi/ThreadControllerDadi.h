#ifndef TROSKAR_THREADCONTROLLERDADI_H
#define TROSKAR_THREADCONTROLLERDADI_H

#include "DadiThread.h"
#include "FileResult.h"

#include <orv/XLightweightThread.h>

#include <QMutex>

#include <atomic>
#include <memory>
#include <vector>

namespace troskar {

struct Trosk;
class WorkerTask;

// Starts the workers of one search, takes part in the work itself and waits until every
// worker has returned. It never waits for a pool thread that no worker gets: workers the
// pool has not started by then are run here.
class ThreadControllerDadi : public orv::XLightweightThread
{
public:
    Trosk* trosk = nullptr;
    unsigned int max_thread = 8;
    std::vector<DadiThread> arThreads;
    std::vector<FileResult> arResults;
    QMutex mutexResults;

    ThreadControllerDadi();
    ~ThreadControllerDadi() override;

    // Prepares a search of the engine; only while no search runs.
    void ini(Trosk& engine);

    void appendResult(FileResult&& result);
    // A stop request that also holds when it comes before the controller runs.
    void requestStop();
    bool isStopRequested() const { return stopRequested.load(); }
    // Workers go on while this holds.
    bool keepRunning() const { return isRunning() && !isStopRequested(); }

    unsigned long long countResults() const { return arResults.size(); }
    unsigned int countHits() const;
    unsigned long long bytesRead() const;

protected:
    void runCustom() override;

private:
    void runWorkers();

    std::vector<std::unique_ptr<WorkerTask>> tasks;
    std::atomic<int> pending{0}; // worker runs that have not returned
    std::atomic<bool> stopRequested{false};
};

} // namespace troskar

#endif
