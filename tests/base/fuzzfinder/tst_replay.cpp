#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <random>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int run(const QByteArray& data)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()));
}

// Every seed runs through the harness; a failed check aborts the process.
TEST(FinderFuzzReplay, SeedCorpus)
{
    const QDir corpus(QStringLiteral(ORV_FINDER_CORPUS));
    const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_GE(seeds.size(), 10);
    for (const QString& name : seeds) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray data = bytesOf(corpus.filePath(name));
        ASSERT_GE(data.size(), 2);
        EXPECT_EQ(run(data), 0);
    }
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
        EXPECT_EQ(run(data), 0);
    }
}

} // namespace
