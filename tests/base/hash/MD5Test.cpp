/*
 * Pins the digests of the MD5 class and the texts it makes of them, with fixed digests and
 * QCryptographicHash as references. An object takes bytes through its update calls and is closed
 * by finalize; before that the text forms give a placeholder or nothing. The constructors that
 * take a whole buffer and the static md5From helpers cover the full path in one call. Two texts or
 * files are equal for this class only if the same bytes reach it, so several cases turn on how
 * text becomes bytes.
 */
#include <orv/MD5.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using orv::MD5;

namespace {

QString md5Qt(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper());
}

// The factor 131 is odd, so 256 bytes in a row hold each value once: 7, 138, 13 and so on.
QByteArray patterned(int n)
{
    QByteArray a(n, '\0');
    for (int i = 0; i < n; ++i)
        a[i] = char((i * 131 + 7) & 0xFF);
    return a;
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // A failed ASSERT returns from this helper only, not from the test that called it. It also
    // requires the helper to return void.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

} // namespace

TEST(MD5, Rfc1321Suite)
{
    struct Case
    {
        const char* input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const Case& c : cases) {
        const auto* p = reinterpret_cast<const unsigned char*>(c.input);
        EXPECT_EQ(MD5::md5FromBuffer(p, unsigned(std::strlen(c.input))), QString(c.digest)) << c.input;
        // The inputs are plain ASCII, so the string form hashes the same bytes as the buffer form.
        EXPECT_EQ(MD5::md5FromString(QString::fromLatin1(c.input)), QString(c.digest)) << c.input;
    }
}

TEST(MD5, AgreesWithQtAcrossBlockBoundaries)
{
    // MD5 pads with one byte and an eight-byte length up to a multiple of 64. 55 bytes just fit,
    // 55 + 1 + 8 = 64, while 56 need a second block; 119 and 120 are the same edge one block
    // later.
    for (int n : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000, 65536, 65537}) {
        const QByteArray data = patterned(n);
        MD5 oneShot(reinterpret_cast<const unsigned char*>(data.constData()), unsigned(n));
        EXPECT_EQ(oneShot.toString(), md5Qt(data)) << n;
        // same bytes fed in uneven pieces
        MD5 pieces;
        int pos = 0, step = 1;
        while (pos < n) {
            const int len = qMin(step, n - pos);
            pieces.update(data.constData() + pos, unsigned(len));
            pos += len;
            // The pieces grow as 1, 4, 13, 40, 121. For n = 64 that gives 1, 4, 13, 40 and a rest
            // of 6, so partly filled blocks are topped up; the later steps span more than one
            // block in a single call.
            step = step * 3 + 1;
        }
        EXPECT_EQ(pieces.finalize().toString(), md5Qt(data)) << n;
    }
}

TEST(MD5, FinalizeIsFinal)
{
    MD5 md5;
    md5.update('a');
    md5.update('b');
    md5.update('c');
    md5.finalize();
    const QString first = md5.toString();
    // Bytes that arrive after finalize are ignored, and the second finalize doesn't pad or hash
    // again.
    md5.update("more", 4);
    md5.finalize();
    EXPECT_EQ(md5.toString(), first);
    EXPECT_EQ(first, QString("900150983CD24FB0D6963F7D28E17F72"));
}

TEST(MD5, TextForms)
{
    MD5 empty;
    EXPECT_EQ(empty.toString(), QString("MD5-NOT-FINALIZED"));
    EXPECT_EQ(empty.hexdigest(true, true), QString("MD5-NOT-FINALIZED"));
    // hexDigest and hexdigest are two methods that differ in one capital letter. Before finalize
    // the first gives an empty array, the second the placeholder text.
    EXPECT_TRUE(empty.hexDigest(false).isEmpty());
    EXPECT_FALSE(empty.isValid());

    empty.finalize();
    // The first argument chooses upper case, the second the blanks between bytes.
    EXPECT_EQ(empty.hexdigest(false, true), QString("d4 1d 8c d9 8f 00 b2 04 e9 80 09 98 ec f8 42 7e"));
    EXPECT_EQ(empty.hexdigest(true, false), QString("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(empty.hexDigest(true), QByteArray("D4 1D 8C D9 8F 00 B2 04 E9 80 09 98 EC F8 42 7E"));

    // All values are 0x80 or above, negative where char is signed. A conversion that kept the sign
    // would print ffffff80 instead of 80.
    const char bytes[16] = {char(0x80), char(0x81), char(0x82), char(0x83), char(0x84), char(0x85),
                            char(0x86), char(0x87), char(0x88), char(0x89), char(0x8a), char(0x8b),
                            char(0x8c), char(0x8d), char(0x8e), char(0x8f)};
    EXPECT_EQ(MD5::bytes16AsHex(bytes), QString("808182838485868788898a8b8c8d8e8f"));
}

TEST(MD5, FrameTextLeavesOutBytesTenToFourteen)
{
    // The full digest is D4 1D 8C D9 8F 00 B2 04 E9 80 09 98 EC F8 42 7E. The first ten bytes and
    // the last one stay, eleven in all; 09 98 EC F8 42, at indexes 10 to 14, drop out.
    EXPECT_EQ(MD5::md5FromQByteArray(QByteArray()), QByteArray("D4 1D 8C D9 8F 00 B2 04 E9 80 7E"));
    EXPECT_EQ(MD5::md5FromQByteArray(QByteArray(), true).size(), 32);
    const QByteArray abc = MD5::md5FromQByteArray("abc");
    EXPECT_EQ(abc, QByteArray("90 01 50 98 3C D2 4F B0 D6 96 72"));
}

TEST(MD5, StringEncodings)
{
    const QString text = QString::fromUtf8("\xC3\xBC"); // u with diaeresis
    MD5 latin;
    // updateString hashes Latin-1, here the single byte FC, while md5FromString hashes UTF-8, the
    // two bytes C3 BC. Beyond ASCII the two don't agree for the same text.
    latin.updateString(text);
    latin.finalize();
    EXPECT_EQ(latin.toString(), md5Qt(QByteArray("\xFC")));
    EXPECT_EQ(MD5::md5FromString(text), md5Qt(QByteArray("\xC3\xBC")));
}

TEST(MD5, Equality)
{
    MD5 a, b;
    EXPECT_FALSE(a == b); // neither finalized
    a.update("x", 1);
    a.finalize();
    MD5 copy = a;
    EXPECT_TRUE(copy == a);
    // An object built from a finished digest counts as finalized and compares equal without having
    // seen the input.
    MD5 fromDigest(a.getDigest());
    EXPECT_TRUE(fromDigest == a);
    MD5 other(QString("y"));
    EXPECT_TRUE(other != a);
    MD5 invalid;
    invalid.setInvalid();
    EXPECT_FALSE(invalid.isValid());
    EXPECT_FALSE(static_cast<bool>(invalid));
}

TEST(MD5, FilesAndMissingFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int n : {0, 1, 65536, 65537}) {
        const QString path = dir.filePath(QString::fromUtf8("\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB-%1.bin").arg(n));
        const QByteArray data = patterned(n);
        writeFile(path, data);
        EXPECT_EQ(MD5::md5FromFile(path), md5Qt(data)) << n;
        MD5 md5;
        // updateFile takes the path as bytes, so the Cyrillic name has to go through the file
        // system encoding first.
        md5.updateFile(QFile::encodeName(path).constData());
        EXPECT_EQ(md5.finalize().toString(), md5Qt(data)) << n;
    }
    // a missing file must not look like the checksum of an empty one
    const QString missing = MD5::md5FromFile(dir.filePath("missing.bin"));
    EXPECT_NE(missing, QString("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(missing, QString(32, QLatin1Char('0')));
    MD5 md5;
    // On Linux a folder can be opened for reading and only the read fails, so a check of the open
    // alone would not catch it.
    EXPECT_FALSE(MD5::addMD5FromFile(QFile::encodeName(dir.path()).constData(), md5)); // a folder
}

TEST(MD5Death, NullBufferIsFatal)
{
    // The call runs in a child process, so its end does not take the test program with it.
    EXPECT_DEATH(MD5::md5FromBuffer(nullptr, 3), "");
}
