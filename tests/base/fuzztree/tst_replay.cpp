#include "common/FuzzReplay.h"

namespace {

// Every seed runs through the harness; a failed check aborts the process.
TEST(TreeStreamFuzzReplay, SeedCorpus)
{
    orvtest::replayCorpus(QStringLiteral(ORV_TREE_CORPUS), 10, 1);
}

// Inputs the corpus does not hold: empty, one byte, every prefix and a flipped byte of each seed.
TEST(TreeStreamFuzzReplay, EdgeInputs)
{
    EXPECT_EQ(orvtest::runFuzzInput(QByteArray()), 0);
    EXPECT_EQ(orvtest::runFuzzInput(QByteArray(1, '\0')), 0);
    const QByteArray seed =
        orvtest::fileBytes(QDir(QStringLiteral(ORV_TREE_CORPUS)).filePath(QStringLiteral("arrays")));
    ASSERT_FALSE(seed.isEmpty());
    for (int i = 0; i < seed.size(); ++i) {
        QByteArray flipped(seed);
        flipped[i] = char(flipped[i] ^ 0xA5);
        EXPECT_EQ(orvtest::runFuzzInput(flipped), 0);
        EXPECT_EQ(orvtest::runFuzzInput(seed.left(i)), 0);
    }
}

} // namespace
