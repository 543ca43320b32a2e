// The tables of the "stat" context over a reader whose file changed after it was opened.
#include "basic/ContextsStats.h"
#include "common/LogCapture.h"

#include <orv/LogLevel.h>
#include <orv/XDelimiter.h>
#include <orv/XLineReaderDA.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

namespace {

using Count = std::function<bool(orv::XLineReaderDA&)>;

// Gives the two counting functions, which take different arguments, one signature, so that every
// test can run both in the same loop.
struct CountCase
{
    const char* name;
    Count count;
};

const CountCase kCounts[] = {
    {"QChar", [](orv::XLineReaderDA& r) { return testTroskar::count_symbols(r, 5, orv::XDelimiter::sDelimAll); }},
    {"Word", [](orv::XLineReaderDA& r) { return testTroskar::count_words(r, 5, 2, orv::XDelimiter::sDelimAll); }},
};

// Writes about 1.6 MB: 50000 lines of 27 characters plus the number and the line end. That is far
// more than the 100000 bytes left by the last test. The file is closed on return, so a reader
// opened afterwards sees all of it.
QString writeLog(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("growing.log"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < 50000; ++i)
        f.write(QByteArray("an entry of the log number ") + QByteArray::number(i) + '\n');
    return path;
}

int errorLines(const std::vector<LogCapture::Line>& lines)
{
    int n = 0;
    // The level is tested as a bit, not compared as a whole value.
    for (const LogCapture::Line& l : lines)
        n += (l.level & orv::LOG_ERROR) ? 1 : 0;
    return n;
}

// Looks for the wording of the totals line and leaves its numbers unchecked.
bool hasSummary(const std::vector<LogCapture::Line>& lines)
{
    for (const LogCapture::Line& l : lines) {
        if (l.text.startsWith(QStringLiteral("read ")) && l.text.contains(QStringLiteral(" lines, found ")))
            return true;
    }
    return false;
}

} // namespace

TEST(StatCounts, IntactFileGivesTotals)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeLog(dir);
    for (const CountCase& c : kCounts) {
        SCOPED_TRACE(c.name);
        orv::XLineReaderDA reader;
        ASSERT_TRUE(reader.openFile(path, 65536, true));
        // Capturing begins after the file is opened, so the lines counted below come from the
        // count itself.
        LogCapture log;
        EXPECT_TRUE(c.count(reader));
        const auto lines = log.lines();
        EXPECT_EQ(errorLines(lines), 0);
        EXPECT_TRUE(hasSummary(lines));
    }
}

// Emptied after its index was built: one error line in all, no totals, and false.
TEST(StatCounts, FileCutShortAfterIndexStopsAtFirstFault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const CountCase& c : kCounts) {
        SCOPED_TRACE(c.name);
        // Written again in each round, because the previous round emptied it.
        const QString path = writeLog(dir);
        orv::XLineReaderDA reader;
        ASSERT_TRUE(reader.openFile(path, 65536, true));
        // The file is cut by its path while the reader has it open, so the reader's index now
        // describes lines that are gone.
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 0), 0);
        LogCapture log;
        EXPECT_FALSE(c.count(reader));
        const auto lines = log.lines();
        // Exactly one error shows that the count gives up at the first failed read and doesn't log
        // one for each of the 50000 lines.
        EXPECT_EQ(errorLines(lines), 1);
        EXPECT_FALSE(hasSummary(lines));
    }
}

// Cut short while the index was built: the build's error was the one line, the count adds none.
TEST(StatCounts, FileCutShortDuringIndexGivesNoTotals)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const CountCase& c : kCounts) {
        SCOPED_TRACE(c.name);
        const QString path = writeLog(dir);
        orv::XLineReaderDA reader;
        // With false the index is not built yet, which leaves room to cut the file between opening
        // it and building the index.
        ASSERT_TRUE(reader.openFile(path, 65536, false));
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 100000), 0);
        reader.create_internal_line_infos();
        // Makes sure the fault was noticed by the build; otherwise the count below would be tested
        // in the wrong state.
        ASSERT_TRUE(reader.isReadFaulted());
        // Placed after the build so that the build's own error line is not captured; hence 0
        // errors here, against 1 in the test above.
        LogCapture log;
        EXPECT_FALSE(c.count(reader));
        const auto lines = log.lines();
        EXPECT_EQ(errorLines(lines), 0);
        EXPECT_FALSE(hasSummary(lines));
    }
}
