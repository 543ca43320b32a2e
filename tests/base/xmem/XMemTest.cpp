/*
 * Pins down how a resizable memory block treats its bytes, its size and its serial number, down to
 * the exact layout of a saved string list. Most checks compare raw contents through bytesOf(), so
 * zero bytes and terminators count. The later tests go through real files in a temporary folder
 * and check that a failed save leaves the old file as it was and that a failed load reports its
 * cause. The fixed size XByteArray serves as contrast to the resizing XMem.
 */
#include <orv/XByteArray.h>
#include <orv/XError.h>
#include <orv/XMem.h>
#include <orv/XMemDevice.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

using orv::XByteArray;
using orv::XMem;

using orvtest::readFile;

namespace {

// The size is passed along, so zero bytes inside the block are kept and a missing terminator does
// no harm.
QByteArray bytesOf(const XMem& m)
{
    return QByteArray(m.mem(), int(m.size()));
}


// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and the
// calling test runs on.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

} // namespace

TEST(XMem, Construction)
{
    EXPECT_EQ(bytesOf(XMem(4, 0x41)), QByteArray("AAAA"));
    // A fill value of -1 gives zero bytes, not 0xFF.
    EXPECT_EQ(bytesOf(XMem(4, -1)), QByteArray(4, '\0'));
    XMem empty(0, 7);
    EXPECT_EQ(empty.mem(), nullptr);
    EXPECT_TRUE(empty.isEmpty());
    // A C string is stored with its terminator, so "ab" takes 3 bytes, while a QByteArray is taken
    // over byte for byte.
    EXPECT_EQ(bytesOf(XMem("ab")), QByteArray("ab\0", 3));
    EXPECT_EQ(XMem(QString::fromUtf8("\xC3\xBC")).get_string(), QString::fromUtf8("\xC3\xBC"));
    EXPECT_EQ(bytesOf(XMem(QByteArray("x\0y", 3))), QByteArray("x\0y", 3));
}

TEST(XMem, StringsAndTerminator)
{
    XMem m;
    m.setString("");
    // An empty string still owns its terminator and has size 1; a null pointer leaves no bytes at
    // all.
    EXPECT_EQ(m.size(), 1u);
    EXPECT_TRUE(m.get_string().isEmpty());
    m.setString(static_cast<const char*>(nullptr));
    EXPECT_TRUE(m.isEmpty());
    m.setString("hello");
    EXPECT_EQ(m.stringLen(), 5u);
    // a block without any zero byte: stringLen stays inside
    XMem raw(QByteArray("abc"));
    EXPECT_EQ(raw.stringLen(), 3u);
    // setting a string from the block's own bytes
    XMem self("abcdef");
    // The source lies inside the block being replaced, so its bytes must be read before the old
    // storage is overwritten or freed.
    self.setString(self.mem() + 2);
    EXPECT_EQ(self.get_string(), QString("cdef"));
}

TEST(XMem, GrowAppendAndRealloc)
{
    XMem m("abc");
    // With -1 the old bytes stay and only the growth is zeroed: 4 bytes of "abc" with its NUL,
    // then 4 new zeros. Another fill value overwrites the whole block, even when the size does not
    // change, as the next call shows.
    m.reAlloc(8, -1);
    EXPECT_EQ(bytesOf(m), QByteArray("abc\0\0\0\0\0", 8));
    m.reAlloc(8, 0x20);
    EXPECT_EQ(bytesOf(m), QByteArray(8, ' '));
    const quint64 capacity = m.capacity();
    m.clear();
    EXPECT_EQ(m.size(), 0u);
    // clear() drops the contents but keeps the storage for reuse.
    EXPECT_EQ(m.capacity(), capacity);
    XMem a;
    for (int i = 0; i < 1000; ++i)
        a.append_raw_data("xy", 2);
    EXPECT_EQ(a.size(), 2000u);
    EXPECT_EQ(bytesOf(a), QByteArray("xy").repeated(1000));
    a.append_raw_data(a.mem(), 4); // own bytes survive the growth
    EXPECT_EQ(bytesOf(a).right(4), QByteArray("xyxy"));
}

TEST(XMem, SetMemResizesWhileBaseClassRefuses)
{
    XMem m(3, 0);
    EXPECT_TRUE(m.setMem("12345", 5));
    EXPECT_EQ(bytesOf(m), QByteArray("12345"));
    EXPECT_FALSE(m.setMem(nullptr, 2));

    XByteArray fixed(3, 'z');
    EXPECT_TRUE(fixed.setString("abc", false));
    // With its terminator "abc" needs 4 bytes and the block has 3, so the call is refused and the
    // contents stay. The shorter setMem() below replaces just the first byte and leaves "bc"
    // behind it.
    EXPECT_FALSE(fixed.setString("abc", true));
    EXPECT_EQ(QByteArray(fixed), QByteArray("abc"));
    EXPECT_TRUE(fixed.setMem("q", 1));
    EXPECT_EQ(QByteArray(fixed), QByteArray("qbc"));
}

TEST(XMem, SerialNumbers)
{
    XMem a("x");
    const unsigned int serial = a.getCounterMemBlock();
    XMem copied = a.copy();
    // copy() passes the current serial to the copy and gives the source a new one. A move carries
    // the serial along, and copy construction ends with two different serials.
    EXPECT_EQ(copied.getCounterMemBlock(), serial);
    EXPECT_NE(a.getCounterMemBlock(), serial);
    XMem moved(std::move(copied));
    EXPECT_EQ(moved.getCounterMemBlock(), serial);
    EXPECT_TRUE(copied.isEmpty());
    XMem other(a);
    EXPECT_NE(other.getCounterMemBlock(), a.getCounterMemBlock());
}

TEST(XMem, CharAtPosErrors)
{
    XMem m("ab");
    char c = 0;
    EXPECT_TRUE(m.charAtPos(c, 1));
    EXPECT_EQ(c, 'b');
    // The block is 'a', 'b' and the NUL, so position 2 is the last valid one and 3 is out of
    // range. An empty block reports a different error, not initialized.
    EXPECT_FALSE(m.charAtPos(c, 3));
    EXPECT_TRUE(m.isOrvError(orv::ORV_ERROR_OUT_OF_RANGE));
    XMem empty;
    EXPECT_FALSE(empty.setCharAtPos('x', 0));
    EXPECT_TRUE(empty.isOrvError(orv::ORV_ERROR_NOT_INITIALIZED));
}

TEST(XMem, StringArrayGoldenBytes)
{
    XMem m;
    m.set_string_array({"a", "bc"});
    // The layout is a 64 bit little endian count, then a 64 bit length and the bytes for each
    // string: 8 + 8 + 1 + 8 + 2 = 27. Saved data depends on it.
    const QByteArray expected = QByteArray::fromHex("0200000000000000"
                                                    "0100000000000000"
                                                    "61"
                                                    "0200000000000000"
                                                    "6263");
    EXPECT_EQ(bytesOf(m), expected);
    EXPECT_EQ(m.size(), 27u);
    const std::vector<QString> back = m.get_string_array();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], QString("a"));
    EXPECT_EQ(back[1], QString("bc"));

    XMem none;
    none.set_string_array({});
    EXPECT_EQ(bytesOf(none), QByteArray(8, '\0'));
    EXPECT_TRUE(none.get_string_array().empty());

    const std::vector<QString> texts = {QString(), QString::fromUtf8("\xD0\x96\xD0\xB8"), QString("x").repeated(300)};
    XMem round;
    round.set_string_array(texts);
    EXPECT_EQ(round.get_string_array(), texts);
}

TEST(XMem, StringArrayRefusesBrokenInput)
{
    XMem good;
    good.set_string_array({"a", "bc"});
    const QByteArray golden = bytesOf(good);

    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    QByteArray hugeCount = golden;
    // Byte 7 is the highest byte of the count, so 0x7f makes it enormous. The reader has to check
    // it against the block size before it reserves memory or loops.
    hugeCount[7] = char(0x7f);
    QByteArray hugeLength = golden;
    // The second length starts at 8 + 8 + 1 = 17, and 7 further is its highest byte. The value
    // 0xff there sets the sign bit, which makes the length negative when read as signed.
    hugeLength[17 + 7] = char(0x7f);
    QByteArray negativeLength = golden;
    negativeLength[17 + 7] = char(0xff);
    const Case cases[] = {
        {"5 bytes", QByteArray(5, '\1')},
        {"truncated in last string", golden.left(26)},
        {"truncated in a length", golden.left(20)},
        {"count larger than entries", hugeCount},
        {"length beyond the end", hugeLength},
        {"negative length", negativeLength},
        // a list is its whole block: what follows its entries would be lost at the next save
        {"an entry left over after the count", golden + QByteArray("\x01\0\0\0\0\0\0\0z", 9)},
        {"one byte left over", golden + QByteArray(1, '\0')},
        {"bytes after an empty list", QByteArray(8, '\0') + QByteArray("\x01\0\0\0\0\0\0\0z", 9)},
    };
    for (const Case& c : cases) {
        XMem m(c.bytes);
        EXPECT_TRUE(m.get_string_array().empty()) << c.name;
    }
}

TEST(XMem, RamInfoMatchesRawMeasurement)
{
    XMem m(QByteArray("some bytes"));
    const orv::XRamInfo a = m.createRamInfo();
    const orv::XRamInfo b = orv::XRamInfo::ramInfoFromRawMemory("some bytes", 10);
    EXPECT_EQ(a.bytes, 10u);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.md5.toString(), orv::MD5::md5FromString("some bytes"));
}

TEST(XMem, SaveAndLoadRoundTripWithCyrillicName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8("\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5.bin"));
    XMem m(QByteArray("payload\0with zero", 17));
    ASSERT_TRUE(m.saveToFile(path, 0));
    EXPECT_EQ(readFile(path), QByteArray("payload\0with zero", 17));
    XMem back;
    ASSERT_TRUE(back.loadMem(path));
    EXPECT_EQ(bytesOf(back), bytesOf(m));
    XMem part;
    ASSERT_TRUE(part.loadFromFile(path, 7));
    EXPECT_EQ(bytesOf(part), QByteArray("payload"));
    XMem text;
    ASSERT_TRUE(text.loadFromFileAsString(path));
    // Loading as a string adds one zero after the 17 bytes of the file.
    EXPECT_EQ(text.size(), 18u);
    EXPECT_EQ(text.mem()[17], '\0');
    ASSERT_TRUE(m.saveMem(path + ".2"));
    EXPECT_EQ(readFile(path + ".2"), bytesOf(m));
}

TEST(XMem, FailedSavesKeepTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bookmarks.bin");
    writeFile(path, "old contents");
    XMem m(QByteArray("12345"));
    // Asking for 10 bytes from a block of 5 is refused, and the existing file must survive that.
    EXPECT_FALSE(m.saveToFile(path, 10));
    EXPECT_TRUE(m.isOrvError(orv::ORV_ERROR_OUT_OF_RANGE));
    EXPECT_EQ(readFile(path), QByteArray("old contents"));

    XMem empty;
    EXPECT_FALSE(empty.saveMem(path));
    EXPECT_EQ(readFile(path), QByteArray("old contents"));

    EXPECT_FALSE(m.saveToFile(dir.filePath("no/such/folder/x.bin"), 0));
}

TEST(XMem, LoadFailures)
{
    QTemporaryDir dir;
    XMem m("keep");
    EXPECT_FALSE(m.loadFromFile(dir.filePath("missing"), 0));
    EXPECT_TRUE(m.isOrvError(orv::ORV_ERROR_CANNOT_READ_RESOURCE));
    // The failed load must leave the previous contents in place.
    EXPECT_EQ(m.get_string(), QString("keep"));
    const QString empty = dir.filePath("empty");
    writeFile(empty, QByteArray());
    XMem n;
    EXPECT_FALSE(n.loadMem(empty));
    EXPECT_TRUE(n.isOrvError(orv::ORV_ERROR_CANNOT_READ_RESOURCE));
    XMem o;
    EXPECT_FALSE(o.loadMem(dir.filePath("missing")));
    EXPECT_EQ(o.getErrno(), ENOENT);
}

TEST(XMemDeath, NullRawDataIsFatal)
{
    XMem m;
    EXPECT_DEATH(m.set_raw_data(nullptr, 3), "");
}
