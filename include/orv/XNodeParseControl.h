#ifndef ORV_XNODEPARSECONTROL_H
#define ORV_XNODEPARSECONTROL_H

#include <orv/base_export.h>
#include <orv/XEventListener.h>

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace orv {

struct XNode;

// Progress, cancel flag, timing, result and listeners of one XML parse. The parse and every
// progress call it posts to the GUI thread hold it by shared pointer, so the watcher may drop
// its own reference at any time.
struct ORV_BASE_EXPORT XNode_Parse_Control
{
    using Listener = std::function<void(XNode_Parse_Control&)>;

    // Characters scanned between two progress reports.
    static constexpr unsigned int BYTES_BETWEEN_TIME_CALLS = 65536;

    std::atomic<bool> cancel{false};
    std::atomic<int> percent{0};
    std::atomic<unsigned long long> timeStart{0};
    std::atomic<unsigned long long> timeLast{0};
    std::atomic<unsigned long long> charsDone{0};
    std::atomic<unsigned long long> charsTotal{0};
    // Set when the parse failed for want of memory (the document is too large for it).
    std::atomic<bool> outOfMemory{false};
    // The root of a finished parse; not owned.
    std::atomic<XNode*> result{nullptr};
    XEventListener<Listener> listeners;

    XNode_Parse_Control() = default;
    XNode_Parse_Control(const XNode_Parse_Control&) = delete;
    XNode_Parse_Control& operator=(const XNode_Parse_Control&) = delete;
    ~XNode_Parse_Control();

    static std::shared_ptr<XNode_Parse_Control> create() { return std::make_shared<XNode_Parse_Control>(); }

    void reset();
    bool isDone() const { return cancel.load() || percent.load() == 100; }
    bool isOK() const { return percent.load() == 100 && result.load() != nullptr; }
    unsigned long long time_consumption() const { return timeLast.load() - timeStart.load(); }
    QString toString() const;

    // Hands a call of the listeners to the GUI thread; the call keeps the record alive.
    static void notify(const std::shared_ptr<XNode_Parse_Control>& control);
};

} // namespace orv

#endif
