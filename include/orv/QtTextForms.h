/*
 * Declares the text forms of common Qt value types as one overload set, so the argument's type
 * picks the form at compile time. Res, a small width and height pair, joins that set through its
 * own overload.
 */
#ifndef ORV_QTTEXTFORMS_H
#define ORV_QTTEXTFORMS_H

#include <orv/base_export.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringRef>
#include <QTime>
#include <QUrl>
#include <QVariant>

namespace orv {

// A resolution of width by height, such as 800x600.
struct ORV_BASE_EXPORT Res
{
    unsigned int width = 0;
    unsigned int height = 0;

    Res() = default;
    Res(unsigned int w, unsigned int h);
    // Being explicit keeps a QString from silently becoming a resolution.
    explicit Res(const QString& text);
    Res(const Res& other) = default;
    Res& operator=(const Res& other) = default;
    // A declared move assignment would delete the implicit copy operations, so the two defaulted
    // ones above are needed.
    Res& operator=(Res&& other);

    bool operator==(const Res& other) const;
    bool equals(const Res& other) const;
    bool isValid() const;
    QString toString() const;
};

// The largest rectangle with the aspect ratio of source that fits into target, placed at target's corner.
ORV_BASE_EXPORT QRectF getRectFAspect(const QRectF& source, const QRectF& target);

namespace qt {

ORV_BASE_EXPORT QString toString(const QDate& date);
ORV_BASE_EXPORT QString toString(const QTime& time);
ORV_BASE_EXPORT QString toString(const QDateTime& dateTime, bool withTime = true);
// QPoint, QSize, QRect and QMargins convert implicitly to their floating-point partners; the
// separate integer overloads give an exact match.
ORV_BASE_EXPORT QString toString(const QPoint& p);
ORV_BASE_EXPORT QString toString(const QPointF& p);
ORV_BASE_EXPORT QString toString(const QSize& s);
ORV_BASE_EXPORT QString toString(const QSizeF& s);
ORV_BASE_EXPORT QString toString(const QRect& r);
ORV_BASE_EXPORT QString toString(const QRectF& r);
// Without this overload an integer rectangle would convert implicitly and take the QRectF one.
ORV_BASE_EXPORT QString to_string_rect_as_coord(const QRect& r);
ORV_BASE_EXPORT QString to_string_rect_as_coord(const QRectF& r);
ORV_BASE_EXPORT QString toString(const QMargins& m);
ORV_BASE_EXPORT QString toString(const QMarginsF& m);
ORV_BASE_EXPORT QString toString(const Res& res);
ORV_BASE_EXPORT QString toString(const QStringRef& ref);
ORV_BASE_EXPORT QString toString(const QByteArray& bytes);
ORV_BASE_EXPORT QString asString(const QByteArray& bytes);
ORV_BASE_EXPORT QByteArray fromString(const QString& text);
ORV_BASE_EXPORT QString toString(const QUrl& url);
ORV_BASE_EXPORT QString toString(const QDir& dir);
ORV_BASE_EXPORT QString toString(const QFileInfo& fi);
// QVariant converts implicitly from many types, so an int passed to toString compiles and ends up
// here.
ORV_BASE_EXPORT QString toString(const QVariant& v);
ORV_BASE_EXPORT QString variantTypeAsString(const QVariant& v);

} // namespace qt
} // namespace orv

#endif
