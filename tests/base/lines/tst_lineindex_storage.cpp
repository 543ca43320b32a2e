// The index's storage: records where the page batches and the growth of the block fall, blocks
// handed from one build to the next, builds on several threads at once.
#include "testblock.h"

#include <orv/XLineReaderDA.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <thread>
#include <vector>

using orv::XLineInfo;
using orv::XLineReaderDA;

namespace {

// records per batch of mapped pages (2 MiB of 24-byte records)
constexpr size_t kBatchRecords = (2u << 20) / sizeof(XLineInfo);

// n lines of 0 to 6 'x', some ended by CR LF
std::string shortLines(size_t n, unsigned int seed)
{
    std::string bytes;
    bytes.reserve(n * 5);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        const size_t k = (seed >> 16) % 7;
        bytes += k > 0 && (seed & 0x100) ? std::string(k - 1, 'x') + "\r\n" : std::string(k, 'x') + "\n";
    }
    return bytes;
}

QString writeBytes(const QTemporaryDir& dir, const QString& name, const std::string& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        ADD_FAILURE() << "cannot write " << name.toStdString();
    return path;
}

} // namespace

// The last record lands just before, on and just after the end of a batch of mapped pages, with
// and without the helper thread that maps pages ahead (from 8 MiB of index on).
TEST(LineIndexStorage, RecordCountsAroundBatchEdges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (size_t batches : {1u, 2u, 5u}) {
        for (long delta : {-1L, 0L, 1L}) {
            const size_t n = static_cast<size_t>(static_cast<long>(batches * kBatchRecords) + delta);
            SCOPED_TRACE(n);
            const std::string bytes = shortLines(n, static_cast<unsigned int>(n));
            const std::vector<Rec> want = referenceIndex(bytes, 65536);
            ASSERT_EQ(want.size(), n);
            ExactBlock block(bytes);
            XLineReaderDA fromMemory(block, 65536, true);
            expectIndex(fromMemory.lineInfos(), want);
            XLineReaderDA fromFile;
            ASSERT_TRUE(fromFile.openFile(writeBytes(dir, QStringLiteral("edge.txt"), bytes), 65536, true));
            expectIndex(fromFile.lineInfos(), want);
        }
    }
}

// The record count is guessed from samples at the start, middle and end: a file that is sparse
// there and dense between makes the block grow many times while it is filled.
TEST(LineIndexStorage, IndexGrowingFarPastItsGuess)
{
    const size_t size = 3u << 20;
    std::string bytes;
    bytes.reserve(size + 5000);
    const size_t sample = 64u << 10;
    const size_t middle = (size - sample) / 2;
    while (bytes.size() < size) {
        const size_t at = bytes.size();
        const bool sampled =
            at < sample + 5000 || (at + 5000 > middle && at < middle + sample + 5000) || at + sample + 5000 > size;
        bytes += sampled ? std::string(3999, 'x') + "\n" : std::string(at % 3, 'x') + "\n";
    }
    const std::vector<Rec> want = referenceIndex(bytes, 65536);
    ASSERT_GT(want.size(), size / 3); // far more than the samples suggest
    ExactBlock block(bytes);
    XLineReaderDA fromMemory(block, 65536, true);
    expectIndex(fromMemory.lineInfos(), want);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    XLineReaderDA fromFile;
    ASSERT_TRUE(fromFile.openFile(writeBytes(dir, QStringLiteral("skewed.txt"), bytes), 65536, true));
    expectIndex(fromFile.lineInfos(), want);
}

// Builds one after the other hand their blocks on: each index holds its own records only, none
// left over from a larger index before it, whether the reader is new or rebuilt.
TEST(LineIndexStorage, BlocksHandedOnHoldOnlyTheirOwnRecords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string big = shortLines(3 * kBatchRecords, 1);
    const std::string small = shortLines(kBatchRecords / 2, 2);
    const std::string cut = std::string(300000, 'x') + "\n" + shortLines(kBatchRecords, 3);
    const QString bigPath = writeBytes(dir, QStringLiteral("big.txt"), big);
    const QString smallPath = writeBytes(dir, QStringLiteral("small.txt"), small);
    const QString cutPath = writeBytes(dir, QStringLiteral("cut.txt"), cut);
    struct Step
    {
        const QString* path;
        const std::string* bytes;
        unsigned long long maxLen;
    };
    const Step steps[] = {{&bigPath, &big, 65536}, {&smallPath, &small, 65536}, {&bigPath, &big, 65536},
                          {&cutPath, &cut, 100},   {&bigPath, &big, 3},         {&smallPath, &small, 65536}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.path->toStdString() + " " + std::to_string(step.maxLen));
        XLineReaderDA reader;
        ASSERT_TRUE(reader.openFile(*step.path, step.maxLen, true));
        expectIndex(reader.lineInfos(), referenceIndex(*step.bytes, step.maxLen));
    }

    // one reader rebuilt with other cuts, and a block in memory after a mapped file
    XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(bigPath, 65536, true));
    for (unsigned long long maxLen : {4ull, 65536ull, 2ull}) {
        SCOPED_TRACE(maxLen);
        reader.re_load(maxLen);
        expectIndex(reader.lineInfos(), referenceIndex(big, maxLen));
    }
    ExactBlock block(small);
    reader.setMemory(block, 65536);
    reader.re_load(65536);
    expectIndex(reader.lineInfos(), referenceIndex(small, 65536));
    reader.seekHome();
    reader.create_internal_line_infos();
    expectIndex(reader.lineInfos(), referenceIndex(small, 65536));
}

// A block kept from a large index is not handed to a much smaller one, which would hold its
// pages for as long as it lives.
TEST(LineIndexStorage, SmallerIndexDoesNotInheritALargeBlock)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string large = shortLines(12 * kBatchRecords, 4);
    const std::string medium = shortLines(5 * kBatchRecords / 2, 5);
    const QString largePath = writeBytes(dir, QStringLiteral("large.txt"), large);
    const QString mediumPath = writeBytes(dir, QStringLiteral("medium.txt"), medium);
    size_t largeCapacity = 0;
    {
        XLineReaderDA reader;
        ASSERT_TRUE(reader.openFile(largePath, 65536, true));
        largeCapacity = reader.lineInfos().capacity();
        ASSERT_GE(largeCapacity, 12 * kBatchRecords);
    }
    XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(mediumPath, 65536, true));
    expectIndex(reader.lineInfos(), referenceIndex(medium, 65536));
    EXPECT_LT(reader.lineInfos().capacity(), 2 * reader.lineInfos().size());
    EXPECT_LT(reader.lineInfos().capacity(), largeCapacity);
}

// Readers built and dropped on several threads at once each get a block of their own.
TEST(LineIndexStorage, BuildsOnSeveralThreads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int kThreads = 4;
    std::vector<std::string> texts;
    std::vector<QString> paths;
    for (int i = 0; i < kThreads; ++i) {
        texts.push_back(shortLines(kBatchRecords * static_cast<size_t>(i + 1), static_cast<unsigned int>(i + 10)));
        paths.push_back(writeBytes(dir, QStringLiteral("t%1.txt").arg(i), texts.back()));
    }
    std::vector<std::vector<Rec>> want;
    for (const std::string& t : texts)
        want.push_back(referenceIndex(t, 65536));
    std::vector<std::string> problems(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 3; ++round) {
                // each thread takes the texts in its own order
                const int k = (i + round) % kThreads;
                XLineReaderDA reader;
                if (!reader.openFile(paths[k], 65536, true)) {
                    problems[i] = "cannot open";
                    return;
                }
                const std::vector<XLineInfo>& got = reader.lineInfos();
                if (got.size() != want[k].size()) {
                    problems[i] = "record count of text " + std::to_string(k);
                    return;
                }
                for (size_t r = 0; r < got.size(); ++r) {
                    if (!(want[k][r] == got[r])) {
                        problems[i] = "record " + std::to_string(r) + " of text " + std::to_string(k);
                        return;
                    }
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(problems[i], "") << "thread " << i;
}

// A block of line feeds only: one record per byte, as many as the guess allows at most.
TEST(LineIndexStorage, OneRecordPerByte)
{
    const std::string bytes(3u << 20, '\n');
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    XLineReaderDA fromFile;
    ASSERT_TRUE(fromFile.openFile(writeBytes(dir, QStringLiteral("lf.txt"), bytes), 65536, true));
    const std::vector<XLineInfo>& got = fromFile.lineInfos();
    ASSERT_EQ(got.size(), bytes.size());
    EXPECT_EQ(indexProblem(got, bytes.size(), 65536), "");
    EXPECT_EQ(got.back().posMemory, bytes.size() - 1);
    EXPECT_EQ(got.back().lineNumber, bytes.size() - 1);
}
