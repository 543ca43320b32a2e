#include "ThreadControllerDadi.h"

#include "SearchRun_p.h"
#include "Trosk.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/TsanHooks.h>
#include <orv/XPagesAhead.h>

#include <QMutexLocker>
#include <QThreadPool>

#include <algorithm>

namespace troskar {

ThreadControllerDadi::ThreadControllerDadi() = default;

ThreadControllerDadi::~ThreadControllerDadi() = default;

void ThreadControllerDadi::ini(Trosk& engine)
{
    tasks.clear();
    arThreads.clear();
    trosk = &engine;
    arResults.clear();
    resultsWithoutHits = 0;
    resultsBacked = 0;
    // room reserved ahead is not touched until used: no copy of the list under its lock for
    // the first many results
    arResults.reserve(std::max<size_t>(kResultsReserved, engine.arTextFiles.size()));
    max_thread = engine.max_thread;
    orv::logDebug("ThreadControllerDadi::ini, max_thread:$", max_thread);
    stopRequested.store(false);
    // reserved at once: the workers must not move once they run
    arThreads.reserve(max_thread);
    for (unsigned int i = 0; i < max_thread; ++i)
        arThreads.emplace_back();
    // copies of the prefilter share its finders: built once per search
    const orv::dadi::XContentPrefilter prefilter(engine.contentFilter);
    for (DadiThread& worker : arThreads) {
        worker.trosk = &engine;
        worker.controller = this;
        worker.contentFilter = engine.contentFilter;
        worker.prefilter = prefilter;
    }
}

void ThreadControllerDadi::appendResult(FileResult&& result)
{
    QMutexLocker lock(&mutexResults);
    const size_t size = arResults.size();
    if (size >= resultsBacked && size < arResults.capacity()) {
        // the reserved room is backed a step at a time ahead of the results
        const size_t step = std::max<size_t>(1, orv::XPagesAhead::kStep / sizeof(FileResult));
        resultsBacked = std::min(arResults.capacity(), size + step);
        orv::backPages(arResults.data() + size, (resultsBacked - size) * sizeof(FileResult));
    }
    if (!result.hasHits())
        ++resultsWithoutHits;
    arResults.push_back(std::move(result));
}

std::vector<FileResult> ThreadControllerDadi::takeResults()
{
    std::vector<FileResult> taken;
    QMutexLocker lock(&mutexResults);
    taken.swap(arResults);
    resultsWithoutHits = 0;
    resultsBacked = 0;
    return taken;
}

size_t ThreadControllerDadi::copyResults(size_t from, std::vector<FileResult>& out) const
{
    size_t end = 0;
    {
        QMutexLocker lock(&mutexResults);
        end = arResults.size();
    }
    if (end <= from)
        return 0;
    out.reserve(out.size() + (end - from));
    // a piece at a time: a worker that adds a result waits no longer than one piece is copied
    for (size_t at = from; at < end;) {
        const size_t next = std::min(end, at + kCopyPiece);
        QMutexLocker lock(&mutexResults);
        out.insert(out.end(), arResults.begin() + static_cast<std::ptrdiff_t>(at),
                   arResults.begin() + static_cast<std::ptrdiff_t>(next));
        at = next;
    }
    return end - from;
}

void ThreadControllerDadi::requestStop()
{
    stopRequested.store(true);
    setRunning(false);
}

unsigned long long ThreadControllerDadi::countResults() const
{
    QMutexLocker lock(&mutexResults);
    return arResults.size();
}

unsigned long long ThreadControllerDadi::countResultsWithHits() const
{
    QMutexLocker lock(&mutexResults);
    return arResults.size() - resultsWithoutHits;
}

unsigned long long ThreadControllerDadi::countHits() const
{
    QMutexLocker lock(&mutexResults);
    unsigned long long hits = 0;
    for (const FileResult& result : arResults)
        hits += result.countHits();
    return hits;
}

unsigned long long ThreadControllerDadi::filesUnread() const
{
    unsigned long long files = 0;
    for (const DadiThread& worker : arThreads)
        files += worker.stats.filesUnread.load();
    return files;
}

unsigned long long ThreadControllerDadi::filesIncomplete() const
{
    unsigned long long files = 0;
    for (const DadiThread& worker : arThreads)
        files += worker.stats.filesIncomplete.load();
    return files;
}

unsigned long long ThreadControllerDadi::filesSearched() const
{
    unsigned long long files = 0;
    for (const DadiThread& worker : arThreads)
        files += worker.stats.filesTotal.load();
    return files;
}

unsigned long long ThreadControllerDadi::bytesRead() const
{
    unsigned long long bytes = 0;
    for (const DadiThread& worker : arThreads)
        bytes += worker.stats.bytes.load();
    return bytes;
}

void ThreadControllerDadi::runCustom()
{
    orv::logDebug("ThreadControllerDadi::runCustom");
    orv::logDebug("ThreadControllerDadi::runCustom, arThreads.size():$",
                  static_cast<unsigned long long>(arThreads.size()));
    if (trosk == nullptr)
        ORV_FATAL_NULL(QStringLiteral("trosk == NULL"));
    trosk->indexNextFile.store(0);
    trosk->countRunning.store(static_cast<int>(arThreads.size()));
    runWorkers();
    orv::logDebug("ThreadControllerDadi::~runCustom, file hits:$", countResults());
}

void ThreadControllerDadi::runWorkers()
{
    const size_t count = arThreads.size();
    if (count == 0)
        return;
    pending.set(static_cast<int>(count));
    tasks.clear();
    tasks.reserve(count - 1);
    QThreadPool* pool = trosk->searchPool.get();
    for (size_t i = 1; i < count; ++i) {
        tasks.push_back(std::make_unique<WorkerTask>(arThreads[i], pending));
        pool->start(tasks.back().get());
    }
    // This thread is worker 0. A worker the pool has not started by the time it is done
    // (all pool threads busy, or a pool of one thread) runs here as well.
    WorkerTask(arThreads[0], pending).run();
    for (const std::unique_ptr<WorkerTask>& task : tasks) {
        if (pool->tryTake(task.get()))
            task->run();
    }
    // every run, here or on the pool, counts down after its worker left its loop
    pending.wait();
}

// -- WorkerLatch --------------------------------------------------------------------------------

void WorkerLatch::set(int value)
{
    std::lock_guard<std::mutex> lock(mutex);
    count = value;
}

void WorkerLatch::countDown()
{
    // notified under the lock: the waiter cannot return (and free the latch) before this ends
    std::lock_guard<std::mutex> lock(mutex);
    if (--count == 0)
        zero.notify_all();
}

void WorkerLatch::wait()
{
    std::unique_lock<std::mutex> lock(mutex);
    zero.wait(lock, [this] { return count <= 0; });
}

// -- WorkerTask ---------------------------------------------------------------------------------

WorkerTask::WorkerTask(DadiThread& worker, WorkerLatch& pending) : worker(worker), pending(pending)
{
    setAutoDelete(false);
}

void WorkerTask::run()
{
    orv::tsanAcquire(static_cast<QRunnable*>(this)); // started on the pool
    QRunnable& task = worker;
    task.run();
    orv::tsanPoolRunEnded();
    pending.countDown();
}

} // namespace troskar
