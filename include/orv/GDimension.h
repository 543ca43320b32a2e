/*
 * Pairs a 64-bit width with a height. The invalid and not-defined states have no flag of their
 * own, so they can only be expressed through these two numbers.
 */
#ifndef ORV_GDIMENSION_H
#define ORV_GDIMENSION_H

#include <orv/GPoint.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// Integer width and height.
struct ORV_BASE_EXPORT GDimension
{
    // Not explicit: a single integer converts silently, so 5 becomes width 5 and height 0.
    GDimension(long long width_ = 0, long long height_ = 0) : width(width_), height(height_) {}
    GDimension(const GDimension& other) = default;
    GDimension& operator=(const GDimension& other) = default;
    virtual ~GDimension() = default;

    void setValues(long long width_, long long height_);
    bool equals(GDimension d) const;

    void setInvalid();
    void setNotDefined();
    bool isValid() const;
    bool isDefined() const;
    bool isNotDefined() const;

    QString toString() const;
    static GDimension fromString(const char* text);
    static GDimension getNotdefined();

    long long width;
    long long height;
};

} // namespace orv

#endif
