/*
 * Checks the reader that indexes a whole block or mapped file in advance, with one record per line
 * or line piece, and then looks up text by record number, by byte offset or by record. The
 * constructor and openFile build the index when their last argument is true; re_load builds it
 * anew with another maximal length. The tests start from hand-written records for short blocks,
 * then check long inputs with indexProblem and compare the index of a file with that of the same
 * bytes in memory. Later ones cover a file that shrinks while mapped and offsets beyond 4 GiB.
 */
#include "testblock.h"

#include <orv/XLineReaderDA.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using orv::XLineInfo;
using orv::XLineReaderDA;

namespace {

std::string recText(const XLineInfo& li)
{
    return li.toString().toStdString();
}

// Returns a value, so it can't use ASSERT, which needs a void function; a failed write is recorded
// and the path is returned all the same.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << name;
    return path;
}

// Five characters of 3 bytes and the LF, 16 bytes; the second character, at bytes 3 to 5, is a
// fullwidth comma.
const std::string kCjkLine = "\xE5\xA5\xBD\xEF\xBC\x8C\xE5\xA5\xBD\xE5\xA5\xBD\xE5\xA5\xBD\n"; // 好，好好好

} // namespace

TEST(LineIndex, RecordsTable)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        // Here the limit counts text bytes alone, with no terminator: abcd fits a limit of 4.
        unsigned long long maxLen;
        // Fields in order: start, text bytes, bytes with the line end, line number, piece number,
        // and the flag that marks the last piece of a line. The flag is also true for a last line
        // that has no LF.
        std::vector<Rec> recs;
        bool utf8Wrap;
    };
    // How a cut is chosen: with limit 10, aaaa bbbb cccc is cut after the blank at byte 9, so the
    // record holds 10 bytes. With limit 9 the blank comes right after the window, so the 9 bytes
    // stay together and the blank opens the next piece. With limit 8 the CJK line is cut at 6 and
    // 12, since 8 and 14 lie inside a character. A CR LF after a full piece gets a record of its
    // own with 0 text bytes and 2 in total.
    const std::vector<Case> cases = {
        // the last record holds only the bytes that are there
        {"crlf, no final lf", "a\r\nb", 65536, {{0, 1, 3, 0, 0, true}, {3, 1, 1, 1, 0, true}}, false},
        {"final lf gives no empty record", "a\nb\n", 65536, {{0, 1, 2, 0, 0, true}, {2, 1, 2, 1, 0, true}}, false},
        {"empty lines", "\n\n", 65536, {{0, 0, 1, 0, 0, true}, {1, 0, 1, 1, 0, true}}, false},
        {"cr at start", "\rab\n", 65536, {{0, 3, 4, 0, 0, true}}, false},
        {"lone cr", "\r", 65536, {{0, 0, 1, 0, 0, true}}, false},
        {"cut after the blank", "aaaa bbbb cccc\n", 10, {{0, 10, 10, 0, 0, false}, {10, 4, 5, 0, 1, true}}, false},
        {"blank at the cut starts the next piece",
         "aaaa bbbb cccc\n",
         9,
         {{0, 9, 9, 0, 0, false}, {9, 5, 6, 0, 1, true}},
         false},
        {"no delimiter",
         "abcdefghij\n",
         4,
         {{0, 4, 4, 0, 0, false}, {4, 4, 4, 0, 1, false}, {8, 2, 3, 0, 2, true}},
         false},
        {"cjk delimiter at the cut",
         kCjkLine,
         8,
         {{0, 6, 6, 0, 0, false}, {6, 6, 6, 0, 1, false}, {12, 3, 4, 0, 2, true}},
         true},
        {"exactly maxLen is whole", "abcd\nef", 4, {{0, 4, 5, 0, 0, true}, {5, 2, 2, 1, 0, true}}, false},
        {"exactly maxLen with crlf is cut", "abcd\r\n", 4, {{0, 4, 4, 0, 0, false}, {4, 0, 2, 0, 1, true}}, false},
        {"maxLen 0 acts as 2", "abc\n", 0, {{0, 2, 2, 0, 0, false}, {2, 1, 2, 0, 1, true}}, false},
        {"maxLen 1 acts as 2", "abc", 1, {{0, 2, 2, 0, 0, false}, {2, 1, 1, 0, 1, true}}, false},
        {"zero byte is a delimiter",
         std::string("ab\0cdef\n", 8),
         4,
         {{0, 3, 3, 0, 0, false}, {3, 4, 5, 0, 1, true}},
         false},
        {"only continuation bytes",
         "\x80\x80\x80\x80\x80\n",
         3,
         {{0, 3, 3, 0, 0, false}, {3, 2, 3, 0, 1, true}},
         false},
        {"empty block", "", 65536, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExactBlock block(c.bytes);
        XLineReaderDA r(block, c.maxLen, true);
        const std::vector<XLineInfo>& got = r.lineInfos();
        ASSERT_EQ(got.size(), c.recs.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(c.recs[i] == got[i]) << "record " << i << ": " << recText(got[i]);
        EXPECT_EQ(r.isWrappedUTF8Extended(), c.utf8Wrap);
        // An empty text means no problem was found; the limit passed is the one in force, as 0 and
        // 1 act as 2.
        EXPECT_EQ(indexProblem(got, c.bytes.size(), std::max<unsigned long long>(c.maxLen, 2)), "");
    }
}

TEST(LineIndex, InvariantsOnLongAndMixedBlocks)
{
    std::string mixed;
    mixed += "\r\n";                         // CR at the start
    mixed += std::string(65537, 'x') + "\n"; // one byte over the usual maximal length
    mixed += std::string(10, '\0') + "\n";   // NULs
    // Each copy leaves out the LF, so this is one line of 45,000 bytes with 3-byte characters at
    // the cuts.
    for (int i = 0; i < 3000; ++i)
        mixed += kCjkLine.substr(0, kCjkLine.size() - 1);
    mixed += "\n\xF0\x9F\x98\x80 tail without line feed";
    for (unsigned long long maxLen : {0ull, 1ull, 2ull, 3ull, 7ull, 80ull, 4096ull, 65536ull}) {
        SCOPED_TRACE(maxLen);
        ExactBlock block(mixed);
        XLineReaderDA r(block, maxLen, true);
        ASSERT_EQ(indexProblem(r.lineInfos(), mixed.size(), std::max(maxLen, 2ull)), "");
        // Line numbers start at 0 and cut pieces don't raise them: four LFs come before the tail,
        // whatever maxLen is.
        EXPECT_EQ(r.lineInfos().back().lineNumber, 4u);
        // rebuilding with another length starts from the first byte again
        r.re_load(maxLen + 5);
        ASSERT_EQ(indexProblem(r.lineInfos(), mixed.size(), std::max(maxLen, 2ull) + 5), "");
    }
}

TEST(LineIndex, LineOneByteOverTheLimit)
{
    const std::string bytes = std::string(65537, 'x') + "\n";
    ExactBlock block(bytes);
    XLineReaderDA r(block, 65536, true);
    ASSERT_EQ(r.countLines(), 2u);
    EXPECT_TRUE((Rec{0, 65536, 65536, 0, 0, false}) == r.lineInfoAt(0));
    // 65,537 text bytes leave 1 for the second piece, and the LF makes its total 2.
    EXPECT_TRUE((Rec{65536, 1, 2, 0, 1, true}) == r.lineInfoAt(1));
    EXPECT_EQ(r.longestLine(), 65536u);
    EXPECT_EQ(r.lineAt(1), QStringLiteral("x"));
}

TEST(LineIndex, BinaryCheckLooksAtTheFirst1024Bytes)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool binary;
    };
    std::string zeroAt1024(2000, 'a');
    zeroAt1024[1024] = '\0';
    std::string zeroAt1023 = zeroAt1024;
    zeroAt1023[1023] = '\0';
    // The head is bytes 0 to 1023. A zero, a form feed or an escape there makes the block binary;
    // tab, CR, LF, backspace and the high bytes don't, even when those are not valid UTF-8.
    const std::vector<Case> cases = {
        {"zero after the head", zeroAt1024, false},
        {"zero at the end of the head", zeroAt1023, true},
        {"tab cr lf backspace", "a\tb\r\nc\bd\n", false},
        {"form feed",
         "a\x0c"
         "b\n",
         true},
        {"escape", "\x1b[0m\n", true},
        {"high bytes", "\xC3\xA4\xFF\x80\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExactBlock block(c.bytes);
        XLineReaderDA r(block, 65536, true);
        EXPECT_EQ(r.isBinaryFile(), c.binary);
    }
}

TEST(LineIndex, LineTextsPlainAndBinary)
{
    ExactBlock text("h\xC3\xA4llo\r\nzwei\n");
    XLineReaderDA t(text, 65536, true);
    EXPECT_EQ(t.lineAt(0u), QString::fromUtf8("hällo"));
    EXPECT_EQ(t.lineAt(1u), QStringLiteral("zwei"));
    EXPECT_EQ(t.paragraphAt(1u), QStringLiteral("zwei"));
    EXPECT_EQ(t.lineAt(2u), QString()); // one past the end
    // A number past the end gives an invalid record with wrapIndex -1, like a newly made one.
    EXPECT_FALSE(t.lineInfoAt(2).isValid());
    EXPECT_EQ(t.lineInfoAt(99).wrapIndex, -1);
    EXPECT_STREQ(t.cStringAt(t.lineInfoAt(1)), "zwei");

    ExactBlock bin(std::string("a\0b\xC3\xA4~\n", 7));
    XLineReaderDA b(bin, 65536, true);
    ASSERT_TRUE(b.isBinaryFile());
    // By number, a binary line shows one character per byte: the zero and both bytes of ä become
    // dots, which gives 6 characters.
    EXPECT_EQ(b.lineAt(0u), QStringLiteral("a.b..~"));
    // the record form always decodes the text
    EXPECT_EQ(b.lineAt(b.lineInfoAt(0)), QString::fromUtf8(std::string("a\0b\xC3\xA4~", 6).c_str(), 6));
    EXPECT_STREQ(b.cStringAt(b.lineInfoAt(0)), "a");

    // a record that does not belong to the block is refused
    XLineInfo outside;
    outside.posMemory = 100;
    outside.setLengths(4, 5);
    EXPECT_EQ(t.lineAt(outside), QString());
    // The block has 13 bytes: a start at 10 is inside, but 10 + 4 text bytes end at 14, so the end
    // is tested too.
    outside.posMemory = 10;
    EXPECT_EQ(t.lineAt(outside), QString());
    EXPECT_STREQ(t.cStringAt(outside), "");
}

TEST(LineIndex, RecordAtByteOffset)
{
    // The records start at 0, 4, 7, 11 and 15; the x run of 10 bytes is cut into 4, 4 and 2.
    ExactBlock block("ab\r\ncd\nxxxxxxxxxx\n");
    XLineReaderDA r(block, 4, true);
    struct Case
    {
        long long pos;
        bool found;
        unsigned long long start;
    };
    const Case cases[] = {
        {0, true, 0},   {2, true, 0}, // the end of the text is included
        {3, false, 0},                // the LF of a CR LF pair belongs to no text
        {6, true, 4},                 // the LF right after the text
        {11, true, 7},                // boundary of two pieces: the earlier piece
        {12, true, 11}, {-1, false, 0}, {500, false, 0},
    };
    for (const Case& c : cases) {
        const XLineInfo li = r.lineInfoAtRamPos(c.pos);
        EXPECT_EQ(li.isValid(), c.found) << c.pos;
        if (c.found) {
            EXPECT_EQ(li.posMemory, c.start) << c.pos;
        }
    }
    EXPECT_EQ(r.lineAtRamPos(5), QStringLiteral("cd"));
    EXPECT_EQ(r.lineAtRamPos(3), QString());
}

TEST(LineIndex, ScreenRowToFileLine)
{
    ExactBlock block("one\ntwo\nthree four five\nsix\n");
    XLineReaderDA r(block, 6, true);
    // rows: one | two | three_ | four_ | five | six
    ASSERT_EQ(r.countLines(), 6u);
    EXPECT_EQ(r.file_to_screen(3), 2); // second piece of the third line
    // Row 5 is the fourth line, six: the two extra pieces of the line before it are taken off the
    // row number.
    EXPECT_EQ(r.file_to_screen(5), 3);
    EXPECT_EQ(r.file_to_screen(6), -1);
}

TEST(LineIndex, ReloadAndCounters)
{
    ExactBlock block("aaaa bbbb cccc\n");
    XLineReaderDA r(block, 10, true);
    EXPECT_EQ(r.countLines(), 2u);
    EXPECT_EQ(r.longestLine(), 10u);
    r.re_load(65536);
    EXPECT_EQ(r.countLines(), 1u);
    EXPECT_EQ(r.longestLine(), 14u);
    r.re_load(1); // refused: the old length stays
    // The constructor would raise 1 to 2; re_load ignores it, and the line is still whole.
    EXPECT_EQ(r.countLines(), 1u);
    // a second build without seekHome continues at the end and finds nothing
    EXPECT_EQ(r.create_internal_line_infos(), 0u);
    r.seekHome();
    EXPECT_EQ(r.create_internal_line_infos(), 1u);
    // The report depends on an open file, so a block in memory gets this text even with its index
    // built.
    EXPECT_EQ(r.toString(true), QStringLiteral("file ???"));
}

TEST(LineIndexFile, OpenIndexAndReport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir, "three.txt", "one\ntwo\nthree\n");
    XLineReaderDA r;
    ASSERT_TRUE(r.openFile(path, 65536, true));
    EXPECT_TRUE(r.isOpen());
    EXPECT_EQ(r.getFile(), path);
    EXPECT_EQ(r.getMemorySize(), 14u);
    EXPECT_EQ(r.countAllBytes(), 14u);
    EXPECT_NE(r.getMemory(), nullptr);
    EXPECT_EQ(r.toString(false), QStringLiteral("lines:3"));
    EXPECT_EQ(r.toString(true), QStringLiteral("lines:3, bytesTotal:14, bytesInLines:11, longestLine:5"));
    EXPECT_EQ(r.lineAt(2u), QStringLiteral("three"));
    EXPECT_EQ(r.midString(4, 7), QStringLiteral("two"));
    EXPECT_EQ(r.detect_UTF8(1024).countLineFeeds(), 3u);

    // opened once only, also after closing
    EXPECT_FALSE(r.openFile(path, 65536, true));
    r.closeFile();
    EXPECT_FALSE(r.isOpen());
    EXPECT_EQ(r.toString(false), QStringLiteral("not open (XLineReaderDA)"));
    EXPECT_EQ(r.lineAt(0u), QString()); // nothing is read from the released mapping
    EXPECT_FALSE(r.openFile(path, 65536, true));
}

TEST(LineIndexFile, FilesThatCannotBeOpened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    XLineReaderDA missing;
    EXPECT_FALSE(missing.openFile(dir.filePath(QStringLiteral("missing")), 65536, true));
    // a failed attempt uses the reader up
    EXPECT_FALSE(missing.openFile(writeFile(dir, "x.txt", "x\n"), 65536, true));

    XLineReaderDA empty;
    // An empty file counts as not opened, while the empty block above is accepted with no records.
    EXPECT_FALSE(empty.openFile(writeFile(dir, "empty.txt", QByteArray()), 65536, true));

    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    XLineReaderDA pipe;
    EXPECT_FALSE(pipe.openFile(fifo, 65536, true)); // must not block on the FIFO

    XLineReaderDA folder;
    EXPECT_FALSE(folder.openFile(dir.path(), 65536, true));
}

TEST(LineIndexFile, FileIndexEqualsMemoryIndex)
{
    // more than one read chunk, with long lines, CR LF pairs and CJK text across the chunk ends
    std::string bytes;
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    unsigned int seed = 12345;
    while (bytes.size() < (5u << 20)) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits choose the case, because the low bits of such a generator repeat after
        // short cycles.
        switch ((seed >> 16) % 6) {
        case 0:
            // No LF is added, so runs join with what follows and can pass 65,536 bytes even by
            // themselves.
            bytes += std::string(1 + (seed >> 8) % 70000, 'w');
            break;
        case 1:
            bytes += "\r\n";
            break;
        case 2:
            bytes += kCjkLine;
            break;
        case 3:
            bytes += "word, word; word\n";
            break;
        case 4:
            bytes += std::string(1 + (seed >> 8) % 300, ' ');
            break;
        default:
            // A zero, a continuation byte without a start and a start byte without its
            // continuation; the explicit 3 keeps the zero in the string.
            bytes += std::string("\0\x80\xC3", 3);
            break;
        }
    }
    bytes += "tail";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir, "big.txt", QByteArray(bytes.data(), int(bytes.size())));
    ExactBlock block(bytes);
    for (unsigned long long maxLen : {1ull, 80ull, 65536ull, 2000000ull}) {
        SCOPED_TRACE(maxLen);
        XLineReaderDA fromFile;
        ASSERT_TRUE(fromFile.openFile(path, maxLen, true));
        XLineReaderDA fromMemory(block, maxLen, true);
        ASSERT_EQ(indexProblem(fromFile.lineInfos(), bytes.size(), std::max(maxLen, 2ull)), "");
        // The counts must match before the loop, which runs over the file's records and indexes
        // both lists.
        ASSERT_EQ(fromFile.countLines(), fromMemory.countLines());
        for (size_t i = 0; i < fromFile.lineInfos().size(); ++i) {
            const XLineInfo& a = fromFile.lineInfos()[i];
            const XLineInfo& b = fromMemory.lineInfos()[i];
            ASSERT_TRUE(a.posMemory == b.posMemory && a.lenBytes == b.lenBytes && a.lenTotal == b.lenTotal
                        && a.lineNumber == b.lineNumber && a.wrapIndex == b.wrapIndex && a.flagLF == b.flagLF)
                << i << ": " << recText(a) << " vs " << recText(b);
        }
        EXPECT_EQ(fromFile.isBinaryFile(), fromMemory.isBinaryFile());
        EXPECT_EQ(fromFile.isWrappedUTF8Extended(), fromMemory.isWrappedUTF8Extended());
        EXPECT_FALSE(fromFile.isReadFaulted());
    }
}

TEST(LineIndexFile, PageSizedFileWithoutLineFeed)
{
    // the mapping ends exactly at the page end: a read one byte past the last record faults
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir, "page.bin", QByteArray(4096, 'z'));
    XLineReaderDA r;
    ASSERT_TRUE(r.openFile(path, 65536, true));
    ASSERT_EQ(r.countLines(), 1u);
    EXPECT_TRUE((Rec{0, 4096, 4096, 0, 0, true}) == r.lineInfoAt(0));
    EXPECT_EQ(r.lineAt(0u).size(), 4096);
    EXPECT_EQ(r.midString(4000, 5000).size(), 96);
    // The file has no zero byte, so the terminator that strlen finds can't come from its content.
    EXPECT_EQ(std::strlen(r.cStringAt(r.lineInfoAt(0))), 4096u);
}

TEST(LineIndexFile, FileTruncatedWhileMapped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "a line of the file that another process cuts short\n";
    const QString path = writeFile(dir, "shrinking.log", bytes);
    XLineReaderDA r;
    ASSERT_TRUE(r.openFile(path, 65536, true));
    ASSERT_EQ(r.countLines(), 20000u);
    // Access to a mapped page that lies past the new end of the file raises SIGBUS; the reader has
    // to turn that into an empty text and the flag read below.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 0), 0);
    // reading the vanished pages must not kill the process
    EXPECT_EQ(r.lineAt(19000u), QString());
    EXPECT_TRUE(r.isReadFaulted());
    EXPECT_STREQ(r.cStringAt(r.lineInfoAt(19000)), "");
    EXPECT_EQ(r.midString(1000, 2000), QString());
    // a new index of the shrunken file ends early
    r.re_load(65536);
    EXPECT_LT(r.countLines(), 20000u);
    r.re_load(4u << 20); // too long for the buffered build: scans the mapping under the guard
    EXPECT_LT(r.countLines(), 20000u);
}

TEST(LineIndexFile, OffsetsBeyondFourGiB)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sparse.bin"));
    // Only the tail is written; the gap before it reads as zeros, one line cut into pieces of at
    // most 65,536 bytes.
    const unsigned long long tailAt = (4ull << 30) + 1000;
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // The first LF ends the run of zeros, so the last line starts at tailAt + 1; without the
        // terminator the tail has 11 bytes.
        const char tail[] = "\nlast line\n";
        const ssize_t n = ::pwrite(fd, tail, sizeof(tail) - 1, static_cast<off_t>(tailAt));
        ::close(fd);
        if (n != static_cast<ssize_t>(sizeof(tail) - 1))
            GTEST_SKIP() << "no room for a sparse file over 4 GiB";
    }
    XLineReaderDA r;
    ASSERT_TRUE(r.openFile(path, 65536, true));
    ASSERT_EQ(indexProblem(r.lineInfos(), tailAt + 11, 65536), "");
    const XLineInfo& last = r.lineInfos().back();
    EXPECT_EQ(last.posMemory, tailAt + 1);
    EXPECT_EQ(r.lineAt(static_cast<unsigned int>(r.countLines() - 1)), QStringLiteral("last line"));
    // Cut to 32 bits, this offset would be 1003 and find a record near the start.
    EXPECT_EQ(r.lineInfoAtRamPos(static_cast<long long>(tailAt + 3)).posMemory, tailAt + 1);
}

// A file of more records than the first guess of their count: the index grows several times
// while its next pages are faulted in ahead of the scan, and still equals the one built in memory.
TEST(LineIndexFile, IndexGrowingPastItsGuessEqualsMemoryIndex)
{
    std::string bytes;
    unsigned int seed = 777;
    while (bytes.size() < (20u << 20)) {
        seed = seed * 1103515245u + 12345u;
        // 0 to 23 letters, so some lines are empty; with 1 or 2 bytes of line end the mean is
        // about 13 bytes.
        bytes += std::string((seed >> 16) % 24, 'a' + static_cast<char>((seed >> 8) % 26));
        bytes += (seed & 0x100) ? "\n" : "\r\n";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir, "many.txt", QByteArray(bytes.data(), int(bytes.size())));
    ExactBlock block(bytes);
    XLineReaderDA fromFile;
    // With this limit no line is cut, so there is one record per line.
    ASSERT_TRUE(fromFile.openFile(path, 65536, true));
    XLineReaderDA fromMemory(block, 65536, true);
    ASSERT_EQ(indexProblem(fromFile.lineInfos(), bytes.size(), 65536), "");
    // about one record per 13 bytes: far more than the guess of one per 64
    ASSERT_GT(fromFile.countLines(), bytes.size() / 20);
    ASSERT_EQ(fromFile.countLines(), fromMemory.countLines());
    for (size_t i = 0; i < fromFile.lineInfos().size(); ++i) {
        const XLineInfo& a = fromFile.lineInfos()[i];
        const XLineInfo& b = fromMemory.lineInfos()[i];
        ASSERT_TRUE(a.posMemory == b.posMemory && a.lenBytes == b.lenBytes && a.lenTotal == b.lenTotal
                    && a.lineNumber == b.lineNumber && a.wrapIndex == b.wrapIndex && a.flagLF == b.flagLF)
            << i << ": " << recText(a) << " vs " << recText(b);
    }
}
