/*
 * Checks the filter for Qt messages and the frame rate counter. filteredText turns a message into
 * the bytes to print, or into nothing if it contains an installed text, and the handler writes
 * what remains to standard error. The list of texts is static and outlives a test, so the test
 * with the empty list has to run before the first installDefault. FPS takes its time in
 * milliseconds through refreshAt, so no test has to wait.
 */
#include <orv/ConsoleFilterQt.h>
#include <orv/FPS.h>

#include <gtest/gtest.h>

#include <QString>

#include <vector>

using orv::ConsoleFilterQt;

TEST(ConsoleFilterQt, EmptyListPrintsEverythingAndLongTextsAreCut)
{
    EXPECT_EQ(ConsoleFilterQt::filteredText(QStringLiteral("libpng warning: x")), QByteArray("libpng warning: x"));
    const QString longText(70000, QLatin1Char('a'));
    EXPECT_EQ(ConsoleFilterQt::filteredText(longText).size(), 65535);
    // each code unit is reduced to its low byte
    EXPECT_EQ(ConsoleFilterQt::filteredText(QString(QChar(0x141))), QByteArray("A"));
}

TEST(ConsoleFilterQt, InstalledTextsSuppressAnywhereInTheMessage)
{
    ConsoleFilterQt::installDefault();
    ConsoleFilterQt::installDefault(); // once only
    // The second call added nothing; otherwise there would be six entries.
    EXPECT_EQ(ConsoleFilterQt::listPointer.size(), 3);
    struct Case
    {
        const char* message;
        bool printed;
    };
    const Case cases[] = {
        {"libpng warning: iCCP", false},
        {"QImage: libpng warning in the middle", false},
        {"QFile::open: No file name specified", false},
        {"Empty filename passed to function", false},
        {"LIBPNG WARNING differs in case", true},
        {"a normal message", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!ConsoleFilterQt::filteredText(QString::fromLatin1(c.message)).isEmpty(), c.printed) << c.message;
}

TEST(ConsoleFilterQt, HandlerWritesUnsuppressedMessagesToStandardError)
{
    ConsoleFilterQt::installDefault();
    ::testing::internal::CaptureStderr();
    qWarning("shown %d", 1);
    qWarning("libpng warning hidden");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "shown 1\n");
}

TEST(FPS, RateOnlyAfterMoreThanASecond)
{
    orv::FPS fps;
    std::vector<float> heard;
    fps.listenerRate += [&heard](float rate) { heard.push_back(rate); };

    fps.refreshAt(5000);
    EXPECT_EQ(fps.rate(), 0.0f);
    fps.refreshAt(5500);
    fps.refreshAt(6000); // exactly 1000 ms: no update yet
    EXPECT_EQ(fps.rate(), 0.0f);
    EXPECT_TRUE(heard.empty());
    fps.refreshAt(6001);
    // Four calls, the opening one included, over 1001 ms.
    EXPECT_FLOAT_EQ(fps.rate(), 4.0f / 1.001f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0], fps.rate());
    // Reporting a rate starts a new, empty window.
    EXPECT_EQ(fps.frameCount(), 0u);
}

TEST(FPS, SixtyFramesOverOnePointTwoSeconds)
{
    orv::FPS fps;
    int calls = 0;
    fps.listenerRate += [&calls](float) { ++calls; };
    fps.refreshAt(1000); // opens the window, counted in it
    for (int i = 1; i <= 59; ++i)
        fps.refreshAt(1000 + static_cast<unsigned long long>(i) * 1200 / 59);
    // 51 frames in the first window longer than a second (1016 ms)
    EXPECT_NEAR(fps.rate(), 51.0f / 1.016f, 0.001f);
    // The last nine frames span only 184 ms, too short for a second report.
    EXPECT_EQ(calls, 1);

    // Time 0 is a real start, not a sign for an unopened window.
    orv::FPS zeroStart;
    zeroStart.refreshAt(0);
    zeroStart.refreshAt(1001);
    EXPECT_FLOAT_EQ(zeroStart.rate(), 2.0f / 1.001f);
}
