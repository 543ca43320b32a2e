/*
 * Checks the reader that walks a memory block and hands out one line at a time as C text. Each
 * call puts the next line or piece into the reader's own buffer and moves the position, so a
 * returned pointer is used or copied before the next call on the same reader. seekHome starts the
 * walk again, and a null pointer ends it. The later tests cover reads by byte range and loading a
 * whole file into a list of strings.
 */
#include "testblock.h"

#include <orv/XLineReader.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/types.h>

using orv::XLineReader;

namespace {

std::vector<std::string> readAll(const XLineReader& r)
{
    std::vector<std::string> lines;
    // An empty line comes back as "" and not as null, so it doesn't end the loop.
    while (const char* line = r.nextLine())
        lines.emplace_back(line);
    return lines;
}

// A failed ASSERT here leaves only this helper; the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

TEST(LineReader, NextLineTable)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        unsigned long long maxLen;
        std::vector<std::string> lines;
    };
    // maxLen counts the terminator too: with 4 a piece holds 3 bytes, so abcdefghij gives abc,
    // def, ghi, j. A line of exactly 3 bytes stays whole, and its LF adds no empty piece.
    const std::vector<Case> cases = {
        {"crlf then no final lf", "ab\r\ncd", 16, {"ab", "cd"}},
        {"empty crlf lines", "\r\n\r\n", 16, {"", ""}},
        {"only the cr before lf goes", "a\r\r\n", 16, {"a\r"}},
        {"cr at the start", "\rx\n", 16, {"\rx"}},
        {"long line is cut", "abcdefghij\nX", 4, {"abc", "def", "ghi", "j", "X"}},
        {"long last line", "abcdefghij", 4, {"abc", "def", "ghi", "j"}},
        {"line of maxLen-1 whole", "abc\nd", 4, {"abc", "d"}},
        {"cr of last line kept", "ab\r", 16, {"ab\r"}},
        {"maxLen 0 acts as 2", "abc", 0, {"a", "b", "c"}},
        {"maxLen 1 acts as 2", "ab\ncd\n", 1, {"a", "b", "c", "d"}},
        {"zero byte ends the C text", std::string("a\0b\nc", 5), 16, {"a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExactBlock block(c.bytes);
        XLineReader r(block, c.maxLen);
        EXPECT_EQ(readAll(r), c.lines);
        EXPECT_EQ(r.posMemory(), c.bytes.size());
        EXPECT_EQ(r.nextLine(), nullptr);
        r.seekHome();
        EXPECT_EQ(readAll(r), c.lines);
    }
}

TEST(LineReader, EmptyAndTinyBlocks)
{
    // Braces are needed: with parentheses this would declare a function.
    ExactBlock empty{std::string()};
    XLineReader r(empty, 16);
    EXPECT_EQ(r.nextLine(), nullptr);
    EXPECT_FALSE(r.isValid());
    EXPECT_EQ(r.length(), 0u);

    ExactBlock one("x");
    XLineReader r1(one, 16);
    EXPECT_FALSE(r1.isValid()); // one byte is not a valid block
    EXPECT_TRUE(r1.isValidPos(0));
    EXPECT_FALSE(r1.isValidPos(1));

    XLineReader none;
    EXPECT_EQ(none.nextLine(), nullptr);
    EXPECT_FALSE(none.isValidPos(0));
    EXPECT_EQ(none.getMemory(), nullptr);
    none.seekHome(); // logs, no crash
}

TEST(LineReader, LongLineWithoutLineFeedIsReadInPieces)
{
    // 4 MB without a line feed in pieces of 1023 bytes: every piece must come out whole
    const std::string bytes(4 << 20, 'q');
    ExactBlock block(bytes);
    XLineReader r(block, 1024);
    unsigned long long total = 0, pieces = 0;
    while (const char* line = r.nextLine()) {
        const size_t n = std::strlen(line);
        ASSERT_TRUE(n == 1023 || total + n == bytes.size());
        total += n;
        ++pieces;
    }
    EXPECT_EQ(total, bytes.size());
    // Rounded up: 4,194,304 bytes give 4,100 full pieces and one of 4 bytes, 4,101 in all.
    EXPECT_EQ(pieces, (bytes.size() + 1022) / 1023);
}

TEST(LineReader, MaxLineLengthChanges)
{
    ExactBlock block("abcdef\n");
    XLineReader r(block, 4);
    // The setter refuses 0 and 1, while the constructor raises them to 2.
    EXPECT_FALSE(r.setMaxLineLength(1));
    EXPECT_FALSE(r.setMaxLineLength(0));
    EXPECT_EQ(r.maxLineLength(), 4u); // the old buffer stays
    EXPECT_STREQ(r.nextLine(), "abc");
    // The new length doesn't move the position: reading goes on at d, inside the line begun
    // before.
    EXPECT_TRUE(r.setMaxLineLength(8));
    EXPECT_EQ(r.maxLineLength(), 8u);
    EXPECT_STREQ(r.nextLine(), "def");
    EXPECT_EQ(r.nextLine(), nullptr);
}

TEST(LineReader, CopyHasItsOwnBuffer)
{
    ExactBlock block("one\ntwo\nthree\n");
    XLineReader a(block, 16);
    EXPECT_STREQ(a.nextLine(), "one");
    XLineReader b(a);
    const char* fromB = b.nextLine();
    EXPECT_STREQ(fromB, "two");
    EXPECT_STREQ(a.nextLine(), "two");
    EXPECT_STREQ(fromB, "two"); // not overwritten by the original
    EXPECT_STREQ(a.nextLine(), "three");
    EXPECT_STREQ(b.nextLine(), "three");
}

TEST(LineReader, MidStringStaysInsideTheBlock)
{
    ExactBlock block("h\xC3\xA4llo");
    XLineReader r(block, 16);
    // Offsets are bytes and the end is excluded: ä fills bytes 1 and 2, so 0 to 3 is two
    // characters.
    EXPECT_EQ(r.midString(0, 3), QString::fromUtf8("hä"));
    EXPECT_EQ(r.midString(1, 100), QString::fromUtf8("ällo")); // the end is clamped to the block
    EXPECT_EQ(r.midString(3, 3), QString());
    EXPECT_EQ(r.midString(5, 2), QString());
    EXPECT_EQ(r.midString(50, 60), QString());
}

TEST(LineReader, DetectUtf8OverTheHead)
{
    ExactBlock block("\xE4\xB8\xAD\xE6\x96\x87"
                     "abc");
    XLineReader r(block, 16);
    EXPECT_EQ(r.detect_UTF8(6).count3ByteEncodings(), 2u);
    EXPECT_EQ(r.detect_UTF8(6).countAscii(), 0u);
    EXPECT_EQ(r.detect_UTF8(1000).countAscii(), 3u);
    // a length of 0 is an empty head, never a scan for a terminator
    EXPECT_EQ(r.detect_UTF8(0).count_detected_characters(), 0u);
    XLineReader none;
    EXPECT_EQ(none.detect_UTF8(10).countBytes(), 0u);
}

TEST(LineReader, AllLinesFromFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    writeFile(path, QByteArray("# head\r\n\nx\n #y\n\xC3\xA4Z"));

    struct Case
    {
        unsigned int flags;
        std::vector<QString> lines;
    };
    const QString uml = QString::fromUtf8("\xC3\xA4Z");
    // Bit 1 drops lines whose first character is #, so " #y" stays because of its leading blank;
    // bit 2 drops empty lines, and 3 does both.
    const std::vector<Case> cases = {
        {0, {QStringLiteral("# head"), QString(), QStringLiteral("x"), QStringLiteral(" #y"), uml}},
        {1, {QString(), QStringLiteral("x"), QStringLiteral(" #y"), uml}},
        {2, {QStringLiteral("# head"), QStringLiteral("x"), QStringLiteral(" #y"), uml}},
        {3, {QStringLiteral("x"), QStringLiteral(" #y"), uml}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XLineReader::all_lines_from_file(path, c.flags, 65536), c.lines) << c.flags;

    // A missing file and an empty one give the same empty list, so a caller can't tell them apart
    // by the result.
    EXPECT_TRUE(XLineReader::all_lines_from_file(dir.filePath(QStringLiteral("missing")), 0, 65536).empty());
    const QString emptyPath = dir.filePath(QStringLiteral("empty"));
    writeFile(emptyPath, QByteArray());
    EXPECT_TRUE(XLineReader::all_lines_from_file(emptyPath, 0, 65536).empty());
}

TEST(LineReader, AllLinesFromFifoDoesNotOpenIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // opening a FIFO without a writer would block forever
    EXPECT_TRUE(XLineReader::all_lines_from_file(fifo, 0, 65536).empty());
}

TEST(LineReaderDeath, NullBlockIsFatal)
{
    XLineReader r;
    // Setting a null block ends the process with exit code 1, unlike reading from a reader that
    // has no block yet, which only gives null.
    EXPECT_EXIT(r.setMemory(nullptr, 16), ::testing::ExitedWithCode(1), "");
}
