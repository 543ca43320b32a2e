#include "common/FuzzReplay.h"

namespace {

// Every seed runs through the harness; a failed check aborts the process.
TEST(XmlFuzzReplay, SeedCorpus)
{
    orvtest::replayCorpus(QStringLiteral(ORV_XML_CORPUS), 10, 0);
}

// Inputs the corpus does not hold: empty, deep nesting past the limit, a lone surrogate reference.
TEST(XmlFuzzReplay, EdgeInputs)
{
    const QByteArray deep = QByteArray("<a>").repeated(5000) + QByteArray("</a>").repeated(5000);
    const QByteArray inputs[] = {QByteArray(), QByteArray("<"), deep, QByteArray("<a v=\"&#xDC00;\">&#xD83D;</a>"),
                                 QByteArray("\xEF\xBB\xBF<a>\xFF\xFE</a>")};
    for (const QByteArray& data : inputs)
        EXPECT_EQ(orvtest::runFuzzInput(data), 0);
}

} // namespace
