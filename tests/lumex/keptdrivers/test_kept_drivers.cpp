// The leak check of a GUI process whose OpenGL driver is unloaded when the application goes (Mesa's
// GLX does so when Qt closes the X display): what the driver kept is no leak of the process, and
// a leak of its own is still told.
#include "common/RunProgram.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcessEnvironment>

TEST(KeptDrivers, AnUnloadedDriverLeavesNoLeakAndOwnLeaksAreStillTold)
{
    const QString program = orvtest::besideTest(ORV_UNLOAD_PATH);
    QFile exe(program);
    ASSERT_TRUE(exe.open(QIODevice::ReadOnly));
    if (!exe.readAll().contains("__asan_init"))
        GTEST_SKIP() << "built without the leak checker";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // the tests' suppressions stay (LSAN_OPTIONS): none names the stand-in driver or this program
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1"));
    const struct
    {
        const char* name;
        QStringList extra;
        bool leaks;
    } rows[] = {
        {"the driver's block only", {}, false},
        {"and a leak of our own", {QStringLiteral("leak")}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const orvtest::RunResult run =
            orvtest::runProgram(program, QStringList{orvtest::besideTest(ORV_KEPT_DRIVER_PATH)} + row.extra, env);
        const std::string out = run.out.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("128 byte(s)"))) << out;
        EXPECT_FALSE(run.out.contains(QStringLiteral("<unknown module>"))) << out;
        if (!row.leaks) {
            EXPECT_EQ(run.exitCode, 0) << out;
            EXPECT_FALSE(run.out.contains(QStringLiteral("LeakSanitizer"))) << out;
            continue;
        }
        EXPECT_NE(run.exitCode, 0) << out;
        EXPECT_TRUE(run.out.contains(QStringLiteral("Direct leak of 64 byte(s) in 1 object(s)"))) << out;
        EXPECT_TRUE(run.out.contains(QStringLiteral("leakABlockOfOurOwn"))) << out;
    }
}
