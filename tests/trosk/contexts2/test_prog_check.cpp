// The application-list check "prog" run twice through the program: the same sums both times.

#include "ContextRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

namespace {

QString loggedSum(const QString& out)
{
    static const QRegularExpression sum(QStringLiteral("MD5 sums are equal, MD5:(\\S+)"));
    const QRegularExpressionMatch m = sum.match(out);
    return m.hasMatch() ? m.captured(1) : QString();
}

TEST(ProgCheck, TwoRunsLogTheSameSum)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    std::vector<ctxtest::Run> runs(2);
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

} // namespace
