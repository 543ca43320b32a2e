// The test log capture: captures may follow one another in one process, and each sees only what
// was logged while it lived.
#include "common/LogCapture.h"
#include "common/LogCaptureScope.h"

#include <orv/Log.h>
#include <orv/Logger.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

QStringList texts(const std::vector<LogCapture::Line>& lines)
{
    QStringList out;
    for (const LogCapture::Line& l : lines)
        out << l.text;
    return out;
}

// The logger runs, and its start-up lines went to a capture of their own.
void startLogger()
{
    LogCapture startsTheLogger;
}

} // namespace

TEST(LogCapture, CapturesOneAfterAnotherEachSeeTheirOwnLines)
{
    startLogger();
    for (int round = 0; round < 3; ++round) {
        orv::logDebug("before capture $", round);
        LogCapture log;
        orv::logDebug("inside capture $", round);
        orv::logError("error in capture $", round);
        const QStringList got = texts(log.lines());
        EXPECT_EQ(got, (QStringList{QStringLiteral("inside capture %1").arg(round),
                                    QStringLiteral("error in capture %1").arg(round)}))
            << round;
        ASSERT_NE(log.find(log.lines(), QStringLiteral("error in capture %1").arg(round)), nullptr);
    }
}

TEST(LogCapture, LinesFromAnotherThreadBeforeTheQuestionAreIn)
{
    LogCaptureScope log;
    std::thread worker([] { orv::logInfo("from the worker"); });
    worker.join();
    EXPECT_TRUE(log.has(QStringLiteral("from the worker")));
    // the first answer is kept
    orv::logInfo("too late");
    EXPECT_FALSE(log.has(QStringLiteral("too late")));
}

TEST(LogCapture, NestedCapturesShareTheLines)
{
    startLogger();
    LogCapture outer;
    orv::logDebug("one");
    {
        LogCapture inner;
        orv::logDebug("two");
        EXPECT_EQ(texts(inner.lines()), QStringList{QStringLiteral("two")});
    }
    EXPECT_EQ(texts(outer.lines()), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

TEST(LogCapture, ACaptureThatStartsTheLoggerSeesItsStartLines)
{
    if (orv::Logger::isRunning())
        GTEST_SKIP() << "the logger was started by an earlier case of this process";
    LogCapture first;
    orv::logInfo("after start");
    const QStringList got = texts(first.lines());
    ASSERT_FALSE(got.isEmpty());
    EXPECT_TRUE(got.first().startsWith(QStringLiteral("PID:"))) << got.join('|').toStdString();
    EXPECT_EQ(got.last(), QStringLiteral("after start"));
    // the next capture starts clean
    LogCapture second;
    orv::logInfo("second");
    EXPECT_EQ(texts(second.lines()), QStringList{QStringLiteral("second")});
}
