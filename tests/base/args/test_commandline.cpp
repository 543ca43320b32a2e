/*
 * Checks how a CommandLine is filled from an argv array, from one text line and from a URL, and
 * how its items are then read, checked and printed. Most tests run a table of cases, build a fresh
 * object for each, and compare program, command and items, with the items flattened into a sorted
 * map. Short keys such as -f are looked up in the static Kernel::argc and Kernel::argv, so tests
 * that need them point these at a local array and reset them before it goes away. Log output is
 * checked through a LogCapture that is created ahead of the call under test.
 */
#include "common/LogCapture.h"

#include <orv/CommandLine.h>
#include <orv/EnvTools.h>
#include <orv/Kernel.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include <map>
#include <vector>

using orv::CommandLine;

namespace {

using Items = std::map<QString, QString>;

// The result is a sorted map, so expected items can be listed in any order in the tables.
Items itemsOf(const CommandLine& cl)
{
    Items out;
    for (const orv::CommandLineItem& item : cl.getItems()) {
        // Assigning into the map would hide a key that the object holds twice, so duplicates are
        // reported here first.
        EXPECT_FALSE(out.count(item.key)) << "duplicate key";
        out[item.key] = item.value;
    }
    return out;
}

// An argv built from a list; the strings live as long as the object.
struct Argv
{
    // The pointers go into the copy in storage, not into args, so a temporary list may be passed.
    // After construction storage must not change, or ptrs would no longer match its strings.
    explicit Argv(const std::vector<std::string>& args) : storage(args)
    {
        for (std::string& s : storage)
            ptrs.push_back(&s[0]);
        // Like the argv given to main, the array ends in a null pointer, which argc() doesn't
        // count.
        ptrs.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(storage.size()); }
    char** argv() { return ptrs.data(); }

    std::vector<std::string> storage;
    std::vector<char*> ptrs;
};

} // namespace

// The first argument is the program and the second is the command whatever it looks like, so even
// "--help" lands there. After that, two dashes open a key and the next word is its value: "--a 1
// --a 2" leaves a=2, and "--n 5 --n" leaves n empty, because opening a key again resets it. A
// single dash does not open a key, so "-3" is a value while "--3" is a key named 3. Values stay
// unexpanded here, unlike in fromString.
TEST(CommandLine, FromMainTable)
{
    const struct
    {
        const char* name;
        std::vector<std::string> args;
        const char* program;
        const char* command;
        Items items;
        // clang-format off
    } cases[] = {
        {"program only", {"tool"}, "tool", "", {}},
        {"program and command", {"tool", "run"}, "tool", "run", {}},
        {"help as second argument is the command", {"tool", "--help"}, "tool", "--help", {}},
        {"help later is a key", {"tool", "run", "--help"}, "tool", "run", {{"help", ""}}},
        {"key without value", {"tool", "run", "--a", "--b", "x"}, "tool", "run", {{"a", ""}, {"b", "x"}}},
        {"extra word dropped", {"tool", "run", "--a", "x", "y"}, "tool", "run", {{"a", "x"}}},
        {"repeated key keeps last", {"tool", "run", "--a", "1", "--a", "2"}, "tool", "run", {{"a", "2"}}},
        {"second key resets value", {"tool", "run", "--n", "5", "--n"}, "tool", "run", {{"n", ""}}},
        {"negative value", {"tool", "run", "--x", "-3"}, "tool", "run", {{"x", "-3"}}},
        {"double dash opens a key", {"tool", "run", "--x", "--3"}, "tool", "run", {{"x", ""}, {"3", ""}}},
        {"bare double dash", {"tool", "run", "--", "v"}, "tool", "run", {{"", ""}}},
        {"values kept as written", {"tool", "run", "--p", " $(HOME) "}, "tool", "run", {{"p", " $(HOME) "}}},
        {"UTF-8 arguments", {"tool", "run", "--name", "\xe6\x9d\xb1\xe4\xba\xac"}, "tool", "run",
         {{"name", QString::fromUtf8("東京")}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        Argv a(c.args);
        CommandLine cl;
        // None of the expected maps contains this item, so each case also proves that fromMain
        // drops what was stored before.
        cl.setString(QStringLiteral("stale"), QStringLiteral("x"));
        cl.fromMain(a.argc(), a.argv());
        EXPECT_EQ(cl.getProgram(), QString::fromUtf8(c.program)) << c.name;
        EXPECT_EQ(cl.getCommand(), QString::fromUtf8(c.command)) << c.name;
        EXPECT_EQ(itemsOf(cl), c.items) << c.name;
    }
}

// In text form the command must be the first bare word. A key ahead of it, or a quoted part
// followed by a key, makes the parse fail, while a lone quoted part parses but yields no command.
// Failed cases expect an empty command and no items, not a partial result.
TEST(CommandLine, FromStringTable)
{
    // This has to be set before the parse, since $(...) is already replaced in the stored values:
    // "$(ORV_ARGS_TEST_DIR)/x" is held as "/data/x". The same text inside a key stays as written.
    orv::setEnv(QStringLiteral("ORV_ARGS_TEST_DIR"), QStringLiteral("/data"));
    const struct
    {
        const char* name;
        const char* text;
        bool ok;
        const char* command;
        Items items;
        // clang-format off
    } cases[] = {
        {"quoted value", "copy --from \"my file\" --force", true, "copy", {{"from", "my file"}, {"force", ""}}},
        {"empty text", "", true, "", {}},
        {"blanks and tabs", "  run\t--a  1 ", true, "run", {{"a", "1"}}},
        {"empty quoted value", "run --k \"\"", true, "run", {{"k", ""}}},
        {"unclosed quote", "run --k \"v", false, "", {}},
        {"dash before command", "--k v run", false, "", {}},
        {"quoted part first", "\"x\" --k v", false, "", {}},
        {"quoted text is never the command", "\"cmd\"", true, "", {}},
        {"environment in values", "run --p $(ORV_ARGS_TEST_DIR)/x --q \"$(ORV_ARGS_TEST_DIR) y\"", true, "run",
         {{"p", "/data/x"}, {"q", "/data y"}}},
        {"keys are not expanded", "run --$(ORV_ARGS_TEST_DIR) 1", true, "run", {{"$(ORV_ARGS_TEST_DIR)", "1"}}},
        {"word without key dropped", "run loose --a 1 more", true, "run", {{"a", "1"}}},
        {"CJK value", "run --n \"\xe4\xb8\xad \xe6\x96\x87\"", true, "run", {{"n", QString::fromUtf8("中 文")}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        CommandLine cl;
        // The program is not part of the text, so it must survive both a good and a failed parse.
        cl.setProgram(QStringLiteral("prog"));
        cl.addMustHaveKeys(QStringLiteral("must"));
        cl.addOptionalKeys(QStringLiteral("opt"));
        EXPECT_EQ(cl.fromString(QString::fromUtf8(c.text)), c.ok) << c.name;
        EXPECT_EQ(cl.getCommand(), QString::fromUtf8(c.command)) << c.name;
        EXPECT_EQ(itemsOf(cl), c.items) << c.name;
        EXPECT_EQ(cl.getProgram(), QStringLiteral("prog")) << c.name;
        // key declarations are cleared by parsing
        EXPECT_EQ(cl.getFirstMissingKey(), QString()) << c.name;
        // With no keys declared, the example shrinks to the command and one space, such as "copy
        // ", or to nothing when the command is empty too.
        EXPECT_EQ(cl.buildCommandLineExample(true), cl.getCommand().isEmpty() ? QString() : cl.getCommand() + " ")
            << c.name;
    }
}

// A failed parse is reported in the log with the full input between the angle brackets, so blanks
// or quotes in it stay visible.
TEST(CommandLine, FromStringLogsParseError)
{
    LogCapture log;
    CommandLine cl;
    EXPECT_FALSE(cl.fromString(QStringLiteral("run --k \"v")));
    const auto lines = log.lines();
    const auto* line = log.find(lines, QStringLiteral("CommandLine::from_String_old, cannot parse <<<run --k \"v>>>"));
    // This must be an ASSERT, because the pointer is dereferenced on the next line.
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->level, 0x4u);
}

// After the question mark the parts are split at semicolons or ampersands: first program, then
// command, then key=value items. Only the first equals sign divides an item, so "q=a=b" gives q
// the value "a=b", and a separator inside quotes belongs to the value. Blanks are trimmed from the
// value but not from the key, so "a = 1" is stored under "a ". An unclosed quote loses that item
// alone and the call still succeeds, whereas a URL without a query fails.
TEST(CommandLine, FromUrlTable)
{
    const struct
    {
        const char* name;
        QString url;
        bool ok;
        const char* program;
        const char* command;
        Items items;
        // clang-format off
    } cases[] = {
        {"semicolons and quotes", QStringLiteral("orv:x?p;c;a=1;b=\"x y\""), true, "p", "c", {{"a", "1"}, {"b", "x y"}}},
        {"ampersands", QStringLiteral("orv:x?p&c&a=1&b=2"), true, "p", "c", {{"a", "1"}, {"b", "2"}}},
        {"item without equals", QStringLiteral("orv:x?p;c;flag"), true, "p", "c", {{"flag", ""}}},
        {"blanks around equals", QStringLiteral("orv:x?p;c;a = 1"), true, "p", "c", {{"a ", "1"}}},
        {"value keeps later equals", QStringLiteral("orv:x?p;c;q=a=b"), true, "p", "c", {{"q", "a=b"}}},
        {"separator inside quotes", QStringLiteral("orv:x?p;c;a=\"1;2\";b=3"), true, "p", "c", {{"a", "1;2"}, {"b", "3"}}},
        {"trimmed before separator removed", QStringLiteral("orv:x?p ;c"), true, "p ", "c", {}},
        {"unclosed quote keeps earlier items", QStringLiteral("orv:x?p;c;a=1;b=\"x"), true, "p", "c", {{"a", "1"}}},
        {"non-Latin-1 value", QString::fromUtf8("orv:x?p;c;n=東京"), true, "p", "c", {{"n", QString::fromUtf8("東京")}}},
        {"no query", QStringLiteral("orv:x"), false, "", "", {}},
        {"invalid", QStringLiteral("http://[::1"), false, "", "", {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        CommandLine cl;
        EXPECT_EQ(cl.fromURL(c.url), c.ok) << c.name;
        EXPECT_EQ(cl.getProgram(), QString::fromUtf8(c.program)) << c.name;
        EXPECT_EQ(cl.getCommand(), QString::fromUtf8(c.command)) << c.name;
        EXPECT_EQ(itemsOf(cl), c.items) << c.name;
    }
}

// Unlike fromMain, fromURL merges: "keep" is still there beside the new "a". A URL that is refused
// changes neither program nor items, so the second call leaves the result of the first in place.
TEST(CommandLine, FromUrlKeepsItemsAndErrorsLeaveObjectAlone)
{
    CommandLine cl;
    cl.setString(QStringLiteral("keep"), QStringLiteral("1"));
    EXPECT_TRUE(cl.fromURL(QStringLiteral("orv:x?p;c;a=2")));
    EXPECT_EQ(itemsOf(cl), (Items{{"a", "2"}, {"keep", "1"}}));
    EXPECT_FALSE(cl.fromURL(QStringLiteral("orv:nothing")));
    EXPECT_EQ(cl.getProgram(), QStringLiteral("p"));
    EXPECT_EQ(itemsOf(cl), (Items{{"a", "2"}, {"keep", "1"}}));
}

TEST(CommandLine, FromUrlTakesKernelProgramForEmptyItems)
{
    Argv a({"kprog", "kcmd"});
    // The kernel constructor takes the count by reference, so a named variable is needed, declared
    // before the kernel so that it outlives it.
    int argc = a.argc();
    struct TestKernel : orv::Kernel
    {
        TestKernel(int& argc, char** argv) : orv::Kernel(argc, argv, nullptr, false) {}
        QString toString() const override { return QStringLiteral("TestKernel"); }
    };
    TestKernel kernel(argc, a.argv());
    CommandLine cl;
    // The first two parts are empty here, so program and command come from the running kernel,
    // which read them from its own argv.
    EXPECT_TRUE(cl.fromURL(QStringLiteral("orv:x?;;a=1")));
    EXPECT_EQ(cl.getProgram(), QStringLiteral("kprog"));
    EXPECT_EQ(cl.getCommand(), QStringLiteral("kcmd"));
    // The kernel is itself a CommandLine, and getCMD returns that very object once a kernel
    // exists.
    EXPECT_EQ(&CommandLine::getCMD(), static_cast<CommandLine*>(&kernel));
}

// The default is for absent keys. A key that is present but can't be converted mostly gives zero
// or false instead, so getInt on "abc" with default 7 returns 0, not 7.
TEST(CommandLine, TypedGetters)
{
    CommandLine cl;
    // clang-format off
    const Items values = {{"t", "true"}, {"T", "TRUE"}, {"on", "on"}, {"ON", "ON"}, {"one", "1"},
                          {"True", "True"}, {"yes", "yes"}, {"empty", ""}, {"abc", "abc"}, {"n", "-12"},
                          {"big", "99999999999999999999"}, {"m1", "-1"}, {"f", "2.5"}, {"path", "/tmp/x'y"}};
    // clang-format on
    for (const auto& kv : values)
        cl.setString(kv.first, kv.second);

    for (const char* key : {"t", "T", "on", "ON", "one"})
        EXPECT_TRUE(cl.getBool(QString::fromLatin1(key), false)) << key;
    // The default is true here to show that it isn't used: a present value outside the accepted
    // spellings is false, and that includes "True".
    for (const char* key : {"True", "yes", "empty", "abc"})
        EXPECT_FALSE(cl.getBool(QString::fromLatin1(key), true)) << key;
    EXPECT_TRUE(cl.getBool(QStringLiteral("absent"), true));
    EXPECT_TRUE(cl.isBool(QStringLiteral("one"), false));

    EXPECT_EQ(cl.getInt(QStringLiteral("abc"), 7), 0);
    EXPECT_EQ(cl.getInt(QStringLiteral("absent"), 7), 7);
    EXPECT_EQ(cl.getInt(QStringLiteral("n"), 7), -12);
    // The two unsigned getters treat a minus sign differently: getUInt turns "-12" into 0, while
    // getULong wraps "-1" round to the largest 64-bit value.
    EXPECT_EQ(cl.getUInt(QStringLiteral("n"), 7), 0u);
    EXPECT_EQ(cl.getULong(QStringLiteral("m1"), 0), ~0ull);
    // The text exceeds 18446744073709551615, the largest 64-bit value, and overflow gives 0,
    // neither the maximum nor the default.
    EXPECT_EQ(cl.getULong(QStringLiteral("big"), 5), 0ull);
    EXPECT_EQ(cl.getULong(QStringLiteral("absent"), 5), 5ull);
    EXPECT_DOUBLE_EQ(cl.getDouble(QStringLiteral("f"), 0), 2.5);
    EXPECT_FLOAT_EQ(cl.getFloat(QStringLiteral("abc"), 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(cl.getFloat(QStringLiteral("absent"), 3.0f), 3.0f);

    // A present but empty value wins over the default.
    EXPECT_EQ(cl.getString(QStringLiteral("empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(cl.getString(QStringLiteral("absent"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(cl.getString(QStringLiteral("path")), QStringLiteral("/tmp/x'y"));
    // getStringExt turns apostrophes into double quotes, and isString and getFile below see that
    // converted text as well.
    EXPECT_EQ(cl.getStringExt(QStringLiteral("path")), QStringLiteral("/tmp/x\"y"));
    EXPECT_TRUE(cl.isString(QStringLiteral("path"), QStringLiteral("/tmp/x\"y")));
    EXPECT_EQ(cl.getFile(QStringLiteral("path")).filePath(), QStringLiteral("/tmp/x\"y"));
    // getFile differs from getString here: an empty value counts as absent and the default file is
    // returned.
    EXPECT_EQ(cl.getFile(QStringLiteral("empty"), QFileInfo(QStringLiteral("/d"))).filePath(), QStringLiteral("/d"));
    EXPECT_TRUE(cl.hasKey(QStringLiteral("empty")));
    EXPECT_TRUE(cl[QStringLiteral("abc")]);
    // Keys are case-sensitive, which is also why "t" and "T" above can be stored side by side.
    EXPECT_FALSE(cl[QStringLiteral("ABC")]);
}

// The variable itself contains an apostrophe, which makes the order visible. Expanding first gives
// 'a'b', and then all three apostrophes become double quotes. The other order would leave the
// inner one unchanged. The stored text isn't modified, as getString shows.
TEST(CommandLine, StringExtReplacesEnvironmentThenApostrophes)
{
    orv::setEnv(QStringLiteral("ORV_ARGS_QUOTE"), QStringLiteral("a'b"));
    CommandLine cl;
    cl.setString(QStringLiteral("k"), QStringLiteral("'$(ORV_ARGS_QUOTE)'"));
    EXPECT_EQ(cl.getStringExt(QStringLiteral("k")), QStringLiteral("\"a\"b\""));
    EXPECT_EQ(cl.getString(QStringLiteral("k")), QStringLiteral("'$(ORV_ARGS_QUOTE)'"));
}

// Every setter stores text. setChar writes the number of the character, so 'A' becomes "65", and
// the negative one comes out as -3 rather than 253. setDouble keeps six significant digits, so
// 1234567 is stored as 1.23457e+06 and can't be read back exactly.
TEST(CommandLine, Setters)
{
    CommandLine cl;
    cl.setBool(QStringLiteral("b"), true);
    cl.setChar(QStringLiteral("c"), 'A');
    cl.setChar(QStringLiteral("neg"), static_cast<char>(-3));
    cl.setShort(QStringLiteral("s"), -7);
    cl.setInt(QStringLiteral("i"), 123);
    cl.setLONG(QStringLiteral("l"), -5000000000LL);
    cl.setFloat(QStringLiteral("f"), 0.5f);
    cl.setDouble(QStringLiteral("d"), 1234567.0);
    EXPECT_EQ(itemsOf(cl), (Items{{"b", "true"},
                                  {"c", "65"},
                                  {"neg", "-3"},
                                  {"s", "-7"},
                                  {"i", "123"},
                                  {"l", "-5000000000"},
                                  {"f", "0.5"},
                                  {"d", "1.23457e+06"}}));
}

TEST(CommandLine, MustHaveKeysAndShortKeys)
{
    Argv a({"tool", "scan", "-f", "/tmp/a.txt", "-d", "x", "-o"});
    // Short keys are resolved from these statics and not from what fromMain was given, so no
    // kernel object is needed.
    orv::Kernel::argc = a.argc();
    orv::Kernel::argv = a.argv();

    CommandLine cl;
    // A count of 2 limits fromMain to program and command, so whatever is found later under "file"
    // must come from the short keys.
    cl.fromMain(2, a.argv());
    // The empty name between the two commas is skipped: once "file" is set, the next missing key
    // is "memory".
    cl.addMustHaveKeys(QStringLiteral("file,,memory"));
    cl.addOptionalKeys(QStringLiteral("dir,dirDepth,output"));
    EXPECT_EQ(cl.getFirstMissingKey(), QStringLiteral("file"));
    // The result is false because "memory" is still missing, but the call has matched the short
    // keys by first letter. That is why "file" was missing one line earlier and has a value one
    // line later.
    EXPECT_FALSE(cl.checkKeys());
    EXPECT_EQ(cl.getString(QStringLiteral("file")), QStringLiteral("/tmp/a.txt"));
    EXPECT_FALSE(cl.hasKey(QStringLiteral("dir"))); // -d matches two keys
    EXPECT_FALSE(cl.hasKey(QStringLiteral("dirDepth")));
    EXPECT_TRUE(cl.hasKey(QStringLiteral("output"))); // pending at the end: empty value
    EXPECT_EQ(cl.getFirstMissingKey(), QStringLiteral("memory"));

    // An empty value is enough, since a must-have key is only checked for presence.
    cl.setString(QStringLiteral("memory"), QString());
    EXPECT_TRUE(cl.checkKeys());
    // A "help" key makes the check fail although no must-have key is missing.
    cl.setString(QStringLiteral("help"), QString());
    EXPECT_FALSE(cl.checkKeys());

    // The strings belong to the local array, so the statics must be reset before it is destroyed,
    // or a later test would read freed memory. Keep to EXPECT above this point, because a failing
    // ASSERT would return without the reset.
    orv::Kernel::argc = 0;
    orv::Kernel::argv = nullptr;
}

// A word that starts with a dash is not taken as the value of a short key. "-f -x" therefore
// leaves "file" present but empty, which satisfies the check and makes getString return the empty
// text instead of "d".
TEST(CommandLine, ShortKeyValueStartingWithDash)
{
    Argv a({"tool", "run", "-f", "-x"});
    orv::Kernel::argc = a.argc();
    orv::Kernel::argv = a.argv();
    CommandLine cl;
    cl.addMustHaveKeys(QStringLiteral("file"));
    EXPECT_TRUE(cl.checkKeys());
    EXPECT_EQ(cl.getString(QStringLiteral("file"), QStringLiteral("d")), QString());
    orv::Kernel::argc = 0;
    orv::Kernel::argv = nullptr;
}

// Optional keys appear in brackets and only on request. The leading blank stays even when there is
// no command, hence " [ --x arg ]".
TEST(CommandLine, UsageExample)
{
    CommandLine cl;
    cl.setCommand(QStringLiteral("scan"));
    cl.addMustHaveKeys(QStringLiteral("dir"));
    cl.addOptionalKeys(QStringLiteral("hiddenFiles"));
    EXPECT_EQ(cl.buildCommandLineExample(true), QStringLiteral("scan --dir arg [ --hiddenFiles arg ]"));
    EXPECT_EQ(cl.buildCommandLineExample(false), QStringLiteral("scan --dir arg"));

    CommandLine opt;
    opt.addOptionalKeys(QStringLiteral("x"));
    EXPECT_EQ(opt.buildCommandLineExample(true), QStringLiteral(" [ --x arg ]"));

    LogCapture log;
    // The sample arguments are printed behind the command, and the help text is split at its line
    // breaks with the blank line kept. "dir" was declared but never set, so a line for the missing
    // key is expected too.
    EXPECT_EQ(cl.showExample(QStringLiteral("--dir /data/myData"), QStringLiteral("line one\n\nline three")), 6);
    const auto lines = log.lines();
    for (const char* text : {"scan --dir arg [ --hiddenFiles arg ]", "missing --dir",
                             "example:", "scan --dir /data/myData", "line one", "", "line three"}) {
        const auto* line = log.find(lines, QString::fromLatin1(text));
        ASSERT_NE(line, nullptr) << text;
        EXPECT_EQ(line->level, 0x20u) << text;
    }
    // The pointer needs no check here, because the loop above has already asserted that this line
    // exists.
    EXPECT_EQ(log.find(lines, QStringLiteral("line three"))->space, 4u);
}

// "dir" is declared and not set, yet a user who asks for help must not be told that it is missing.
// The return value is the same as without help.
TEST(CommandLine, UsageExampleWithHelpHasNoMissingLine)
{
    CommandLine cl;
    cl.setCommand(QStringLiteral("run"));
    cl.setString(QStringLiteral("help"), QString());
    cl.addMustHaveKeys(QStringLiteral("dir"));
    LogCapture log;
    EXPECT_EQ(cl.showExample(QString(), QString()), 6);
    EXPECT_FALSE(log.anyContains(log.lines(), QStringLiteral("missing")));
}

// Items are printed in key order, so "a" comes first although it was set last. An empty value
// still leaves its separating blank, which explains the two blanks after "--a". An unknown format
// value gives the options form.
TEST(CommandLine, ToStringForms)
{
    CommandLine cl;
    cl.setProgram(QStringLiteral("p"));
    cl.setCommand(QStringLiteral("run"));
    cl.setString(QStringLiteral("b"), QStringLiteral("1"));
    cl.setString(QStringLiteral("a"), QString());
    EXPECT_EQ(cl.toString(CommandLine::FORMAT_ALL), QStringLiteral("p run --a  --b 1"));
    EXPECT_EQ(cl.toString(CommandLine::FORMAT_COMMAND), QStringLiteral("run --a  --b 1"));
    EXPECT_EQ(cl.toString(CommandLine::FORMAT_OPTIONS), QStringLiteral("--a  --b 1"));
    EXPECT_EQ(cl.toString(static_cast<CommandLine::FORMAT_STR>(7)), QStringLiteral("--a  --b 1"));
    EXPECT_EQ(cl.toStringURL(CommandLine::FORMAT_ALL), QString());

    CommandLine noCommand;
    noCommand.setProgram(QStringLiteral("p"));
    noCommand.setString(QStringLiteral("a"), QStringLiteral("1"));
    // The empty command keeps its place between two blanks, but only when items follow; with
    // neither, the program stands alone.
    EXPECT_EQ(noCommand.toString(CommandLine::FORMAT_ALL), QStringLiteral("p  --a 1"));
    CommandLine bare;
    bare.setProgram(QStringLiteral("p"));
    EXPECT_EQ(bare.toString(CommandLine::FORMAT_ALL), QStringLiteral("p"));
}

// A copy is independent: changing k in b leaves a untouched. The declared must-have keys are
// copied along with the items.
TEST(CommandLine, CopyAndMove)
{
    CommandLine a;
    a.setProgram(QStringLiteral("p"));
    a.setCommand(QStringLiteral("c"));
    a.setString(QStringLiteral("k"), QStringLiteral("v"));
    a.addMustHaveKeys(QStringLiteral("m"));
    CommandLine b(a);
    b.setString(QStringLiteral("k"), QStringLiteral("w"));
    EXPECT_EQ(a.getString(QStringLiteral("k")), QStringLiteral("v"));
    EXPECT_EQ(b.getFirstMissingKey(), QStringLiteral("m"));
    CommandLine c;
    c = std::move(b);
    EXPECT_EQ(c.getString(QStringLiteral("k")), QStringLiteral("w"));
    EXPECT_EQ(c.toString(), QStringLiteral("p c --k w"));
}

// The suffix is dropped in the spellings .exe, .EXE and .Exe, while .eXe stays, so this is not a
// comparison that ignores case.
TEST(CommandLine, ProgramNameDropsExeSuffix)
{
    int argc = 1;
    // QCoreApplication needs a writable argv and refers to argc and argv as long as it lives, so
    // all three are locals declared before it.
    char name[] = "tool";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const struct
    {
        const char* app;
        const char* name;
    } cases[] = {
        {"tool.exe", "tool"}, {"tool.EXE", "tool"}, {"tool.Exe", "tool"}, {"tool.eXe", "tool.eXe"}, {"tool", "tool"}};
    for (const auto& c : cases) {
        QCoreApplication::setApplicationName(QString::fromLatin1(c.app));
        EXPECT_EQ(CommandLine().getProgramName(), QString::fromLatin1(c.name)) << c.app;
    }
}

// The value stored under "apiToken" must not turn up in any log line, while the plain "dir" value
// is shown. The masked item still counts towards the size of 2.
TEST(CommandLine, ShowParsedArgsMasksSecrets)
{
    CommandLine cl;
    cl.setProgram(QStringLiteral("p"));
    cl.setString(QStringLiteral("apiToken"), QStringLiteral("s3cr3t"));
    cl.setString(QStringLiteral("dir"), QStringLiteral("/data"));
    LogCapture log;
    cl.showParsedArgs(2);
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("CommandLine - program: 'p'")), nullptr);
    EXPECT_NE(log.find(lines, QStringLiteral("dir: '/data'")), nullptr);
    EXPECT_NE(log.find(lines, QStringLiteral("CommandLine - mapItems-size:2")), nullptr);
    EXPECT_FALSE(log.anyContains(lines, QStringLiteral("s3cr3t")));
}

// A short key is used only if exactly one declared name begins with its letter. The lists are
// counted together, so "file" in both of them is already ambiguous and "-f" is ignored.
TEST(CommandLine, ShortKeyNeedsExactlyOneDeclaredKey)
{
    Argv a({"tool", "run", "-f", "x"});
    orv::Kernel::argc = a.argc();
    orv::Kernel::argv = a.argv();
    const struct
    {
        const char* must;
        const char* optional;
        bool set;
        // clang-format off
    } cases[] = {
        {"file", "", true},
        {"file", "other", true},
        {"file,flagMemory", "", false}, // both begin with f
        {"file", "file", false},        // the same name in both lists
        {"", "", false},
        {"File", "", false},            // case-sensitive
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case needs a new object, since declared keys and resolved values would otherwise
        // carry over.
        CommandLine cl;
        cl.addMustHaveKeys(QString::fromLatin1(c.must));
        cl.addOptionalKeys(QString::fromLatin1(c.optional));
        // Called for its side effect of resolving "-f". The result is ignored because it also
        // depends on which must-have keys the case declares.
        cl.checkKeys();
        EXPECT_EQ(cl.getString(QStringLiteral("file"), QStringLiteral("-")),
                  c.set ? QStringLiteral("x") : QStringLiteral("-"))
            << c.must << " / " << c.optional;
    }
    // Must come before the local array is destroyed, as the statics still point into it.
    orv::Kernel::argc = 0;
    orv::Kernel::argv = nullptr;
}
