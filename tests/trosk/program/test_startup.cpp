// What a start needs from its surroundings: a font scale it can fit on the screen, a start path the
// window can show (the display: test_surroundings).
#include "common/RunProgram.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cstdlib>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Makes a file below root whose path is `length` characters long, folder by folder (past PATH_MAX
// no call takes the whole path); the path, empty when it could not be made.
QString makeDeepFile(const QString& root, int length)
{
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QString path = root;
    const QString folder(200, QLatin1Char('d'));
    // the file's name keeps 50 to 250 characters
    while (fd >= 0 && length - path.size() - 1 > 250) {
        const QByteArray name = QFile::encodeName(folder);
        const int next = ::mkdirat(fd, name.constData(), 0700) == 0
                             ? ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                             : -1;
        ::close(fd);
        fd = next;
        path += QLatin1Char('/') + folder;
    }
    if (fd < 0)
        return QString();
    const QString file(length - path.size() - 1, QLatin1Char('f'));
    const int made = ::openat(fd, QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ::close(fd);
    if (made < 0)
        return QString();
    ::close(made);
    return path + QLatin1Char('/') + file;
}

} // namespace

// A start path the folder tree cannot show (a file too deep to open, a folder or a device the tree
// leaves out): the window shows the nearest folder above it that the tree shows and says why in a
// box over the window.
TEST_F(StartUp, APathTheTreeCannotShowOpensTheNearestFolderAndSaysWhy)
{
    const QString deep = makeDeepFile(tmp.path(), 6333);
    ASSERT_EQ(deep.size(), 6333);
    // the deepest folder of the path that a call can still take whole
    QString reachable = deep.left(deep.lastIndexOf(QLatin1Char('/')));
    while (QFile::encodeName(reachable).size() >= PATH_MAX)
        reachable = reachable.left(reachable.lastIndexOf(QLatin1Char('/')));
    const struct
    {
        QString path;
        QString reason;
        QString shown;
    } cases[] = {
        {deep, QStringLiteral("its path is too long"), reachable},
        {QStringLiteral("/proc"), QStringLiteral("the folder tree leaves out /proc"), QStringLiteral("/")},
        {QStringLiteral("/dev/zero"), QStringLiteral("the folder tree leaves out /dev"), QStringLiteral("/")},
    };
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.left(40).toStdString());
        int code = -2;
        auto p = start(e, {QStringLiteral("app"), QStringLiteral("--file"), c.path});
        const QString out = finish(*p, &code);
        EXPECT_EQ(code, 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("box text 'cannot open: ") + c.reason + QLatin1Char('\n')))
            << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("\n\nShown instead: "))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral(" title 'TRO ") + c.shown + QStringLiteral("'\n")))
            << out.toStdString();
    }
}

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
