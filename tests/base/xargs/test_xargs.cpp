/*
 * Checks how XArgs reads a command-line text into key and value entries, and how these are looked
 * up, copied, put into other texts and logged. Table cases compare the whole set of entries, and
 * malformed input is checked through the captured log as well as through what remains readable. A
 * key without a value holds the text NIX.
 */
#include "common/LogCapture.h"

#include <orv/XArgs.h>

#include <gtest/gtest.h>

#include <map>

using orv::XArgs;

namespace {

// Gives the complete map, so a case fails on a surplus entry as well as on a missing one.
std::map<QString, QString> entries(const XArgs& args)
{
    return args.getAttributes();
}

} // namespace

TEST(XArgs, FromStringTable)
{
    // Inside a value this character is turned into a blank, as the x and y case shows.
    const QChar ph(0x03E7);
    // The last of several values wins, so "--A 1 2" gives 2. Double quotes group words and are
    // removed, single quotes group but stay in the value. A word before the first key or after a
    // bare double dash is dropped, while a single dash as in -x is an ordinary value.
    const struct
    {
        QString text;
        std::map<QString, QString> expected;
    } cases[] = {
        {"", {}},
        {"--PATH /usr/bin --HOME \"/home/a b\"", {{"PATH", "/usr/bin"}, {"HOME", "/home/a b"}}},
        {"--DEBUG", {{"DEBUG", "NIX"}}},
        {"--A 1 2", {{"A", "2"}}},
        {"--A --B 1", {{"A", "NIX"}, {"B", "1"}}},
        {"--A 'x y'", {{"A", "'x y'"}}},
        {"--A \"tab\there\"", {{"A", "tab here"}}},
        {"  --A\t\t1   --B  2 ", {{"A", "1"}, {"B", "2"}}},
        {"--A -x", {{"A", "-x"}}},
        {"--A x" + QString(ph) + "y", {{"A", "x y"}}},
        {"value --A 1", {{"A", "1"}}},
        {"--A 1 -- lost --B 2", {{"A", "1"}, {"B", "2"}}},
    };
    for (const auto& c : cases) {
        XArgs args;
        args.fromString(c.text);
        EXPECT_EQ(entries(args), c.expected) << c.text.toStdString();
    }
}

TEST(XArgs, FromStringKeepsEntriesNotNamedAgain)
{
    XArgs args;
    args.fromString("--A 1 --B 2");
    // The second text is merged into the first: A stays 1, B changes from 2 to 3, and C is new.
    args.fromString("--B 3 --C");
    const std::map<QString, QString> expected{{"A", "1"}, {"B", "3"}, {"C", "NIX"}};
    EXPECT_EQ(entries(args), expected);
}

TEST(XArgs, UnclosedQuoteIsReportedAndReadingGoesOn)
{
    LogCapture log;
    XArgs args;
    // the apostrophe closes the double quote: the blank after it splits, the last quote stays open
    args.fromString("--A \"it's x\"");
    const auto lines = log.lines();
    // The split leaves two words for A, and the later one replaces the earlier.
    EXPECT_EQ(args["A"], "x");
    EXPECT_NE(log.find(lines, "XArgs::from_String_old, string not closed '--A \"it's x\"'"), nullptr);
    int stars = 0;
    for (const auto& l : lines)
        stars += l.text == "***" ? 1 : 0;
    EXPECT_EQ(stars, 2);
}

TEST(XArgs, BareDoubleDashIsReported)
{
    LogCapture log;
    XArgs args;
    args.fromString("-- v");
    const auto lines = log.lines();
    // Without a key the word v is dropped too, so there are no entries and the object converts to
    // false.
    EXPECT_FALSE(args);
    EXPECT_NE(log.find(lines, "XArgv::from_String_old, -- without key is not allowed !"), nullptr);
}

TEST(XArgs, AccessAndTextForms)
{
    XArgs args;
    EXPECT_FALSE(args);
    EXPECT_EQ(args["missing"], "");
    args.setKeyOnly("K");
    args.setString("V", "1");
    EXPECT_TRUE(args);
    EXPECT_EQ(args["K"], "NIX");
    EXPECT_EQ(args["V"], "1");
    EXPECT_EQ(args["missing"], "");
    EXPECT_EQ(args.toString(), "XArgs");

    XArgs copy(args);
    // The copy has its own entries: it keeps 1 until it is assigned again.
    args.setString("V", "2");
    EXPECT_EQ(copy["V"], "1");
    copy = args;
    EXPECT_EQ(copy["V"], "2");
}

TEST(XArgs, ReplacedEnvironmentTable)
{
    XArgs args;
    args.setString("A", "1");
    args.setString("E", "");
    args.setString("P", "a b $(A)");
    // A name without an entry stays as written, so $(B) survives. A dollar sign without a bracket
    // is dropped alone, while an unclosed $(A is dropped with its name.
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {"$(A)/$(B)", "1/$(B)"},
        {"a$b(A)", "ab(A)"},
        {"ends$(A", "ends"},
        {"[$(E)]", "[]"},
        {"x$", "x"},
        {"$(P)", "a b $(A)"}, // values are not expanded again
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(args.replacedEnvironment(c.text), c.expected) << c.text.toStdString();
}

TEST(XArgs, ReplacedEnvironmentIgnoresTheProcessEnvironment)
{
    // The variable really exists in the process, so the unchanged text proves that only the
    // entries are looked up.
    qputenv("ORV_XARGS_ONLY_IN_ENV", "env");
    XArgs args;
    EXPECT_EQ(args.replacedEnvironment("$(ORV_XARGS_ONLY_IN_ENV)"), "$(ORV_XARGS_ONLY_IN_ENV)");
}

TEST(XArgs, ShowLogsTheEntries)
{
    LogCapture log;
    XArgs args;
    args.fromString("--A 1");
    args.show(2);
    const auto lines = log.lines();
    // Name, quoted value and indentation must all be found in the same line.
    bool found = false;
    for (const auto& l : lines)
        found = found || (l.text.contains("A") && l.text.contains("'1'") && l.space == 6);
    EXPECT_TRUE(found);
}
