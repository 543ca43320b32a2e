#include "common/FuzzReplay.h"

namespace {

// Every seed runs through the harness; a failed check aborts the process.
TEST(TypeTextFuzzReplay, SeedCorpus)
{
    orvtest::replayCorpus(QStringLiteral(ORV_FUZZ_CORPUS), 10, 0);
}

// Inputs the corpus does not hold: empty, a lone surrogate, a long list, numbers at the limits.
TEST(TypeTextFuzzReplay, EdgeInputs)
{
    const QByteArray inputs[] = {QByteArray(),
                                 QByteArray("\xED\xB0\x80"),
                                 QByteArray("1,").repeated(20000),
                                 QByteArray("1e400"),
                                 QByteArray("-1e400,1e-400"),
                                 QByteArray("nan,inf,-inf,nan"),
                                 QByteArray("18446744073709551616"),
                                 QByteArray("Arial,96,true,true"),
                                 QByteArray("../../../etc/passwd")};
    for (const QByteArray& data : inputs)
        EXPECT_EQ(orvtest::runFuzzInput(data), 0);
}

} // namespace
