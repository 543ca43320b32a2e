/*
 * Converts vectors and matrices between orv and Qt and writes matrices as text. Matrix4 gives its
 * elements row by row while QMatrix4x4 stores them column by column, so the matrix functions have
 * to settle the order. printMatrix4 and toString bring both types to row order and share one float
 * version each.
 */
#include <orv/lumex/QtBridge.h>

#include <orv/Log.h>
#include <orv/StringTools.h>

namespace orv {
namespace qtBridge {

namespace {

// QMatrix4x4::data is in column order
void rowOrderOf(const QMatrix4x4& m, float out[16])
{
    const float* columns = m.constData();
    for (int r = 0; r < 4; ++r) {
        // The x translation, row 0 and column 3, is read from columns[12] and written to out[3].
        for (int c = 0; c < 4; ++c)
            out[r * 4 + c] = columns[c * 4 + r];
    }
}

QString rowText(const float* row, const char* open, const char* close)
{
    return QLatin1String(open) + formatFloat(row[0]) + QLatin1Char(' ') + formatFloat(row[1]) + QLatin1Char(' ')
           + formatFloat(row[2]) + QLatin1Char(' ') + formatFloat(row[3]) + QLatin1String(close);
}

} // namespace

QMatrix4x4 convert_matrix_from_orv(const Matrix4& m)
{
    // This constructor reads its sixteen floats in row order, so nothing is transposed here.
    return QMatrix4x4(m.getElements());
}

Matrix4 convert_matrix_from_qt(const QMatrix4x4& m)
{
    // true tells Matrix4 that the floats come in column order.
    return Matrix4(m.constData(), true);
}

QVector3D convert_vector_from_orv(const Vector3& v)
{
    return QVector3D(v.x, v.y, v.z);
}

Vector3 convert_vector_from_qt(const QVector3D& v)
{
    return Vector3(v.x(), v.y(), v.z());
}

void printMatrix4(unsigned indent, const float* rowOrder)
{
    for (int r = 0; r < 4; ++r)
        logDebug(indent, rowText(rowOrder + 4 * r, "[ ", " ]"));
}

void printMatrix4(unsigned indent, const Matrix4& m)
{
    printMatrix4(indent, m.getElements());
}

void printMatrix4(unsigned indent, const QMatrix4x4& m)
{
    float rows[16];
    rowOrderOf(m, rows);
    printMatrix4(indent, rows);
}

// Puts the four rows on one line, as "[a b c d] [e f g h]" and so on, where printMatrix4 logs a
// line for each.
QString toString(const float* rowOrder)
{
    QString text;
    for (int r = 0; r < 4; ++r) {
        if (r > 0)
            text += QLatin1Char(' ');
        text += rowText(rowOrder + 4 * r, "[", "]");
    }
    return text;
}

QString toString(const Matrix4& m)
{
    return toString(m.getElements());
}

QString toString(const QMatrix4x4& m)
{
    float rows[16];
    rowOrderOf(m, rows);
    return toString(rows);
}

} // namespace qtBridge
} // namespace orv
