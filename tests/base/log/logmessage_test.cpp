/*
 * Covers the life of a log record: its defaults, its level word, its size, copying with the
 * attachment moving along, and what happens to records when no logger runs. The second half runs
 * records through string filters and filter lists. Both halves pass raw pointers into the library,
 * while smart pointers or the stack own the records.
 */
#include <orv/Log.h>
#include <orv/LogAttachment.h>
#include <orv/LogFilter.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/ThreadTools.h>

#include <gtest/gtest.h>

#include <memory>

using namespace orv;

TEST(LogMessage, NewRecordDefaults)
{
    LogMessageString msg("abc");
    EXPECT_EQ(msg.getNumber(), 0u);
    EXPECT_EQ(msg.getThreadID(), getCurrentThreadID());
    // A new record has the bare level bit; the 0x640000 part appears only after setLogLevel.
    EXPECT_EQ(msg.getLogLevel(), 0x20u);
    EXPECT_TRUE(msg.isDebug());
    EXPECT_EQ(msg.getSpace(), 0u);
    EXPECT_FALSE(msg.hasAttachment());
    EXPECT_FALSE(msg.isQuitMessage());
    EXPECT_EQ(msg.toString(), "abc");
    // Taken after the record was built, so its time stamp cannot be later. The ten seconds in the
    // last check leave room for a slow run.
    const unsigned long long now = OrvTime().getMicroseconds();
    EXPECT_LE(msg.getTimeStampMicroseconds(), now);
    EXPECT_GT(msg.getTimeStampMicroseconds() + 10000000ULL, now);
}

TEST(LogMessage, SetLogLevelAddsLibraryIdAndTestsMatchBits)
{
    LogMessageString msg;
    msg.setLogLevel(0x4);
    EXPECT_EQ(msg.getLogLevel(), 0x640004u);
    EXPECT_TRUE(msg.isError());
    EXPECT_FALSE(msg.isDebug());
    EXPECT_FALSE(msg.isFatal());
    // Setting a level replaces the former one: ERROR is gone and only the new bit tests true.
    msg.setLogLevel(0x1000);
    EXPECT_TRUE(msg.isDestruct());
    EXPECT_FALSE(msg.isError());
}

TEST(LogMessage, FormatConstructor)
{
    LogMessageString msg("n=$ s=$", 3, "x");
    EXPECT_EQ(msg.toString(), "n=3 s=x");
    // The cast selects the C string form. A null format gives an empty text and its argument is
    // dropped.
    LogMessageString nullFormat(static_cast<const char*>(nullptr), 3);
    EXPECT_EQ(nullFormat.toString(), "");
}

TEST(LogMessage, Sizes)
{
    LogMessageString msg("abc");
    EXPECT_EQ(msg.getSize(), 48u);
    // The payload counts byte for byte: 48 + 5 = 53.
    msg.attach(new LogAttachment(XMemFile(QByteArray("12345"))));
    EXPECT_EQ(msg.getSize(), 53u);
    LogMessageQuit quit;
    EXPECT_EQ(quit.getSize(), 32u);
    EXPECT_TRUE(quit.isQuitMessage());
    EXPECT_EQ(quit.toString(), "QUIT");
}

TEST(LogMessage, CreateCopyMovesAttachmentAndCopiesFields)
{
    LogMessageString msg("text");
    msg.setLogLevel(0x200);
    msg.setSpace(4);
    msg.setNumber(77);
    msg.setThreadID(4711);
    msg.setMainThread(true);
    msg.setTimeStamp(OrvTime(1234567ULL));
    msg.attach(new LogAttachment(XMemFile(QByteArray("payload"))));

    // The caller owns the copy. Copying changes the source as well, because the attachment moves
    // instead of being duplicated.
    std::unique_ptr<LogMessage> copy(msg.createCopy());
    EXPECT_EQ(copy->toString(), "text");
    EXPECT_EQ(copy->getLogLevel(), 0x640200u);
    EXPECT_EQ(copy->getSpace(), 4u);
    EXPECT_EQ(copy->getNumber(), 77u);
    EXPECT_EQ(copy->getThreadID(), 4711u);
    EXPECT_TRUE(copy->isMainThread());
    EXPECT_EQ(copy->getTimeStampMicroseconds(), 1234567ULL);
    ASSERT_TRUE(copy->hasAttachment());
    EXPECT_EQ(copy->getAttachment()->getSize(), 7);
    EXPECT_FALSE(msg.hasAttachment());

    // After detach the caller owns the attachment and has to delete it, hence the unique_ptr.
    std::unique_ptr<LogAttachment> taken(copy->detach());
    EXPECT_FALSE(copy->hasAttachment());
    EXPECT_EQ(taken->getSize(), 7);

    LogMessageQuit quit;
    // Copying through the base type keeps the kind of record, so a copied quit record still
    // signals quit.
    std::unique_ptr<LogMessage> quitCopy(quit.createCopy());
    EXPECT_TRUE(quitCopy->isQuitMessage());
}

TEST(LogAttachment, DefaultIsEmpty)
{
    LogAttachment block;
    EXPECT_EQ(block.getSize(), 0);
}

TEST(LogMessage, LogCallsWithoutRunningLoggerDropTheirRecords)
{
    // The case means something only without a logger; with one running, the records would be
    // delivered to it.
    ASSERT_FALSE(Logger::isRunning());
    testing::internal::CaptureStdout();
    logDebug("plain");
    logInfo("fmt $", 1);
    logError(3u, QString("q"));
    logAtLevel(0x80, 2, "cmd $ $", 1, 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // leak checking of the sanitizer build covers the deletion
}

namespace {

// The tests call get() on the returned temporary, which lives until the end of the full expression
// and so outlasts the match call.
std::unique_ptr<LogMessageString> record(const char* text)
{
    return std::make_unique<LogMessageString>(QString(text));
}

} // namespace

// Negation inverts the outcome, so an empty filter accepts everything and a negated empty one
// nothing. Ignoring case works beyond ASCII too, as the last row shows.
TEST(LogFilter, StringFilterTable)
{
    struct
    {
        const char* filter;
        bool ignoreCase;
        bool negated;
        const char* text;
        bool match;
    } const cases[] = {
        {"abc", false, false, "xabcx", true}, {"abc", false, false, "xyz", false},
        {"abc", false, true, "xabcx", false}, {"abc", false, true, "xyz", true},
        {"ABC", true, false, "xabcx", true},  {"ABC", false, false, "xabcx", false},
        {"aBc", true, true, "XABCX", false},  {"", false, false, "anything", true},
        {"", false, true, "anything", false}, {"\xc3\xa4", true, false, "\xc3\x84rger", true},
    };
    for (const auto& c : cases) {
        LogFilterString f(QString::fromUtf8(c.filter), c.ignoreCase, c.negated);
        auto msg = std::make_unique<LogMessageString>(QString::fromUtf8(c.text));
        EXPECT_EQ(f.matchLogMessage(msg.get()), c.match) << c.filter << " / " << c.text;
    }
    LogFilterString f("a");
    // A single filter answers false for a null record, whereas a filter list ends the process.
    EXPECT_FALSE(f.matchLogMessage(nullptr));
}

TEST(LogFilter, CopyKeepsSettingsAndToString)
{
    LogFilterString original("abc", true, true);
    LogFilterString copy(original);
    EXPECT_TRUE(copy.isNegated());
    EXPECT_TRUE(copy.isIgnoreCase());
    EXPECT_EQ(copy.stringFilter(), "abc");
    LogFilterString assigned;
    assigned = original;
    EXPECT_TRUE(assigned.isNegated());
    // The text contains "abc" when case is ignored, and the assigned negation turns that match
    // into false.
    EXPECT_FALSE(assigned.matchLogMessage(record("xABCx").get()));
    EXPECT_EQ(copy.toString(), "isIgnoreCase:true, filter 'abc'");
    copy.setStringFilter("q");
    copy.setIgnoreCase(false);
    EXPECT_EQ(copy.toString(), "isIgnoreCase:false, filter 'q'");
}

TEST(LogFilter, ListNeedsEveryFilter)
{
    LogFilterList list;
    // With no filter to object, an empty list accepts every record.
    EXPECT_TRUE(list.matchLogMessage(record("anything").get()));

    auto hasA = std::make_shared<LogFilterString>("a");
    auto notB = std::make_shared<LogFilterString>("b", false, true);
    list.addFilter(hasA);
    list.addFilter(notB);
    EXPECT_EQ(list.size(), 2u);
    // "xa" passes both filters, "ab" fails on the b and "x" fails on the missing a.
    EXPECT_TRUE(list.matchLogMessage(record("xa").get()));
    EXPECT_FALSE(list.matchLogMessage(record("ab").get()));
    EXPECT_FALSE(list.matchLogMessage(record("x").get()));

    // the list's own negation is not applied
    list.setNegated(true);
    EXPECT_TRUE(list.matchLogMessage(record("xa").get()));

    list.removeFilter(notB);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(list.matchLogMessage(record("ab").get()));
    // Removal goes by the identity of the object: a new filter with equal settings removes
    // nothing.
    list.removeFilter(std::make_shared<LogFilterString>("a"));
    EXPECT_EQ(list.size(), 1u);

    LogFilterList copy(list);
    EXPECT_EQ(copy.size(), 1u);
    LogFilterList moved(std::move(copy));
    EXPECT_EQ(moved.size(), 1u);
    EXPECT_FALSE(moved.matchLogMessage(record("zz").get()));
}

TEST(LogFilterDeathTest, NullRecordOrFilterIsFatal)
{
    LogFilterList list;
    // The statement runs in a child process, so its exit with code 1 does not end the test run.
    // The empty pattern accepts whatever is written to stderr.
    EXPECT_EXIT(list.matchLogMessage(nullptr), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(list.addFilter(nullptr), testing::ExitedWithCode(1), "");
}
