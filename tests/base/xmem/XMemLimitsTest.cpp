// Memory blocks sized by a file when the memory runs short: every copy and load fails with an
// empty or false result, never by ending the program.
#include <orv/FileTools.h>
#include <orv/XByteArray.h>
#include <orv/XFileMapper.h>
#include <orv/XFileReader.h>
#include <orv/XMem.h>
#include <orv/XMemFile.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cerrno>
#include <cstdlib>
#include <functional>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr qint64 kFileBytes = qint64(128) << 20;

unsigned long long addressSpaceKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toULongLong();
    }
    return 0;
}

// the address space in use now and 32 MiB more: no copy of the file fits
bool limitAddressSpace()
{
    const unsigned long long vmKiB = addressSpaceKiB();
    struct rlimit lim;
    lim.rlim_cur = lim.rlim_max = rlim_t((vmKiB << 10) + (32ull << 20));
    return vmKiB != 0 && ::setrlimit(RLIMIT_AS, &lim) == 0;
}

// In a child: the number of the first case that did not fail cleanly, 0 when all did.
int copiesUnderLimit(const QString& path)
{
    XFileMapper mapper(path);
    XMem block(quint64(kFileBytes), 'x');
    if (!mapper.mapReadOnly() || !mapper.mem() || !limitAddressSpace())
        return 100;
    const std::function<bool()> cases[] = {
        [&] { return mapper.createByteArray().isEmpty(); },
        [&] { return block.createByteArray().isEmpty(); },
        [&] { return mapper.memCopy() == nullptr; },
        [&] {
            QBuffer buffer;
            return !mapper.writeToQBuffer(buffer) && buffer.data().isEmpty();
        },
        [&] {
            XMem m;
            return !m.loadMem(path) && m.size() == 0 && m.getErrno() == ENOMEM;
        },
        [&] {
            XMem m;
            return !m.loadFromFile(path, 0) && m.getErrno() == ENOMEM;
        },
        [&] {
            XMem m;
            return !m.loadFromFileAsString(path) && m.getErrno() == ENOMEM;
        },
        [&] {
            orv::XMemFile m;
            return !m.loadFromFile(path, 0) && m.getErrno() == ENOMEM;
        },
        [&] {
            orv::XByteArray a;
            return !a.loadFromFile(path, 0) && a.isEmpty() && a.getErrno() == ENOMEM;
        },
        [&] { return orv::readAsciiFileByteArray(path).isEmpty(); },
        [&] { return orv::readAsciiFile(path).isEmpty(); },
        [&] {
            qint64 length = -1;
            return orv::FileReader::readBufferFromFile(path, length, kFileBytes) == nullptr && length == 0;
        },
        [&] { return orv::FileReader::readXByteArrayFromFile(path, kFileBytes).isEmpty(); },
    };
    // the number of the first case that did not fail cleanly
    int failed = 0;
    for (int i = 0; i < int(sizeof(cases) / sizeof(cases[0])) && failed == 0; ++i) {
        if (!cases[i]())
            failed = i + 1;
    }
    return failed;
}

} // namespace

TEST(XMemLimitsDeathTest, CopiesAndLoadsOfAFileFailWhenMemoryIsShort)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // sparse: no disk space taken
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kFileBytes));
    }
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(std::_Exit(copiesUnderLimit(path)), testing::ExitedWithCode(0), "");
}
