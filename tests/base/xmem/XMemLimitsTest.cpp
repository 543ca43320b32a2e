// Memory blocks sized by a file when the memory runs short: every copy and load fails with an
// empty or false result, never by ending the program.
#include <orv/FileTools.h>
#include <orv/XByteArray.h>
#include <orv/XFileMapper.h>
#include <orv/XFileReader.h>
#include <orv/XMem.h>
#include <orv/XMemFile.h>

#include "common/AddressSpace.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cerrno>
#include <cstdlib>
#include <functional>

namespace {

constexpr qint64 kFileBytes = qint64(128) << 20;

// In a child: the number of the first case that did not fail cleanly, 0 when all did.
int copiesUnderLimit(const QString& path)
{
    orv::XFileMapper mapper(path);
    orv::XMem block(quint64(kFileBytes), 'x');
    // the address space in use now and 32 MiB more: no copy of the file fits
    if (!mapper.mapReadOnly() || !mapper.mem() || !orvtest::limitAddressSpace(32ull << 20))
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
            orv::XMem m;
            return !m.loadMem(path) && m.size() == 0 && m.getErrno() == ENOMEM;
        },
        [&] {
            orv::XMem m;
            return !m.loadFromFile(path, 0) && m.getErrno() == ENOMEM;
        },
        [&] {
            orv::XMem m;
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
    if (orvtest::kAddressSanitizer)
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
    EXPECT_EXIT(
        {
            const int failedCase = copiesUnderLimit(path);
            // the child made a folder of its own: nothing else removes it
            dir.remove();
            std::_Exit(failedCase);
        },
        testing::ExitedWithCode(0), "");
}
