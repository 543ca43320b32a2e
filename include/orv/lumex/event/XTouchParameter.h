#ifndef ORV_LUMEX_EVENT_XTOUCHPARAMETER_H
#define ORV_LUMEX_EVENT_XTOUCHPARAMETER_H

#include <orv/lumex/lumex_export.h>

#include <QString>

namespace orv {

// Tolerances of the gesture classification.
class ORV_LUMEX_EXPORT XTouchParameter
{
public:
    QString toString() const;

    quint64 timeout = 500;
    // the shortest line that counts as a gesture, in pixels
    unsigned minLenLine = 100;
    // the half width of each direction sector, in degrees
    unsigned degreeTolerance = 10;
};

} // namespace orv

#endif
