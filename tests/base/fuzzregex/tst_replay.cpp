#include "common/FuzzReplay.h"

namespace {

// Every seed runs through the harness; a failed check aborts the process.
TEST(RegexLinesFuzzReplay, SeedCorpus)
{
    orvtest::replayCorpus(QStringLiteral(ORV_REGEX_CORPUS), 10, 1);
}

} // namespace
