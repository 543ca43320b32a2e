/*
 * Joins two GPoints into a line; its invalid and not-defined states live in the end points alone.
 */
#ifndef ORV_GLINE_H
#define ORV_GLINE_H

#include <orv/GPoint.h>
#include <orv/base_export.h>

namespace orv {

// Integer line between two points.
struct ORV_BASE_EXPORT GLine
{
    // Both ends become (0, 0) through GPoint's defaults, not the not-defined marker.
    GLine() = default;
    GLine(long long x1, long long y1, long long x2, long long y2) : p1(x1, y1), p2(x2, y2) {}
    GLine(const GPoint& p1_, const GPoint& p2_) : p1(p1_), p2(p2_) {}

    bool isValid() const;
    bool isDefined() const;
    bool isNotDefined() const;
    void setInvalid();
    void setNotDefined();

    static GLine fromString(const char* text);
    static GLine getNotdefined();

    GPoint p1;
    GPoint p2;
};

} // namespace orv

#endif
