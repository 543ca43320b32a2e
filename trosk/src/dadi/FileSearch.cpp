/*
 * Spreads the search of one large file over several workers. Its owner posts the file and takes
 * ranges of it under the mutex; workers that have left the file search wait on the condition
 * variable and take ranges as well. Each range is searched with the mutex released and writes to
 * its own result slot. A worker calls join() before help(), which takes its count back.
 */
#include "FileSearch_p.h"

#include "Searcher_p.h"

#include <algorithm>
#include <utility>

namespace troskar {

namespace {

std::function<void(const QString&)>& fileSearchSizeTakenHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

} // namespace

void callSizeTakenHook(const QString& path)
{
    if (fileSearchSizeTakenHook())
        fileSearchSizeTakenHook()(path);
}

void setSizeTakenHook(std::function<void(const QString& path)> hook)
{
    fileSearchSizeTakenHook() = std::move(hook);
}

size_t FileSearchShare::SharedFile::take(unsigned long long& limit)
{
    // With a limit of 100 and 110 marks in the finished prefix, the range gets 0: its hits are
    // only counted.
    limit = prefixMarks >= markLimit ? 0 : markLimit;
    return next++;
}

void FileSearchShare::SharedFile::finish(size_t i)
{
    ++done;
    finished[i] = 1;
    // Ranges may finish out of order: with 0 and 2 done, prefix stays at 1; once 1 is done it
    // moves to 3.
    for (; prefix < ranges.size() && finished[prefix]; ++prefix)
        prefixMarks += ranges[prefix].layer.size();
}

FileSearchShare::FileSearchShare() = default;
FileSearchShare::~FileSearchShare() = default;

void FileSearchShare::join()
{
    std::lock_guard<std::mutex> lock(mutex);
    ++searching;
}

bool FileSearchShare::takeRange(SharedFile*& file, size_t& index, unsigned long long& limit)
{
    for (SharedFile* f : posted) {
        if (f->next < f->ranges.size()) {
            file = f;
            index = f->take(limit);
            return true;
        }
    }
    return false;
}

void FileSearchShare::help(Searcher& searcher, const std::function<bool()>& keepRunning)
{
    std::unique_lock<std::mutex> lock(mutex);
    --searching;
    changed.notify_all();
    for (;;) {
        SharedFile* file = nullptr;
        size_t index = 0;
        unsigned long long limit = 0;
        // while some worker still searches files, ranges of them may come up
        changed.wait(lock, [&] { return searching == 0 || !keepRunning() || takeRange(file, index, limit); });
        // Nothing was taken, so the wait ended for good.
        if (file == nullptr)
            return;
        lock.unlock();
        searcher.searchRange(file->fd, file->size, file->rangeBegin(index), file->rangeEnd(index), limit,
                             file->ranges[index]);
        lock.lock();
        file->finish(index);
        changed.notify_all();
    }
}

void FileSearchShare::search(SharedFile& file, Searcher& searcher)
{
    std::unique_lock<std::mutex> lock(mutex);
    file.finished.assign(file.ranges.size(), 0);
    posted.push_back(&file);
    changed.notify_all();
    // the owner searches ranges in order as well; then it waits for those helpers still search
    while (file.next < file.ranges.size()) {
        unsigned long long limit = 0;
        const size_t index = file.take(limit);
        lock.unlock();
        searcher.searchRange(file.fd, file.size, file.rangeBegin(index), file.rangeEnd(index), limit,
                             file.ranges[index]);
        lock.lock();
        file.finish(index);
    }
    // Helpers still use the caller's file here, so it must outlive their last finish().
    changed.wait(lock, [&] { return file.done == file.ranges.size(); });
    posted.erase(std::find(posted.begin(), posted.end(), &file));
}

} // namespace troskar
