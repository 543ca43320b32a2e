#ifndef ORV_GPOINT_H
#define ORV_GPOINT_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

// Marker of the not-defined state of the integer 2-D values.
constexpr long long G_NOT_DEFINED = -2147483647LL - 1;

// Integer point; y grows downwards.
struct ORV_BASE_EXPORT GPoint
{
    GPoint(long long x_ = 0, long long y_ = 0) : x(x_), y(y_) {}
    GPoint(const GPoint& other) = default;
    GPoint& operator=(const GPoint& other) = default;
    virtual ~GPoint() = default;

    void set(const GPoint& p);
    void setXY(long long x_, long long y_);
    GPoint& operator+=(const GPoint& p);
    GPoint& operator-=(const GPoint& p);

    void setInvalid();
    void setNotDefined();
    // Both coordinates differ from the marker.
    bool isValid() const;
    bool isDefined() const;
    // Both coordinates are the marker.
    bool isNotDefined() const;
    bool isInTheNearOf(const GPoint& p, int n) const;

    // "(1.024, 768)"
    QString toString() const;
    // Two numbers separated by ',', blanks or tabs; anything else gives the not-defined point.
    static GPoint fromString(const char* text);
    static GPoint getNotdefined();

    long long x;
    long long y;
};

} // namespace orv

#endif
