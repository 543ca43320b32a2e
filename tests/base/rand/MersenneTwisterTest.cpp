/*
 * Checks a random number generator against published outputs and the standard library's engine,
 * then its copying, value ranges and text helpers. Exact values are compared where a reference
 * exists; the range test draws 5000 rounds and checks bounds only.
 */
#include <orv/MersenneTwister.h>

#include <gtest/gtest.h>

#include <random>

using orv::MersenneTwister;

TEST(MersenneTwister, ReferenceOutputForReferenceKey)
{
    // first outputs of the published mt19937ar test for the key {0x123, 0x234, 0x345, 0x456}
    const unsigned long expected[] = {1067595299UL, 955945823UL, 477289528UL, 4107218783UL, 4228976476UL};
    MersenneTwister mt(false, 65536);
    for (unsigned long e : expected)
        EXPECT_EQ(mt.genrand_int32(), e);
    MersenneTwister again;
    // nextInt() drops the lowest bit of the 32-bit output, so 1067595299 must come back as
    // 533797649, which fits a non-negative int.
    EXPECT_EQ(again.nextInt(), int(expected[0] >> 1));
    EXPECT_TRUE(again.isSeededByArray());
}

TEST(MersenneTwister, SingleSeedMatchesStandardEngine)
{
    MersenneTwister mt;
    mt.init_genrand(5489);
    std::mt19937 reference(5489);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(mt.genrand_int32(), reference()) << i;
    MersenneTwister tenThousand;
    tenThousand.init_genrand(5489);
    unsigned long last = 0;
    // The C++ standard fixes the 10000th output of std::mt19937 for seed 5489, so only the last
    // value is kept.
    for (int i = 0; i < 10000; ++i)
        last = tenThousand.genrand_int32();
    EXPECT_EQ(last, 4123659995UL);
    EXPECT_EQ(tenThousand.seed(), 5489UL);
    EXPECT_TRUE(tenThousand.isSeededByValue());
}

TEST(MersenneTwister, CopiesContinueIndependently)
{
    MersenneTwister a;
    a.genrand_int32();
    MersenneTwister b(a);
    MersenneTwister c(true, 16);
    c = a;
    // 700 draws go past the 624 words of the state, so each copy must also renew its own state
    // correctly.
    for (int i = 0; i < 700; ++i) {
        const unsigned long v = a.genrand_int32();
        ASSERT_EQ(b.genrand_int32(), v);
        ASSERT_EQ(c.genrand_int32(), v);
    }
    // c was built with 16, so the limit must come over from a with the assignment.
    EXPECT_EQ(c.maxRandString(), 65536u);
}

TEST(MersenneTwister, RangesStayInside)
{
    MersenneTwister mt;
    for (int i = 0; i < 5000; ++i) {
        const int r = mt.nextIntRange(-3, 4);
        ASSERT_GE(r, -3);
        ASSERT_LE(r, 4);
        const double d = mt.nextDoubleRange(2.0, 3.0);
        ASSERT_GE(d, 2.0);
        ASSERT_LE(d, 3.0);
        const double h = mt.genrand_res53();
        ASSERT_GE(h, 0.0);
        ASSERT_LT(h, 1.0);
        const QChar g = mt.next_greek_char();
        ASSERT_GE(g.unicode(), 0x0391);
        ASSERT_LE(g.unicode(), 0x03C9);
        const QChar c = mt.next_chin_char(true);
        ASSERT_GE(c.unicode(), 0x4F00);
        ASSERT_LE(c.unicode(), 0x520F);
        const char letter = mt.nextAsciiLetter(true);
        ASSERT_TRUE(letter >= 'A' && letter <= 'Z');
    }
    EXPECT_EQ(mt.nextIntRange(5, 5), 5);
    // 5 is the only result accepted, so the upper bound 6 is left out here, while the nextIntRange
    // check admits its upper bound.
    EXPECT_EQ(orv::gRand(5, 6), 5);
    const QByteArray bytes = mt.randQByteArray(1000, 'a', 'c');
    EXPECT_EQ(bytes.size(), 1000);
    for (char b : bytes)
        ASSERT_TRUE(b >= 'a' && b <= 'c');
}

TEST(MersenneTwister, StringsAndLines)
{
    MersenneTwister mt(false, 65536);
    const char* s = mt.randString(65535);
    EXPECT_EQ(strlen(s), 65535u);
    EXPECT_STREQ(mt.randString(0), "");
    const char* cut = mt.randString(100000);
    // The text stops one short of the 65536 limit, which leaves room for the closing zero.
    EXPECT_EQ(strlen(cut), 65535u);
    EXPECT_STREQ(mt.randLine(1, 5, true, '.'), ".");
    const QString line = QString::fromLatin1(mt.randLine(200, 6, false, '!'));
    EXPECT_EQ(line.size(), 200);
    EXPECT_TRUE(line.endsWith('!'));
    for (QChar c : line.left(199))
        ASSERT_TRUE(c == ' ' || c.isLetter());
    char buf[4] = {'x', 'x', 'x', 'x'};
    mt.fillCharArray(buf, 1, 'a', 'z');
    // A size of 1 has room for the closing zero only, and the byte after it must stay untouched.
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], 'x');
    MersenneTwister small(false, 8);
    EXPECT_EQ(strlen(small.randString(20)), 7u);
}
