/*
 * Adds chaining to Qt's affine transform: the modifiers change the matrix in place and return it,
 * and the last call of a chain acts on a point first.
 */
#ifndef ORV_LUMEX_D2_XMATRIX_H
#define ORV_LUMEX_D2_XMATRIX_H

#include <orv/lumex/lumex_export.h>

#include <QPointF>
#include <QTransform>
#include <QVector2D>

namespace orv {

// An affine 2-D matrix with chaining modifiers.
class ORV_LUMEX_EXPORT XMatrix : public QTransform
{
public:
    XMatrix() = default;
    XMatrix(double m11, double m12, double m21, double m22, double dx, double dy)
        : QTransform(m11, m12, m21, m22, dx, dy)
    {}
    XMatrix(const QTransform& t) : QTransform(t) {}

    // m11 is the x scale only while nothing is rotated; after rotate(90) on an identity matrix it
    // is 0.
    double get_scale_x() const { return m11(); }
    double get_scale_y() const { return m22(); }
    QVector2D get_translation() const { return QVector2D(float(dx()), float(dy())); }

    XMatrix& rotate(double degrees)
    {
        QTransform::rotate(degrees);
        return *this;
    }
    // From an identity matrix, translate(10, 0).scale(2) maps x = 1 to 12, not 22.
    XMatrix& scale(double factor) { return scale(factor, factor); }
    XMatrix& scale(double sx, double sy)
    {
        QTransform::scale(sx, sy);
        return *this;
    }
    XMatrix& translate(double x, double y)
    {
        QTransform::translate(x, y);
        return *this;
    }
    XMatrix& translate(const QPointF& p) { return translate(p.x(), p.y()); }
    XMatrix& translate(const QVector2D& v) { return translate(double(v.x()), double(v.y())); }
};

} // namespace orv

#endif
