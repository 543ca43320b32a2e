#ifndef TROSKAR_THREADCALC_H
#define TROSKAR_THREADCALC_H

#include <orv/CheckSum.h>
#include <orv/XAtomic.h>
#include <orv/XLightweightThread.h>

#include <memory>

namespace troskar {

// One checksum of a file, computed on the global pool. Shared-owned: a run keeps its thread object
// alive, so the window that started it may close at any time; clearing run cancels at the next block.
struct ThreadCalc : public orv::XLightweightThread
{
    orv::CheckSum checkSum;
    orv::XAtomic<bool> enabled{false};
    orv::XAtomic<bool> run{false};
    orv::XAtomic<int> percent{0};
    // from the start request until the run has ended (the RUNNING bit is set only while it works)
    orv::XAtomic<bool> busy{false};

    ThreadCalc();
    ~ThreadCalc() override;

    // arms the run flag and starts one run on the global pool; false when a run is still busy
    static bool start(const std::shared_ptr<ThreadCalc>& thread);
    // Clears the run flag (the checksum keeps a cancel that comes before it begins) and waits up
    // to ms for the run to end.
    void stop(int ms);

protected:
    void runCustom() override;
};

} // namespace troskar

#endif
