/*
 * Checks the exact bytes an XTree is written as, and that reading them back yields the same
 * values. writeTree and readTree go through an in-memory QBuffer, while entryPrefix and
 * arrayPrefix build by hand the bytes expected before a payload, so header and payload are
 * compared apart. The type table is a list of closures made by row; each takes one type through a
 * single value and then an array under both settings of the static
 * XDataStream::atomicConsiderByteOrder, which the closure switches itself.
 */
#include "common/LogCapture.h"
#include "common/TreeFixture.h"

#include <orv/XDataStream.h>
#include <orv/XMemDevice.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

using namespace orv;

namespace {

const XTypeSupporter& basic()
{
    return XTypeSupporter::basicTypes();
}

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// A failed write is only recorded as a test failure; the caller still gets whatever bytes reached
// the buffer.
QByteArray writeTree(const XTree& tree)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(tree.writeToDevice(buffer, basic()));
    return bytes;
}

bool readTree(const QByteArray& bytes, XTree& tree)
{
    // QBuffer needs a pointer to a non-const array, hence the copy.
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return tree.readFromDevice(buffer, basic());
}

// The bytes of the whole-tree form up to the payload of the one entry "v".
QByteArray entryPrefix(const QString& type)
{
    // Big-endian throughout: an eight-byte length 5 and the name, a four-byte entry count of 1,
    // then an eight-byte length 1 and the key.
    QByteArray p = hex("0000000000000005") + "XTree" + hex("00000001") + hex("0000000000000001") + "v";
    const unsigned char category = type == QLatin1String("XTreeArray") ? XCategory::ARRAY : XCategory::SIMPLE;
    p += char(category);
    // The type name's length takes a single byte, unlike the eight-byte lengths before it: "int32"
    // gives 05 and then its five characters.
    p += char(type.toUtf8().size());
    p += type.toUtf8();
    return p;
}

// Prefix of an array payload: element type as a Qt string and the count.
QByteArray arrayPrefix(const QString& elementType, quint64 count)
{
    QByteArray p;
    QDataStream s(&p, QIODevice::WriteOnly);
    // Pinned so that the expected bytes don't depend on the default stream version of the Qt in
    // use.
    s.setVersion(QDataStream::Qt_5_6);
    // The element type is UTF-16 behind a four-byte length in bytes, not the one-byte form of
    // entryPrefix: "int8" gives 00000008 and eight bytes of text, then the count in eight bytes.
    s << elementType << qint64(count);
    return entryPrefix(QStringLiteral("XTreeArray")) + p;
}

// Equal values: plain layouts bit for bit, the rest by their operator.
template <typename T>
bool sameValue(const T& a, const T& b)
{
    // Floating-point values go to the operator, so 0.0 and -0.0 count as equal here; a null
    // QString likewise equals an empty one.
    if constexpr (std::is_trivially_copyable<T>::value && !std::is_floating_point<T>::value)
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    else
        return a == b;
}

// One row of the type table: runs the single, raw-array and element-wise round trips of a type.
struct TypeRow
{
    // Only the pointer is kept, also in the closure, so the text must outlive the row; the table
    // passes literals.
    const char* name;
    std::function<void()> run;
};

template <typename T>
TypeRow row(const char* name, T single, std::vector<T> elements, QByteArray goldenSingle = QByteArray(),
            QByteArray goldenRaw = QByteArray(), QByteArray goldenElementwise = QByteArray(), QString text = QString())
{
    return TypeRow{
        name, [=]() {
            const QString typeName = QString::fromLatin1(name);
            // The prefixes below are built from this name, so a mismatch ends the row before any
            // bytes are compared.
            ASSERT_EQ(XTypeName<T>::name(), typeName);
            // one value
            {
                XTree tree;
                tree.set(QStringLiteral("v"), T(single));
                const QByteArray bytes = writeTree(tree);
                const QByteArray prefix = entryPrefix(typeName);
                ASSERT_TRUE(bytes.startsWith(prefix));
                // An empty golden means the payload isn't compared; the prefix and the round trip
                // are still checked.
                if (!goldenSingle.isEmpty()) {
                    EXPECT_EQ(bytes.mid(prefix.size()).toHex(), goldenSingle.toHex());
                }
                if (!text.isEmpty()) {
                    EXPECT_EQ(tree.getVal(QStringLiteral("v")).toString(), typeName + QStringLiteral(", ") + text);
                }
                XTree back;
                ASSERT_TRUE(readTree(bytes, back));
                const T got = back.get<T>(QStringLiteral("v"), T());
                EXPECT_TRUE(sameValue(got, single));
                EXPECT_EQ(back.getVal(QStringLiteral("v")).getCategory(), XCategory::SIMPLE);
            }
            // arrays, raw block and element by element
            for (bool elementwise : {false, true}) {
                // False writes the elements as they lie in memory, true one at a time in
                // big-endian order: the int16 values 1 and 2 give 01000200 and then 00010002. The
                // setting stays in force for the read below too.
                XDataStream::atomicConsiderByteOrder = elementwise;
                XTree tree;
                XTreeArray array;
                T* p = array.createArray<T>(elements.size());
                for (size_t i = 0; i < elements.size(); ++i)
                    p[i] = elements[i];
                tree.set(QStringLiteral("v"), std::move(array));
                const QByteArray bytes = writeTree(tree);
                const QByteArray prefix = arrayPrefix(typeName, elements.size());
                ASSERT_TRUE(bytes.startsWith(prefix));
                const QByteArray& golden = elementwise ? goldenElementwise : goldenRaw;
                if (!golden.isEmpty()) {
                    EXPECT_EQ(bytes.mid(prefix.size()).toHex(), golden.toHex());
                }
                XTree back;
                ASSERT_TRUE(readTree(bytes, back));
                const XTreeArray& a = back.get_tree_array(QStringLiteral("v"));
                // Type and count must be right before the loop, which casts the untyped block to T
                // and indexes it by the expected count.
                ASSERT_EQ(a.type(), typeName);
                ASSERT_EQ(a.size(), elements.size());
                for (size_t i = 0; i < elements.size(); ++i)
                    EXPECT_TRUE(sameValue(static_cast<const T*>(a.getArray())[i], elements[i])) << "element " << i;
                XDataStream::atomicConsiderByteOrder = false;
            }
        }};
}

} // namespace

// The worked example: one entry "a" holding the int32 5 is exactly these 37 bytes.
TEST(XTreeStream, GoldenOneEntryTree)
{
    XTree tree;
    tree.set(QStringLiteral("a"), qint32(5));
    const QByteArray golden = hex("00000000000000055854726565"
                                  "00000001"
                                  "000000000000000161"
                                  "01"
                                  "05696E743332"
                                  "00000005");
    const QByteArray bytes = writeTree(tree);
    EXPECT_EQ(bytes.size(), 37);
    EXPECT_EQ(bytes.toHex(), golden.toHex());
    XTree back;
    // Reads the golden bytes rather than the ones just written, so reader and writer can't agree
    // on a shared mistake.
    ASSERT_TRUE(readTree(golden, back));
    EXPECT_EQ(back.get<qint32>(QStringLiteral("a"), 0), 5);
    EXPECT_EQ(tree.calc_mem_size(basic()), 37u);
}

// A tree without entries saved as a file is 17 bytes and loads back.
TEST(XTreeStream, GoldenEmptyTreeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.bin"));
    XTree tree;
    ASSERT_TRUE(tree.saveAsFile(path, basic()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The literal is hex text compared directly with toHex(), so its letters must be lower case,
    // unlike text passed through hex().
    EXPECT_EQ(f.readAll().toHex(), QByteArray("00000000000000055854726565"
                                              "00000000"));
    XTree back;
    EXPECT_TRUE(back.loadFromFile(path, basic()));
    EXPECT_TRUE(back.isEmpty());
    // In memory an empty tree takes no bytes at all, although its file has the 17-byte header.
    EXPECT_EQ(tree.createMem(basic()).size(), 0u);
}

// Every registered type: one value, a raw array and an element-wise array, with golden payloads.
TEST(XTreeStream, TypeTableRoundTrips)
{
    // The raw goldens hold for a little-endian machine. A single float is widened to a double, so
    // 1.5 takes eight bytes (3ff8...) but four in a raw array. A QRect is stored by its corners:
    // 1,2 with size 30x40 ends in 1e and 29, that is right 30 and bottom 41, while its text shows
    // the size. A single QString is UTF-8 behind an eight-byte length; in arrays it is UTF-16
    // behind a four-byte one, with ffffffff for a null string, in both modes.
    const std::vector<TypeRow> rows = {
        row<bool>("bool", true, {true, false, true}, hex("01"), hex("010001"), hex("010001"), "true"),
        row<qint8>("int8", 65, {1, -2, 127}, hex("41"), hex("01fe7f"), hex("01fe7f"), "A"),
        row<quint8>("uint8", 200, {0, 200, 255}, hex("c8"), QByteArray(), QByteArray(), "200"),
        row<qint16>("int16", -2, {1, 2}, hex("fffe"), hex("01000200"), hex("00010002")),
        row<quint16>("uint16", 65535, {7, 65535}),
        row<qint32>("int32", -100000, {1, -1, 2147483647}, hex("fffe7960")),
        row<quint32>("uint32", 4000000000u, {0u, 4000000000u}),
        row<qint64>("int64", -1, {1, -9000000000000000000ll}, hex("ffffffffffffffff")),
        row<quint64>("uint64", 18000000000000000000ull, {0, 1}),
        row<float>("float", 1.5f, {1.5f, -0.25f}, hex("3ff8000000000000"), hex("0000c03f000080be"),
                   hex("3ff8000000000000bfd0000000000000"), "1.500000"),
        row<double>("double", -2.5, {1e300, -0.0}, hex("c004000000000000"), QByteArray(), QByteArray(), "-2.500000"),
        row<Vector2>("Vector2", Vector2(1.5f, -2), {Vector2(1, 2), Vector2(3, 4)},
                     hex("3ff8000000000000c000000000000000"), hex("0000803f000000400000404000008040")),
        row<Vector3>("Vector3", Vector3(1.5f, 0, -1), {Vector3(1, 2, 3)},
                     hex("3ff80000000000000000000000000000bff0000000000000"), hex("0000803f0000004000004040")),
        row<Vector4>("Vector4", Vector4(1, 2, 3, 4), {Vector4(0.5f, 0, 0, 1)}),
        row<Matrix2>("Matrix2", Matrix2(1, 2, 3, 4), {Matrix2(5, 6, 7, 8)},
                     hex("3ff000000000000040000000000000004008000000000000"
                         "4010000000000000")),
        row<Matrix3>("Matrix3", Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9), {Matrix3(), Matrix3(9, 8, 7, 6, 5, 4, 3, 2, 1)}),
        row<Matrix4>("Matrix4", Matrix4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16), {Matrix4(), Matrix4()}),
        row<QString>("QString", QStringLiteral("ab"), {QStringLiteral("ab"), QString(), QStringLiteral("\u00e4")},
                     hex("00000000000000026162"), hex("0000000400610062ffffffff0000000200e4"),
                     hex("0000000400610062ffffffff0000000200e4"), "ab"),
        row<QPoint>("QPoint", QPoint(1, -2), {QPoint(3, 4)}, hex("00000001fffffffe"), hex("0300000004000000"),
                    hex("0000000300000004"), "1,-2"),
        row<QPointF>("QPointF", QPointF(0.5, 2), {QPointF(1, 2), QPointF(-3, 4)}),
        row<QSize>("QSize", QSize(640, 480), {QSize(1, 2)}, hex("00000280000001e0"), QByteArray(), QByteArray(),
                   "640,480"),
        row<QSizeF>("QSizeF", QSizeF(1.5, 2.5), {QSizeF(3, 4)}),
        row<QRect>("QRect", QRect(1, 2, 30, 40), {QRect(0, 0, 5, 5), QRect(-1, -2, 3, 4)},
                   hex("00000001000000020000001e00000029"), QByteArray(), QByteArray(), "1,2,30,40"),
        row<QRectF>("QRectF", QRectF(0.5, 1.5, 2, 3), {QRectF(1, 2, 3, 4)}),
        row<QMargins>("QMargins", QMargins(1, 2, 3, 4), {QMargins(5, 6, 7, 8)}, hex("00000001000000020000000300000004"),
                      hex("05000000060000000700000008000000")),
        row<QMarginsF>("QMarginsF", QMarginsF(0.5, 1, 1.5, 2), {QMarginsF(1, 2, 3, 4)}),
    };
    // A failed ASSERT leaves only that row's closure, so the remaining rows still run; the trace
    // adds the type's name to each failure.
    for (const TypeRow& r : rows) {
        SCOPED_TRACE(r.name);
        r.run();
    }
    // Fails when a type is registered without getting a row here; only the counts are compared, so
    // the message doesn't name the type.
    EXPECT_EQ(int(rows.size()), XFunctionMapper::instance().size());
}
