// Row models of the text view: tables of texts against the rows they must give.
#include <orv/XLineReaderDA.h>
#include <orv/lumex/viewText/XTextViewModel.h>

#include "common/LogCaptureScope.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

using orv::XLineInfo;
using orv::viewText::XTextViewModel;
using orv::viewText::XTextViewModel_File;
using orv::viewText::XTextViewModel_Generated;

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// lines of a file too large to be indexed in the GUI thread
const int kLargeFileLines = static_cast<int>(XTextViewModel_File::SYNC_INDEX_BYTES / 80) + 5000;

QByteArray eightyByteLines(int lines)
{
    QByteArray line(79, 'x');
    line += '\n';
    QByteArray bytes;
    bytes.reserve(lines * 80);
    for (int i = 0; i < lines; ++i)
        bytes += line;
    return bytes;
}

struct RowCase
{
    const char* name;
    QByteArray text;
    unsigned int maxRow; // 0: the default row length
    std::vector<QString> rows;
    std::vector<unsigned int> lineNumbers;
    qint64 bytes;
    int realLines;
};

// Each text is checked both from a file and from memory.
TEST(TextModelRows, TableOfTexts)
{
    const QByteArray cjk = QString::fromUtf8("楚楚楚\n漢字").toUtf8();
    const QByteArray longLine = QByteArray(65537, 'a') + '\n';
    const std::vector<RowCase> cases = {
        {"plain", "ab\ncd\n", 0, {"ab", "cd"}, {0, 1}, 5, 2},
        {"no final line feed", "a\nb", 0, {"a", "b"}, {0, 1}, 3, 2},
        {"CRLF", "ab\r\ncd\r\n", 0, {"ab", "cd"}, {0, 1}, 6, 2},
        {"empty lines", "\n\nx\n", 0, {"", "", "x"}, {0, 1, 2}, 3, 3},
        {"CJK", cjk, 0, {QString::fromUtf8("楚楚楚"), QString::fromUtf8("漢字")}, {0, 1}, 16, 2},
        {"wrapped paragraph", "abcdefghi\nz\n", 3, {"abc", "def", "ghi", "z"}, {0, 0, 0, 1}, 11, 2},
        {"65537-byte line", longLine, 0, {QString(65536, 'a'), QStringLiteral("a")}, {0, 0}, 65537, 1},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const RowCase& c : cases) {
        const QString path = writeFile(dir, QStringLiteral("t.txt"), c.text);
        std::unique_ptr<XTextViewModel_File> fromFile(XTextViewModel_File::openFile(path));
        std::unique_ptr<XTextViewModel_File> fromText(XTextViewModel_File::fromString(QString::fromUtf8(c.text)));
        ASSERT_TRUE(fromFile) << c.name;
        for (XTextViewModel_File* m : {fromFile.get(), fromText.get()}) {
            if (c.maxRow) {
                ASSERT_TRUE(m->reset(c.maxRow)) << c.name;
            }
            ASSERT_EQ(m->rowCount(), static_cast<int>(c.rows.size())) << c.name;
            for (size_t r = 0; r < c.rows.size(); ++r) {
                EXPECT_EQ(m->stringAtRow(static_cast<int>(r)), c.rows[r]) << c.name << " row " << r;
                EXPECT_EQ(m->file_to_screen(static_cast<unsigned int>(r)), static_cast<int>(c.lineNumbers[r]))
                    << c.name;
                // every row is found again by its last byte position, and by its first one unless
                // that is also the end of the piece before it
                const XLineInfo& li = m->lineInfoAt(static_cast<unsigned int>(r));
                const int expectStart = li.wrapIndex > 0 ? static_cast<int>(r) - 1 : static_cast<int>(r);
                EXPECT_EQ(m->logicalRow(li.posMemory), expectStart) << c.name << " row " << r;
                if (li.lenBytes > 0) {
                    EXPECT_EQ(m->logicalRow(li.posEnd()), static_cast<int>(r)) << c.name << " row end " << r;
                }
            }
            EXPECT_EQ(m->bytesCount(), c.bytes) << c.name;
            EXPECT_EQ(m->countRealLines(), c.realLines) << c.name;
        }
    }
}

TEST(TextModelRows, PositionAtRowEndBelongsToThatRow)
{
    std::unique_ptr<XTextViewModel_File> m(XTextViewModel_File::fromString(QStringLiteral("abc\r\ndef\nghi")));
    struct
    {
        quint64 pos;
        int row;
    } cases[] = {{0, 0}, {3, 0}, {4, -1}, {5, 1}, {8, 1}, {9, 2}, {12, 2}, {13, -1}, {1000, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(m->logicalRow(c.pos), c.row) << c.pos;
        EXPECT_EQ(m->lineInfoFromRamPos(c.pos).isValid(), c.row >= 0) << c.pos;
    }
}

TEST(TextModelRows, ParagraphOfAWrappedLine)
{
    std::unique_ptr<XTextViewModel_File> m(XTextViewModel_File::fromString(QStringLiteral("abcdefghi\nxy\nabcdef")));
    ASSERT_TRUE(m->reset(3));
    // rows: abc def ghi | xy | abc def
    for (unsigned int row : {0u, 1u, 2u}) {
        const auto infos = m->paragraphLineInfosAt(row);
        ASSERT_EQ(infos.size(), 3u) << row;
        for (unsigned int k = 0; k < 3; ++k)
            EXPECT_EQ(infos[k], &m->lineInfoAt(k)) << row;
    }
    EXPECT_EQ(m->paragraphLineInfosAt(3).size(), 1u);
    EXPECT_EQ(m->paragraphLineInfosAt(5).size(), 2u);
    EXPECT_TRUE(m->paragraphLineInfosAt(99).empty());

    // the joined line and the index moved from the middle row into it
    int index = 1;
    quint64 start = 99;
    EXPECT_EQ(m->paragraphAtRow(1, m->lineInfoAt(1), index, &start), QStringLiteral("abcdefghi"));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(start, 0u);
}

TEST(TextModelRows, ParagraphIsJoinedWithinABoundedWindow)
{
    // one line of 1 MB: the text joined around a row stays within the window either side
    QString line;
    for (int i = 0; i < 1024 * 1024 / 8; ++i)
        line += QStringLiteral("word. x ");
    std::unique_ptr<XTextViewModel_File> m(XTextViewModel_File::fromString(line));
    ASSERT_TRUE(m->reset(100));
    const unsigned int row = static_cast<unsigned int>(m->rowCount() / 2);
    const XLineInfo& li = m->lineInfoAt(row);
    int index = 0;
    quint64 start = 0;
    const QString joined = m->paragraphAtRow(static_cast<int>(row), li, index, &start);
    // whole rows of 100 bytes: the one at each edge of the window and the row itself
    EXPECT_LE(static_cast<quint64>(joined.size()), 2 * XTextViewModel::PARAGRAPH_WINDOW + 300);
    EXPECT_GE(static_cast<quint64>(joined.size()), 2 * XTextViewModel::PARAGRAPH_WINDOW - 200);
    EXPECT_EQ(joined.mid(index, 5), m->stringAtRow(static_cast<int>(row)).left(5));
    EXPECT_EQ(m->midString(start, start + 8), joined.left(8));
}

TEST(TextModelText, GetTextFromFileIsCutAtTheLimit)
{
    QTemporaryDir dir;
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += char('a' + i % 26);
    std::unique_ptr<XTextViewModel_File> m(XTextViewModel_File::openFile(writeFile(dir, "a.txt", bytes)));
    ASSERT_TRUE(m);
    LogCaptureScope log;
    bool truncated = false;
    EXPECT_EQ(m->get_text(100, &truncated), QString::fromLatin1(bytes.left(100)));
    EXPECT_TRUE(truncated);
    EXPECT_TRUE(log.has(QStringLiteral("XTextViewModel::get_text, sz > sizeLimit, set limit to:100")));

    // a text given in memory comes whole
    std::unique_ptr<XTextViewModel_File> s(XTextViewModel_File::fromString(QString::fromLatin1(bytes)));
    EXPECT_EQ(s->get_text(100, &truncated), QString::fromLatin1(bytes));
    EXPECT_FALSE(truncated);
}

TEST(TextModelText, GetTextNeverSplitsACharacter)
{
    QTemporaryDir dir;
    const QByteArray bytes = QString(100, QChar(0x695A)).toUtf8(); // 3 bytes each
    std::unique_ptr<XTextViewModel_File> m(XTextViewModel_File::openFile(writeFile(dir, "c.txt", bytes)));
    ASSERT_TRUE(m);
    for (quint64 limit : {99u, 100u, 101u}) {
        bool truncated = false;
        const QString text = m->get_text(limit, &truncated);
        EXPECT_TRUE(truncated);
        EXPECT_EQ(text, QString(33, QChar(0x695A))) << limit;
    }
}

TEST(TextModelText, RowOutOfRangeGivesEmptyText)
{
    std::unique_ptr<XTextViewModel_File> m(XTextViewModel_File::fromString(QStringLiteral("a\nb")));
    LogCaptureScope log;
    EXPECT_EQ(m->stringAtRow(-1), QString());
    EXPECT_EQ(m->stringAtRow(2), QString());
    EXPECT_TRUE(log.has(QStringLiteral("XTextViewModel_File::stringAtRow, row <0 || row >= reader.size()")));
}

TEST(TextModelText, MidStringDecodesByteRanges)
{
    std::unique_ptr<XTextViewModel_File> m(XTextViewModel_File::fromString(QString::fromUtf8("a楚b\n")));
    EXPECT_EQ(m->midString(1, 4), QString::fromUtf8("楚"));
    EXPECT_EQ(m->midString(0, 5), QString::fromUtf8("a楚b"));
    EXPECT_EQ(m->midString(3, 3), QString());
}

TEST(TextModelGenerated, LogicalRowBySummedLengths)
{
    XTextViewModel_Generated m;
    m.setArrayString({QStringLiteral("ab"), QStringLiteral("cde")});
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.logicalRow(0), 0);
    EXPECT_EQ(m.logicalRow(2), 0);
    EXPECT_EQ(m.logicalRow(3), 1);
    EXPECT_EQ(m.logicalRow(5), 1);
    EXPECT_EQ(m.logicalRow(6), -1);
    EXPECT_EQ(m.stringAtRow(5), QStringLiteral("GENERATED TEXT, row:5"));
    EXPECT_EQ(m.longestLine(), 3u);
    EXPECT_FALSE(m.isFileModel());
    EXPECT_EQ(m.bytesCount(), -1);
    EXPECT_EQ(m.countRealLines(), 0);
}

TEST(TextModelFile, EmptyAndMissingFiles)
{
    QTemporaryDir dir;
    std::unique_ptr<XTextViewModel_File> empty(XTextViewModel_File::openFile(writeFile(dir, "e.txt", QByteArray())));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->rowCount(), 0);
    EXPECT_TRUE(empty->reset(10));
    EXPECT_EQ(empty->bytesCount(), -1);
    EXPECT_EQ(XTextViewModel_File::openFile(dir.filePath("missing.txt")), nullptr);
}

// A file above the size indexed at once shows its first rows, then the whole index.
TEST(TextModelFile, LargeFileIsIndexedInTheBackground)
{
    QTemporaryDir dir;
    const int lines = kLargeFileLines;
    const QByteArray bytes = eightyByteLines(lines);
    std::unique_ptr<XTextViewModel_File> m(XTextViewModel_File::openFile(writeFile(dir, "big.txt", bytes)));
    ASSERT_TRUE(m);
    int resets = 0;
    m->listenerReset += [&] { ++resets; };
    if (m->isIndexing()) {
        EXPECT_GT(m->rowCount(), 100);
        EXPECT_LT(m->rowCount(), lines);
        EXPECT_EQ(m->logicalRow(static_cast<quint64>(bytes.size()) - 2), -1);
    }
    ASSERT_TRUE(m->waitIndexed(60000));
    EXPECT_FALSE(m->isIndexing());
    EXPECT_EQ(m->rowCount(), lines);
    EXPECT_EQ(m->logicalRow(static_cast<quint64>(bytes.size()) - 2), lines - 1);
    EXPECT_EQ(m->countRealLines(), lines);
    EXPECT_EQ(resets, 1);

    // a new row length keeps the rows until the new index is in
    ASSERT_TRUE(m->reset(40));
    EXPECT_EQ(m->rowCount(), lines);
    ASSERT_TRUE(m->waitIndexed(60000));
    EXPECT_EQ(m->rowCount(), 2 * lines);
}

// Row lengths asked for one after another while a build runs: only the last one is built
// and shown, in one model reset.
TEST(TextModelFile, OnlyTheLastOfQuickRowLengthsIsShown)
{
    QTemporaryDir dir;
    const int lines = kLargeFileLines;
    const QByteArray bytes = eightyByteLines(lines);
    std::unique_ptr<XTextViewModel_File> m(XTextViewModel_File::openFile(writeFile(dir, "big.txt", bytes)));
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->waitIndexed(60000));
    int resets = 0;
    m->listenerReset += [&] { ++resets; };
    for (unsigned int width : {40u, 30u, 20u})
        ASSERT_TRUE(m->reset(width));
    ASSERT_TRUE(m->waitIndexed(60000));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(m->rowCount(), 4 * lines); // 20 + 20 + 20 + 19 bytes
    EXPECT_EQ(m->lineInfoAt(3).lenBytes, 19u);
}

// The start of a long row, cut at a character boundary, and raw bytes of a row.
TEST(TextModelText, RowPrefixAndRowBytes)
{
    const QString cjk(10000, QChar(0x695A)); // 3 bytes each
    const QString text = cjk + QStringLiteral("\nshort\n");
    QTemporaryDir dir;
    std::unique_ptr<XTextViewModel_File> fromFile(
        XTextViewModel_File::openFile(writeFile(dir, QStringLiteral("p.txt"), text.toUtf8())));
    std::unique_ptr<XTextViewModel_File> fromText(XTextViewModel_File::fromString(text));
    ASSERT_TRUE(fromFile);
    struct Case
    {
        int row;
        quint64 maxBytes;
        QString text;
        bool whole;
    };
    const std::vector<Case> cases = {
        {0, 4097, cjk.left(1365), false}, // 4095 bytes: the 1366th character would be split
        {0, 4098, cjk.left(1366), false},
        {0, 30000, cjk, true},
        {0, 1000000, cjk, true},
        {1, 2, QStringLiteral("sh"), false},
        {1, 5, QStringLiteral("short"), true},
    };
    for (XTextViewModel* m :
         {static_cast<XTextViewModel*>(fromFile.get()), static_cast<XTextViewModel*>(fromText.get())}) {
        for (const Case& c : cases) {
            bool whole = !c.whole;
            const QString got = m->rowPrefix(c.row, c.maxBytes, whole);
            EXPECT_EQ(got, c.text) << c.row << " " << c.maxBytes;
            EXPECT_EQ(whole, c.whole) << c.row << " " << c.maxBytes;
        }
        EXPECT_EQ(m->rowBytes(1, 1, 4), QByteArray("hor"));
        EXPECT_EQ(m->rowBytes(1, 3, 100), QByteArray("rt"));
        EXPECT_EQ(m->rowBytes(1, 5, 6), QByteArray());
        EXPECT_EQ(m->rowBytes(7, 0, 1), QByteArray());
        EXPECT_EQ(m->rowBytes(0, 0, 3), QString(QChar(0x695A)).toUtf8());
    }
}

// Another process truncates the shown file: rows past the new end read empty, nothing dies.
TEST(TextModelFile, FileTruncatedWhileShown)
{
    QTemporaryDir dir;
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += QByteArray("line of text number ") + QByteArray::number(i) + '\n';
    const QString path = writeFile(dir, "t.txt", bytes);
    std::unique_ptr<XTextViewModel_File> m(XTextViewModel_File::openFile(path));
    ASSERT_TRUE(m);
    const int rows = m->rowCount();
    ASSERT_GT(rows, 10000);
    ASSERT_TRUE(QFile::resize(path, 0));
    int empty = 0;
    for (int r = 0; r < rows; ++r)
        empty += m->stringAtRow(r).isEmpty() ? 1 : 0;
    EXPECT_GT(empty, rows - 2000);
    EXPECT_TRUE(m->isReadFaulted());
    bool truncated = false;
    EXPECT_TRUE(m->get_text(1000, &truncated).isEmpty());
    EXPECT_TRUE(m->midString(100, 200).isEmpty());
}

} // namespace

namespace {

// One line without line feed, larger than the size indexed at once: words and sentences.
QByteArray hugeLine()
{
    QByteArray bytes;
    const QByteArray sentence("a few words of a sentence that ends here. ");
    const int n = static_cast<int>(XTextViewModel_File::SYNC_INDEX_BYTES / sentence.size()) + 1000;
    bytes.reserve(n * sentence.size());
    for (int i = 0; i < n; ++i)
        bytes += sentence;
    return bytes;
}

} // namespace

// The wrapped rows of one huge line: every byte position maps to the row that holds it by
// binary search, a position at a row end belongs to that row, and the joined text around any
// row stays within the window.
TEST(TextModelFile, WrappedRowsOfAHugeLine)
{
    QTemporaryDir dir;
    const QByteArray bytes = hugeLine();
    std::unique_ptr<XTextViewModel_File> m(XTextViewModel_File::openFile(writeFile(dir, "line.txt", bytes)));
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->waitIndexed(120000));
    ASSERT_TRUE(m->reset(100));
    ASSERT_TRUE(m->waitIndexed(120000));
    const int rows = m->rowCount();
    ASSERT_GT(rows, bytes.size() / 100);
    EXPECT_EQ(m->countRealLines(), 1);
    EXPECT_EQ(m->bytesCount(), bytes.size());

    const XLineInfo& first = m->lineInfoAt(0);
    const XLineInfo& last = m->lineInfoAt(static_cast<unsigned int>(rows - 1));
    const quint64 size = static_cast<quint64>(bytes.size());
    struct Case
    {
        quint64 pos;
        int row;
    } cases[] = {
        {0, 0},
        {first.posEnd() - 1, 0},
        {first.posEnd(), 0}, // the end of row 0 is also the start of row 1: it stays in row 0
        {first.posEnd() + 1, 1},
        {last.posMemory + 1, rows - 1},
        {size - 1, rows - 1},
        {size, rows - 1},
        {size + 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m->logicalRow(c.pos), c.row) << c.pos;
    // any position lies in the row it maps to
    for (quint64 pos = 7; pos < size; pos += size / 97) {
        const int row = m->logicalRow(pos);
        ASSERT_GE(row, 0) << pos;
        EXPECT_TRUE(m->lineInfoAt(static_cast<unsigned int>(row)).isInRange(pos)) << pos;
    }

    EXPECT_EQ(m->paragraphRows(static_cast<unsigned int>(rows / 2)), std::make_pair(0, rows - 1));
    int index = 0;
    quint64 start = 0;
    const XLineInfo middle = m->lineInfoAt(static_cast<unsigned int>(rows / 2));
    const QString joined = m->paragraphAtRow(rows / 2, middle, index, &start);
    EXPECT_LE(static_cast<quint64>(joined.size()), 2 * XTextViewModel::PARAGRAPH_WINDOW + 3 * 100);
    EXPECT_GE(static_cast<quint64>(joined.size()), 2 * XTextViewModel::PARAGRAPH_WINDOW);
    EXPECT_EQ(joined.mid(index, 5), m->stringAtRow(rows / 2).left(5));
    EXPECT_LE(start, middle.posMemory - XTextViewModel::PARAGRAPH_WINDOW + 1);
}

// Rows after a reset to another row length equal the rows of a full index at that length,
// whether the reset rebuilt them or found every line fitting and kept them.
TEST(TextModelRows, ResetGivesTheRowsOfAFullIndex)
{
    QByteArray crlf;
    for (int i = 0; i < 40; ++i)
        crlf += "abcd\r\n";
    const QByteArray cjk = QString(QStringLiteral("\u695A\u695A\u695A\u695A\u695A\n")).repeated(30).toUtf8();
    const struct
    {
        const char* name;
        QByteArray text;
    } texts[] = {
        {"lf", QByteArray("0123456789\n012345678\n01234567890\n\n").repeated(20)},
        {"crlf", crlf},
        {"no final line feed", QByteArray("short\nlonger line here\nlast")},
        {"cjk", cjk},
        {"one long line", QByteArray(300, 'y')},
    };
    for (const auto& t : texts) {
        std::unique_ptr<XTextViewModel_File> m(XTextViewModel_File::fromString(QString::fromUtf8(t.text)));
        ASSERT_TRUE(m);
        XTextViewModel& model = *m;
        for (unsigned int width : {0x10000u, 20u, 12u, 11u, 10u, 6u, 5u, 4u, 15u, 0x10000u, 300u, 299u}) {
            ASSERT_TRUE(model.reset(width)) << t.name << " " << width;
            orv::XLineReaderDA full;
            const orv::XByteArray bytes(t.text);
            full.setMemory(bytes, width);
            full.re_load(width);
            const std::vector<XLineInfo>& want = full.lineInfos();
            const std::vector<XLineInfo>& got = model.lineInfos();
            ASSERT_EQ(got.size(), want.size()) << t.name << " " << width;
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(got[i].posMemory, want[i].posMemory) << t.name << " " << width << " row " << i;
                EXPECT_EQ(got[i].lenBytes, want[i].lenBytes) << t.name << " " << width << " row " << i;
                EXPECT_EQ(got[i].lineNumber, want[i].lineNumber) << t.name << " " << width << " row " << i;
            }
        }
    }
}

// A large file whose lines all fit into the new row length keeps its rows: no background
// build and no model reset; a build for other rows that still runs is given up.
TEST(TextModelFile, RowLengthThatFitsEveryLineKeepsTheRows)
{
    QTemporaryDir dir;
    const int lines = kLargeFileLines;
    const QByteArray bytes = eightyByteLines(lines);
    std::unique_ptr<XTextViewModel_File> m(XTextViewModel_File::openFile(writeFile(dir, "big.txt", bytes)));
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->waitIndexed(60000));
    int resets = 0;
    m->listenerReset += [&] { ++resets; };

    EXPECT_TRUE(m->keepsRows(200));
    EXPECT_TRUE(m->keepsRows(80));
    EXPECT_FALSE(m->keepsRows(79));
    ASSERT_TRUE(m->reset(200));
    EXPECT_FALSE(m->isIndexing());
    ASSERT_TRUE(m->reset(80));
    EXPECT_FALSE(m->isIndexing());
    EXPECT_EQ(m->rowCount(), lines);
    EXPECT_EQ(resets, 0);

    // cut rows asked for, then whole lines again before the build is in: the build is dropped
    ASSERT_TRUE(m->reset(40));
    EXPECT_TRUE(m->isIndexing());
    ASSERT_TRUE(m->reset(100));
    ASSERT_TRUE(m->waitIndexed(60000));
    EXPECT_EQ(m->rowCount(), lines);
    EXPECT_EQ(resets, 0);

    // and the same cut once more after that: built and shown
    ASSERT_TRUE(m->reset(40));
    ASSERT_TRUE(m->reset(100));
    ASSERT_TRUE(m->reset(40));
    ASSERT_TRUE(m->waitIndexed(60000));
    EXPECT_EQ(m->rowCount(), 2 * lines);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(m->keepsRows(100)); // lines are cut now
}

// The first rows of a large file shown while it is indexed: a small copy for short lines, a
// larger one when the lines are long, so that a screen of rows is there either way.
TEST(TextModelFile, FirstRowsFillAScreenForShortAndLongLines)
{
    QTemporaryDir dir;
    for (int lineBytes : {80, 10000}) {
        QByteArray line(lineBytes - 1, 'x');
        line += '\n';
        QByteArray bytes;
        while (static_cast<quint64>(bytes.size()) <= XTextViewModel_File::SYNC_INDEX_BYTES + 1000000)
            bytes += line;
        std::unique_ptr<XTextViewModel_File> m(
            XTextViewModel_File::openFile(writeFile(dir, QStringLiteral("f%1.txt").arg(lineBytes), bytes)));
        ASSERT_TRUE(m);
        if (m->isIndexing()) {
            const int rows = m->rowCount();
            EXPECT_GE(rows, 100) << lineBytes;
            EXPECT_LE(static_cast<quint64>(rows) * static_cast<quint64>(lineBytes), XTextViewModel_File::HEAD_BYTES)
                << lineBytes;
            EXPECT_EQ(m->stringAtRow(rows - 1), QString::fromLatin1(line.left(lineBytes - 1))) << lineBytes;
        }
        ASSERT_TRUE(m->waitIndexed(60000));
        EXPECT_EQ(m->rowCount(), bytes.size() / lineBytes);
    }
}
