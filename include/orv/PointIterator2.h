#ifndef ORV_POINTITERATOR2_H
#define ORV_POINTITERATOR2_H

#include <orv/Vector2.h>
#include <orv/base_export.h>

namespace orv {

// A polygon as a sequence of points, without its container.
struct ORV_BASE_EXPORT PointIterator2
{
    virtual bool hasMorePoints() const = 0;
    virtual Vector2 firstPoint() = 0;
    virtual Vector2 lastPoint() = 0;
    virtual Vector2 nextPoint() = 0;
    virtual void reset() = 0;
    virtual int size() = 0;

protected:
    // not deleted through this interface
    ~PointIterator2() = default;
};

} // namespace orv

#endif
