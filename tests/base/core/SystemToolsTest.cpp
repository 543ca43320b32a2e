/*
 * Exercises the system helpers in a Linux process: shortened type names, the program's path,
 * process and thread ids, errno texts, file deletion and the console switch. Where it can, a test
 * takes its expected value from the system itself, through /proc/self/exe, getpid or strerror.
 * There is no fixture, but errno and the console flag live outside the tests, so the order of
 * calls around them matters.
 */
#include <orv/SystemTools.h>
#include <orv/XError.h>
#include <orv/ThreadTools.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <typeinfo>
#include <unistd.h>
#include <vector>

namespace orv {
namespace dadi {
class SampleFilter
{};
} // namespace dadi
} // namespace orv
class TopLevel
{};

using namespace orv;

TEST(DeMangle, ShortNames)
{
    // The cut falls after the last "::" or white space, once a pointer suffix is gone: "class
    // orv::XTree * __ptr64" gives "XTree", and "unsigned int" just "int". Template brackets are
    // not balanced, so the array of XApp ends as "XApp>".
    const std::vector<std::pair<const char*, const char*>> cases = {
        {typeid(bool).name(), "bool"},
        {typeid(int).name(), "int"},
        {typeid(unsigned int).name(), "int"},
        {typeid(double).name(), "double"},
        {typeid(orv::XError).name(), "XError"},
        {typeid(orv::XError*).name(), "XError"},
        {typeid(orv::dadi::SampleFilter).name(), "SampleFilter"},
        {typeid(TopLevel).name(), "TopLevel"},
        // names as other compilers write them
        {"class orv::XTree", "XTree"},
        {"class orv::dadi::XFilter", "XFilter"},
        {"class orv::XTree * __ptr64", "XTree"},
        {"class troskar::WinTroskar", "WinTroskar"},
        {"class orv::XTreeArray<class troskar::XApp>", "XApp>"},
        {"XTree", "XTree"},
        {"unsigned int", "int"},
        {"a\tb", "b"},
        {"*abc", "*abc"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deMangle(c.first), c.second) << c.first;
    EXPECT_EQ(deMangle(nullptr), QString());
    EXPECT_EQ(deMangle(typeid(orv::XError).name()), deMangle(typeid(orv::XError*).name()));
}

TEST(DeMangle, FullNameIsUnchanged)
{
    EXPECT_EQ(deMangleFull("class orv::XTree"), "class orv::XTree");
    EXPECT_EQ(deMangleFull(nullptr), QString());
}

TEST(SystemTools, ExecutablePath)
{
    const QString full = get_exe_path(true);
    const QFileInfo info(full);
    EXPECT_TRUE(info.isAbsolute());
    EXPECT_TRUE(info.exists());
    // Both sides are made canonical, so a symbolic link on the way to the program does not matter.
    EXPECT_EQ(info.canonicalFilePath(), QFileInfo("/proc/self/exe").canonicalFilePath());
    EXPECT_EQ(get_exe_path(false), info.absolutePath());
    EXPECT_FALSE(get_exe_path(false).endsWith('/'));
}

TEST(SystemTools, ProcessAndThreadIds)
{
    EXPECT_EQ(getCurrentProcessID(), static_cast<int>(::getpid()));
    const unsigned int mainId = getCurrentThreadID();
    EXPECT_EQ(mainId, static_cast<unsigned int>(::getpid())); // the main thread's id is the pid
    unsigned int workerId = 0;
    std::thread worker([&]() { workerId = getCurrentThreadID(); });
    // workerId may be read only after join(); sooner, the read would race with the worker's write.
    worker.join();
    EXPECT_NE(workerId, 0u);
    EXPECT_NE(workerId, mainId);
}

TEST(SystemTools, LastErrorMessage)
{
    errno = 0;
    EXPECT_EQ(getLastErrorMessage(), "ERRNO == 0");
    // Set right before the call, since a library call in between may overwrite errno.
    errno = ENOENT;
    const QString text = getLastErrorMessage();
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::number(ENOENT)));
}

TEST(SystemTools, DeleteFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("gone.txt");
    EXPECT_FALSE(deleteFile(path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    EXPECT_TRUE(deleteFile(path));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(SystemTools, HidingTheConsoleKeepsStdout)
{
    // Needs a process in which nothing has hidden the console yet.
    EXPECT_FALSE(isConsoleHidden());
    hideWindowsConsole();
    hideWindowsConsole();
    EXPECT_TRUE(isConsoleHidden());
    // fcntl gives -1 for a closed descriptor; the zero-byte write then probes stdout without
    // adding to the test output.
    EXPECT_NE(::fcntl(STDOUT_FILENO, F_GETFD), -1);
    EXPECT_GT(::write(STDOUT_FILENO, "", 0), -1);
}
