#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every seed runs through the harness; a failed check aborts the process.
TEST(ExpressionFuzzReplay, SeedCorpus)
{
    const QDir corpus(QStringLiteral(ORV_EXPR_CORPUS));
    const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_GE(seeds.size(), 10);
    for (const QString& name : seeds) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray data = bytesOf(corpus.filePath(name));
        ASSERT_FALSE(data.isEmpty());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.constData()),
                                         static_cast<size_t>(data.size())),
                  0);
    }
}

// Inputs the corpus does not hold: empty, options only, a separator at once, a deep nesting.
TEST(ExpressionFuzzReplay, EdgeInputs)
{
    const QByteArray deep = QByteArray(1, '\x01') + QByteArray(3000, '(') + "a" + QByteArray(3000, ')');
    const QByteArray inputs[] = {QByteArray(), QByteArray(1, '\x05'), QByteArray("\x01\x00", 2),
                                 QByteArray("\x00a\x00", 3), deep};
    for (const QByteArray& data : inputs)
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.constData()),
                                         static_cast<size_t>(data.size())),
                  0);
}

} // namespace
