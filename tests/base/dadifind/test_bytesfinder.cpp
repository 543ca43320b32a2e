/*
 * Checks that a byte-pattern finder returns the same starts as a plain byte-by-byte search, with
 * and without folding of ASCII case. Tables state edge cases by hand; the seeded random tests take
 * their expected starts from naiveFind or naiveStarts and repeat the search for each entry of
 * kLevels. These texts are read from a Buffer, a heap copy without spare bytes, so a right answer
 * reached by reading too far still fails under the address sanitizer.
 */
#include "../../../base/tools/dadi/XBytesFinder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using orv::dadi::XBytesFinder;

namespace {

const XBytesFinder::Level kLevels[] = {XBytesFinder::Level::Best, XBytesFinder::Level::Sse2,
                                       XBytesFinder::Level::Scalar};

// Maps 'A' (65) to 'a' (97) and leaves punctuation and bytes from 0x80 on as they are, so UTF-8
// sequences are compared exactly even when folding.
unsigned char lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

// The plain definition: every start s >= from where each byte equals (ASCII letters folded).
long long naiveFind(const char* data, long long size, const QByteArray& pattern, bool ci, long long from)
{
    // With an empty pattern m is 0, the inner loop ends at once and s itself is returned: for size
    // 3, from 3 gives 3 and from 4 gives -1.
    const long long m = pattern.size();
    // A negative from is raised to 0. A pattern longer than the text fails the bound at once, as 0
    // + 7 <= 3 does, and gives -1.
    for (long long s = std::max(0ll, from); s + m <= size; ++s) {
        long long i = 0;
        for (; i < m; ++i) {
            const unsigned char a = static_cast<unsigned char>(data[s + i]);
            const unsigned char b = static_cast<unsigned char>(pattern[static_cast<int>(i)]);
            if (ci ? lower(a) != lower(b) : a != b)
                break;
        }
        if (i == m)
            return s;
    }
    return -1;
}

// Searches again from s + 1 rather than s + m, so "aaa" in "aaaa" yields both 0 and 1.
std::vector<long long> allStarts(const XBytesFinder& f, const char* data, long long size)
{
    std::vector<long long> out;
    for (long long s = f.find(data, size, 0); s >= 0; s = f.find(data, size, s + 1)) {
        out.push_back(s);
        // The empty pattern has the most starts, size + 1. One entry more means the finder is
        // stuck, and leaving here turns an endless loop into a list that differs from the expected
        // one.
        if (out.size() > static_cast<size_t>(size) + 1)
            break; // a finder that does not move on
    }
    return out;
}

std::vector<long long> naiveStarts(const char* data, long long size, const QByteArray& pattern, bool ci)
{
    std::vector<long long> out;
    for (long long s = naiveFind(data, size, pattern, ci, 0); s >= 0; s = naiveFind(data, size, pattern, ci, s + 1))
        out.push_back(s);
    return out;
}

// The text at the end of an exactly sized heap block, so the address sanitizer sees any read past it;
// shift moves the start off the allocation's alignment.
class Buffer
{
public:
    Buffer(const QByteArray& text, int shift) : block(new char[static_cast<size_t>(text.size() + shift)]), shift(shift)
    {
        // The nul that QByteArray keeps after its bytes is not copied, so a search that relies on
        // a terminator reads outside the block.
        std::memcpy(block.get() + shift, text.constData(), static_cast<size_t>(text.size()));
    }
    const char* data() const { return block.get() + shift; }

private:
    std::unique_ptr<char[]> block;
    int shift;
};

// One search and its answer. The expected start counts from the beginning of the text: "ab ab ab"
// searched from 1 gives 3. Data with a nul inside needs an explicit length, because conversion
// from a literal stops at the first nul.
struct FindCase
{
    const char* name;
    QByteArray text;
    QByteArray pattern;
    bool ci;
    long long from;
    long long expected;
};

TEST(BytesFinder, TableOfCases)
{
    const FindCase cases[] = {
        {"at the start", "license text", "license", false, 0, 0},
        {"at the very end", "see the license", "license", false, 0, 8},
        {"absent", "see the licence", "license", false, 0, -1},
        {"longer than the text", "lic", "license", false, 0, -1},
        {"from after a hit", "ab ab ab", "ab", false, 1, 3},
        {"overlapping from start + 1", "aaaa", "aaa", false, 1, 1},
        {"from exactly at the last start", "xxab", "ab", false, 2, 2},
        {"from past the last start", "xxab", "ab", false, 3, -1},
        {"from past the end", "abc", "c", false, 7, -1},
        {"negative from", "abc", "a", false, -5, 0},
        {"case differs, exact", "LICENSE", "license", false, 0, -1},
        {"case differs, folded", "the LiCeNsE", "license", true, 0, 4},
        {"upper-case pattern, folded", "a license", "LICENSE", true, 0, 2},
        {"one letter, folded", "xyzQ", "q", true, 0, 3},
        {"one letter, exact", "xyzQq", "q", false, 0, 4},
        {"one non-letter", "a.b", ".", true, 0, 1},
        // only ASCII letters fold: '@'/'`', '['/'{', 0xC3/0xE3 differ by 0x20 but never match
        {"@ is not `", "`x", "@x", true, 0, -1},
        {"[ is not {", "a{", "a[", true, 0, -1},
        {"high bytes do not fold", "\xE3\x84", "\xC3\x84", true, 0, -1},
        {"high bytes exact", "a\xC3\x84", "\xC3\x84", true, 0, 1},
        {"nul bytes", QByteArray("a\0b\0c", 5), QByteArray("b\0c", 3), false, 0, 2},
        {"empty pattern", "abc", "", false, 1, 1},
        {"empty pattern at the end", "abc", "", false, 3, 3},
        {"empty pattern past the end", "abc", "", false, 4, -1},
        {"empty text", "", "a", false, 0, -1},
    };
    for (const FindCase& c : cases) {
        for (XBytesFinder::Level level : kLevels) {
            const Buffer buffer(c.text, 0);
            const XBytesFinder f(c.pattern, c.ci, level);
            EXPECT_EQ(f.find(buffer.data(), c.text.size(), c.from), c.expected)
                << c.name << " level " << static_cast<int>(level);
        }
    }
}

TEST(BytesFinder, NullDataFindsNothing)
{
    EXPECT_EQ(XBytesFinder("a", false).find(nullptr, 0, 0), -1);
    EXPECT_EQ(XBytesFinder("ab", true).find(nullptr, 0, 0), -1);
}

// '@' stands right before 'A' and '[' right after 'Z', so they catch a folding range that is one
// too wide.
TEST(BytesFinder, PatternIsFoldedWhenCaseInsensitive)
{
    EXPECT_EQ(XBytesFinder("LiC@Z[", true).pattern(), QByteArray("lic@z["));
    EXPECT_EQ(XBytesFinder("LiC", false).pattern(), QByteArray("LiC"));
    // matchesAt takes no size, so the caller must supply as many bytes as the pattern has, here
    // three.
    EXPECT_TRUE(XBytesFinder("LiC", true).matchesAt("lIc"));
    EXPECT_FALSE(XBytesFinder("LiC", false).matchesAt("lIc"));
}

// Buffers of every length near the 16/32/64-byte block edges, at several alignments, with
// patterns of 1..40 bytes placed at the start, the end, and in between; small alphabets give
// many partial matches.
TEST(BytesFinder, GeneratedBuffersMatchTheNaiveSearch)
{
    std::mt19937 rng(20260101);
    const char alphabet[] = {'a', 'b', 'A', 'B', 'c', '\xC3', '\xE3', '@', '`', '\n'};
    std::vector<int> sizes;
    for (int edge : {0, 16, 32, 48, 64, 96, 128})
        for (int d = -2; d <= 2; ++d)
            if (edge + d >= 0)
                sizes.push_back(edge + d);
    sizes.push_back(200);
    const int patternSizes[] = {1, 2, 3, 4, 7, 15, 16, 17, 31, 32, 33, 40};
    int compared = 0;
    int withHits = 0;
    for (int size : sizes) {
        for (int m : patternSizes) {
            // Six rounds pair each of the three placements with both case modes: rounds 0 and 3
            // place the pattern at the start, 1 and 4 at the end, 2 and 5 at random, and odd
            // rounds fold. Rounds 0 to 2 draw from 'a', 'b' and 'A' alone.
            for (int round = 0; round < 6; ++round) {
                QByteArray text(size, 'a');
                const int letters = round < 3 ? 3 : static_cast<int>(sizeof(alphabet));
                for (char& c : text)
                    c = alphabet[rng() % static_cast<unsigned>(letters)];
                QByteArray pattern(m, 'a');
                for (char& c : pattern)
                    c = alphabet[rng() % static_cast<unsigned>(letters)];
                // A pattern longer than the text cannot be placed; such rounds expect an empty
                // list. The test also keeps the divisor size - m + 1 at 1 or more.
                if (m <= size) {
                    // the pattern copied in at the start, the end, or a random place
                    const int where = round % 3 == 0   ? 0
                                      : round % 3 == 1 ? size - m
                                                       : static_cast<int>(rng() % static_cast<unsigned>(size - m + 1));
                    text.replace(where, m, pattern);
                }
                const bool ci = round % 2 == 1;
                // Flipping 0x20 turns 'A' (0x41) into 'a' (0x61) and back. The letter test is
                // needed because the same flip would turn '@' into '`', which is no case pair, and
                // could destroy the placed hit.
                if (ci) {
                    // the text's copy in another case
                    for (char& c : text)
                        if (rng() % 2 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                            c = static_cast<char>(c ^ 0x20);
                }
                const std::vector<long long> expected = naiveStarts(text.constData(), size, pattern, ci);
                withHits += !expected.empty();
                for (int shift : {0, 1, 7, 15}) {
                    const Buffer buffer(text, shift);
                    for (XBytesFinder::Level level : kLevels) {
                        const XBytesFinder f(pattern, ci, level);
                        ASSERT_EQ(allStarts(f, buffer.data(), size), expected)
                            << "size " << size << " pattern " << pattern.toHex().toStdString() << " ci " << ci
                            << " shift " << shift << " level " << static_cast<int>(level);
                        ++compared;
                    }
                }
            }
        }
    }
    // Each round adds 4 shifts times 3 levels, 12, to compared, so compared / 24 is half the
    // number of rounds.
    EXPECT_GT(withHits, compared / 24); // the hits are not all by chance: most rounds hold one
}

// Every from in a buffer: the first start at or after it.
TEST(BytesFinder, EveryFromGivesTheNextStart)
{
    std::mt19937 rng(4711);
    for (int round = 0; round < 60; ++round) {
        const int size = 1 + static_cast<int>(rng() % 140);
        QByteArray text(size, 'x');
        for (char& c : text)
            c = "xyXY"[rng() % 4];
        const int m = 1 + static_cast<int>(rng() % 5);
        QByteArray pattern(m, 'x');
        for (char& c : pattern)
            c = "xyXY"[rng() % 4];
        const bool ci = round % 2 == 0;
        const Buffer buffer(text, round % 5);
        for (XBytesFinder::Level level : kLevels) {
            const XBytesFinder f(pattern, ci, level);
            // Runs to size + 1 so that a start at the end and one past it are tried too; patterns
            // have at least one byte, so both give -1.
            for (long long from = 0; from <= size + 1; ++from)
                ASSERT_EQ(f.find(buffer.data(), size, from), naiveFind(text.constData(), size, pattern, ci, from))
                    << text.toStdString() << " / " << pattern.toStdString() << " from " << from;
        }
    }
}

// Long texts with rare hits: the block loops run for many blocks between candidates.
TEST(BytesFinder, LongTextsWithFewHits)
{
    std::mt19937 rng(99);
    const QByteArray words[] = {"the ", "licence ", "lisence ", "Lic", "ense\n", "license", "LICENSE ", "\xC3\xA4 "};
    for (int round = 0; round < 20; ++round) {
        QByteArray text;
        // Draws from the first five words. When case is folded, "Lic" followed by "ense\n" does
        // form a hit, which naiveStarts puts in the expected list as well.
        while (text.size() < 5000)
            text += words[rng() % 5]; // no hit from these
        // Adds none to three hits. An insertion may split an earlier one, so the expected starts
        // are computed from the finished text.
        for (int k = 0; k < round % 4; ++k)
            text.insert(static_cast<int>(rng() % static_cast<unsigned>(text.size())), words[5 + rng() % 2]);
        if (round % 5 == 0)
            text += "license";
        const Buffer buffer(text, round % 3);
        for (bool ci : {false, true}) {
            const std::vector<long long> expected = naiveStarts(text.constData(), text.size(), "license", ci);
            for (XBytesFinder::Level level : kLevels)
                EXPECT_EQ(allStarts(XBytesFinder("license", ci, level), buffer.data(), text.size()), expected)
                    << "round " << round << " ci " << ci;
        }
    }
}

} // namespace
