/*
 * Checks a file mapper that opens its file first and maps it only when mem() is called. The length
 * is fixed at that moment, even if the file grows or shrinks afterwards. Touching a mapped page
 * that the file no longer backs raises a fault; runGuarded and copyGuarded turn it into a false
 * result, and the mapper's own copy, digest and compare functions report failure too. Several
 * tests therefore map first, change the file through a second handle, and then read.
 */
#include <orv/XByteArray.h>
#include <orv/XFileMapper.h>
#include <orv/XMem.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>

using orv::XFileMapper;

using orvtest::writeFile;

namespace {


// Opened with ReadWrite because WriteOnly alone would empty the file at once; a cut to half the
// size would then leave only zeros.
bool truncateFile(const QString& path, qint64 size)
{
    QFile writer(path);
    return writer.open(QIODevice::ReadWrite) && writer.resize(size);
}

} // namespace

TEST(XFileMapper, MapReadAndUnmap)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "ten.bin", "0123456789");
    XFileMapper mapper(path);
    EXPECT_EQ(mapper.mem(), nullptr); // not opened
    ASSERT_TRUE(mapper.mapReadOnly());
    // The first call makes the mapping, and later calls return the same pointer.
    const char* p = mapper.mem();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(mapper.mem(), p);
    EXPECT_TRUE(mapper.isMapped());
    EXPECT_EQ(mapper.length(), 10u);
    EXPECT_EQ(*mapper.lastChar(), '9');
    // Refused, and the existing mapping stays as it was.
    EXPECT_FALSE(mapper.mapReadOnly()); // already mapped
    EXPECT_EQ(mapper.mem(), p);

    orv::XByteArray copy = mapper.createByteArray();
    // The array owns its bytes, so this write does not reach the mapping.
    copy[0] = 'X';
    EXPECT_EQ(p[0], '0');
    EXPECT_TRUE(mapper.hasSameContents(orv::XMem(QByteArray("0123456789"))));
    // Nine equal bytes are not enough when the lengths differ.
    EXPECT_FALSE(mapper.hasSameContents(orv::XMem(QByteArray("012345678"))));
    EXPECT_EQ(mapper.createMD5().toString(), orv::MD5::md5FromString("0123456789"));

    EXPECT_TRUE(mapper.unMap());
    EXPECT_FALSE(mapper.isMapped());
    EXPECT_FALSE(mapper.unMap());
    EXPECT_TRUE(mapper.createByteArray().isEmpty());
}

TEST(XFileMapper, OpenedButNeverMappedStaysOpen)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "a.bin", "abc");
    XFileMapper mapper(QFileInfo(path), nullptr);
    ASSERT_TRUE(mapper.mapReadOnly());
    // Nothing was mapped yet, so there is nothing to undo and the answer is false.
    EXPECT_FALSE(mapper.unMap());
    EXPECT_NE(mapper.mem(), nullptr); // still open, maps now
    EXPECT_TRUE(mapper.isFileName(QFileInfo(path).absoluteFilePath()));
}

TEST(XFileMapper, EmptyAndMissingFiles)
{
    QTemporaryDir dir;
    XFileMapper empty(writeFile(dir, "empty.bin", QByteArray()));
    // Opening succeeds although there is nothing to map, so a caller must test mem() for null even
    // after a true result.
    ASSERT_TRUE(empty.mapReadOnly());
    EXPECT_EQ(empty.mem(), nullptr);
    EXPECT_FALSE(empty.isMapped());
    EXPECT_EQ(empty.length(), 0u);
    EXPECT_EQ(empty.lastChar(), nullptr);

    XFileMapper missing(dir.filePath("missing.bin"));
    EXPECT_FALSE(missing.mapReadOnly());
    EXPECT_EQ(missing.mem(), nullptr);
    // setMem through a mapper without memory must not write anywhere
    EXPECT_FALSE(missing.setMem("x", 0));
}

TEST(XFileMapper, ReadWriteMappingReachesTheFile)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "rw.bin", QByteArray());
    {
        XFileMapper mapper(path);
        ASSERT_TRUE(mapper.mapReadWrite());
        // An empty file has no bytes to map, so it gets its size before mem() is called.
        ASSERT_TRUE(mapper.resize(5));
        char* p = mapper.mem();
        ASSERT_NE(p, nullptr);
        memcpy(p, "hello", 5);
    }
    // Read back through a new handle after the mapper is destroyed, which shows that the bytes are
    // in the file itself.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("hello"));
}

TEST(XFileMapper, LengthIsFixedWhenMapped)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "grow.bin", QByteArray(100, 'a'));
    XFileMapper mapper(path);
    ASSERT_TRUE(mapper.mapReadOnly());
    // This call fixes the length at 100, before the file grows to 5100 bytes.
    ASSERT_NE(mapper.mem(), nullptr);
    {
        // Closed at the end of the block, so the appended bytes are written out before the checks.
        QFile writer(path);
        ASSERT_TRUE(writer.open(QIODevice::Append));
        writer.write(QByteArray(5000, 'b'));
    }
    EXPECT_EQ(mapper.length(), 100u);
    EXPECT_EQ(mapper.createByteArray().size(), 100);
}

TEST(XFileMapper, TruncatedUnderTheMappingDoesNotCrash)
{
    QTemporaryDir dir;
    const int size = 1 << 20;
    const QString path = writeFile(dir, "shrinking.log", QByteArray(size, 'L'));
    XFileMapper mapper(path);
    ASSERT_TRUE(mapper.mapReadOnly());
    const char* p = mapper.mem();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(truncateFile(path, 0)); // another writer empties the file

    // Still the old size, so the length alone does not tell whether the bytes can be read.
    EXPECT_EQ(mapper.length(), quint64(size));
    EXPECT_TRUE(mapper.createByteArray().isEmpty());
    EXPECT_FALSE(mapper.createMD5().isValid());
    EXPECT_FALSE(mapper.hasSameContents(orv::XMem(size, 'L')));
    // The cast picks the const overload of memCopy.
    EXPECT_EQ(static_cast<const XFileMapper&>(mapper).memCopy(), nullptr);

    char last = 0;
    // The read faults before the assignment is done, so last keeps its 0.
    EXPECT_FALSE(XFileMapper::runGuarded([&] { last = p[size - 1]; }));
    EXPECT_EQ(last, 0);
    // the guard is reusable and nests
    bool innerFault = true;
    // The inner guard takes the fault and returns false; the outer one sees a function that ended
    // normally and returns true.
    EXPECT_TRUE(XFileMapper::runGuarded([&] { innerFault = !XFileMapper::runGuarded([&] { last = p[size / 2]; }); }));
    EXPECT_TRUE(innerFault);
    char buffer[16];
    EXPECT_FALSE(XFileMapper::copyGuarded(buffer, p + 4096, sizeof(buffer)));
    // Ordinary memory can still be copied after the earlier faults. The 16 characters fill the
    // buffer without a closing zero.
    EXPECT_TRUE(XFileMapper::copyGuarded(buffer, "0123456789abcdef", sizeof(buffer)));
    EXPECT_TRUE(mapper.unMap());
}

TEST(XFileMapper, TruncatedPartOnly)
{
    QTemporaryDir dir;
    // 262144 bytes, cut to 131072 below. The cut lies on a multiple of 4096, because the rest of a
    // partly filled last page could still be read without a fault.
    const int size = 64 * 4096;
    const QString path = writeFile(dir, "half.bin", QByteArray(size, 'H'));
    XFileMapper mapper(path);
    ASSERT_TRUE(mapper.mapReadOnly());
    const char* p = mapper.mem();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(truncateFile(path, size / 2));
    char c = 0;
    // The first half is still backed by the file and stays readable through the old mapping.
    EXPECT_TRUE(XFileMapper::runGuarded([&] { c = p[0]; }));
    EXPECT_EQ(c, 'H');
    EXPECT_FALSE(XFileMapper::runGuarded([&] { c = p[size - 1]; }));
}

TEST(XFileMapperDeath, UnguardedFaultStillEndsTheProcess)
{
    // Runs in a child process. With the handler installed, a fault outside any guard must still
    // end the program; the volatile read keeps the compiler from dropping an access whose value is
    // not used.
    EXPECT_DEATH(
        {
            QTemporaryDir dir;
            const QString path = writeFile(dir, "x.bin", QByteArray(1 << 16, 'x'));
            XFileMapper mapper(path);
            mapper.mapReadOnly();
            const volatile char* p = mapper.mem();
            XFileMapper::runGuarded([] {}); // installs the handler
            truncateFile(path, 0);
            volatile char c = p[(1 << 16) - 1];
            (void)c;
        },
        "");
}
