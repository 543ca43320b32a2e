/*
 * Pins down the exact text that the console, file and memory appenders make of log records. Most
 * cases build a record with fixedRecord, whose number, time, thread and indent are known, pass it
 * to an appender and compare the captured stdout, the file's bytes or the returned line with a
 * literal. The memory cases use feed instead, which numbers its records so that dropped ones show
 * up as gaps. The console's time format is static state shared by the cases, so a case that
 * changes it must put it back.
 */
#include <orv/AppenderConsole.h>
#include <orv/AppenderFile.h>
#include <orv/AppenderLimitMemory.h>
#include <orv/LogAttachment.h>
#include <orv/LogMessage.h>
#include <orv/OrvTime.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

using namespace orv;

namespace {

// 2022-09-25 14:03:27.123456 (tests run with TZ=UTC)
unsigned long long fixedMicroseconds()
{
    const QDateTime t(QDate(2022, 9, 25), QTime(14, 3, 27), Qt::UTC);
    // The seconds carry no fraction, so 123456 is added by hand; it lets a millisecond column
    // (123) be told from a microsecond one (123456).
    return static_cast<unsigned long long>(t.toSecsSinceEpoch()) * 1000000ULL + 123456ULL;
}

// The defaults give an INFO record of the main thread. The console prints that thread as 000000,
// while the file prints the real id 4711.
std::unique_ptr<LogMessageString> fixedRecord(const QString& text, unsigned int level = 0x10, bool mainThread = true,
                                              unsigned int threadId = 4711)
{
    auto msg = std::make_unique<LogMessageString>(text);
    msg->setNumber(42);
    msg->setLogLevel(level);
    msg->setMainThread(mainThread);
    msg->setThreadID(threadId);
    // Console lines show this as two extra blanks before the text; file lines do not show it.
    msg->setSpace(2);
    msg->setTimeStamp(OrvTime(fixedMicroseconds()));
    return msg;
}

// Resets the shared time format when the scope ends, even if an assertion leaves the test early.
// Other cases expect format 1, as in "[14:03:27,123]".
class TimeFormatGuard
{
public:
    ~TimeFormatGuard() { AppenderConsole::atomicTimeFormat = 1; }
};

// A failed open returns a marker text, so a test that expects an empty file cannot pass because
// the file is missing.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<cannot open>");
    return f.readAll();
}

} // namespace

TEST(AppenderConsole, GoldenLineOnStdout)
{
    AppenderConsole console(true);
    auto msg = fixedRecord("hi");
    testing::internal::CaptureStdout();
    console.append(msg.get());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[000042] [INFO#] [14:03:27,123] [000000]   hi\n");
}

TEST(AppenderConsole, OtherThreadAndNoTrailer)
{
    AppenderConsole console(true);
    // Six digits are a minimum width: 12345678 is printed whole, while 17 is padded to 000017.
    auto msg = fixedRecord("hi", 0x4, false, 12345678);
    EXPECT_EQ(console.lineFromLogMessage(msg.get()), "[000042] [ERROR] [14:03:27,123] [12345678]   hi");
    auto small = fixedRecord("hi", 0x4, false, 17);
    EXPECT_EQ(console.lineFromLogMessage(small.get()), "[000042] [ERROR] [14:03:27,123] [000017]   hi");
    // Without the leading columns the indent of two blanks still remains.
    console.setIncludeTrailler(false);
    EXPECT_EQ(console.lineFromLogMessage(msg.get()), "  hi");
}

TEST(AppenderConsole, TimeColumnFormats)
{
    TimeFormatGuard guard;
    // Formats 0 and 2 leave out the hour, 2 and 3 show microseconds, and a value outside 0 to 3,
    // here 7, leaves the brackets empty.
    struct
    {
        unsigned int format;
        const char* column;
    } const cases[] = {
        {0, "[03:27,123]"}, {1, "[14:03:27,123]"}, {2, "[03:27,123456]"}, {3, "[14:03:27,123456]"}, {7, "[]"},
    };
    auto msg = fixedRecord("x");
    for (const auto& c : cases) {
        AppenderConsole::atomicTimeFormat = c.format;
        EXPECT_EQ(AppenderConsole::trailerFromLogMessage(msg.get()),
                  QString("[000042] [INFO#] ") + c.column + " [000000] ")
            << c.format;
    }
}

TEST(AppenderConsole, Utf8Text)
{
    AppenderConsole console(false);
    auto msg = fixedRecord(QString::fromUtf8("\xe4\xb8\xad\xc3\xa4"));
    // No indent, so the output must be just the UTF-8 bytes of the text and a line feed.
    msg->setSpace(0);
    testing::internal::CaptureStdout();
    console.append(msg.get());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\xe4\xb8\xad\xc3\xa4\n");
}

TEST(AppenderConsole, AttachmentMarkTakesTheBlock)
{
    AppenderConsole console(false);
    auto filled = fixedRecord("data");
    filled->attach(new LogAttachment(XMemFile(QByteArray("abc"))));
    // Making the line also removes the attachment from the record, so a second call would not find
    // it. Three bytes are shown as 1, so the figure is not a byte count.
    EXPECT_EQ(console.lineFromLogMessage(filled.get()), "  {mem:1}data");
    EXPECT_FALSE(filled->hasAttachment());

    auto empty = fixedRecord("none");
    empty->attach(new LogAttachment());
    EXPECT_EQ(console.lineFromLogMessage(empty.get()), "  {mem:0}none");
    EXPECT_FALSE(empty->hasAttachment());
}

TEST(AppenderConsole, SimpleTrailerLayoutAndCounter)
{
    const QRegularExpression layout("^<(\\d{6})> <\\d\\d:\\d\\d:\\d\\d,\\d{3}> <\\d{6,}> $");
    // The counter is shared by the whole process, so only the step between two calls is checked,
    // not its absolute value.
    const QRegularExpressionMatch first = layout.match(AppenderConsole::trailerSimple());
    const QRegularExpressionMatch second = layout.match(AppenderConsole::trailerSimple());
    ASSERT_TRUE(first.hasMatch());
    ASSERT_TRUE(second.hasMatch());
    EXPECT_EQ(second.captured(1).toInt(), first.captured(1).toInt() + 1);
}

TEST(AppenderFile, GoldenLineInUtf8)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Neither a nor b exists yet; creating the appender makes both. A maximum length of 0 does not
    // stop the lines from being written.
    std::unique_ptr<AppenderFile> appender(AppenderFile::createAppenderFile(tmp.path() + "/a/b", "run.txt", 0));
    ASSERT_NE(appender, nullptr);
    EXPECT_TRUE(appender->isAppenderFile());
    auto msg = fixedRecord("hi", 0x10, true, 4711);
    appender->append(msg.get());
    auto wide = fixedRecord(QString::fromUtf8("\xe4\xb8\xad"), 0x4, false, 99);
    appender->append(wide.get());
    // Closing first makes sure that no buffered text is missing when the file is read.
    appender->close();
    EXPECT_EQ(readAll(tmp.path() + "/a/b/run.txt"), "[000042] [INFO#] [14:03:27,123456] [4711] hi\n"
                                                    "[000042] [ERROR] [14:03:27,123456] [99] \xe4\xb8\xad\n");
}

TEST(AppenderFile, ExistingFileIsTruncated)
{
    QTemporaryDir tmp;
    {
        // The inner scope closes this file, and so flushes the old content, before the appender
        // opens the same path.
        QFile old(tmp.path() + "/run.txt");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content\n");
    }
    std::unique_ptr<AppenderFile> appender(AppenderFile::createAppenderFile(tmp.path(), "run.txt", 0));
    ASSERT_NE(appender, nullptr);
    // Nothing was appended, so an empty file proves that opening alone truncates.
    appender->close();
    EXPECT_EQ(readAll(tmp.path() + "/run.txt"), "");
}

TEST(AppenderFile, SizeLimitMarksFullAndDropsRecords)
{
    QTemporaryDir tmp;
    std::unique_ptr<AppenderFile> appender(AppenderFile::createAppenderFile(tmp.path(), "small.txt", 100));
    ASSERT_NE(appender, nullptr);
    EXPECT_EQ(appender->getMaxLen(), 100u);
    auto msg = fixedRecord("0123456789"); // 53 bytes a line
    // The columns take 9 + 8 + 18 + 7 = 42 bytes, the text 10 and the line feed 1, which makes 53.
    const QByteArray line = AppenderFile::lineFromLogMessage(msg.get()).toUtf8() + "\n";
    ASSERT_EQ(line.size(), 53);

    appender->append(msg.get());
    appender->append(msg.get()); // 106 bytes now: written, the limit is checked before writing
    EXPECT_FALSE(appender->isFull());
    appender->append(msg.get()); // finds the limit reached: lost, file marked full
    EXPECT_TRUE(appender->isFull());
    // Once the file is full, later records are dropped too, so it stays at two lines.
    appender->append(msg.get());
    appender->close();
    EXPECT_EQ(readAll(tmp.path() + "/small.txt"), line + line);
}

TEST(AppenderFile, UncreatableFolderGivesNull)
{
    QTemporaryDir tmp;
    // A plain file stands where a parent folder is needed, so creating the folder must fail.
    QFile blocker(tmp.path() + "/plain");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    testing::internal::CaptureStdout();
    AppenderFile* appender = AppenderFile::createAppenderFile(tmp.path() + "/plain/sub", "x.txt", 7);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(appender, nullptr);
    EXPECT_NE(out.find("AppenderFile::createAppenderFile, dir '" + (tmp.path() + "/plain/sub").toStdString()
                       + "', file: 'x.txt', maxLen:7 - PROBLEM creating directory"),
              std::string::npos)
        << out;
}

namespace {

// Both ends are included. Each record is destroyed at the end of its pass, so what the memory
// hands out later has to be its own copy.
void feed(AppenderLimitMemory& memory, unsigned int from, unsigned int to, unsigned int level = 0x20)
{
    for (unsigned int n = from; n <= to; ++n) {
        LogMessageString msg(QString("r%1").arg(n));
        msg.setNumber(n);
        msg.setLogLevel(level);
        memory.append(&msg);
    }
}

QList<unsigned int> numbers(const QList<LogMessage*>& list)
{
    QList<unsigned int> out;
    for (LogMessage* m : list)
        out.append(m->getNumber());
    return out;
}

} // namespace

TEST(AppenderLimitMemory, KeepsFirstAndLatest)
{
    // Room for five records, of which the first two are never dropped: records 5, 6 and 7 push out
    // 2, 3 and 4.
    AppenderLimitMemory memory(2, 5, 10);
    feed(memory, 0, 7);
    EXPECT_EQ(numbers(memory.getLogMessages()), (QList<unsigned int>{0, 1, 5, 6, 7}));

    QStringList lines;
    memory.getLogMessagesAsStrings(lines);
    // Five records plus one ".." line that stands for the missing numbers 2 to 4.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].endsWith("] r0"));
    EXPECT_TRUE(lines[1].endsWith("] r1"));
    EXPECT_EQ(lines[2], "..");
    EXPECT_TRUE(lines[3].startsWith("[000005] [DEBUG] "));
    EXPECT_TRUE(lines[3].endsWith("] r5"));
}

TEST(AppenderLimitMemory, GapLineForResetCounter)
{
    AppenderLimitMemory memory(10, 100, 10);
    feed(memory, 3, 4);
    // A number that falls back counts as a gap too, giving "..", r3, r4, "..", r0.
    feed(memory, 0, 0);
    QStringList lines;
    memory.getLogMessagesAsStrings(lines);
    // 3 after 0, 4 after 3, then 0 after 4
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "..");
    EXPECT_EQ(lines[2].right(2), "r4");
    EXPECT_EQ(lines[3], "..");
}

TEST(AppenderLimitMemory, ErrorCopiesAreKeptSeparatelyAndBounded)
{
    // Records 2 to 7 are errors or worse, but only three such copies fit, so 5, 6 and 7 remain
    // while the main list keeps all eight.
    AppenderLimitMemory memory(0, 100, 3);
    feed(memory, 0, 1, 0x20);
    feed(memory, 2, 6, 0x4);
    feed(memory, 7, 7, 0x2);
    EXPECT_EQ(memory.getLogMessages().size(), 8);
    EXPECT_EQ(numbers(memory.getLogErrorMessages()), (QList<unsigned int>{5, 6, 7}));
    QStringList lines;
    memory.getLogErrorMessagesAsStrings(lines);
    ASSERT_EQ(lines.size(), 3);
    // The error list starts at 5, yet unlike the main listing it gets no gap line.
    EXPECT_FALSE(lines.contains(".."));
    EXPECT_TRUE(lines[2].contains("[FATAL]"));
}

TEST(AppenderLimitMemory, CopyTakesTheAttachment)
{
    AppenderLimitMemory memory;
    LogMessageString msg("m");
    msg.setLogLevel(0x4);
    msg.attach(new LogAttachment(XMemFile(QByteArray("xyz"))));
    // One error record lands in both lists, and its attachment moves out of the original.
    memory.append(&msg);
    EXPECT_FALSE(msg.hasAttachment());
    ASSERT_EQ(memory.getLogMessages().size(), 1);
    EXPECT_TRUE(memory.getLogMessages()[0]->hasAttachment());
    EXPECT_EQ(memory.getLogErrorMessages().size(), 1);
}
