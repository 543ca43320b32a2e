#ifndef ORV_LUMEX_XFILTERQEVENTS_H
#define ORV_LUMEX_XFILTERQEVENTS_H

#include <orv/XAtomic.h>
#include <orv/lumex/lumex_export.h>

#include <unordered_set>

namespace orv {

struct XNode;

// Debug settings of the application-wide event filter, as a value.
class ORV_LUMEX_EXPORT XFilterQEvents
{
public:
    enum DEBUG_OUTPUT { DEBUG_OUTPUT_EVENTS = 2, DEBUG_OUTPUT_TREE = 4 };

    XFilterQEvents();
    XFilterQEvents(const XFilterQEvents& other);
    XFilterQEvents(XFilterQEvents&& other);
    XFilterQEvents& operator=(const XFilterQEvents& other);
    XFilterQEvents& operator=(XFilterQEvents&& other);

    bool isEnabled() const { return debugOutput.load() > 0; }
    bool isDebug() const { return (debugOutput.load() & DEBUG_OUTPUT_EVENTS) != 0; }
    bool isTreeConsole() const { return (debugOutput.load() & DEBUG_OUTPUT_TREE) != 0; }

    // node attribute "base64": a typed tree {debugOutput, flagWhiteList, TypeQEvents[]}
    void fromNode(XNode* node);
    void toNode(XNode* node) const;

    XAtomic<int> debugOutput;
    XAtomic<bool> flagWhiteList;
    std::unordered_set<int> TypeQEvents;
};

} // namespace orv

#endif
