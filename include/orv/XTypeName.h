#ifndef ORV_XTYPENAME_H
#define ORV_XTYPENAME_H

// The names under which value types are written to the typed-tree stream. Every name comes from
// this explicit table (or from a class's own staticTypeName), never from run-time type text.

#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

#include <type_traits>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "raw array blocks of the typed tree are little-endian");

namespace orv {

class Vector2;
class Vector3;
template <typename T>
class Vector4T;
using Vector4 = Vector4T<float>;
class Matrix2;
class Matrix3;
template <typename T>
class Matrix4T;
using Matrix4 = Matrix4T<float>;

// Category byte of a held value, as written in the stream.
namespace XCategory {
constexpr unsigned char SIMPLE = 1;
constexpr unsigned char TREE = 2;
constexpr unsigned char ARRAY = 3;
constexpr unsigned char LINK = 4;
} // namespace XCategory

// Data-tree classes (and program records derived from XTree) name themselves:
// static QString staticTypeName() and static constexpr unsigned char staticCategory.
template <typename T, typename = void>
struct XTypeName
{
    static QString name() { return T::staticTypeName(); }
    static constexpr unsigned char category = T::staticCategory;
};

#define ORV_XTYPE_NAME(TYPE, TEXT)                                                                                     \
    template <>                                                                                                        \
    struct XTypeName<TYPE>                                                                                             \
    {                                                                                                                  \
        static QString name() { return QStringLiteral(TEXT); }                                                         \
        static constexpr unsigned char category = XCategory::SIMPLE;                                                   \
    };

ORV_XTYPE_NAME(bool, "bool")
ORV_XTYPE_NAME(qint8, "int8")
ORV_XTYPE_NAME(quint8, "uint8")
ORV_XTYPE_NAME(qint16, "int16")
ORV_XTYPE_NAME(quint16, "uint16")
ORV_XTYPE_NAME(qint32, "int32")
ORV_XTYPE_NAME(quint32, "uint32")
ORV_XTYPE_NAME(qint64, "int64")
ORV_XTYPE_NAME(quint64, "uint64")
ORV_XTYPE_NAME(float, "float")
ORV_XTYPE_NAME(double, "double")
ORV_XTYPE_NAME(Vector2, "Vector2")
ORV_XTYPE_NAME(Vector3, "Vector3")
ORV_XTYPE_NAME(Vector4, "Vector4")
ORV_XTYPE_NAME(Matrix2, "Matrix2")
ORV_XTYPE_NAME(Matrix3, "Matrix3")
ORV_XTYPE_NAME(Matrix4, "Matrix4")
ORV_XTYPE_NAME(QString, "QString")
ORV_XTYPE_NAME(QPoint, "QPoint")
ORV_XTYPE_NAME(QPointF, "QPointF")
ORV_XTYPE_NAME(QSize, "QSize")
ORV_XTYPE_NAME(QSizeF, "QSizeF")
ORV_XTYPE_NAME(QRect, "QRect")
ORV_XTYPE_NAME(QRectF, "QRectF")
ORV_XTYPE_NAME(QMargins, "QMargins")
ORV_XTYPE_NAME(QMarginsF, "QMarginsF")

} // namespace orv

#endif
