#include "dir/ThumbLoader.h"

#include "dir/PanThumb.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XThreadPool.h>
#include <orv/lumex/XThumb.h>
#include <orv/lumex/XThumbObject.h>

#include <QMutexLocker>
#include <QSemaphore>
#include <QThread>

namespace troskar {

ThumbLoader::ThumbLoader() = default;

ThumbLoader::~ThumbLoader()
{
    clear();
    // the loop sees the empty set at its next look and ends after its tasks
    while (loopsActive.load() > 0)
        QThread::msleep(1);
}

void ThumbLoader::add(PanThumb* tile)
{
    if (tile == nullptr)
        ORV_FATAL_NULL("panThumb == NULL");
    orv::XThumb* thumb = tile->thumb();
    if (thumb == nullptr || !thumb->is_ini())
        return;
    std::shared_ptr<orv::XThumbObject> object = thumb->thumb_object_shared();
    QMutexLocker lock(&mutex);
    auto it = pending.find(tile);
    // a tile at the address of a deleted one, or with a new file, replaces the old entry
    if (it != pending.end() && it->second.object == object)
        return;
    pending[tile] = Pending{object, thumb->create_work()};
}

void ThumbLoader::clear()
{
    QMutexLocker lock(&mutex);
    pending.clear();
}

PanThumb* ThumbLoader::next_pending()
{
    QMutexLocker lock(&mutex);
    for (const auto& entry : pending) {
        if (entry.second.object && entry.second.object->is_ini())
            return entry.first;
    }
    return nullptr;
}

int ThumbLoader::count()
{
    QMutexLocker lock(&mutex);
    return int(pending.size());
}

void ThumbLoader::set_max_threads(int n)
{
    maxThreads = qBound(1, n, 64);
}

void ThumbLoader::start()
{
    {
        QMutexLocker lock(&mutex);
        if (running.load())
            return;
        running = true;
        loopsActive++;
    }
    loopsStarted++;
    orv::XThreadPool::start_function_global([this]() { loop(); });
}

bool ThumbLoader::take_next(Pending& out)
{
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->second.object && it->second.object->is_ini()) {
            out = std::move(it->second);
            pending.erase(it);
            return true;
        }
        // loaded or failed meanwhile: nothing left to do for it
        it = pending.erase(it);
    }
    return false;
}

void ThumbLoader::loop()
{
    {
        const int maxTasks = qMax(1, maxThreads - 1);
        // a free slot is waited for, not polled: the semaphore outlives the pool and its tasks
        QSemaphore freeSlots(maxTasks);
        orv::XThreadPool pool;
        pool.setMaxThreadCount(maxThreads);
        for (;;) {
            Pending next;
            {
                QMutexLocker lock(&mutex);
                // cleared under the lock: a tile added after this look comes with a start() of its own
                if (!take_next(next)) {
                    running = false;
                    break;
                }
            }
            freeSlots.acquire();
            std::function<void()> task = std::move(next.task);
            pool.start([task, &freeSlots]() {
                task();
                freeSlots.release();
            });
        }
        // the pool's destructor waits for its tasks
    }
    loopsActive--;
}

} // namespace troskar
