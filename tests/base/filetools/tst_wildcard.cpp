/*
 * Compares the wildcard matcher with the C library's fnmatch, first on a table of chosen cases,
 * then on every short pattern and name over a tiny alphabet. Patterns go through a one-off
 * function and through the compiled WildCardPattern, which must give the same answers. Empty
 * input, where the matcher has its own rule, and the matching of QFileInfo paths are tested apart
 * from fnmatch.
 */
#include <orv/FileTools.h>

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <string>

using orv::pattern_match_wild_card;
using orv::WildCardPattern;

namespace {

// fnmatch with every character but '*' taken literally, case folded, '/' ordinary.
bool fnmatchReference(const std::string& name, const std::string& pattern)
{
    std::string escaped;
    for (char c : pattern) {
        // The pattern a?c becomes \a\?\c, so that ? and [ lose their special meaning and only *
        // keeps its own.
        if (c != '*')
            escaped += '\\';
        escaped += c;
    }
    // Without FNM_PATHNAME a * also runs across slashes, which the paths in the table rely on.
    return fnmatch(escaped.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

} // namespace

TEST(WildCard, TableAgreesWithFnmatch)
{
    struct Case
    {
        const char* name;
        const char* pattern;
        bool match;
    };
    // The pieces around a * may not overlap: ab*ba needs four characters, so aba fails and abba
    // matches. The mississippi rows need a retry at a later place after a partial match.
    const Case cases[] = {
        {"c:/a/b.txt", "*.txt", true},
        {"c:/x.txt/b.txt", "*.txt", true},
        {"c:/a/b.txt.bak", "*.txt", false},
        {"/home/u/.config/x/y.c", "*.c", true},
        {"/home/u/.config/x/y.cpp", "*.c", false},
        {"banana", "*a*", true},
        {"a", "a*a", false},
        {"aa", "a*a", true},
        {"aba", "ab*ba", false},
        {"abba", "ab*ba", true},
        {"ABC", "abc", true},
        {"abcd", "abc", false},
        {"a?c", "a?c", true},
        {"abc", "a?c", false},
        {"x[1].log", "*[1]*", true},
        {"anything", "*", true},
        {"anything", "**", true},
        {"C:/doc/README.md", "*readme*", true},
        {"/doc/README.md", "readme*", false},
        {"/src/Main.CPP", "/src/*.cpp", true},
        {"/src/sub/main.cpp", "/src/*/*.cpp", true},
        {"/src/main.cpp", "/src/*/*.cpp", false},
        {"abcabc", "*abc", true},
        {"abcab", "a*b*c", false},
        {"aXbXc", "a*b*c", true},
        {"mississippi", "*sip*i", true},
        {"mississippi", "m*iss*ss*", true},
        {"mississippi", "m*iss*ss*x", false},
        {"abc", "abc*", true},
        {"ab", "abc*", false},
    };
    for (const Case& c : cases) {
        const bool ref = fnmatchReference(c.name, c.pattern);
        // Checks the table itself first, so that a wrong expectation is not blamed on the matcher.
        ASSERT_EQ(ref, c.match) << "table entry wrong: " << c.name << " ~ " << c.pattern;
        EXPECT_EQ(pattern_match_wild_card(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.match)
            << c.name << " ~ " << c.pattern;
        EXPECT_EQ(WildCardPattern(QString::fromUtf8(c.pattern)).matches(QString::fromUtf8(c.name)), c.match)
            << c.name << " ~ " << c.pattern;
    }
}

TEST(WildCard, GeneratedCasesAgreeWithFnmatch)
{
    // every pattern over a small alphabet against every short name: catches backtracking mistakes
    const std::string alphabet = "ab*";
    std::vector<std::string> patterns{""}, names{""};
    for (int len = 1; len <= 5; ++len) {
        // Each round extends the strings of length len - 1 by one character. The bound is taken
        // beforehand because the loop appends to the vector it reads. This gives 3 + 9 + 27 + 81 +
        // 243 = 363 patterns besides the empty one, and below 126 names.
        const size_t before = patterns.size();
        for (size_t i = 0; i < before; ++i)
            if (patterns[i].size() == size_t(len - 1))
                for (char c : alphabet)
                    patterns.push_back(patterns[i] + c);
    }
    for (int len = 1; len <= 6; ++len) {
        const size_t before = names.size();
        for (size_t i = 0; i < before; ++i)
            if (names[i].size() == size_t(len - 1))
                for (char c : std::string("aB"))
                    names.push_back(names[i] + c);
    }
    for (const std::string& p : patterns) {
        // Empty patterns and names are left out because the matcher never matches them, whereas
        // fnmatch lets * match an empty name.
        if (p.empty())
            continue;
        // One compiled pattern serves all names, so anything a call left behind in it would show
        // up as a wrong answer later.
        const WildCardPattern compiled(QString::fromStdString(p));
        for (const std::string& n : names) {
            if (n.empty())
                continue;
            ASSERT_EQ(compiled.matches(QString::fromStdString(n)), fnmatchReference(n, p)) << n << " ~ " << p;
        }
    }
}

TEST(WildCard, EmptyInputsAndFileInfo)
{
    EXPECT_FALSE(pattern_match_wild_card(QStringLiteral("abc"), QString()));
    EXPECT_FALSE(pattern_match_wild_card(QString(), QStringLiteral("*")));
    EXPECT_FALSE(WildCardPattern().matches(QStringLiteral("abc")));
    EXPECT_FALSE(WildCardPattern(QStringLiteral("*")).matches(QString()));
    // the file form matches the whole absolute path
    const QFileInfo fi(QStringLiteral("/tmp/some/README.md"));
    EXPECT_FALSE(pattern_match_wild_card(fi, QStringLiteral("readme*")));
    EXPECT_TRUE(pattern_match_wild_card(fi, QStringLiteral("*readme*")));
    EXPECT_TRUE(WildCardPattern(QStringLiteral("*/some/*.MD")).matches(fi));
    // non-ASCII case folding
    EXPECT_TRUE(pattern_match_wild_card(QString::fromUtf8("/x/ÄRGER.txt"), QString::fromUtf8("*ärger*")));
}
