// The process's signal settings: the quit signals' second signal, and SIGXFSZ, which the process
// catches but the programs it starts get at its default.
#include <orv/QuitSignals.h>
#include <orv/SystemTools.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// the signal mask of a line "<name>:\t<hex>" of /proc/<pid>/status, as a started program reads it
unsigned long long statusMask(const QString& status, const QString& name)
{
    const QRegularExpression re(QStringLiteral("^%1:\\s*([0-9a-fA-F]+)$").arg(name),
                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(status);
    return m.hasMatch() ? m.captured(1).toULongLong(nullptr, 16) : ~0ULL;
}

unsigned long long bitOf(int sig)
{
    return 1ULL << (sig - 1);
}

} // namespace

// A second signal while the quit the first one asked for is pending ends the process at once, by the
// signal itself: nobody may be there to answer what the quit waits on.
TEST(QuitSignals, ASecondSignalWhileTheFirstIsPendingEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        EXPECT_EXIT(
            {
                int calls = 0;
                if (!orv::QuitSignals::install([&calls](int) { ++calls; }))
                    std::_Exit(3);
                ::raise(sig);
                // the first one only asks: the quit runs from the event loop
                if (calls != 0)
                    std::_Exit(4);
                ::raise(sig);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(sig), "");
    }
}

// SIGXFSZ is caught by a handler that does nothing: a write past the file-size limit fails instead of
// ending the process. A handler is reset by exec, where an ignored signal would stay ignored in every
// program the process starts.
TEST(FileSizeSignal, CaughtHereAndAtItsDefaultInAStartedProgram)
{
    ASSERT_TRUE(orv::catchFileSizeSignal());
    struct sigaction now;
    std::memset(&now, 0, sizeof(now));
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &now), 0);
    EXPECT_NE(now.sa_handler, SIG_IGN);
    EXPECT_NE(now.sa_handler, SIG_DFL);

    QProcess child;
    child.start(QStringLiteral("cat"), {QStringLiteral("/proc/self/status")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString status = QString::fromLatin1(child.readAllStandardOutput());
    ASSERT_NE(statusMask(status, QStringLiteral("SigIgn")), ~0ULL) << status.toStdString();
    EXPECT_EQ(statusMask(status, QStringLiteral("SigIgn")) & bitOf(SIGXFSZ), 0ULL) << status.toStdString();
    EXPECT_EQ(statusMask(status, QStringLiteral("SigCgt")) & bitOf(SIGXFSZ), 0ULL) << status.toStdString();
}
