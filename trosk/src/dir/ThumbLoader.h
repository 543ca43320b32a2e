#ifndef TROSKAR_THUMBLOADER_H
#define TROSKAR_THUMBLOADER_H

#include <QMutex>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

namespace orv {
class XThumbObject;
}

namespace troskar {

class PanThumb;

// Loads the thumbnails of the tiles handed to it, on a pool of its own (at most six threads, one
// task fewer at once; the loop waits for a free slot instead of polling). A tile is only a key here: its task owns what it works on, so a tile may be
// deleted while its thumbnail loads. Each tile is handed out once.
class ThumbLoader
{
public:
    ThumbLoader();
    // ends the loop and waits for it (and so for its tasks)
    ~ThumbLoader();

    ThumbLoader(const ThumbLoader&) = delete;
    ThumbLoader& operator=(const ThumbLoader&) = delete;

    // GUI thread: queues a tile whose thumbnail is still in its initial state
    void add(PanThumb* tile);
    void clear();
    // the first queued tile whose thumbnail is still initial, or null; it stays queued
    PanThumb* next_pending();
    int count();
    // starts the loading loop unless one runs
    void start();
    bool is_running() const { return running.load(); }

    // pool size (1..64, default 6); the loop keeps one task fewer than that running, at least one
    void set_max_threads(int n);
    int max_threads() const { return maxThreads; }
    // how many loops were started so far
    int loops_started() const { return loopsStarted.load(); }

private:
    struct Pending
    {
        std::shared_ptr<orv::XThumbObject> object;
        std::function<void()> task;
    };

    void loop();
    // under the mutex: takes the first initial tile out of the set
    bool take_next(Pending& out);

    std::map<PanThumb*, Pending> pending;
    QMutex mutex;
    std::atomic<bool> running{false};
    std::atomic<int> loopsActive{0};
    std::atomic<int> loopsStarted{0};
    int maxThreads = 6;
};

} // namespace troskar

#endif
