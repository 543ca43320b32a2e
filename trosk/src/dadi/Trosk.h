#ifndef TROSKAR_TROSK_H
#define TROSKAR_TROSK_H

#include "FileResult.h"

#include <orv/ArrayView.h>
#include <orv/XEventListener.h>
#include <orv/dadi/XContentFilter.h>

#include <QFileInfo>
#include <QMutex>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace troskar {

class ThreadControllerDadi;
struct SearchRun;

// The content-search engine: N worker threads search a list of files for a content
// expression; the results are kept per file with hits.
// prepareFiles, start_search, stop_search and the reads of the results belong to one
// (the GUI) thread; listenerDone fires there once per search.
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

    Trosk();
    Trosk(const Trosk&) = delete;
    Trosk& operator=(const Trosk&) = delete;
    // Stops a running search and waits until its threads have left.
    virtual ~Trosk();

    void prepareFiles(std::vector<const QFileInfo*>&& files);
    void start_search();
    void stop_search();
    // True from start_search until listenerDone has been fired.
    bool isSearching() const { return searching.load(); }

    unsigned long long getBytesToRead() const { return bytesToRead; }
    unsigned long long bytesRead() const;
    unsigned long long countFiles() const { return arTextFiles.size(); }
    unsigned long long countResults() const;
    bool hasResults() const { return countResults() != 0; }
    unsigned int countHits() const;
    std::vector<FileResult>& results();

    // The next file of the running search, each exactly once; null when none is left.
    const QFileInfo* nextFile();

    // Searches one file in the calling thread.
    static FileResult dadi(const QFileInfo& file, orv::dadi::XContentFilter& filter);
    // Searches the files in order; only files with hits are returned.
    static std::vector<FileResult> dadi_in_files(orv::ArrayView<const QFileInfo*> files,
                                                 orv::dadi::XContentFilter filter);
    static std::vector<QFileInfo> files_from_view(orv::ArrayView<const QFileInfo*> files);

private:
    friend struct SearchRun;
    void searchEnded(const std::shared_ptr<SearchRun>& run);
    void requestStop();

    std::shared_ptr<SearchRun> currentRun;
    std::atomic<bool> searching{false};
};

} // namespace troskar

#endif
