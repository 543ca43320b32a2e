#include "common/FuzzReplay.h"

#include <random>

namespace {

// Every seed runs through the harness; a failed check aborts the process.
TEST(FinderFuzzReplay, SeedCorpus)
{
    orvtest::replayCorpus(QStringLiteral(ORV_FINDER_CORPUS), 10, 2);
}

// Random inputs over a small alphabet (many near misses), sizes across the block edges.
TEST(FinderFuzzReplay, RandomInputs)
{
    std::mt19937 rng(8128);
    const char alphabet[] = "abAB\xC3\xE3@`";
    for (int round = 0; round < 400; ++round) {
        QByteArray data;
        data.append(static_cast<char>(rng() % 2));
        data.append(static_cast<char>(1 + rng() % 6));
        const int size = static_cast<int>(rng() % 140);
        for (int i = 0; i < size; ++i)
            data.append(alphabet[rng() % 8]);
        EXPECT_EQ(orvtest::runFuzzInput(data), 0);
    }
}

} // namespace
