/*
 * Checks the byte array's number and text access, its packed format and its file handling. A
 * packed array is a 16-byte MD5 digest followed by what qCompress gives, which is a 4-byte
 * big-endian size and the compressed data. The digest covers everything after itself, and the
 * tests that damage or forge packed data build on this layout. Loading and saving take a byte
 * count, where 0 means everything. A save that fails must leave the former file as it was.
 */
#include <orv/MD5.h>
#include <orv/XByteArray.h>
#include <orv/XError.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/FileSizeLimit.h"
#include "common/TestFiles.h"

#include <gtest/gtest.h>


using orv::XByteArray;

using orvtest::readFile;

namespace {

// All bits set: the position reported when a search finds nothing.
const quint64 NO_POS = ~quint64(0);


// A failed ASSERT leaves only this helper, not the test that called it, and it needs a function
// returning void.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

} // namespace

TEST(XByteArray, BigEndianWritingAndReading)
{
    XByteArray a;
    a.writeUInt16(0x1234);
    EXPECT_EQ(QByteArray(a), QByteArray("\x12\x34"));
    EXPECT_EQ(a.readUInt16(), 0x1234);
    XByteArray b;
    b.writeUInt32(0x01020304);
    b.writeUInt8(0xFF);
    b.writePadBytes(2);
    b.writeQStringUTF8(QString::fromUtf8("\xC3\xA9"), true);
    // The length is given because the literal contains zero bytes: 4 for the number, 1 for FF, 2
    // for padding, 2 for the UTF-8 letter and 1 for the line end make 10.
    EXPECT_EQ(QByteArray(b), QByteArray("\x01\x02\x03\x04\xFF\0\0\xC3\xA9\n", 10));
    EXPECT_EQ(b.readUInt32(), 0x01020304u);
    // too short to hold the value
    EXPECT_EQ(XByteArray("\x01", 1).readUInt16(), 0);
    // Three bytes give 0, not the partial value 0x010203.
    EXPECT_EQ(XByteArray("\x01\x02\x03", 3).readUInt32(), 0u);
}

TEST(XByteArray, TextConversionsStopAtZero)
{
    // All five bytes are stored, including the zero at index 2; only the conversion to text ends
    // there.
    const XByteArray a("ab\0cd", 5);
    EXPECT_EQ(a.toStdString(), std::string("ab"));
    // A byte above 0x7F becomes the character with the same number, so it is read as Latin-1 and
    // not as UTF-8.
    EXPECT_EQ(XByteArray("\xE9", 1).toQString(), QString(QChar(0xE9)));
    // A length of -1 takes the literal up to its closing zero.
    const XByteArray text("hello world hello", -1);
    EXPECT_EQ(text.dadi("world"), 6u);
    EXPECT_EQ(text.dadi(""), 0u);
    EXPECT_EQ(text.dadi("missing"), NO_POS);
    EXPECT_EQ(text.rfind("hello"), 12u);
    EXPECT_EQ(text.rfind(""), 17u);
    // Indexes 0 to 3 are h, e, l, l, all in the set; the o at 4 is the first outside it.
    EXPECT_EQ(text.dadi_first_not_of("hel"), 4u);
    EXPECT_EQ(text.substr(6, 5), std::string("world"));
    // A count of -1 takes the rest.
    EXPECT_EQ(text.substr(12, -1), std::string("hello"));
}

TEST(XByteArray, SplitAndLines)
{
    // Each character of the argument is a separator by itself. The check below leaves open whether
    // the gap between the two semicolons yields a part.
    const std::vector<XByteArray> parts = XByteArray("a,b;;c", -1).splitX(",;");
    ASSERT_GE(parts.size(), 3u);
    EXPECT_EQ(QByteArray(parts.front()), QByteArray("a"));
    EXPECT_EQ(QByteArray(parts.back()), QByteArray("c"));
    // The last line gets its line end as well.
    EXPECT_EQ(QByteArray(XByteArray::fromStringLines({"x", "yz"}, false)), QByteArray("x\nyz\n"));
    EXPECT_EQ(QByteArray(XByteArray::fromStringLines({"x"}, true)), QByteArray("x\r\n"));
}

TEST(XByteArray, CompressedEmptyArrayGoldenBytes)
{
    const XByteArray packed = XByteArray::compress(XByteArray());
    // 16 digest bytes and a zero size field of 4 bytes, with no compressed data behind it.
    ASSERT_EQ(packed.size(), 20);
    EXPECT_EQ(packed.left(16), orv::MD5::md5_16(QByteArray(4, '\0')));
    EXPECT_EQ(packed.left(16).toHex(), QByteArray("f1d3ff8443297732862df21dc4e57262"));
    EXPECT_EQ(packed.mid(16), QByteArray(4, '\0'));
    EXPECT_TRUE(XByteArray::unCompress(packed).isEmpty());
}

TEST(XByteArray, CompressRoundTrip)
{
    for (int n : {1, 100, 70000}) {
        XByteArray data(n, 'q');
        // Every seventh byte is changed so that the data is not one repeated letter; the cast
        // wraps, so index 259 stores 3.
        for (int i = 0; i < n; i += 7)
            data[i] = char(i);
        const XByteArray packed = XByteArray::compress(data);
        EXPECT_EQ(packed.mid(16), qCompress(data, -1)) << n;
        // The size field holds the unpacked length: 70000 is 0x11170 and gives the bytes 00 01 11
        // 70.
        EXPECT_EQ(packed.mid(16, 4), QByteArray::fromHex(QByteArray::number(n, 16).rightJustified(8, '0'))) << n;
        EXPECT_TRUE(XByteArray::unCompress(packed) == data) << n;
    }
}

TEST(XByteArray, UnCompressRefusesTamperedAndTruncatedInput)
{
    XByteArray data(5000, 'z');
    const XByteArray packed = XByteArray::compress(data);
    // First and last byte of the digest, first and last of the size field, first of the compressed
    // data, and the very last byte.
    for (int i : {0, 15, 16, 19, 20, packed.size() - 1}) {
        XByteArray tampered = packed;
        tampered[i] = char(tampered[i] ^ 0x01);
        EXPECT_TRUE(XByteArray::unCompress(tampered).isEmpty()) << "byte " << i;
    }
    // Ten bytes do not even hold the digest.
    EXPECT_TRUE(XByteArray::unCompress(packed.left(10)).isEmpty());
    EXPECT_TRUE(XByteArray::unCompress(packed.left(packed.size() - 3)).isEmpty());

    // a correct digest over a body that declares an absurd size
    QByteArray body = QByteArray::fromHex("7fffffff") + qCompress(QByteArray("abc")).mid(4);
    // The digest fits this body, so the comparison passes and the declared 2147483647 bytes have
    // to be refused on their own account.
    XByteArray forged(orv::MD5::md5_16(body) + body);
    EXPECT_TRUE(XByteArray::unCompress(forged).isEmpty());
}

TEST(XByteArray, FileRoundTripWithCyrillicName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8("\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBB.bin"));
    const XByteArray packed = XByteArray::compress(XByteArray("app list", -1));
    XByteArray copy = packed;
    ASSERT_TRUE(copy.saveToFile(path, 0));
    const XByteArray back = XByteArray::load(path);
    EXPECT_TRUE(back == packed);
    EXPECT_EQ(QByteArray(XByteArray::unCompress(back)), QByteArray("app list"));

    XByteArray part;
    EXPECT_TRUE(part.loadFromFile(path, 4));
    EXPECT_EQ(QByteArray(part), packed.left(4));
    XByteArray tooMuch;
    // Asking for more than the file holds is an error and not a short read.
    EXPECT_FALSE(tooMuch.loadFromFile(path, quint64(packed.size()) + 1));
    EXPECT_TRUE(tooMuch.isOrvError(orv::ORV_ERROR_NUMBER_TOO_BIG));
    XByteArray missing;
    // A missing file also returns false but sets no error, so a caller has to look at the return
    // value and not only at isOK().
    EXPECT_FALSE(missing.loadFromFile(dir.filePath("missing"), 0));
    EXPECT_TRUE(missing.isOK());

    XByteArray empty;
    EXPECT_TRUE(empty.saveToFile(dir.filePath("empty.bin"), 0));
    EXPECT_TRUE(QFile::exists(dir.filePath("empty.bin")));
    EXPECT_EQ(readFile(dir.filePath("empty.bin")).size(), 0);
}

TEST(XByteArray, SaveWithTooLargeCountKeepsOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("apps.bin");
    writeFile(path, "old");
    XByteArray a("abc", 3);
    // Four bytes are asked for and the array has three: the save is refused and the file stays.
    EXPECT_FALSE(a.saveToFile(path, 4));
    EXPECT_EQ(readFile(path), QByteArray("old"));
}

TEST(XByteArray, SaveIntoReadOnlyFolderFailsAndKeepsOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("apps.bin");
    writeFile(path, "old");
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    {
        QFile probe(dir.filePath("probe"));
        // Some users may write despite the permissions, which only a real attempt shows; the test
        // would mean nothing for them.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            GTEST_SKIP() << "privileged user writes into read-only folders";
        }
    }
    XByteArray a("new contents", -1);
    EXPECT_FALSE(a.saveToFile(path, 0));
    // Write permission comes back before the check, since the temporary folder can't be emptied
    // and removed without it.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readFile(path), QByteArray("old"));
}

TEST(XByteArray, FailedWriteIsReportedAndKeepsOldFile)
{
    // a file size limit makes the write itself fail, for every user
    QTemporaryDir dir;
    const QString path = dir.filePath("apps.bin");
    writeFile(path, "old");
    bool saved = true;
    {
        orvtest::ScopedFileSizeLimit limit(1000);
        ASSERT_TRUE(limit.ok());
        XByteArray big(100000, 'x');
        // The result is carried out of the block, so it is checked when the limit no longer
        // applies.
        saved = big.saveToFile(path, 0);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(path), QByteArray("old"));
}
