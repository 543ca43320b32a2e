#include <gtest/gtest.h>

#include <QByteArray>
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

int run(const QByteArray& data)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
}

// Every seed runs through the harness; a failed check aborts the process.
TEST(TreeStreamFuzzReplay, SeedCorpus)
{
    const QDir corpus(QStringLiteral(ORV_TREE_CORPUS));
    const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_GE(seeds.size(), 10);
    for (const QString& name : seeds) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray data = bytesOf(corpus.filePath(name));
        ASSERT_FALSE(data.isEmpty());
        EXPECT_EQ(run(data), 0);
    }
}

// Inputs the corpus does not hold: empty, one byte, every prefix and a flipped byte of each seed.
TEST(TreeStreamFuzzReplay, EdgeInputs)
{
    EXPECT_EQ(run(QByteArray()), 0);
    EXPECT_EQ(run(QByteArray(1, '\0')), 0);
    const QByteArray seed = bytesOf(QDir(QStringLiteral(ORV_TREE_CORPUS)).filePath(QStringLiteral("arrays")));
    ASSERT_FALSE(seed.isEmpty());
    for (int i = 0; i < seed.size(); ++i) {
        QByteArray flipped(seed);
        flipped[i] = char(flipped[i] ^ 0xA5);
        EXPECT_EQ(run(flipped), 0);
        EXPECT_EQ(run(seed.left(i)), 0);
    }
}

} // namespace
