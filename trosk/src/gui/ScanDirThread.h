#ifndef TROSKAR_SCANDIRTHREAD_H
#define TROSKAR_SCANDIRTHREAD_H

#include "gui/FileResultSort.h"

#include <orv/XDadiStats.h>
#include <orv/XDirInfo.h>
#include <orv/XLightweightThread.h>

#include <QFileInfo>
#include <QThreadPool>

#include <atomic>
#include <vector>

namespace orv {
struct XFileFilter;
}

namespace troskar {

class Trosk;

// Scans the folder of the current search and keeps the files that pass its file filter.
class ScanDirThread : public orv::XLightweightThread
{
public:
    orv::XDirInfo dirInfo;
    orv::XDadiStats stats;
    const orv::XFileFilter* pFilterCurrent = nullptr;
    unsigned long long startTime = 0;
    // set: the files that pass the filter go to this engine while the walk goes on (no list
    // is kept), and its feed is ended when the walk is over, also after a cancel
    Trosk* feedEngine = nullptr;
    // A listing (no engine) keeps the files it lists only: the walk looks at the names, and at the
    // time and size of the files the names take; it counts the files it passes over (dirInfo's
    // countLeftOut and countHidden).
    std::vector<QFileInfo> listedFiles;
    // the listed files sorted by path as the result table sorts them, here: the table takes the keys
    FileResultSort listedSort;

    // starts the scan on a pool of its own; wait_done waits at most ms (-1: no limit)
    void launch();
    // scans folder for the files that pass filter (which must outlive the scan), fed to feed
    // when set; startTime is now
    void launch(const QString& folder, bool hiddenFiles, const orv::XFileFilter& filter, Trosk* feed);
    // stops the walk early; the scan then counts as cancelled, however far it got
    void cancel();
    bool isCancelled() const { return cancelled.load(); }
    bool wait_done(int ms);
    bool isActive() const;

protected:
    void runCustom() override;

private:
    void listNames();
    std::atomic<bool> launched{false};
    std::atomic<bool> cancelled{false};
    // a thread of its own: a content search fills the global pool with workers that wait for
    // the files this scan hands them
    QThreadPool pool;
};

} // namespace troskar

#endif
