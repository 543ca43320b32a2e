/*
 * Walks over a vector of points through the pointer it is given, without copying them, so the
 * vector must outlive the iterator. Only nextPoint moves the cursor forward and reset sets it
 * back; firstPoint and lastPoint leave it alone. Reading past the end or from an empty vector logs
 * a debug message and returns a default Vector2.
 */
#include <orv/PointIteratorByArray.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>

namespace orv {

PointIteratorByArray::PointIteratorByArray(std::vector<Vector2>* array_) : array(array_)
{
    if (array == nullptr)
        ORV_FATAL_NULL(QStringLiteral("ar == NULL"));
}

bool PointIteratorByArray::hasMorePoints() const
{
    return cursor < array->size();
}

Vector2 PointIteratorByArray::firstPoint()
{
    if (array->empty()) {
        logDebug("PointIteratorByArray::firstPoint, out of bound");
        return Vector2();
    }
    return array->front();
}

Vector2 PointIteratorByArray::lastPoint()
{
    if (array->empty()) {
        logDebug("PointIteratorByArray::lastPoint, out of bound");
        return Vector2();
    }
    return array->back();
}

Vector2 PointIteratorByArray::nextPoint()
{
    if (!hasMorePoints()) {
        logDebug("PointIteratorByArray::nextPoint, out of bound");
        return Vector2();
    }
    return (*array)[cursor++];
}

void PointIteratorByArray::reset()
{
    cursor = 0;
}

int PointIteratorByArray::size()
{
    return static_cast<int>(array->size());
}

} // namespace orv
