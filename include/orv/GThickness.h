/*
 * Stores one margin per side as a public integer and adds opposite sides to give the total they
 * take from a width or a height.
 */
#ifndef ORV_GTHICKNESS_H
#define ORV_GTHICKNESS_H

#include <orv/GPoint.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// Four margins.
struct ORV_BASE_EXPORT GThickness
{
    // Not explicit, so a plain integer converts to four equal margins: 5 gives a width and a
    // height of 10.
    GThickness(long long n = 0) : top(n), left(n), bottom(n), right(n) {}
    // The order is top, left, bottom, right: (1, 2, 3, 4) gives getWidth() 2 + 4 = 6 and
    // getHeight() 1 + 3 = 4.
    GThickness(long long top_, long long left_, long long bottom_, long long right_)
        : top(top_), left(left_), bottom(bottom_), right(right_)
    {}
    GThickness(const GThickness& other) = default;
    GThickness& operator=(const GThickness& other) = default;

    void set(long long n);
    void set(long long top_, long long left_, long long bottom_, long long right_);
    void set(const GThickness& other);
    long long getWidth() const { return left + right; }
    long long getHeight() const { return top + bottom; }
    bool isZero() const;
    bool isDefined() const;
    bool isNotDefined() const;
    void setNotDefined();

    // "(top:1, left:2, bottom:3, right:4)"
    virtual QString toString() const;
    static GThickness fromString(const char* text);
    static GThickness getNotdefined();

    long long top;
    long long left;
    long long bottom;
    long long right;
};

} // namespace orv

#endif
