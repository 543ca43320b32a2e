/*
 * Tests the error record XError, whose state is one 32-bit flag word: either an errno in the low
 * half, or 0x8000 there and a framework code in the high half. The tests fill it through its
 * setters and check predicates, texts and the info callback of the word. Others cover XErrorMap,
 * the registry of texts for framework codes that the library initialisation fills, and the texts
 * of process exit codes.
 */
#include <orv/ErrorHandling.h>
#include <orv/XError.h>
#include <orv/XErrorMap.h>
#include <orv/XLibBase.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

using namespace orv;

namespace {

class ErrorTest : public ::testing::Test
{
protected:
    // Runs before each test of the fixture; a repeated call in the same process registers nothing
    // again.
    void SetUp() override { XLibBase::iniLibrary(0, nullptr, nullptr); }
};

} // namespace

TEST_F(ErrorTest, FrameworkCodeFillsBothHalves)
{
    XError error;
    error.setOrvError(ORV_ERROR_TRUNCATE);
    // 150 is 0x96, so the word is 0x968000. The mark 0x8000 is also what getErrno() returns for a
    // framework error, so that result is then no system errno.
    EXPECT_EQ(error.bitFlags().flags(), 0x8000u | (150u << 16));
    EXPECT_TRUE(error.isOrvTruncate());
    EXPECT_TRUE(error.isOrvError());
    EXPECT_TRUE(error.isOrvError(150));
    EXPECT_FALSE(error.isOrvError(160));
    EXPECT_TRUE(error.isError());
    EXPECT_FALSE(error.isOK());
    EXPECT_EQ(error.getErrno(), 0x8000);
    EXPECT_EQ(error.getOrvError(), 150);
    EXPECT_EQ(error.errAsString(), "orv,truncate");
}

// Each setter must drop what was there before: or-ing a second code onto the first would mix their
// bits into a third. setErrno(2) has to remove both the mark and the framework code.
TEST_F(ErrorTest, SetterAfterSetterReplacesTheWord)
{
    XError error;
    error.setOrvError(ORV_ERROR_OUT_OF_RANGE);
    error.setOrvErrorTimeout();
    EXPECT_TRUE(error.isOrvTimeout());
    EXPECT_EQ(error.getOrvError(), 110);

    error.setErrno(2);
    EXPECT_EQ(error.bitFlags().flags(), 2u);
    EXPECT_FALSE(error.isOrvError());
    EXPECT_TRUE(error.isError());
    EXPECT_EQ(error.errAsString(), QString::fromLocal8Bit(std::strerror(2)) + ", errno:2");

    error.clearError();
    EXPECT_TRUE(error.isOK());
    EXPECT_EQ(error.errAsString(), "NO-ERROR,errno==0");
}

TEST_F(ErrorTest, TextsOfTheWord)
{
    struct Case
    {
        const char* name;
        void (*set)(XError&);
        const char* text;
    };
    // setErrno keeps the low 16 bits, so 0x1FFFF becomes 0xFFFF. That contains the mark 0x8000
    // with a high half of 0, and the text is that of framework code 0. A code without a registered
    // text, such as 4711, is shown by its number.
    const std::vector<Case> cases = {
        {"eof", [](XError& e) { e.setOrvEOF(); }, "orv,eof"},
        {"timeout", [](XError& e) { e.setOrvErrorTimeout(); }, "orv,timeout"},
        {"resource", [](XError& e) { e.setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE); }, "orv,cannot read resource"},
        {"empty", [](XError& e) { e.setOrvError(ORV_ERROR_BUFFER_EMPTY); }, "orv,buffer empty"},
        {"init", [](XError& e) { e.setOrvError(ORV_ERROR_NOT_INITIALIZED); }, "orv,object not initialized"},
        {"big", [](XError& e) { e.setOrvError(ORV_ERROR_NUMBER_TOO_BIG); }, "orv,number too big"},
        {"unregistered", [](XError& e) { e.setOrvError(4711); }, "ORV_ERROR_* {4711} NOT DEFINED"},
        {"errno keeps 16 bits", [](XError& e) { e.setErrno(0x1FFFF); }, "ORV-ERROR-0"},
        {"nothing", [](XError&) {}, "NO-ERROR,errno==0"},
    };
    for (const Case& c : cases) {
        XError error;
        c.set(error);
        EXPECT_EQ(error.errAsString(), c.text) << c.name;
    }
}

TEST_F(ErrorTest, NumberTooBigAndEofPredicates)
{
    XError error;
    error.setOrvError(ORV_ERROR_NUMBER_TOO_BIG);
    EXPECT_TRUE(error.isOrvNumberTooBig());
    EXPECT_FALSE(error.isOrvEOF());
    error.setOrvEOF();
    EXPECT_TRUE(error.isOrvEOF());
    EXPECT_FALSE(error.isOrvNumberTooBig());
}

// Assignment changes the word but leaves the callback of the target in place and does not call it,
// even with emitting on.
TEST_F(ErrorTest, CopyKeepsWordAndInfoCallbackStaysWithItsRecord)
{
    XError source;
    source.setOrvTruncate();
    XError copy(source);
    EXPECT_TRUE(copy.isOrvTruncate());

    int calls = 0;
    XError target;
    target.bitFlags().setEmitChanges(true);
    target.bitFlags().setInfoCallBack([&](unsigned int, unsigned int) { ++calls; });
    target = source;
    EXPECT_TRUE(target.isOrvTruncate());
    EXPECT_EQ(calls, 0); // assignment notifies nobody
}

TEST_F(ErrorTest, InfoCallbackSeesOldAndNewWord)
{
    XError error;
    std::vector<std::pair<unsigned int, unsigned int>> seen;
    error.bitFlags().setEmitChanges(true);
    error.bitFlags().setInfoCallBack([&](unsigned int o, unsigned int n) { seen.emplace_back(o, n); });
    error.setErrno(5);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(0u, 5u));
    // setOrvError writes the word twice and the callback sees both: 5 becomes 0x8000, which
    // removes the old errno, then the code 160 joins in the high half. A callback must therefore
    // cope with an in-between word that has the mark but no code yet.
    error.setOrvError(ORV_ERROR_EOF);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], std::make_pair(5u, 0x8000u));
    EXPECT_EQ(seen[2], std::make_pair(0x8000u, 0x8000u | (160u << 16)));
}

// The second argument comes back unchanged, with an empty text too, so a caller can report and
// return in one statement. errno is set by hand to give the first call a known error.
TEST_F(ErrorTest, PrintStringErrnoReturnsTheResult)
{
    errno = ENOENT;
    EXPECT_EQ(XError::printStringErrno("open failed", -7), -7);
    EXPECT_EQ(XError::printStringErrno(QString(), 3), 3);
}

// The first registration stays outside the capture, so the captured text can only come from the
// duplicate. A duplicate is reported and ignored.
TEST_F(ErrorTest, RegistryKeepsTheFirstText)
{
    XErrorMap::addError(9001, "first");
    testing::internal::CaptureStdout();
    XErrorMap::addError(9001, "second");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "XErrorMap::addError, key already present, key:9001\n");
    EXPECT_EQ(XErrorMap::getError(9001), "first");
    EXPECT_TRUE(XErrorMap::containsError(9001));
    EXPECT_FALSE(XErrorMap::containsError(9002));
}

// The fixture has already made the first call, so this one is the repeat. The size is checked as a
// minimum and the codes by presence, because other tests in the same process may have added
// entries such as 9001.
TEST_F(ErrorTest, SecondInitialisationRegistersNothing)
{
    const std::size_t before = XErrorMap::size();
    EXPECT_GE(before, 8u);
    testing::internal::CaptureStdout();
    XLibBase::iniLibrary(0, nullptr, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(XErrorMap::size(), before);

    // registration order and codes
    std::vector<unsigned int> codes;
    for (const auto& entry : XErrorMap::mapErr())
        codes.push_back(entry.first);
    for (unsigned int code : {100u, 110u, 120u, 130u, 140u, 150u, 160u, 170u})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
}

// Known codes run from 0 to 10, with 30 apart from them. 11, 20 and -1 lie outside and get the
// fallback text.
TEST(ExitCodes, Texts)
{
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "everything OK"},
        {1, "general failure"},
        {2, "configuration problem"},
        {3, "mathematical problem"},
        {4, "file not found"},
        {5, "io problem"},
        {6, "argument problem (missing, range, ... ?)"},
        {7, "xml problem"},
        {8, "quit gui directly (debug mode)"},
        {9, "parsing problem"},
        {10, "checksum problem"},
        {30, "main helper problem"},
        {11, "unknown errorcode"},
        {20, "unknown errorcode"},
        {-1, "unknown errorcode"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exitOrvErrorCodeToString(c.first), c.second) << c.first;
    // Ties the constant to the text of code 6.
    EXPECT_EQ(exitOrvErrorCodeToString(ORV_EXIT_ARGUMENT), "argument problem (missing, range, ... ?)");
}
