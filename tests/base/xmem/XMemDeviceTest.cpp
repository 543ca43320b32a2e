/*
 * Checks what the memory classes have in common, such as filling, comparing, copying and hashing,
 * and then the classes built around a block. XMemoryWrapper makes a block usable as a Qt device
 * and writes straight into it, XNullDevice keeps only the count and on request the digest, and
 * XSharedMemory carries a block over by key. The wrapper and the shared memory work on a fixed
 * size: what does not fit is refused, and the block does not grow.
 */
#include <orv/XByteArray.h>
#include <orv/XMem.h>
#include <orv/XMemDevice.h>
#include <orv/XSharedMemory.h>

#include <QDataStream>
#include <QUuid>

#include <gtest/gtest.h>

using orv::XByteArray;
using orv::XMem;
using orv::XMemoryWrapper;

TEST(AbstractMemory, ByteAccessAndFill)
{
    XByteArray a(5, '\0');
    // The pattern is repeated and cut off at the end: two bytes over five give ababa.
    a.fillPattern("ab");
    EXPECT_EQ(QByteArray(a), QByteArray("ababa"));
    // A null pattern fills with zero bytes.
    a.fillPattern(QString());
    EXPECT_EQ(QByteArray(a), QByteArray(5, '\0'));
    a.fill('z');
    EXPECT_EQ(QByteArray(a), QByteArray("zzzzz"));
    a[0] = char(0xFF);
    // The byte comes back signed, so 0xFF reads as -1, which is no sign of an error.
    EXPECT_EQ(a.charAt(0), -1);
    EXPECT_EQ(a.charAt(1), 'z');
    // One past the end gives 0, the same as a stored zero byte, so a caller has to check the index
    // itself.
    EXPECT_EQ(a.charAt(5), 0);
    XByteArray latin(3, ' ');
    EXPECT_TRUE(latin.setQString(QString::fromUtf8("\xC3\xA9x")));
    // The accented letter takes one Latin-1 byte, E9, and the unused third byte becomes zero
    // instead of keeping its blank.
    EXPECT_EQ(QByteArray(latin), QByteArray("\xE9x\0", 3));
}

TEST(AbstractMemory, SameContentsComparesBytes)
{
    XMem a(QByteArray("abc"));
    XByteArray b("abc", 3);
    EXPECT_TRUE(a.hasSameContents(b));
    EXPECT_FALSE(a.hasSameContents(XByteArray("abd", 3)));
    EXPECT_FALSE(a.hasSameContents(XByteArray("abcd", 4)));
    EXPECT_FALSE(a.hasSameContents(XByteArray()));
    // A block without memory does not equal one with contents.
    EXPECT_FALSE(XMem().hasSameContents(a));
}

TEST(AbstractMemory, CopiesAndDumps)
{
    XMem a(QByteArray("hello"));
    // The copy belongs to the caller, and the array form of unique_ptr frees it with delete[]. The
    // cast picks the const overload.
    std::unique_ptr<const char[]> copy(static_cast<const XMem&>(a).memCopy());
    ASSERT_NE(copy.get(), nullptr);
    EXPECT_EQ(QByteArray(copy.get(), 5), QByteArray("hello"));
    EXPECT_EQ(XMem().memCopy(), nullptr);
    EXPECT_EQ(a.createMD5().toString(), orv::MD5::md5FromString("hello"));
    EXPECT_FALSE(XMem().createMD5().isFinalized());
    EXPECT_EQ(XByteArray().toString_MD5(), QString("length() == 0"));
    XByteArray err("x", 1);
    // An error that is set appears in the text in place of a digest.
    err.setOrvError(orv::ORV_ERROR_TIMEOUT);
    EXPECT_TRUE(err.toString_MD5().startsWith("AbstractMemory, error:"));
    // The length in brackets, then the text, then the same bytes in hex: A is 41 and B is 42.
    EXPECT_EQ(XByteArray("AB", 2).toString(5, 5, true, true, false), QString("[2] = {AB} HEX{41 42} "));
}

TEST(XMemoryWrapper, FixedRangeRefusesOverflow)
{
    XByteArray target(4, '\0');
    XMemoryWrapper w(target, QIODevice::WriteOnly);
    ASSERT_TRUE(w.isOpen());
    EXPECT_EQ(w.write("abcd", 4), 4);
    // The four bytes are used up, so the write fails with -1 and the contents stay.
    EXPECT_EQ(w.write("e", 1), -1);
    EXPECT_EQ(QByteArray(w.createByteArray()), QByteArray("abcd"));
    EXPECT_EQ(QByteArray(target), QByteArray("abcd"));
    EXPECT_FALSE(w.seek(5));
    EXPECT_FALSE(w.seek(-1));
    EXPECT_TRUE(w.seek(1));
    // Overwrites from position 1, which turns abcd into aXYd.
    EXPECT_EQ(w.write("XY", 2), 2);
    EXPECT_EQ(QByteArray(target), QByteArray("aXYd"));
}

TEST(XMemoryWrapper, ReadsAndEnd)
{
    char data[] = "abc";
    XMemoryWrapper w(data, 3, QIODevice::ReadOnly);
    char buf[8] = {};
    // Eight bytes are asked for and three are there: a short read is no error, but the next one at
    // the end gives -1.
    EXPECT_EQ(w.read(buf, 8), 3);
    EXPECT_TRUE(w.atEnd());
    EXPECT_EQ(w.read(buf, 1), -1);
    EXPECT_TRUE(w.reset());
    EXPECT_EQ(w.readString(), QString("abc"));

    XMem never;
    // Without memory behind it the device does not open, and even a seek to 0 fails.
    XMemoryWrapper closed(never, QIODevice::ReadWrite);
    EXPECT_FALSE(closed.isOpen());
    EXPECT_FALSE(closed.seek(0));
}

TEST(XMemoryWrapper, QtStreamIntoBlock)
{
    // Room for exactly two 32-bit numbers, so the single byte written after them must fail.
    XMem block(8, 0);
    XMemoryWrapper w(block, QIODevice::WriteOnly);
    QDataStream out(&w);
    out << qint32(0x01020304) << qint32(5);
    EXPECT_EQ(out.status(), QDataStream::Ok);
    out << qint8(1);
    EXPECT_NE(out.status(), QDataStream::Ok);
    // QDataStream writes big-endian by default; the failed write left these bytes alone.
    EXPECT_EQ(QByteArray(block.mem(), 8), QByteArray::fromHex("0102030400000005"));
}

TEST(XNullDevice, CountsAndHashes)
{
    orv::XNullDevice counting(false);
    counting.write(QByteArray(1000, 'x'));
    // Called before ramInfo() in both cases, once all bytes are written.
    counting.finalizeWriting();
    const orv::XRamInfo plain = counting.ramInfo();
    EXPECT_EQ(plain.bytes, 1000u);
    EXPECT_FALSE(plain.hasDigest());
    EXPECT_EQ(plain.toString(false), QString("size:1.000 bytes"));

    orv::XNullDevice hashing(true);
    hashing.write(QByteArray(1000, 'x'));
    hashing.finalizeWriting();
    const orv::XRamInfo digest = hashing.ramInfo();
    EXPECT_EQ(digest.md5.toString(), orv::MD5(QByteArray(1000, 'x').constData(), 1000u).toString());
    EXPECT_TRUE(digest.toString(false).startsWith("size:1.000, md5-sum:"));
    // Both counted 1000 bytes, but only one has a digest, so they differ.
    EXPECT_FALSE(plain == digest);
    orv::XRamInfo zeroA, zeroB;
    zeroA.bytes = zeroB.bytes = 7;
    EXPECT_TRUE(zeroA == zeroB);
}

TEST(XSharedMemory, WriteAndReadUnderLock)
{
    // A random key keeps the test apart from segments of other runs.
    const QString key = QUuid::createUuid().toString();
    orv::XSharedMemory writer(key);
    XMem source(QByteArray("0123456789"));
    ASSERT_TRUE(writer.writeCreateMem(source));
    EXPECT_EQ(QByteArray(writer.createByteArray()), QByteArray("0123456789"));

    orv::XSharedMemory small(QUuid::createUuid().toString());
    ASSERT_TRUE(small.createMem(8, QSharedMemory::ReadWrite));
    // Ten bytes do not fit into the eight that were created.
    EXPECT_FALSE(small.writeMem(source));

    orv::XSharedMemory reader(key);
    ASSERT_TRUE(reader.attach());
    XMem target;
    EXPECT_TRUE(reader.readMem(target));
    // Only the first ten bytes are compared, because the system may make a segment larger than
    // requested.
    EXPECT_EQ(QByteArray(target.mem(), int(target.size())).left(10), QByteArray("0123456789"));
    EXPECT_TRUE(reader.toString().startsWith("attached, size:"));
    orv::XSharedMemory detached;
    EXPECT_FALSE(detached.readMem(target));
    EXPECT_EQ(detached.toString().left(12), QString("not attached"));
}

TEST(MemoryAllocator, KeepsARunningTotal)
{
    // Other code in the process may hold memory already, so only the difference to this value is
    // checked.
    const quint64 before = orv::MemoryAllocator::allocatedMemory();
    void* p = orv::MemoryAllocator::getMemory(1000);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(orv::MemoryAllocator::allocatedMemory(), before + 1000);
    // The caller passes the size again, and it is taken off the total; it has to match the size
    // that was requested.
    EXPECT_TRUE(orv::MemoryAllocator::freeMemory(p, 1000));
    EXPECT_EQ(orv::MemoryAllocator::allocatedMemory(), before);
    // A null pointer is refused, and its 5 bytes are not subtracted.
    EXPECT_FALSE(orv::MemoryAllocator::freeMemory(nullptr, 5));
    EXPECT_EQ(orv::MemoryAllocator::allocatedMemory(), before);
}
