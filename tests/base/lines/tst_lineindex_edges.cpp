// Line index records where the scan changes its step: 64-byte blocks, the short-line limit of the
// fast path, the cut length, the ends of the file's read buffer, CR LF pairs split over them.
#include "testblock.h"

#include <orv/XLineReaderDA.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

using orv::XLineInfo;
using orv::XLineReaderDA;

TEST(LineIndexEdges, RecordsAroundBlockAndLimitEdges)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        unsigned long long maxLen;
    };
    std::string blockEdges;
    for (size_t k : {63, 64, 65, 1, 127, 128, 129, 62})
        blockEdges += line(k, false) + line(k, true);
    std::string fastLimit; // lines of 4096 bytes and longer leave the 64-byte scan
    for (size_t k : {4095, 4096, 4097, 4098, 10, 8191, 8192})
        fastLimit += line(k, k % 2 == 0) + "\n";
    std::string crSplit; // a CR at the end of a 64-byte block, its LF at the start of the next
    crSplit += std::string(63, 'x') + "\r\n" + std::string(62, 'x') + "\r\n" + "\r\n\r\n";
    const std::vector<Case> cases = {
        {"lines at 64-byte block edges", blockEdges, 65536},
        {"no final line feed after full blocks", blockEdges + std::string(200, 'x'), 65536},
        {"lines at the fast scan limit", fastLimit, 65536},
        {"cr lf split at a block edge", crSplit, 65536},
        {"cut shorter than a block", blockEdges, 40},
        {"cut at the block length", blockEdges, 64},
        {"cut at the block length with cr lf", line(65, true) + line(66, true) + line(64, false), 64},
        {"cut just under the fast scan limit", fastLimit, 4095},
        {"cut at the fast scan limit", fastLimit, 4096},
        {"one line over the cut in pieces, no line feed", std::string(3 * 4096 + 7, 'x'), 4096},
        {"maximal length line and one byte more", line(65536, false) + line(65537, false) + line(65538, true), 65536},
        {"only line feeds", std::string(300, '\n'), 65536},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Rec> want = referenceIndex(c.bytes, c.maxLen);
        ExactBlock block(c.bytes);
        XLineReaderDA fromMemory(block, c.maxLen, true);
        expectIndex(fromMemory.lineInfos(), want);

        const QString path = dir.filePath(QStringLiteral("edges.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(c.bytes.data(), static_cast<qint64>(c.bytes.size())), static_cast<qint64>(c.bytes.size()));
        f.close();
        XLineReaderDA fromFile;
        ASSERT_TRUE(fromFile.openFile(path, c.maxLen, true));
        expectIndex(fromFile.lineInfos(), want);
        EXPECT_EQ(indexProblem(fromFile.lineInfos(), c.bytes.size(), std::max(c.maxLen, 2ull)), "");
    }
}

// Several read buffers of short, long and cut lines with CRs anywhere: every record as the plain
// rule gives it, wherever the buffer ends fall.
TEST(LineIndexEdges, ReadBufferEndsInAnyRecord)
{
    std::string bytes;
    unsigned int seed = 4242;
    while (bytes.size() < (9u << 20)) {
        seed = seed * 1103515245u + 12345u;
        const unsigned int r = seed >> 8;
        switch (r % 5) {
        case 0:
            bytes += line(1 + r % 130, r & 0x100000);
            break;
        case 1:
            bytes += line(60 + r % 10, r & 0x100000);
            break;
        case 2:
            bytes += line(1 + r % 9000, r & 0x100000);
            break;
        case 3:
            bytes += std::string(1 + r % 70000, 'x');
            break; // joins the next line
        default:
            bytes += "\r";
            break;
        }
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chunks.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    f.close();
    for (unsigned long long maxLen : {100ull, 4096ull, 65536ull}) {
        SCOPED_TRACE(maxLen);
        XLineReaderDA fromFile;
        ASSERT_TRUE(fromFile.openFile(path, maxLen, true));
        expectIndex(fromFile.lineInfos(), referenceIndex(bytes, maxLen));
    }
}
