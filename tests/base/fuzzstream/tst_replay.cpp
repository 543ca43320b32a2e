#include "common/FuzzReplay.h"

namespace {

// Every seed runs through the harness; a failed check aborts the process.
TEST(ReadStreamFuzzReplay, SeedCorpus)
{
    orvtest::replayCorpus(QStringLiteral(ORV_FUZZ_CORPUS), 10, 0);
}

} // namespace
