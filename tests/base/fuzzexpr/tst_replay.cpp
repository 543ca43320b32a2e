#include "common/FuzzReplay.h"

namespace {

// Every seed runs through the harness; a failed check aborts the process.
TEST(ExpressionFuzzReplay, SeedCorpus)
{
    orvtest::replayCorpus(QStringLiteral(ORV_EXPR_CORPUS), 10, 1);
}

// Inputs the corpus does not hold: empty, options only, a separator at once, a deep nesting.
TEST(ExpressionFuzzReplay, EdgeInputs)
{
    const QByteArray deep = QByteArray(1, '\x01') + QByteArray(3000, '(') + "a" + QByteArray(3000, ')');
    const QByteArray inputs[] = {QByteArray(), QByteArray(1, '\x05'), QByteArray("\x01\x00", 2),
                                 QByteArray("\x00a\x00", 3), deep};
    for (const QByteArray& data : inputs)
        EXPECT_EQ(orvtest::runFuzzInput(data), 0);
}

} // namespace
