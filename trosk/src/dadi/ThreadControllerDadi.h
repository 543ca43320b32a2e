#ifndef TROSKAR_THREADCONTROLLERDADI_H
#define TROSKAR_THREADCONTROLLERDADI_H

#include "DadiThread.h"
#include "FileResult.h"
#include "SearchRun_p.h"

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
    mutable QMutex mutexResults;

    ThreadControllerDadi();
    ~ThreadControllerDadi() override;

    // Prepares a search of the engine; only while no search runs.
    void ini(Trosk& engine);

    void appendResult(FileResult&& result);
    // Moves all results out under their lock; the list is empty afterwards.
    std::vector<FileResult> takeResults();
    // Appends copies of the results from index from on to out, a piece under each hold of the
    // lock; returns how many.
    size_t copyResults(size_t from, std::vector<FileResult>& out) const;
    // A stop request that also holds when it comes before the controller runs.
    void requestStop();
    bool isStopRequested() const { return stopRequested.load(); }
    // Workers go on while this holds.
    bool keepRunning() const { return isRunning() && !isStopRequested(); }

    // Both read the results under their lock: workers may append meanwhile.
    unsigned long long countResults() const;
    // The results with hits: those not fully searched without any are left out.
    unsigned long long countResultsWithHits() const;
    unsigned long long countHits() const;
    unsigned long long bytesRead() const;
    // Files that could not be opened or read, and files not fully searched.
    unsigned long long filesUnread() const;
    unsigned long long filesIncomplete() const;
    // Files the workers have searched (or looked at and found empty) so far.
    unsigned long long filesSearched() const;

protected:
    void runCustom() override;

private:
    static constexpr size_t kResultsReserved = 1 << 16;
    // results copied under one hold of the results lock
    static constexpr size_t kCopyPiece = 512;
    void runWorkers();

    std::vector<std::unique_ptr<WorkerTask>> tasks;
    WorkerLatch pending; // worker runs that have not returned
    std::atomic<bool> stopRequested{false};
    size_t resultsWithoutHits = 0; // under mutexResults
    size_t resultsBacked = 0;      // results the backed pages of arResults hold; under mutexResults
};

} // namespace troskar

#endif
