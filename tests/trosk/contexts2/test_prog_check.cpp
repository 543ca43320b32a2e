// The application-list check "prog": the same sums in every run, and a changed file is found.

#include "ContextRun.h"

#include "basic/ProgramListCheck.h"

#include "gui/apps/XAppManager.h"
#include "gui/apps/XType_App.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {

QString loggedSum(const QString& out)
{
    // Without such a line in the log the result is an empty string; the test below checks for
    // that, as two missing sums would compare equal.
    static const QRegularExpression sum(QStringLiteral("MD5 sums are equal, MD5:(\\S+)"));
    const QRegularExpressionMatch m = sum.match(out);
    return m.hasMatch() ? m.captured(1) : QString();
}

TEST(ProgCheck, TwoRunsLogTheSameSum)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    std::vector<ctxtest::Run> runs(2);
    // Each run gets a world of its own, so an equal sum can't come from files the other run left
    // behind.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i].args = QStringList{QStringLiteral("prog")};
        runs[i].world = QDir(tmp.path()).filePath(QStringLiteral("world%1").arg(i));
        ASSERT_TRUE(ctxtest::makeWorld(runs[i].world));
    }
    ctxtest::runAll(runs);
    for (const ctxtest::Run& run : runs)
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
    const QString sum = loggedSum(runs[0].out);
    EXPECT_FALSE(sum.isEmpty()) << runs[0].out.toStdString();
    EXPECT_EQ(loggedSum(runs[1].out), sum);
    // no fixed file in /tmp
    for (const ctxtest::Run& run : runs)
        EXPECT_FALSE(run.out.contains(QStringLiteral("/tmp/somPrograms-launchers.bin")));
}

// What happens to the file between writing and reading it back.
void flipMiddleByte(const QString& path)
{
    QFile f(path);
    // A failed ASSERT leaves this helper but not the test that called it; the check then goes on
    // with the unchanged file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    ASSERT_GT(bytes.size(), 16);
    // XOR with a non-zero value changes the byte whatever it was, while the length stays the same,
    // so the difference lies in the contents alone.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
    // readAll left the position at the end; without going back, the write would append the bytes
    // instead of replacing them.
    f.seek(0);
    f.write(bytes);
}

void truncateToHalf(const QString& path)
{
    QFile f(path);
    // resize works on the unopened file by its name; an odd size rounds down, so 101 bytes would
    // become 50.
    ASSERT_TRUE(f.resize(f.size() / 2));
}

void replaceByOtherTree(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a tree at all");
}

TEST(ProgCheck, AChangedFileIsNeverTakenForEqual)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString path = QDir(tmp.path()).filePath(QStringLiteral("programs.bin"));
    const struct
    {
        const char* name;
        // An empty function leaves the file as written: the control row, which has to come out
        // equal.
        std::function<void(const QString&)> change;
        bool equal;
    } table[] = {
        {"unchanged", {}, true},
        {"a byte flipped", flipMiddleByte, false},
        {"cut in half", truncateToHalf, false},
        {"other contents", replaceByOtherTree, false},
    };
    for (const auto& row : table) {
        testTroskar::ProgramListCheck check(troskar::XAppManager::supporter());
        const auto outcome = check.run(path, row.change);
        // Any outcome but EQUAL will do for a changed file; the line below rules out NOT_WRITTEN,
        // so a failed write can't pass for a detected change.
        EXPECT_EQ(outcome == testTroskar::ProgramListCheck::EQUAL, row.equal) << row.name;
        EXPECT_NE(outcome, testTroskar::ProgramListCheck::NOT_WRITTEN) << row.name;
    }
}

TEST(ProgCheck, TheTreeIsTheSameInEveryRun)
{
    testTroskar::ProgramListCheck a(troskar::XAppManager::supporter());
    testTroskar::ProgramListCheck b(troskar::XAppManager::supporter());
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_EQ(a.run(QDir(tmp.path()).filePath(QStringLiteral("a.bin"))), testTroskar::ProgramListCheck::EQUAL);
    ASSERT_EQ(b.run(QDir(tmp.path()).filePath(QStringLiteral("b.bin"))), testTroskar::ProgramListCheck::EQUAL);
    EXPECT_TRUE(a.sumWritten() == b.sumWritten());
    // Ties the sum read back by one check to the sum written by the other, so the two agree on
    // both sides of the file.
    EXPECT_TRUE(a.sumRead() == b.sumWritten());
}

} // namespace
