/*
 * Checks three ways of filling references in a text: replaceEnv takes $(NAME) from the process
 * environment, replace_variables asks a callable for each $(name), and replaceVariables looks up
 * ${name} in a map. All three drop an unterminated reference together with the rest of the text.
 * They differ on a lone "$", which replaceEnv removes and the other two keep, and on what becomes
 * of unknown names.
 */
#include <orv/EnvTools.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace orv;

// Sets the same variables before each test of the group. ORV_T_NOPE is removed so that it is
// surely unknown, ORV_T_QUOTES holds nothing but quote marks, and ORV_T_INNER has a reference as
// its value.
class ReplaceEnv : public testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("ORV_T_HOME", "/home/me", 1);
        ::setenv("A", "1", 1);
        ::setenv("B", "2", 1);
        ::setenv("ORV_T_QUOTES", "\"\"", 1);
        ::setenv("ORV_T_INNER", "$(A)", 1);
        ::unsetenv("ORV_T_NOPE");
    }
};

TEST_F(ReplaceEnv, Table)
{
    struct Case
    {
        // The first character decides whether the text is scanned at all in the rows with a
        // leading blank, tab or non-ASCII letter; the same letter further in does no harm. The
        // last expected text is split in two literals because the hex escape would otherwise
        // swallow the digit 1 after it.
        QString text, expected;
    } cases[] = {
        {"", ""},
        {"no dollar here", "no dollar here"},
        {"$(ORV_T_HOME)/cfg", "/home/me/cfg"},
        {"$(A)$(B)", "12"},
        {"x $(ORV_T_NOPE) y", "x $(ORV_T_NOPE) y"}, // unknown: kept
        {"$()", "$()"},                             // empty name: unknown
        {"$(ORV_T_QUOTES)", "$(ORV_T_QUOTES)"},     // empty once the quote marks are dropped
        {"cost $5", "cost 5"},                      // lone "$" vanishes
        {"$$", "$"},
        {"$$(A)", "$(A)"},    // escaped reference
        {"a$", "a"},          // trailing "$" dropped
        {"$(ORV_T_HOME", ""}, // unterminated: dropped
        {"x$(A", "x"},
        {"$(A$(B))", "$(A$(B))"},   // no nesting: name "A$(B"
        {"$(ORV_T_INNER)", "$(A)"}, // a value is not scanned again
        {" $(A)", " $(A)"},         // leading blank: unchanged
        {"\t$(A)", "\t$(A)"},
        {QString::fromUtf8("\xc3\xa4$(A)"), QString::fromUtf8("\xc3\xa4$(A)")}, // leading non-ASCII: unchanged
        {QString::fromUtf8("x\xc3\xa4$(A)\xe6\x97\xa5"), QString::fromUtf8("x\xc3\xa4"
                                                                           "1\xe6\x97\xa5")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replaceEnv(c.text), c.expected) << "'" << c.text.toStdString() << "'";
}

TEST(ReplaceVariables, ResolverForm)
{
    const auto colours = [](const QString& name) -> QString {
        if (name == "BG")
            return "#202020";
        // Handing the name back means "unknown": FG returns FG, so "$(FG)" stays as it was.
        return name;
    };
    struct Case
    {
        // In "$(B(G))" the resolver is asked for "BG", and the second ")" is copied as plain text,
        // which gives "#202020)".
        QString text, expected;
    } cases[] = {
        {"background: $(BG);", "background: #202020;"},
        {"$(#opt)", ""}, // unknown "#" names are dropped
        {"$(FG)", "$(FG)"},
        {"$(B(G))", "#202020)"}, // "(" inside a name is skipped, the name ends at the first ")"
        {"cost $5 $", "cost $5 $"},
        {"x$(BG", "x"}, // unterminated: dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(replace_variables(c.text, colours), c.expected) << c.text.toStdString();

    EXPECT_EQ(replace_variables("", colours), QString());
    // With no resolver the text comes back unchanged.
    EXPECT_EQ(replace_variables("$(BG)", nullptr), QString("$(BG)"));

    // Records the names asked for, in text order: "a(b" arrives as "ab", and the spare ")" belongs
    // to no name.
    QStringList seen;
    replace_variables("$(a(b)) $(c)", [&seen](const QString& n) {
        seen << n;
        return n;
    });
    EXPECT_EQ(seen, QStringList({"ab", "c"}));
}

TEST(ReplaceVariables, MapForm)
{
    const std::map<QString, QString> vars = {{"name", "orv"}, {"v", "1.2"}};
    struct Case
    {
        QString text;
        // Decides on names the map does not hold: false leaves "${x}" in the text, true removes it
        // but keeps the blank before it, as in "orv ".
        bool removeUnknown;
        QString expected;
    } cases[] = {
        {"${name}-${v}", false, "orv-1.2"},
        {"${name} ${x}", false, "orv ${x}"},
        {"${name} ${x}", true, "orv "},
        {"$name {v} $", false, "$name {v} $"},
        {"a ${name", false, "a "}, // unterminated: the rest is dropped
        {"", false, ""},
        {QString::fromUtf8("\xe6\x97\xa5 ${name} \xd0\x96"), false, QString::fromUtf8("\xe6\x97\xa5 orv \xd0\x96")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replaceVariables(c.text, vars, c.removeUnknown), c.expected) << c.text.toStdString();
}
