/*
 * Checks FileWriter and FileReader on files that each case makes in its own temporary folder. The
 * writer keeps its output away from the target until commit or close; after discard, or when it is
 * destroyed without either, the old file stays as it was. The reader takes typed values, strings
 * and lines back in the order they were written and moves its position with each read. Errors show
 * up as return values: 0 past the end, -1 or an empty result for a file that can't be used.
 */
#include <orv/XByteArray.h>
#include <orv/XFileReader.h>
#include <orv/XFileWriter.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/FileSizeLimit.h"
#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>
#include <functional>

using orv::FileReader;
using orv::FileWriter;

using orvtest::readFile;
using orvtest::writeFile;


TEST(FileWriter, TypedValuesGoldenBytesAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8("\xD0\xB7\xD0\xBD\xD0\xB0\xD1\x87.bin"));
    {
        FileWriter w;
        ASSERT_TRUE(w.open(path));
        w.writeInt(1);
        w.writeShort(-2);
        w.writeBool(true);
        w.writeDouble(0.5);
        // 4 bytes for the int, 2 for the short, 1 for the bool and 8 for the double.
        EXPECT_EQ(w.tell(), 15);
        EXPECT_TRUE(w.commit());
    }
    // The layout is little-endian with no padding: 01000000, then feff for -2, 01 for true and
    // 000000000000e03f for 0.5. Files already written depend on these bytes.
    EXPECT_EQ(readFile(path).toHex(), QByteArray("01000000feff01000000000000e03f"));
    FileReader r(path);
    ASSERT_TRUE(r.isOpen());
    EXPECT_EQ(r.getFileLen(), 15);
    EXPECT_EQ(r.readInt(), 1);
    EXPECT_EQ(r.readShort(), -2);
    EXPECT_TRUE(r.readBool());
    EXPECT_EQ(r.readDouble(), 0.5);
    EXPECT_FALSE(r.canReadMore());
    EXPECT_EQ(r.readInt(), 0); // past the end
}

TEST(FileWriter, StringsAndLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.bin");
    FileWriter w;
    ASSERT_TRUE(w.open(path));
    // The literal is split because a hex escape takes as many hex digits as follow, and \x9F would
    // swallow the e. The text is written as Latin-1, one byte per letter, with neither a length
    // nor a closing zero, so the next write follows at once.
    w.writeString(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                    "e"));
    w.writeLineAscii("ab");
    // close puts the file in place just as commit does; the read below finds the full content.
    w.close();
    EXPECT_FALSE(w.isOpen());
    EXPECT_EQ(readFile(path), QByteArray("Gr\xFC\xDF"
                                         "eab\n"));
}

TEST(FileWriter, NothingReplacesTheTargetBeforeCommit)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "keep.bin", "old");
    {
        FileWriter w;
        ASSERT_TRUE(w.open(path));
        w.writeLineAscii("new");
        // Read while the writer is still open: the new line must not be visible under the target
        // name.
        EXPECT_EQ(readFile(path), QByteArray("old"));
        w.discard();
    }
    EXPECT_EQ(readFile(path), QByteArray("old"));
    FileWriter bad;
    // open does not create missing folders; it returns false and the writer stays closed.
    EXPECT_FALSE(bad.open(dir.filePath("no/folder/x.bin")));
    EXPECT_FALSE(bad.isOpen());
}

// A writer that is destroyed without commit (an early return, an exception) leaves the old file
// byte for byte and no temporary file beside it.
TEST(FileWriter, DroppedWithoutCommitKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const struct
    {
        const char* name;
        // Runs on a writer that is already open. The writer then goes out of scope without commit,
        // discard or close.
        std::function<void(FileWriter&)> work;
    } cases[] = {
        {"nothing written", [](FileWriter&) {}},
        {"a few values",
         [](FileWriter& w) {
             w.writeInt(42);
             w.writeLineAscii("cut here");
         }},
        {"more than the old file", [](FileWriter& w) { w.write(QByteArray(100000, 'x')); }},
        {"after a flush",
         [](FileWriter& w) {
             w.write(QByteArray(70000, 'y'));
             (void)w.tell();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = writeFile(dir, "kept.bin", "the old content\n");
        {
            FileWriter w;
            ASSERT_TRUE(w.open(path));
            c.work(w);
        }
        EXPECT_EQ(readFile(path), QByteArray("the old content\n"));
        // The list of the whole folder is compared, because a left-over temporary file would have
        // a name the test can't know.
        EXPECT_EQ(orvtest::folderEntries(dir.path()), QStringList{QStringLiteral("kept.bin")});
    }
    // a new file that was never committed does not appear
    QTemporaryDir dir;
    {
        FileWriter w;
        ASSERT_TRUE(w.open(dir.filePath("new.bin")));
        w.writeInt(7);
    }
    EXPECT_TRUE(orvtest::folderEntries(dir.path()).isEmpty());
}

TEST(FileWriter, WriteErrorIsReportedAndOldFileKept)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "limited.bin", "old");
    // By default this signal ends the process as soon as a write passes the limit. Ignored, the
    // write fails with an error instead, which is what the writer has to report.
    signal(SIGXFSZ, SIG_IGN);
    // The limit holds for the whole process and is not lifted at the end of this case, so cases
    // that run later in the same process have to keep their files below 4096 bytes.
    struct rlimit limit = {4096, 4096};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    FileWriter w;
    ASSERT_TRUE(w.open(path));
    const QByteArray chunk(1000, 'x');
    // 100000 bytes in all, far over the limit. The single writes are not checked: an error met on
    // the way must be remembered until commit.
    for (int i = 0; i < 100; ++i)
        w.write(chunk);
    EXPECT_FALSE(w.commit());
    EXPECT_TRUE(w.hasError());
    EXPECT_EQ(readFile(path), QByteArray("old"));
}

TEST(FileReader, StringsStopAtZeroOrEnd)
{
    QTemporaryDir dir;
    // The length is given because the array would otherwise end at the zero byte. The first read
    // stops at the zero and steps over it, the second stops at the end of the file.
    FileReader r(writeFile(dir, "s.bin", QByteArray("AB\0C", 4)));
    EXPECT_EQ(r.readString(), QString("AB"));
    EXPECT_EQ(r.readString(), QString("C"));
    FileReader latin(writeFile(dir, "l.bin", QByteArray("\xE9\0", 2)));
    EXPECT_EQ(latin.readString(), QString(QChar(0xE9)));
}

TEST(FileReader, AsciiLinesWithFlags)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "lines.txt", "  # x\n\n a \nb");
    struct Case
    {
        int flags;
        std::vector<QString> lines;
    };
    // Flag 2 trims blanks at both ends; 4 and 8 together drop empty lines and lines that begin
    // with #. Trimming comes first: with all three "  # x" becomes a comment and is dropped, while
    // without 2 it begins with a blank and stays.
    const Case cases[] = {
        {0, {"  # x", "", " a ", "b"}},
        {2, {"# x", "", "a", "b"}},
        {2 | 4 | 8, {"a", "b"}},
        {4 | 8, {"  # x", " a ", "b"}},
    };
    for (const Case& c : cases) {
        FileReader r(path);
        // The entry made beforehand shows that lines are appended and that the returned count
        // covers just the new ones. It is taken out before the comparison.
        std::vector<QString> lines{"kept"};
        EXPECT_EQ(r.readAllAsciiLines(lines, 100, c.flags), int(c.lines.size())) << c.flags;
        lines.erase(lines.begin());
        EXPECT_EQ(lines, c.lines) << c.flags;
        EXPECT_TRUE(r.isEOF());
        EXPECT_EQ(r.readAllAsciiLines(lines, 100, c.flags), 0);
    }
    FileReader crlf(writeFile(dir, "crlf.txt", "abc\r\nx\ry\n"));
    // A carriage return goes only when it stands right before the line feed; the one inside "x\ry"
    // is kept.
    EXPECT_EQ(crlf.readAsciiLine(100), QString("abc"));
    EXPECT_EQ(crlf.readAsciiLine(100), QString("x\ry"));
    FileReader pieces(writeFile(dir, "long.txt", "abcdefgh\n"));
    // A line too long for the limit comes in pieces, and the rest waits for the next call. A limit
    // of 6 yields three characters at a time here.
    EXPECT_EQ(pieces.readAsciiLine(6), QString("abc"));
    EXPECT_EQ(pieces.readAsciiLine(6), QString("def"));
    FileReader closed;
    std::vector<QString> none;
    EXPECT_EQ(closed.readAllAsciiLines(none, 100, 0), 0);
}

TEST(FileReader, TrailerAndWholeFiles)
{
    QTemporaryDir dir;
    FileReader shortFile(writeFile(dir, "five.bin", "12345"));
    // The trailer is eight bytes long, so a file of five gives -1.
    EXPECT_EQ(shortFile.readLastLONG(), -1);
    FileReader trailer(writeFile(dir, "t.bin", QByteArray("xyz") + QByteArray::fromHex("2a00000000000000")));
    // The last eight bytes are read as a little-endian number: 2a is 42, and the "xyz" before them
    // is left out.
    EXPECT_EQ(trailer.readLastLONG(), 42);

    const QString hundred = writeFile(dir, "h.bin", QByteArray(100, 'h'));
    // Starts at a value that no call returns, so the 0 below proves that length is also set when
    // the read is refused.
    qint64 length = -5;
    EXPECT_EQ(FileReader::readBufferFromFile(hundred, length, 99), nullptr);
    EXPECT_EQ(length, 0);
    // The caller owns the returned array and has to free it with delete[], which this pointer
    // does. The limit is inclusive: 100 bytes pass at 100 and are refused at 99.
    std::unique_ptr<char[]> buffer(FileReader::readBufferFromFile(hundred, length, 100));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(length, 100);
    EXPECT_EQ(QByteArray(buffer.get(), 100), QByteArray(100, 'h'));
    EXPECT_EQ(FileReader::readXByteArrayFromFile(hundred, 100).size(), 100);
    EXPECT_TRUE(FileReader::readXByteArrayFromFile(hundred, 10).isEmpty());
    // A missing file and one over the limit both give an empty array, so a caller can't tell them
    // apart.
    EXPECT_TRUE(FileReader::readXByteArrayFromFile(dir.filePath("missing"), 10).isEmpty());
}

TEST(FileReader, MissingFile)
{
    QTemporaryDir dir;
    FileReader r(dir.filePath("missing.bin"));
    EXPECT_FALSE(r.isOpen());
    EXPECT_EQ(r.getFileLen(), -1);
    EXPECT_TRUE(r.toString().endsWith(", not open reading"));
    char c;
    EXPECT_EQ(r.readBytes(&c, 1), 0u);
}

TEST(FileReader, SeekAndPosition)
{
    QTemporaryDir dir;
    FileReader r(writeFile(dir, "p.bin", "0123456789abcdef"));
    EXPECT_TRUE(r.seek(10));
    EXPECT_EQ(r.getReadPos(), 10);
    // Offset 10 holds the 'a'; reading it moves the position to the 11 shown in the text below.
    EXPECT_EQ(r.readChar(), 'a');
    EXPECT_TRUE(r.toString().endsWith(", open, readPos:11"));
}
