// The line reader at its limits: a file cut short while it is indexed, lengths past what a Qt
// container holds, an index larger than the memory it may take, threads that cannot start.
#include "common/AddressSpace.h"
#include "common/LogCapture.h"

#include <orv/XFileMapper.h>
#include <orv/XLineReader.h>
#include <orv/XLineReaderDA.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

using orv::XLineReaderDA;

namespace {

// count lines "line NNNNNNN of the log\n" of kLineBytes each, written to path
constexpr unsigned int kLineBytes = 24;

bool writeLines(const QString& path, unsigned int count)
{
    std::string bytes;
    bytes.reserve(size_t(count) * kLineBytes);
    char buf[32];
    for (unsigned int i = 0; i < count; ++i) {
        const int n = std::snprintf(buf, sizeof(buf), "line %07u of the log\n", i);
        bytes.append(buf, size_t(n));
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

int countContaining(const std::vector<LogCapture::Line>& lines, const QString& part)
{
    int n = 0;
    for (const LogCapture::Line& l : lines)
        n += l.text.contains(part) ? 1 : 0;
    return n;
}

// Restores the index memory limit at the end of a test.
struct IndexLimit
{
    explicit IndexLimit(unsigned long long bytes) { XLineReaderDA::setIndexMemoryLimit(bytes); }
    ~IndexLimit() { XLineReaderDA::setIndexMemoryLimit(0); }
};

} // namespace

// Lines cut above 1 MiB are indexed over the mapping; an index this large maps its pages on a
// helper thread. A file cut short under the build must leave no thread behind and an index of
// readable lines, round after round.
TEST(LineIndexLimits, FileCutShortDuringMappedBuild)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("rotated.log"));
    constexpr unsigned int kLines = 600000; // 14.4 MB
    int threadsBefore = -1;
    for (int round = 0; round < 12; ++round) {
        // the first round may start the index pool's own threads
        if (round == 1)
            threadsBefore = threadCount();
        ASSERT_TRUE(writeLines(path, kLines));
        XLineReaderDA r;
        ASSERT_TRUE(r.openFile(path, 2u << 20, false));
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), kLineBytes * 250000 + 7), 0);
        const unsigned int lines = r.create_internal_line_infos();
        EXPECT_TRUE(r.isReadFaulted());
        ASSERT_LT(lines, 250001u);
        EXPECT_GT(lines, 0u);
        for (unsigned int i : {0u, lines / 2, lines ? lines - 1 : 0u}) {
            if (i < lines) {
                EXPECT_EQ(r.lineAt(i), QString::asprintf("line %07u of the log", i));
            }
        }
        if (lines > 0) {
            EXPECT_EQ(r.lineInfoAt(lines - 1).lineNumber, lines - 1);
        }
    }
    EXPECT_EQ(threadCount(), threadsBefore) << "a build left threads running";
}

// A sparse file of 4 GiB and 4 KiB: no QByteArray or QString holds it, and the length cast to
// int would be 4,096.
TEST(LineIndexLimits, LengthsPastWhatQtContainersHold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sparse.bin"));
    const unsigned long long size = (4ull << 30) + 4096;
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const bool sized = ::ftruncate(fd, off_t(size)) == 0;
        ::close(fd);
        if (!sized)
            GTEST_SKIP() << "no sparse file of 4 GiB here";
    }
    LogCapture log;
    XLineReaderDA r;
    ASSERT_TRUE(r.openFile(path, 65536, false));
    EXPECT_TRUE(r.midString(0, size).isEmpty());
    EXPECT_TRUE(r.midString(1, (2ull << 30) + 2).isEmpty());
    EXPECT_EQ(r.midString(size - 4096, size).size(), 4096) << "what fits is still read";
    EXPECT_FALSE(r.isReadFaulted());

    orv::XFileMapper mapper(path);
    ASSERT_TRUE(mapper.mapReadOnly());
    ASSERT_NE(mapper.mem(), nullptr);
    EXPECT_TRUE(mapper.createByteArray().isEmpty());
    EXPECT_TRUE(mapper.toString(5, 5, false, true, false).isEmpty());
    QBuffer buffer;
    EXPECT_FALSE(mapper.writeToQBuffer(buffer));
    EXPECT_EQ(buffer.size(), 0);

    orv::XLineReader plain;
    plain.setMemory(&mapper, 65536);
    EXPECT_TRUE(plain.midString(0, size).isEmpty());

    const auto lines = log.lines();
    EXPECT_EQ(countContaining(lines, QStringLiteral("too many for one string")), 3);
    EXPECT_EQ(countContaining(lines, QStringLiteral("too large for a byte array")), 1);
    EXPECT_EQ(countContaining(lines, QStringLiteral("too many to show")), 1);
    EXPECT_EQ(countContaining(lines, QStringLiteral("too many for a buffer")), 1);
}

// An index over the memory it may take is refused: openFile is false and says why, on each path
// of the build (read through the descriptor, scanned in the mapping, in parallel parts, in memory).
TEST(LineIndexLimits, IndexOverItsMemoryLimitIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("big.log"));
    ASSERT_TRUE(writeLines(path, 2000000)); // 48 MB: two million records of 24 bytes
    struct Case
    {
        const char* name;
        unsigned long long maxLen;
        const char* threads;
    };
    const Case cases[] = {{"read", 65536, nullptr}, {"mapped", 2u << 20, nullptr}, {"parallel", 65536, "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.threads)
            qputenv("ORV_LINE_INDEX_THREADS", c.threads);
        {
            IndexLimit limit(8u << 20);
            LogCapture log;
            XLineReaderDA r;
            EXPECT_FALSE(r.openFile(path, c.maxLen, true));
            EXPECT_TRUE(r.isTooLarge());
            EXPECT_EQ(r.countLines(), 0u);
            EXPECT_EQ(countContaining(log.lines(), QStringLiteral("is too large")), 1);
        }
        XLineReaderDA r;
        EXPECT_TRUE(r.openFile(path, c.maxLen, true));
        EXPECT_FALSE(r.isTooLarge());
        EXPECT_EQ(r.countLines(), 2000000u);
        qunsetenv("ORV_LINE_INDEX_THREADS");
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.read(kLineBytes * 100000);
    orv::XByteArray block(bytes);
    IndexLimit limit(64u << 10);
    XLineReaderDA inMemory(block, 65536, true);
    EXPECT_TRUE(inMemory.isTooLarge());
    EXPECT_EQ(inMemory.countLines(), 0u);
}

// Under an address space limit the default bound keeps the index within it: the open fails
// without ending the program (the child's exit code tells).
TEST(LineIndexLimitsDeathTest, OpenUnderAddressSpaceLimitIsNotFatal)
{
    if (orvtest::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("empty-lines.log"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray lineFeeds(1 << 20, '\n');
        for (int i = 0; i < 32; ++i) // 32 M records: 768 MB of index
            ASSERT_EQ(f.write(lineFeeds), lineFeeds.size());
    }
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            // the address space in use now and 384 MiB more
            if (!orvtest::limitAddressSpace(384ull << 20)) {
                dir.remove();
                std::_Exit(3);
            }
            XLineReaderDA r;
            const bool refused = !r.openFile(path, 65536, true) && r.isTooLarge();
            dir.remove();
            std::_Exit(refused ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

// No thread can start (a default stack larger than the address space): the parallel build, its
// read-ahead and its page helper fall back to the calling thread and give the whole index.
TEST(LineIndexLimits, BuildWithoutThreads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("parts.log"));
    ASSERT_TRUE(writeLines(path, 2000000)); // 48 MB: over the parallel build's 32 MiB
    qputenv("ORV_LINE_INDEX_THREADS", "4");
    pthread_attr_t saved;
    ASSERT_EQ(pthread_getattr_default_np(&saved), 0);
    pthread_attr_t huge;
    ASSERT_EQ(pthread_attr_init(&huge), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&huge, size_t(1) << 50), 0);
    ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
    bool opened = false;
    unsigned long long lines = 0;
    QString last;
    {
        XLineReaderDA r;
        opened = r.openFile(path, 65536, true);
        lines = r.countLines();
        last = r.lineAt(1999999u);
    }
    pthread_setattr_default_np(&saved);
    pthread_attr_destroy(&huge);
    pthread_attr_destroy(&saved);
    qunsetenv("ORV_LINE_INDEX_THREADS");
    EXPECT_TRUE(opened);
    EXPECT_EQ(lines, 2000000u);
    EXPECT_EQ(last, QStringLiteral("line 1999999 of the log"));
}
