#include "../../../base/tools/dadi/XBytesFinderSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using orv::dadi::XBytesFinder;
using orv::dadi::XBytesFinderSet;

namespace {

const XBytesFinder::Level kLevels[] = {XBytesFinder::Level::Best, XBytesFinder::Level::Sse2,
                                       XBytesFinder::Level::Scalar};

struct Pattern
{
    QByteArray bytes;
    bool ci;
};

unsigned char lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

// The plain definition: some pattern stands whole at some start in data[0, size).
bool naiveOccurs(const QByteArray& text, const std::vector<Pattern>& patterns)
{
    for (const Pattern& p : patterns) {
        const int m = p.bytes.size();
        for (int s = 0; s + m <= text.size(); ++s) {
            int i = 0;
            for (; i < m; ++i) {
                const unsigned char a = static_cast<unsigned char>(text[s + i]);
                const unsigned char b = static_cast<unsigned char>(p.bytes[i]);
                if (p.ci ? lower(a) != lower(b) : a != b)
                    break;
            }
            if (i == m)
                return true;
        }
    }
    return false;
}

XBytesFinderSet setOf(const std::vector<Pattern>& patterns, XBytesFinder::Level level)
{
    std::vector<XBytesFinder> finders;
    for (const Pattern& p : patterns)
        finders.emplace_back(p.bytes, p.ci, level);
    return XBytesFinderSet(finders, level);
}

// Checks the answer and the line feeds of every level on an exactly sized heap copy of text,
// so the address sanitizer sees any read past its end.
void expectAgrees(const std::vector<Pattern>& patterns, const QByteArray& text, const std::string& what)
{
    const bool occurs = naiveOccurs(text, patterns);
    const unsigned long long lineFeeds = static_cast<unsigned long long>(std::count(text.begin(), text.end(), '\n'));
    std::unique_ptr<char[]> copy(new char[static_cast<size_t>(std::max(1, text.size()))]);
    std::memcpy(copy.get(), text.constData(), static_cast<size_t>(text.size()));
    for (XBytesFinder::Level level : kLevels) {
        const XBytesFinderSet set = setOf(patterns, level);
        unsigned long long counted = 7; // the count is added to
        EXPECT_EQ(set.occursCounting(copy.get(), text.size(), counted), occurs)
            << what << " level " << static_cast<int>(level);
        EXPECT_EQ(counted, lineFeeds + 7) << what << " level " << static_cast<int>(level);
        EXPECT_EQ(XBytesFinderSet::countLineFeeds(copy.get(), text.size(), level), lineFeeds) << what;
    }
}

struct SetCase
{
    const char* name;
    std::vector<Pattern> patterns;
    QByteArray hit; // a text holding this holds a pattern
};

const std::vector<SetCase>& setCases()
{
    static const std::vector<SetCase> cases = {
        {"one literal", {{"license", false}}, "license"},
        {"one byte", {{"q", false}}, "q"},
        {"one folded byte", {{"q", true}}, "Q"},
        {"folded", {{"license", true}}, "LiCeNsE"},
        {"two terms", {{"license", false}, {"copyright", false}}, "copyright"},
        {"folded and non-ASCII", {{"license", true}, {"\xC5\xBF", false}}, "\xC5\xBF"},
        {"four", {{"alpha", false}, {"beta", true}, {"\xE2\x84\xAA", false}, {"zz", false}}, "BETA"},
        {"five: one pass each", {{"a1", false}, {"b2", false}, {"c3", false}, {"d4", false}, {"e5x", true}}, "E5X"},
        {"line feed in a pattern", {{"a\nb", false}}, "a\nb"},
        {"long", {{QByteArray(100, 'r') + "x", false}}, QByteArray(100, 'r') + "x"},
    };
    return cases;
}

// Every text size from 0 on, with a hit at every start and the filler full of near misses and
// line feeds: hits at every edge of a 64-byte step and its two halves, of the end and of the
// last full step.
TEST(BytesFinderSet, HitsAtEveryPlaceAndEverySize)
{
    for (const SetCase& c : setCases()) {
        const int m = c.hit.size();
        for (int size = 0; size < 200; ++size) {
            QByteArray filler(size, 'l');
            for (int i = 0; i < size; ++i) {
                if (i % 5 == 3)
                    filler[i] = '\n';
                else if (i % 7 == 1)
                    filler[i] = c.hit[i % m]; // parts of the hit, not the whole
            }
            expectAgrees(c.patterns, filler, std::string(c.name) + " none, size " + std::to_string(size));
            for (int at = 0; at + m <= size; ++at) {
                QByteArray text = filler;
                text.replace(at, m, c.hit);
                expectAgrees(c.patterns, text,
                             std::string(c.name) + " size " + std::to_string(size) + " at " + std::to_string(at));
            }
        }
    }
}

TEST(BytesFinderSet, EmptyTextsSetsAndPatterns)
{
    unsigned long long lineFeeds = 0;
    EXPECT_FALSE(XBytesFinderSet().occursCounting("\n\n", 2, lineFeeds));
    EXPECT_EQ(lineFeeds, 2u);
    EXPECT_FALSE(XBytesFinderSet().occursCounting(nullptr, 5, lineFeeds));
    EXPECT_EQ(lineFeeds, 2u);
    EXPECT_EQ(XBytesFinderSet::countLineFeeds(nullptr, 5), 0u);
    // the empty pattern stands everywhere, also in no bytes at all
    const XBytesFinderSet empty({XBytesFinder(QByteArray(), false), XBytesFinder("zzz", false)});
    EXPECT_TRUE(empty.occursCounting("", 0, lineFeeds));
    EXPECT_TRUE(empty.occursCounting("a\nb", 3, lineFeeds));
    EXPECT_EQ(lineFeeds, 3u);
    // a pattern longer than the text
    expectAgrees({{QByteArray(300, 'x'), false}}, QByteArray(299, 'x'), "longer than the text");
    expectAgrees({{QByteArray(300, 'x'), false}}, QByteArray(300, 'x'), "as long as the text");
}

// Long texts: line feeds past what one counter byte holds, hits far in, in the last bytes, or
// none; every level agrees with the plain definition.
TEST(BytesFinderSet, LongTextsCountEveryLineFeed)
{
    std::mt19937 rng(4711);
    const char alphabet[] = "lice nsEC\nopyrght\xC5\xBF";
    for (int round = 0; round < 60; ++round) {
        const int size = 20000 + static_cast<int>(rng() % 50000);
        QByteArray text(size, '\n'); // first rounds: only line feeds
        if (round >= 2) {
            for (int i = 0; i < size; ++i)
                text[i] = alphabet[rng() % (sizeof(alphabet) - 1)];
        }
        const SetCase& c = setCases()[static_cast<size_t>(round) % setCases().size()];
        if (round % 3 == 1 && c.hit.size() <= size) {
            const int at =
                round % 2 ? size - c.hit.size() : static_cast<int>(rng() % static_cast<unsigned>(size - c.hit.size()));
            text.replace(at, c.hit.size(), c.hit);
        }
        expectAgrees(c.patterns, text, std::string(c.name) + " round " + std::to_string(round));
    }
}

} // namespace
