// What a start needs from its surroundings: a font scale it can fit on the screen (the display: test_surroundings).
#include "common/RunProgram.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cstdlib>

namespace {

class StartUp : public orvtest::ProgramSandboxTest
{
protected:
    StartUp() : ProgramSandboxTest(orvtest::besideTest(TROSKAR_EXE)) {}

    struct Shown
    {
        int width = 0, height = 0, areaWidth = 0, areaHeight = 0;
    };

    // one start that quits by itself; the main window's size and the screen's available size
    Shown runOnce(const QProcessEnvironment& e)
    {
        Shown s;
        int code = -2;
        auto p = start(e);
        const QString out = finish(*p, &code);
        EXPECT_EQ(code, 0) << out.toStdString();
        static const QRegularExpression shown(
            QStringLiteral("TROSKAR-TEST-HOOK: main window shown (\\d+)x(\\d+) on (\\d+)x(\\d+) "));
        const QRegularExpressionMatch m = shown.match(out);
        EXPECT_TRUE(m.hasMatch()) << out.toStdString();
        if (m.hasMatch())
            s = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
        return s;
    }

    QString storedScale() const
    {
        QFile f(configFile());
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<no file>");
        static const QRegularExpression attribute(QStringLiteral("fontScale=\"([^\"]*)\""));
        const QRegularExpressionMatch m = attribute.match(QString::fromUtf8(f.readAll()));
        return m.hasMatch() ? m.captured(1) : QStringLiteral("<none>");
    }

    bool storeScale(const QString& value) const
    {
        QFile f(configFile());
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QString text = QString::fromUtf8(f.readAll());
        f.close();
        text.replace(QRegularExpression(QStringLiteral("fontScale=\"[^\"]*\"")),
                     QStringLiteral("fontScale=\"%1\"").arg(value));
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) > 0;
    }
};

} // namespace

// A stored font scale is checked when read: what the start uses and what it writes back lie in 100..300,
// and at every scale the main window fits the screen's available area.
TEST_F(StartUp, FontScaleIsCheckedAndTheWindowFitsAtEveryScale)
{
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    const Shown plain = runOnce(e);
    ASSERT_GT(plain.areaWidth, 0);
    ASSERT_EQ(storedScale(), QStringLiteral("100"));
    const struct
    {
        const char* stored;
        int used;
    } cases[] = {{"100", 100}, {"150", 150}, {"300", 300}, {"99", 100}, {"100000", 300}, {"-5", 100}, {"many", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(storeScale(QString::fromLatin1(c.stored)));
        const Shown s = runOnce(e);
        // the scale used shows in the screen's size in the window's units
        EXPECT_LE(std::abs(s.areaWidth - plain.areaWidth * 100 / c.used), 1) << s.areaWidth;
        EXPECT_LE(std::abs(s.areaHeight - plain.areaHeight * 100 / c.used), 1) << s.areaHeight;
        EXPECT_GT(s.width, 0);
        EXPECT_LE(s.width, s.areaWidth);
        EXPECT_LE(s.height, s.areaHeight);
        EXPECT_EQ(storedScale(), QString::number(c.used));
    }
}
