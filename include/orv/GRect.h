#ifndef ORV_GRECT_H
#define ORV_GRECT_H

#include <orv/GDimension.h>
#include <orv/GPoint.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// Axis-parallel integer rectangle: top-left corner, width and height (y grows downwards).
// Nothing normalises it except setRight and setBottom; the inclusive tests count both edges.
struct ORV_BASE_EXPORT GRect
{
    GRect() = default;
    GRect(const GDimension& d) : width(d.width), height(d.height) {}
    GRect(long long width_, long long height_) : width(width_), height(height_) {}
    GRect(long long x_, long long y_, long long width_, long long height_)
        : x(x_), y(y_), width(width_), height(height_)
    {}
    GRect(const GRect& other) = default;
    GRect& operator=(const GRect& other) = default;
    virtual ~GRect() = default;

    void setValues(const GRect& r);
    void setValues(long long x_, long long y_, long long width_, long long height_);
    bool operator==(const GRect& r) const;
    // Moves the rectangle.
    const GRect& operator+=(const GPoint& p);

    long long getX() const { return x; }
    long long left() const { return x; }
    long long getY() const { return y; }
    long long top() const { return y; }
    long long getWidth() const { return width; }
    long long getHeight() const { return height; }
    long long right() const { return x + width; }
    long long bottom() const { return y + height; }

    GPoint getTopLeft() const;
    GPoint getPosition() const;
    GPoint getTopRight() const;
    GPoint getBottomLeft() const;
    GPoint getBottomRight() const;
    GPoint getMiddle() const;
    GDimension getSize() const;

    void setX(long long v) { x = v; }
    void setLeft(long long v) { x = v; }
    void setY(long long v) { y = v; }
    void setTop(long long v) { y = v; }
    void setWidth(long long v) { width = v; }
    void setHeight(long long v) { height = v; }
    void setPosition(const GPoint& p);
    void setPosition(long long x_, long long y_);
    void setSize(const GDimension& d);
    void setSize(long long width_, long long height_);
    // Moves the right edge to r; a negative width swaps the edges.
    void setRight(long long r);
    void setBottom(long long b);
    void addValues(long long dx, long long dy, long long dwidth, long long dheight);
    void shrink(long long n);
    // Centres r in this rectangle, keeping r's size.
    void setRect2Middle(GRect& r) const;

    bool containsPoint(const GPoint& p) const;
    bool containsPoint(long long px, long long py) const;
    // Coordinates truncated towards zero; not a number or beyond 64 bits is outside.
    bool containsPoint(float px, float py) const;
    bool containsPoint(double px, double py) const;
    bool containsPointExclude(const GPoint& p) const;
    bool containsPointExclude(long long px, long long py) const;
    bool containsLineHorz(long long y0) const;
    bool containsRect(const GRect& r) const;
    bool containsRectExclude(const GRect& r) const;
    // Whether a corner of r lies in this rectangle (so a containing r does not intersect).
    bool intersects(const GRect& r) const;
    bool intersectsExclude(const GRect& r) const;

    bool isNormal() const;
    bool isValid() const;
    bool isDefined() const;
    bool isNotDefined() const;
    void setInvalid();
    void setNotDefined();

    // No overlap test: disjoint rectangles give a negative width or height.
    static GRect getIntersectedRect(const GRect& a, const GRect& b);
    static void getIntersectedRect(GRect& out, const GRect& a, const GRect& b);
    static GRect getUnionRect(const GRect& a, const GRect& b);

    QString toString() const;
    static GRect fromString(const char* text);
    static GRect getNotdefined();

    long long x = 0;
    long long y = 0;
    long long width = 0;
    long long height = 0;
};

} // namespace orv

#endif
