/*
 * Frees values on a background thread so that the giver need not wait for their destructors. take
 * queues a value and starts the thread on the first call; run takes the values off in order and
 * destroys them. drain blocks until nothing is queued or being freed, and the destructor lets run
 * empty the queue before it joins. One mutex guards the queue, the counter and the flags.
 */
#include <orv/Disposer.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace orv {

struct Disposer::Private
{
    mutable std::mutex lock;
    std::condition_variable wake;  // a value given, or the end
    std::condition_variable freed; // the queue emptied
    std::deque<std::unique_ptr<Item>> queue;
    std::size_t busy = 0; // taken off the queue, being freed
    // Stays set until the queue is next empty, so several requests in a row lead to one
    // malloc_trim.
    bool trim = false;
    bool ending = false;
    bool started = false;
    std::thread thread;

    void run()
    {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            wake.wait(hold, [this] { return ending || !queue.empty(); });
            // An empty queue gets past the wait only when ending is set, so values still queued at
            // the end are freed first.
            if (queue.empty())
                return;
            std::unique_ptr<Item> item = std::move(queue.front());
            queue.pop_front();
            ++busy;
            hold.unlock();
            // The value is destroyed without the lock, so its destructor may be slow or call take
            // without a deadlock.
            item.reset();
            hold.lock();
            --busy;
            if (queue.empty() && trim) {
                trim = false;
                hold.unlock();
#ifdef __GLIBC__
                ::malloc_trim(0);
#endif
                hold.lock();
            }
            // The lock was given up during the trim, so the queue has to be looked at again.
            if (queue.empty() && busy == 0)
                freed.notify_all();
        }
    }
};

Disposer::Disposer() : d(std::make_unique<Private>()) {}

Disposer::~Disposer()
{
    {
        std::lock_guard<std::mutex> hold(d->lock);
        // Set under the lock, or run could miss it between its check and its wait.
        d->ending = true;
    }
    d->wake.notify_all();
    if (d->thread.joinable())
        d->thread.join();
}

void Disposer::take(std::unique_ptr<Item> item, bool trim)
{
    std::unique_lock<std::mutex> hold(d->lock);
    if (!d->started) {
        d->started = true;
        try {
            d->thread = std::thread([p = d.get()] { p->run(); });
        } catch (const std::system_error&) {
            // no thread: every value is freed by its giver
        }
    }
    if (!d->thread.joinable()) {
        hold.unlock();
        item.reset();
        return;
    }
    d->queue.push_back(std::move(item));
    d->trim = d->trim || trim;
    hold.unlock();
    d->wake.notify_one();
}

void Disposer::drain()
{
    std::unique_lock<std::mutex> hold(d->lock);
    d->freed.wait(hold, [this] { return d->queue.empty() && d->busy == 0; });
}

std::size_t Disposer::waiting() const
{
    std::lock_guard<std::mutex> hold(d->lock);
    return d->queue.size() + d->busy;
}

} // namespace orv
