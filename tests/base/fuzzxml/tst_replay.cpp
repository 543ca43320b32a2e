#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int runOne(const QByteArray& data)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()));
}

// Every seed runs through the harness; a failed check aborts the process.
TEST(XmlFuzzReplay, SeedCorpus)
{
    const QDir corpus(QStringLiteral(ORV_XML_CORPUS));
    const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_GE(seeds.size(), 10);
    for (const QString& name : seeds) {
        SCOPED_TRACE(name.toStdString());
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(runOne(f.readAll()), 0);
    }
}

// Inputs the corpus does not hold: empty, deep nesting past the limit, a lone surrogate reference.
TEST(XmlFuzzReplay, EdgeInputs)
{
    const QByteArray deep = QByteArray("<a>").repeated(5000) + QByteArray("</a>").repeated(5000);
    const QByteArray inputs[] = {QByteArray(), QByteArray("<"), deep, QByteArray("<a v=\"&#xDC00;\">&#xD83D;</a>"),
                                 QByteArray("\xEF\xBB\xBF<a>\xFF\xFE</a>")};
    for (const QByteArray& data : inputs)
        EXPECT_EQ(runOne(data), 0);
}

} // namespace
