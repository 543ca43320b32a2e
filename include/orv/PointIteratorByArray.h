#ifndef ORV_POINTITERATORBYARRAY_H
#define ORV_POINTITERATORBYARRAY_H

#include <orv/PointIterator2.h>
#include <orv/Vector2.h>
#include <orv/base_export.h>

#include <vector>

namespace orv {

// Iterates a vector of points that it neither owns nor copies; reading past the ends
// gives (0, 0) and a DEBUG line.
struct ORV_BASE_EXPORT PointIteratorByArray : PointIterator2
{
    // A null array is fatal.
    explicit PointIteratorByArray(std::vector<Vector2>* array);
    PointIteratorByArray(const PointIteratorByArray& other) = default;
    PointIteratorByArray& operator=(const PointIteratorByArray& other) = default;

    bool hasMorePoints() const override;
    Vector2 firstPoint() override;
    Vector2 lastPoint() override;
    Vector2 nextPoint() override;
    void reset() override;
    int size() override;

    std::vector<Vector2>* array;
    quint32 cursor = 0;
};

} // namespace orv

#endif
