#ifndef ORV_LUMEX_EVENT_XTOUCHPARAMETER_H
#define ORV_LUMEX_EVENT_XTOUCHPARAMETER_H

#include <orv/lumex/lumex_export.h>

#include <QString>

namespace orv {

struct XNode;

// Tolerances of the gesture classification.
class ORV_LUMEX_EXPORT XTouchParameter
{
public:
    // reads "timeout", "minLenLine" and "degreeTolerance"; a missing or unreadable one takes its
    // default, which is written into the node. A null node ends the program.
    void fromNode(XNode* node);
    void toNode(XNode* node) const;
    QString toString() const;

    quint64 timeout = 500;
    // the shortest line that counts as a gesture, in pixels
    unsigned minLenLine = 100;
    // the half width of each direction sector, in degrees
    unsigned degreeTolerance = 10;
};

} // namespace orv

#endif
