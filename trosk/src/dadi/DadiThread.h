#ifndef TROSKAR_DADITHREAD_H
#define TROSKAR_DADITHREAD_H

#include <orv/XDadiStats.h>
#include <orv/XLightweightThread.h>
#include <orv/dadi/XContentFilter.h>
#include <orv/dadi/XContentPrefilter.h>

class QByteArray;

namespace troskar {

struct Trosk;
struct FileJob;
struct FileResult;
class Searcher;
class ThreadControllerDadi;

// One search worker: takes files from the engine until none is left or the search stops.
class DadiThread : public orv::XLightweightThread
{
public:
    Trosk* trosk = nullptr;
    ThreadControllerDadi* controller = nullptr;
    orv::XDadiStats stats;
    orv::dadi::XContentFilter contentFilter;
    orv::dadi::XContentPrefilter prefilter; // rules out files in which no term occurs

    DadiThread() = default;
    DadiThread(DadiThread&& other) = default;
    DadiThread& operator=(DadiThread&& other) = default;
    ~DadiThread() override;

protected:
    void runCustom() override;

private:
    // Searches the file of the job; no exception leaves it: a search that throws (memory ran
    // out) gives a result marked as not fully searched.
    FileResult searchJob(const FileJob& job);
    // Gives a result of a file fed by bytes its path, and its file information when asked.
    static void setBytePath(FileResult& result, const QByteArray& path, bool withInfo);

    Searcher* searcher = nullptr; // the worker's own while it runs
};

} // namespace troskar

#endif
