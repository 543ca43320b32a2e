#ifndef ORV_LUMEX_QTBRIDGE_H
#define ORV_LUMEX_QTBRIDGE_H

#include <orv/Matrix4.h>
#include <orv/Vector3.h>
#include <orv/lumex/lumex_export.h>

#include <QMatrix4x4>
#include <QString>
#include <QVector3D>

namespace orv {
namespace qtBridge {

// Matrix4 keeps row order; QMatrix4x4 stores column order.
ORV_LUMEX_EXPORT QMatrix4x4 convert_matrix_from_orv(const Matrix4& m);
ORV_LUMEX_EXPORT Matrix4 convert_matrix_from_qt(const QMatrix4x4& m);
ORV_LUMEX_EXPORT QVector3D convert_vector_from_orv(const Vector3& v);
ORV_LUMEX_EXPORT Vector3 convert_vector_from_qt(const QVector3D& v);

// four DEBUG lines "[ a b c d ]", one per row
ORV_LUMEX_EXPORT void printMatrix4(unsigned indent, const float* rowOrder);
ORV_LUMEX_EXPORT void printMatrix4(unsigned indent, const Matrix4& m);
ORV_LUMEX_EXPORT void printMatrix4(unsigned indent, const QMatrix4x4& m);

// "[a b c d] [e f g h] [i j k l] [m n o p]" row by row
ORV_LUMEX_EXPORT QString toString(const float* rowOrder);
ORV_LUMEX_EXPORT QString toString(const Matrix4& m);
ORV_LUMEX_EXPORT QString toString(const QMatrix4x4& m);

} // namespace qtBridge
} // namespace orv

#endif
