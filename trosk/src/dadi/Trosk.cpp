/*
 * Runs one search at a time on a thread pool and hands files to its workers from two sources: a
 * list fixed before the start, and a feed that may grow while they run. A start copies the
 * settings into the workers, opens or closes the feed and queues a pool task; the workers then
 * pull jobs until both sources are dry or a stop is requested. The feed queues and their counts
 * are shared under one mutex, with a condition variable for workers that wait. When the task has
 * returned, a report posted to the GUI thread marks the search as ended and tells the listener, so
 * settings and file list may change only between searches.
 */
#include "Trosk.h"

#include "Searcher_p.h"
#include "FileInfoView.h"
#include "FileSearch_p.h"
#include "SearchRun_p.h"
#include "ThreadControllerDadi.h"

#include <orv/FileNames.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/ThreadTools.h>
#include <orv/TsanHooks.h>

#include <QFile>
#include <QMutexLocker>
#include <QThreadPool>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace troskar {

Trosk::Trosk() : controller(new ThreadControllerDadi), fileShare(new FileSearchShare), searchPool(new QThreadPool) {}

Trosk::~Trosk()
{
    if (currentRun) {
        // the controller and its workers use this object until the pool task returns
        requestStop();
        // Blocks until the pool task has left the controller. The stop request must come first: it
        // also wakes workers asleep on the feed, without which this wait might not end.
        currentRun->waitTaskReturned();
        // The end report may still be queued for the GUI thread and holds the run by shared
        // pointer. With null here it finds no engine and does nothing.
        currentRun->engine = nullptr;
    }
}

unsigned int Trosk::thread_count(unsigned int wanted)
{
    // At least 1, because the controller itself acts as worker 0: a wanted count of 0 gives 1, and
    // one above kMaxThreads gives kMaxThreads.
    return std::min(std::max(wanted, 1u), kMaxThreads);
}

bool Trosk::configure(const Settings& settings)
{
    if (searching.load()) {
        orv::logWarning("Trosk::configure - a search runs, its settings stay");
        return false;
    }
    max_thread = thread_count(settings.threads);
    contentFilter = settings.contentFilter;
    markBudget = settings.markBudget;
    infoForResults = settings.infoForResults;
    return true;
}

void Trosk::prepareFiles(std::vector<const QFileInfo*>&& files)
{
    // The caller's vector ends up empty, and the previous list is freed when this local goes out
    // of scope. Only pointers are held, so the QFileInfo objects must outlive the search.
    std::vector<const QFileInfo*> taken(std::move(files));
    files.clear();
    arTextFiles.swap(taken);
    orv::logDebug("Trosk2::prepareFiles, arTextFiles:$", static_cast<unsigned long long>(arTextFiles.size()));
    bytesToRead = 0;
    for (const QFileInfo* file : arTextFiles) {
        const qint64 size = file ? file->size() : 0;
        if (size > 0)
            bytesToRead += static_cast<unsigned long long>(size);
    }
    orv::logDebug("Trosk2::prepareFiles, bytesToRead:$", orv::format1000(static_cast<long long>(bytesToRead)));
}

void Trosk::start_search()
{
    orv::logDebug("Trosk2::start_search, arTextFiles:$", static_cast<unsigned long long>(arTextFiles.size()));
    // A start during a running search acts as a stop: the request returns without waiting, and no
    // new search follows. The caller has to start again after the end was reported.
    if (searching.load()) {
        orv::logDebug("Trosk2::start_search - RUNNING");
        requestStop();
        return;
    }
    orv::logDebug("Trosk2::start_search()");
    startRun(false);
}

void Trosk::startRun(bool stream)
{
    {
        // open before the workers start: they end as soon as they find it closed and empty
        std::lock_guard<std::mutex> lock(mutexFeed);
        // A stopped search can leave entries queued; they must not leak into this one.
        fed.clear();
        fedNames.clear();
        countNamesQueued = 0;
        feedOpen = stream;
        countFed.store(0);
    }
    markRoom.store(markBudget);
    controller->ini(*this);
    // A fresh object for each start gives the search an identity, by which searchEnded tells the
    // report of the current run from a late one.
    currentRun = std::make_shared<SearchRun>();
    currentRun->engine = this;
    // Set before the task is queued, so that the flag already holds while the workers run;
    // searchEnded clears it.
    searching.store(true);
    // the controller is worker 0, the others take a thread each while there are enough
    searchPool->setMaxThreadCount(static_cast<int>(std::max(1u, max_thread)));
    searchPool->start(new ControllerTask(*controller, currentRun));
    orv::logDebug("Trosk2::~start_search");
}

// After true, the caller feeds files and must finish with endFeed: until then workers that find
// the queues empty sleep instead of ending, unless a stop is requested.
bool Trosk::start_search_stream()
{
    if (searching.load()) {
        orv::logDebug("Trosk::start_search_stream - RUNNING");
        requestStop();
        return false;
    }
    startRun(true);
    return true;
}

void Trosk::feedFiles(std::vector<QString>&& paths)
{
    // Taken before the feed is checked, so the caller's vector is emptied even if the feed is
    // closed and the paths are dropped.
    std::vector<QString> taken(std::move(paths));
    paths.clear();
    if (taken.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(mutexFeed);
        if (!feedOpen)
            return;
        for (QString& path : taken)
            fed.push_back(std::move(path));
        countFed.fetch_add(taken.size());
    }
    feedChanged.notify_all();
}

FedNames::FedNames(const QByteArray& folder, const std::string& names, size_t count)
    : folder(folder), names(names), count(count)
{}

FedNames::~FedNames()
{
    const int open = fd.load(std::memory_order_relaxed);
    if (open >= 0)
        ::close(open);
}

// Opens the folder on first use and returns its descriptor, or -1 when files are to be opened by
// their full path. Several workers may hold names of the same folder and call this at once without
// a lock; the object keeps the descriptor open until its last holder lets go.
int FedNames::openFolder() const
{
    // a folder of one or two files costs more to open than the look-ups it saves
    constexpr size_t kFewest = 3;
    int open = fd.load(std::memory_order_acquire);
    if (open != kNotOpened)
        return open;
    int opened = count < kFewest ? -1 : orv::openLongPath(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0)
        opened = -1;
    // the first to open it wins; the others share its descriptor
    if (fd.compare_exchange_strong(open, opened, std::memory_order_acq_rel, std::memory_order_acquire))
        return opened;
    // Another worker stored its result first, and the failed exchange has put that value into
    // open. This surplus descriptor would leak if it were not closed here.
    if (opened >= 0)
        ::close(opened);
    return open;
}

void Trosk::feedNames(const QByteArray& folder, const std::string& names)
{
    // Each name ends with a NUL, so "a\0bc\0" counts 2; text after the last NUL is no name. The
    // folder is later put before each name as it is, so it must bring its own trailing separator.
    const size_t count = static_cast<size_t>(std::count(names.begin(), names.end(), '\0'));
    if (count == 0)
        return;
    NamesQueued queued;
    queued.names = std::make_shared<const FedNames>(folder, names, count);
    queued.count = count;
    {
        std::lock_guard<std::mutex> lock(mutexFeed);
        if (!feedOpen)
            return;
        fedNames.push_back(std::move(queued));
        countNamesQueued += count;
        countFed.fetch_add(count);
    }
    feedChanged.notify_all();
}

void Trosk::endFeed()
{
    {
        // Closing does not discard what is queued: workers drain it first and end when they find
        // the feed both empty and closed.
        std::lock_guard<std::mutex> lock(mutexFeed);
        feedOpen = false;
    }
    feedChanged.notify_all();
}

void Trosk::wakeFeed()
{
    // under the lock: a worker between its check and its wait cannot miss it
    std::lock_guard<std::mutex> lock(mutexFeed);
    feedChanged.notify_all();
}

void Trosk::stop_search()
{
    if (!searching.load()) {
        orv::logDebug("Trosk::stop_search - not running");
        return;
    }
    orv::logDebug("Trosk::stop_search - will stop now");
    requestStop();
}

void Trosk::requestStop()
{
    // The flag is set before the wake-up, because woken workers test it through keepRunning and
    // would otherwise go back to sleep.
    controller->requestStop();
    wakeFeed();
}

void Trosk::searchEnded(const std::shared_ptr<SearchRun>& run)
{
    if (run != currentRun)
        return;
    // Cleared before the listener is told, so that the listener can start the next search at once.
    searching.store(false);
    listenerDone.fire();
}

unsigned long long Trosk::bytesRead() const
{
    return controller->bytesRead();
}

unsigned long long Trosk::countFilesSearched() const
{
    return controller->filesSearched();
}

unsigned long long Trosk::countResults() const
{
    return controller->countResults();
}

unsigned long long Trosk::countMatches() const
{
    return controller->countResultsWithHits();
}

unsigned long long Trosk::countHits() const
{
    return controller->countHits();
}

unsigned long long Trosk::countFilesUnread() const
{
    return controller->filesUnread();
}

unsigned long long Trosk::countFilesIncomplete() const
{
    return controller->filesIncomplete();
}

std::vector<FileResult> Trosk::takeResults()
{
    return controller->takeResults();
}

size_t Trosk::copyResults(size_t from, std::vector<FileResult>& out) const
{
    return controller->copyResults(from, out);
}

const QFileInfo* Trosk::nextFile()
{
    // The lock makes reading and advancing the index one step, so no entry is handed out twice. At
    // the end the index stays put and cannot overflow.
    QMutexLocker lock(&mutexNextFile);
    const unsigned int index = indexNextFile.load();
    if (index >= arTextFiles.size())
        return nullptr;
    indexNextFile.store(index + 1);
    return arTextFiles[index];
}

size_t Trosk::feedTake(size_t queued) const
{
    const size_t workers = std::max(1u, max_thread);
    // Half of an even share per worker, within 1 and kFeedBatch. With 8 workers, 160 queued
    // entries give 160 / 16 = 10 unless kFeedBatch is lower; 10 queued give 0, raised to 1.
    return std::min<size_t>(kFeedBatch, std::max<size_t>(1, queued / (2 * workers)));
}

bool Trosk::nextTakenName(FileJob& job)
{
    if (!job.names)
        return false;
    if (job.nameAt >= job.nameEnd) {
        // kept until now: the last name's file was searched in the open folder
        job.names.reset();
        return false;
    }
    const FedNames& fedNames = *job.names;
    const char* name = fedNames.names.data() + job.nameAt;
    const size_t length = std::strlen(name);
    // Steps over the name and its NUL to the start of the next name, or to nameEnd after the last.
    job.nameAt += length + 1;
    if (job.pathBytes.capacity() == 0)
        job.pathBytes.reserve(512); // kept from file to file (a reserved array keeps it when cut)
    job.pathBytes.resize(0);
    job.pathBytes.append(fedNames.folder);
    job.pathBytes.append(name, static_cast<int>(length));
    job.byBytes = true;
    job.folderFd = fedNames.openFolder();
    job.nameOffset = fedNames.folder.size();
    return true;
}

// Call with mutexFeed held and fedNames not empty. A batch stays within the front folder and
// shares its name block instead of copying it. From "a\0bc\0d\0" at 0, a take of 2 moves end to 2
// and then 5, leaving "d" for the next worker.
void Trosk::takeNames(FileJob& job)
{
    NamesQueued& front = fedNames.front();
    // Capped by the names left in this folder, so each find below meets a NUL; a miss would wrap
    // end round to 0.
    const size_t take = std::min(front.count, feedTake(countNamesQueued));
    const std::string& names = front.names->names;
    size_t end = front.at;
    for (size_t i = 0; i < take; ++i)
        end = names.find('\0', end) + 1;
    job.names = front.names;
    job.nameAt = front.at;
    job.nameEnd = end;
    front.at = end;
    front.count -= take;
    countNamesQueued -= take;
    if (front.count == 0)
        fedNames.pop_front();
}

// Fills job with the next file, or returns false when the worker should end. Sources go from cheap
// to costly: the fixed list, then what this worker already took from the feed, and only then the
// shared queues under their lock.
bool Trosk::nextJob(FileJob& job)
{
    job.path.clear();
    job.byBytes = false;
    job.folderFd = -1;
    // The unlocked look spares every later call the mutex once the list is used up; nextFile
    // checks the index again under its lock.
    job.info = indexNextFile.load() < arTextFiles.size() ? nextFile() : nullptr;
    if (job.info)
        return true;
    if (!job.taken.empty()) {
        job.path = std::move(job.taken.back());
        job.taken.pop_back();
        return true;
    }
    if (nextTakenName(job))
        return true;
    std::unique_lock<std::mutex> lock(mutexFeed);
    waitingForFeed.fetch_add(1);
    feedChanged.wait(lock,
                     [this] { return !fed.empty() || !fedNames.empty() || !feedOpen || !controller->keepRunning(); });
    waitingForFeed.fetch_sub(1);
    if (!controller->keepRunning())
        return false;
    if (!fedNames.empty()) {
        takeNames(job);
        // Released first, since the next call may open the folder, and a slow file system would
        // hold up the other workers and the feeder.
        lock.unlock();
        return nextTakenName(job);
    }
    // Nothing queued and no stop means that the feed is closed. A search of the list alone never
    // opens it, so its workers end here without waiting.
    if (fed.empty())
        return false;
    // a few at a time while many wait, one at a time near the end: every worker keeps busy
    const size_t count = feedTake(fed.size());
    job.path = std::move(fed.front());
    fed.pop_front();
    for (size_t i = 1; i < count; ++i) {
        job.taken.push_back(std::move(fed.front()));
        fed.pop_front();
    }
    std::reverse(job.taken.begin(), job.taken.end()); // served from the back, in feed order
    return true;
}

void Trosk::budgetMarks(orv::dadi::XRamLayer& layer)
{
    std::vector<orv::dadi::XRam>& marks = layer.arMarkRam;
    // Charged by capacity, the memory really held, not by the number of marks.
    const unsigned long long bytes = marks.capacity() * sizeof(orv::dadi::XRam);
    if (bytes == 0)
        return;
    unsigned long long left = markRoom.load(std::memory_order_relaxed);
    while (bytes <= left) {
        // Workers draw on the same room at once. A failed exchange reloads left, so the loop tests
        // again whether the marks still fit.
        if (markRoom.compare_exchange_weak(left, left - bytes, std::memory_order_relaxed))
            return;
    }
    // spent: later files are counted only, a cheaper search than one that finds each hit
    markRoom.store(0, std::memory_order_relaxed);
    // The hits stay in the total although their marks go. With 1000 bytes left, a layer of 1200
    // loses all its marks and the room drops to 0.
    layer.hitsNotMarked += marks.size();
    // The swap frees the memory; clear would keep the capacity.
    std::vector<orv::dadi::XRam>().swap(marks);
}

FileResult Trosk::withMarks(const FileResult& result, const orv::dadi::XContentFilter& filter)
{
    if (!result.lacksMarks())
        return result;
    orv::dadi::XContentFilter search = filter;
    // A limit of 0 would again yield a result without marks.
    search.markLimit = std::max<unsigned long long>(search.markLimit, 1);
    FileResult found =
        dadi(result.fileInfo.filePath().isEmpty() ? QFileInfo(QFile::decodeName(result.pathBytes)) : result.fileInfo,
             search);
    // The file is read anew, so the hits are those of its present content, but the result keeps
    // the identity it had, including file information that was left empty.
    found.fileInfo = result.fileInfo;
    found.pathBytes = result.pathBytes;
    return found;
}

FileResult Trosk::dadi(const QFileInfo& file, orv::dadi::XContentFilter& filter)
{
    filter.seekHome(); // the caller's cursor is left at home, as a search leaves its own
    Searcher searcher(filter, "Trosk::dadi");
    return searcher.searchFile(file);
}

std::vector<FileResult> Trosk::dadi_in_files(orv::ArrayView<const QFileInfo*> files, orv::dadi::XContentFilter filter)
{
    std::vector<FileResult> out;
    // One searcher serves all files and so reuses its read buffer; results keep the order of the
    // input, without null entries and results not worth keeping.
    Searcher searcher(filter, "Trosk::dadi_in_files");
    for (const QFileInfo* file : files) {
        if (!file)
            continue;
        FileResult result = searcher.searchFile(*file);
        if (result.isKept())
            out.push_back(std::move(result));
    }
    return out;
}

std::vector<QFileInfo> Trosk::files_from_view(orv::ArrayView<const QFileInfo*> files)
{
    return view_to_file_infos(files);
}

// -- SearchRun ------------------------------------------------------------------------------------

void SearchRun::setTaskReturned()
{
    // The flag stays true, so a wait that begins after this returns at once.
    std::lock_guard<std::mutex> lock(mutex);
    taskReturned = true;
    returned.notify_all();
}

void SearchRun::waitTaskReturned()
{
    std::unique_lock<std::mutex> lock(mutex);
    returned.wait(lock, [this] { return taskReturned; });
}

void SearchRun::reportEnd(const std::shared_ptr<SearchRun>& run)
{
    run->waitTaskReturned(); // returns at once: the task set it before it posted this report
    if (run->engine)
        run->engine->searchEnded(run);
}

ControllerTask::ControllerTask(ThreadControllerDadi& controller, std::shared_ptr<SearchRun> run)
    : controller(controller), searchRun(std::move(run))
{
    // The pool deletes the task after run, which is why run hands the report its own shared
    // pointer and not this object.
    setAutoDelete(true);
}

void ControllerTask::run()
{
    orv::tsanAcquire(static_cast<QRunnable*>(this)); // started on the pool
    QRunnable& task = controller;
    task.run();
    // nothing of the controller is touched from here on; the report's own wait on the same
    // lock hands the results over to the GUI thread
    std::shared_ptr<SearchRun> run = searchRun;
    // From here a destructor waiting in waitTaskReturned may go on and destroy the controller.
    run->setTaskReturned();
    orv::tsanPoolRunEnded();
    orv::qt::run_in_Gui_Thread([run]() { SearchRun::reportEnd(run); }, 0);
}

} // namespace troskar
