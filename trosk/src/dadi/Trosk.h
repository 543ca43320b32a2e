#ifndef TROSKAR_TROSK_H
#define TROSKAR_TROSK_H

#include "FileResult.h"

#include <orv/ArrayView.h>
#include <orv/XEventListener.h>
#include <orv/dadi/XContentFilter.h>

#include <QFileInfo>
#include <QByteArray>
#include <QMutex>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QThreadPool;

namespace troskar {

class ThreadControllerDadi;
class FileSearchShare;
struct SearchRun;

// The files of one folder handed in by the bytes of their names.
struct FedNames
{
    QByteArray folder; // with a trailing "/"
    std::string names; // each ended by a zero byte
    size_t count = 0;  // of the names

    FedNames(const QByteArray& folder, const std::string& names, size_t count);
    FedNames(const FedNames&) = delete;
    FedNames& operator=(const FedNames&) = delete;
    ~FedNames();
    // The folder, opened once by the first worker that asks and shared by all that read its
    // files: they open them relative to it, without a look-up of the whole path. -1 when it
    // cannot be opened or has too few files to pay for that.
    int openFolder() const;

private:
    static constexpr int kNotOpened = -2;
    mutable std::atomic<int> fd{kNotOpened};
};

// One file for a worker: a listed file, or a path handed in while the search runs (as text,
// or as bytes: then pathBytes holds it and no text is made of it unless the file is a result).
struct FileJob
{
    const QFileInfo* info = nullptr;
    QString path;
    std::vector<QString> taken; // fed paths taken ahead by this worker
    bool byBytes = false;
    QByteArray pathBytes; // reused from file to file
    // names fed by bytes taken ahead: names->names[nameAt, nameEnd)
    std::shared_ptr<const FedNames> names;
    size_t nameAt = 0;
    size_t nameEnd = 0;
    // a fed file's open folder (kept open by names while the file is searched) and where its
    // name starts in pathBytes; -1 when the file is opened by its path
    int folderFd = -1;
    int nameOffset = 0;
};

// The content-search engine: N worker threads search a list of files for a content
// expression; the results are kept per file with hits.
// prepareFiles, start_search, stop_search and the reads of the results belong to one
// (the GUI) thread; listenerDone fires there once per search.
// A streamed search starts before its list is complete: a folder scan hands in the files
// it finds (feedFiles, from any thread) while the workers search them, until endFeed.
struct Trosk
{
    orv::XEventListener<std::function<void()>> listenerDone;
    unsigned int max_thread = 8;
    orv::dadi::XContentFilter contentFilter;
    std::unique_ptr<ThreadControllerDadi> controller;
    QMutex mutexNextFile;
    std::atomic<unsigned int> indexNextFile{0};
    std::atomic<int> countRunning{0};
    std::vector<const QFileInfo*> arTextFiles;
    unsigned long long bytesToRead = 0;
    // false: a result of a file fed by bytes (feedNames) carries its pathBytes only, no file
    // information; for a search whose results are printed, not shown.
    bool infoForResults = true;
    // Ranges of large files that workers with no file left help to search.
    const std::unique_ptr<FileSearchShare> fileShare;
    // Bytes the marks of all results of one search may take. Past it a result keeps its hit
    // count and no marks (lacksMarks): they are found again when its file is shown.
    static constexpr unsigned long long kDefaultMarkBudget = 64ull << 20;
    unsigned long long markBudget = kDefaultMarkBudget;
    // The most worker threads a search runs with.
    static constexpr unsigned int kMaxThreads = 64;

    // What the next search runs with, handed over in one call (configure).
    struct Settings
    {
        unsigned int threads = 8;
        orv::dadi::XContentFilter contentFilter;
        unsigned long long markBudget = kDefaultMarkBudget;
        bool infoForResults = true;
    };

    Trosk();
    Trosk(const Trosk&) = delete;
    Trosk& operator=(const Trosk&) = delete;
    // Stops a running search and waits until its threads have left.
    virtual ~Trosk();

    // The number of workers wanted comes to: at least 1, at most kMaxThreads.
    static unsigned int thread_count(unsigned int wanted);
    // Takes the settings of the next search, its threads by thread_count. False, and nothing is
    // changed, while a search runs: its workers read them.
    bool configure(const Settings& settings);

    void prepareFiles(std::vector<const QFileInfo*>&& files);
    void start_search();
    // Starts a search of the prepared files and of those fed until endFeed; false (and the
    // running search is asked to stop) when a search runs.
    bool start_search_stream();
    // Hands in more files of the streamed search; ignored once the feed has ended.
    void feedFiles(std::vector<QString>&& paths);
    // The same for the files of one folder as bytes, as XDirInfo::scan_dir_names hands them:
    // the folder's path with a trailing "/" and the names, each ended by a zero byte. No text
    // is made of a path unless its file becomes a result (its pathBytes are set then).
    void feedNames(const QByteArray& folder, const std::string& names);
    void endFeed();
    void stop_search();
    // True from start_search until listenerDone has been fired.
    bool isSearching() const { return searching.load(); }
    // Workers that wait for fed files: all of them when the feed is open and nothing is left.
    int countWaitingForFeed() const { return waitingForFeed.load(); }

    unsigned long long getBytesToRead() const { return bytesToRead; }
    unsigned long long bytesRead() const;
    // The files listed and fed so far, and those of them the workers have searched.
    unsigned long long countFiles() const { return arTextFiles.size() + countFed.load(); }
    unsigned long long countFilesSearched() const;
    unsigned long long countResults() const;
    bool hasResults() const { return countResults() != 0; }
    // The results that match: those with hits (a file not fully searched may have none).
    unsigned long long countMatches() const;
    // The hits of all results: marked and counted only.
    unsigned long long countHits() const;
    // Files of the last or running search that could not be opened or read, and files that
    // were not fully searched (these are also results, with or without hits).
    unsigned long long countFilesUnread() const;
    unsigned long long countFilesIncomplete() const;
    // Moves the results out, under their lock: the engine holds none afterwards (the counts
    // above read 0). Workers of a running search may add more meanwhile.
    std::vector<FileResult> takeResults();
    // Appends to out copies of the results from index from on: those found since a caller took
    // the first from of them. Returns how many; workers may add results meanwhile.
    size_t copyResults(size_t from, std::vector<FileResult>& out) const;

    // The next file of the running search, each exactly once; null when none is left.
    const QFileInfo* nextFile();
    // The next listed or fed file, each exactly once; waits while the feed is open.
    // False when none is left or the search stops. A job is kept by one worker: fed paths
    // may be taken a few at a time into it.
    bool nextJob(FileJob& job);

    // True while the running search has room for more marks: a file searched without it
    // is counted only.
    bool hasMarkRoom() const { return markRoom.load(std::memory_order_relaxed) != 0; }
    // Takes the room of the layer's marks from the search's budget; when it does not fit, the
    // marks are dropped (counted as hits) and the budget is spent.
    void budgetMarks(orv::dadi::XRamLayer& layer);
    // The result with its marks: a result whose hits were counted only is searched again
    // (its file as it is now); any other is returned as it is.
    static FileResult withMarks(const FileResult& result, const orv::dadi::XContentFilter& filter);

    // Searches one file in the calling thread.
    static FileResult dadi(const QFileInfo& file, orv::dadi::XContentFilter& filter);
    // Searches the files in order; only files with hits or not fully searched are returned.
    static std::vector<FileResult> dadi_in_files(orv::ArrayView<const QFileInfo*> files,
                                                 orv::dadi::XContentFilter filter);
    static std::vector<QFileInfo> files_from_view(orv::ArrayView<const QFileInfo*> files);

private:
    friend struct SearchRun;
    void searchEnded(const std::shared_ptr<SearchRun>& run);
    void requestStop();

    void startRun(bool stream);

    static constexpr size_t kFeedBatch = 8;
    void wakeFeed();
    // The number of fed files to take at once: a few while many wait, one near the end.
    size_t feedTake(size_t queued) const;
    // Takes the next of the names taken ahead into the job; false when none is left there.
    static bool nextTakenName(FileJob& job);
    // Takes a few fed names into the job; under mutexFeed, with names queued.
    void takeNames(FileJob& job);

    // A folder's fed names not yet taken: names->names from at on, count of them
    struct NamesQueued
    {
        std::shared_ptr<const FedNames> names;
        size_t at = 0;
        size_t count = 0;
    };

    std::shared_ptr<SearchRun> currentRun;
    std::atomic<bool> searching{false};
    std::mutex mutexFeed;
    std::condition_variable feedChanged;
    std::deque<QString> fed;
    std::deque<NamesQueued> fedNames;
    size_t countNamesQueued = 0;
    bool feedOpen = false;
    std::atomic<unsigned long long> countFed{0};
    std::atomic<int> waitingForFeed{0};
    std::atomic<unsigned long long> markRoom{0}; // bytes left for marks in this search

public:
    // The search's own threads, as many as it has workers: a worker waiting for fed files
    // never holds a thread of the global pool, which stays free for the GUI's background
    // work. Last: it is ended (its tasks waited for) first.
    const std::unique_ptr<QThreadPool> searchPool;
};

} // namespace troskar

#endif
