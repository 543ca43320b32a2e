/*
 * Exercises the parts of XTools that touch files, the environment, the screen, widgets and the
 * event loop. Much of this is state of the whole process, such as the working folder, environment
 * variables, the stored modifiers, the desktop hooks and the reboot flag, so tests put back what
 * they change. Desktop calls are diverted to lambdas that record their arguments and choose the
 * result. Delayed effects are observed by running the event loop until a condition holds or a
 * timer fires.
 */
#include "common/ConfigDirTest.h"
#include "common/ProcessUntil.h"

#include <orv/EnvTools.h>
#include <orv/Kernel.h>
#include <orv/lumex/XTools.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QDir>
#include <QFile>
#include <QUrl>

using namespace orv;

namespace {

// Makes the test's configuration folder the working folder as well, so that relative names and the
// cache folder resolve to the same place.
class CacheFiles : public orvtest::ConfigDirTest
{
protected:
    void SetUp() override
    {
        // The base runs first because dir is used two lines below. The old folder is saved before
        // the switch, or there would be nothing to return to.
        ConfigDirTest::SetUp();
        oldCwd = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp. The working folder belongs to the process, so
        // later tests would otherwise resolve relative names here.
        QDir::setCurrent(oldCwd);
        ConfigDirTest::TearDown();
    }
    // a file with a fixed modification time, named relative to the working folder
    void makeFile(const QString& name, qint64 msecs)
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
        // Buffered data must reach the disk before the time is set. Written later, by close, it
        // would stamp the file with the current time and change the digest.
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC), QFileDevice::FileModificationTime));
        f.close();
    }
    QString oldCwd;
};

} // namespace

// Pins cache names to fixed digests, so names stay stable between runs. The first two cases differ
// in size alone and still get different names; the third changes both time and suffix.
TEST_F(CacheFiles, NamesMatchGoldenDigests)
{
    makeFile(QStringLiteral("a.txt"), 1577836800000LL);
    const struct
    {
        qint64 msecs;
        unsigned int size;
        const char* suffix;
        const char* expected;
    } cases[] = {
        {1577836800000LL, 256, ".bin", "0DFFFBA2A9116D1FB443C506B86B23CF.bin"},
        {1577836800000LL, 128, ".bin", "D37AABEEBD3D5B735DBFE0D6515036E2.bin"},
        {1577836801000LL, 256, ".png", "A1CE0300BF1434B0B3563B48228CF03A.png"},
    };
    for (const auto& c : cases) {
        // Rewriting the file gives it the time of this case, because the name depends on the
        // file's state on disk and not just on the arguments.
        makeFile(QStringLiteral("a.txt"), c.msecs);
        EXPECT_EQ(XTools::make_cache_fileName(QStringLiteral("a.txt"), c.size, QString::fromLatin1(c.suffix)),
                  QString::fromLatin1(c.expected))
            << c.msecs << " " << c.size;
    }
    // 32 hex digits plus the four characters of .bin make 36.
    EXPECT_EQ(XTools::make_cache_fileName(QStringLiteral("a.txt"), 256, QStringLiteral(".bin")).size(), 36);
    // A source file that does not exist has no cache name, and callers get an empty string to test
    // for.
    EXPECT_TRUE(XTools::make_cache_fileName(QStringLiteral("missing.txt"), 256, QStringLiteral(".bin")).isEmpty());
}

TEST_F(CacheFiles, CacheDirectoryLiesInTheConfigFolderAndIsEmptiedThere)
{
    const QFileInfo cacheFile = XTools::get_absolute_cache_file_path(QStringLiteral("x.bin"));
    EXPECT_EQ(cacheFile.absolutePath(), QDir(dir.path()).absoluteFilePath(QStringLiteral("cache")));
    // The folder is there once a path in it has been asked for, so the file below can be opened
    // without creating it first.
    ASSERT_TRUE(QDir(cacheFile.absolutePath()).exists());
    QFile f(cacheFile.absoluteFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    XTools::empty_out_cache_dir();
    // Emptying removes the folder itself, not just the files in it.
    EXPECT_FALSE(QDir(cacheFile.absolutePath()).exists());
    EXPECT_EQ(XTools::get_absolute_config_file_path(QString()).absoluteFilePath(),
              QDir(dir.path()).absoluteFilePath(QStringLiteral("troskar-config.xml")));
}

TEST_F(CacheFiles, ConfigurationWithoutFileRemovesNothing)
{
    // a root built in memory: its folder would be the working folder
    QDir(dir.path()).mkpath(QStringLiteral("cache"));
    // Without a file name the configuration has no folder of its own. The cache folder made above
    // lies in the working folder, exactly where a relative path would find it, so its survival
    // shows that nothing was deleted by mistake.
    root->setFile(QString());
    XTools::empty_out_cache_dir();
    EXPECT_TRUE(QDir(dir.path()).exists(QStringLiteral("cache")));
}

TEST(XToolsSwitches, ShowStateFromEnvironment)
{
    const struct
    {
        const char* value;
        ORV_SHOW_ORVSTATE expected;
    } cases[] = {{"", ORV_SHOW_ORVSTATE_IN_CASE_OF_ERROR},  {"abc", ORV_SHOW_ORVSTATE_IN_CASE_OF_ERROR},
                 {"3", ORV_SHOW_ORVSTATE_IN_CASE_OF_ERROR}, {"-1", ORV_SHOW_ORVSTATE_IN_CASE_OF_ERROR},
                 {"1", ORV_SHOW_ORVSTATE_ALWAYS},           {"2", ORV_SHOW_ORVSTATE_NEVER}};
    // Just 1 and 2 select a state. Text that is no number, and numbers outside that range such as
    // 3 or -1, fall back to showing the state on errors.
    for (const auto& c : cases) {
        setEnv(QStringLiteral("orvShowState"), QString::fromLatin1(c.value));
        EXPECT_EQ(XTools::getOrvShowState(), c.expected) << c.value;
    }
    XTools::hideOrvShowState();
    EXPECT_TRUE(XTools::isShowOrvStateNever());
    // Hiding works by writing 2 to the environment variable, so the setting is visible to whatever
    // reads that variable afterwards.
    EXPECT_EQ(getEnv(QStringLiteral("orvShowState")), QStringLiteral("2"));
    // The environment outlives this test, so the variable is reset.
    setEnv(QStringLiteral("orvShowState"), QString());
}

TEST(XToolsSwitches, ModifierText)
{
    const struct
    {
        unsigned int mods;
        const char* text;
    } cases[] = {{0, ""},
                 {Qt::MetaModifier, "META"},
                 {Qt::ShiftModifier | Qt::ControlModifier, "SHIFT | CONTROL"},
                 {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, "SHIFT | CONTROL | ALT"},
                 {Qt::AltModifier | Qt::MetaModifier, "ALT | META"}};
    for (const auto& c : cases) {
        // The modifiers are stored by one call and read by another. The text lists them in the
        // order SHIFT, CONTROL, ALT, META, joined by a bar.
        XTools::set_modifier(c.mods);
        EXPECT_EQ(XTools::modifiers_as_string(), QString::fromLatin1(c.text));
    }
    XTools::set_modifier(0);
}

TEST(XToolsFiles, ImageSuffixesAndAsciiFiles)
{
    EXPECT_TRUE(XTools::isQtImage(QStringLiteral("png")));
    EXPECT_TRUE(XTools::isQtImage(QStringLiteral("jpeg")));
    // The suffix is compared with its case, so a caller holding PNG has to lower it first.
    EXPECT_FALSE(XTools::isQtImage(QStringLiteral("PNG")));
    EXPECT_FALSE(XTools::isQtImage(QStringLiteral("svg")));

    QTemporaryDir tmp;
    QFile f(tmp.filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three bytes, a zero byte, then more text. Reading stops at the zero, and 0xE4 is taken as
    // one Latin-1 character, so three characters come back.
    f.write(QByteArray("ab\xe4", 3) + QByteArray(1, '\0') + QByteArray("tail"));
    f.close();
    EXPECT_EQ(XTools::readFromAsciiFile(f.fileName()), QString::fromLatin1("ab\xe4"));
    // A file that cannot be opened gives an empty string, which looks the same as an empty file.
    EXPECT_EQ(XTools::readFromAsciiFile(tmp.filePath(QStringLiteral("none"))), QString());
}

TEST(XToolsScreen, AdaptToScreenLimits)
{
    const QRect s = XTools::screenRect();
    ASSERT_TRUE(s.isValid());
    const QRect inside(s.x() + 10, s.y() + 10, 100, 100);
    EXPECT_EQ(XTools::adapt_to_screen_limits(inside), inside);
    const QRect off(s.right() + 50, s.y(), 100, 100);
    // A rectangle past the right edge keeps its size but goes to the top left corner of the
    // screen, not to the nearest edge.
    EXPECT_EQ(XTools::adapt_to_screen_limits(off), QRect(s.topLeft(), QSize(100, 100)));
    // One larger than the screen in both directions is cut down to the screen itself.
    EXPECT_EQ(XTools::adapt_to_screen_limits(QRect(0, 0, s.width() + 10, s.height() + 10)), s);
}

// Opening files goes through the URL seam as a local-file URL, whatever the name holds.
TEST(XToolsDesktop, OpenFileUsesLocalFileUrls)
{
    QTemporaryDir tmp;
    std::vector<QUrl> opened;
    // The lambda refers to a local vector, so it must be replaced before this test returns.
    XTools::setUrlOpener([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    // In a URL string, # would start a fragment, ? a query, and %41 would decode to A. The path
    // has to come back unchanged.
    const QString odd = tmp.filePath(QStringLiteral("a #1?x=%41.txt"));
    EXPECT_TRUE(XTools::open_file_with_default_program(odd));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_EQ(opened[0].toLocalFile(), odd);
    EXPECT_TRUE(opened[0].fragment().isEmpty());
    EXPECT_TRUE(opened[0].query().isEmpty());

    XTools::setUrlOpener([](const QUrl&) { return false; });
    // The opener's answer is passed on to the caller as the result.
    EXPECT_FALSE(XTools::open_file_with_default_program(odd));
    XTools::setUrlOpener({});
}

TEST(XToolsDesktop, ShowFolderGoesThroughTheSeam)
{
    QTemporaryDir tmp;
    QFile f(tmp.filePath(QStringLiteral("b.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    std::vector<std::pair<QString, bool>> calls;
    XTools::setFolderShower([&calls](const QString& path, bool isDir) {
        calls.emplace_back(path, isDir);
        return true;
    });
    EXPECT_TRUE(XTools::showFolderInFileManager(tmp.path()));
    EXPECT_TRUE(XTools::showFolderInFileManager(f.fileName()));
    ASSERT_EQ(calls.size(), 2u);
    // The flag tells folders from files. A file is handed over under its own absolute path, not
    // that of its folder.
    EXPECT_EQ(calls[0], std::make_pair(QDir(tmp.path()).absolutePath(), true));
    EXPECT_EQ(calls[1], std::make_pair(QFileInfo(f.fileName()).absoluteFilePath(), false));
    XTools::setFolderShower([](const QString&, bool) { return false; });
    EXPECT_FALSE(XTools::showFolderInFileManager(tmp.path()));
    XTools::setFolderShower({});
}

TEST(XToolsEvents, SyncEventsRunsPostedWork)
{
    bool ran = false;
    // A queued call waits for the event loop, so ran stays false until syncEvents handles pending
    // events.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&ran]() { ran = true; }, Qt::QueuedConnection);
    XTools::syncEvents();
    EXPECT_TRUE(ran);
}

namespace {

// Records the presses it receives.
class PressRecorder : public QWidget
{
public:
    std::vector<QPoint> presses;

protected:
    void mousePressEvent(QMouseEvent* e) override { presses.push_back(e->pos()); }
};

} // namespace

TEST(XToolsWidgets, MousePressAtCentreOrPoint)
{
    PressRecorder w;
    w.resize(101, 51);
    // The point (0, 0) stands for the centre, here (50, 25) in a 101 by 51 widget. (0, 1) is taken
    // literally, so the top left pixel itself cannot be asked for.
    XTools::sendMousePress(&w, QPoint(0, 0), Qt::LeftButton);
    XTools::sendMousePress(&w, QPoint(0, 1), Qt::LeftButton);
    ASSERT_EQ(w.presses.size(), 2u);
    EXPECT_EQ(w.presses[0], w.rect().center());
    EXPECT_EQ(w.presses[1], QPoint(0, 1));
}

TEST(XToolsWidgets, LayoutWidgetsAndReplacement)
{
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* a = new QLabel(QStringLiteral("a"));
    auto* inner = new QHBoxLayout;
    auto* b = new QLabel(QStringLiteral("b"));
    layout->addWidget(a);
    layout->addLayout(inner);
    inner->addWidget(b);
    layout->addStretch(1);
    QWidget x, y;
    std::vector<QWidget*> out{&x, &y};
    // The result counts the whole vector: x and y were already in it and a is appended. The label
    // in the sub-layout and the stretch are not collected.
    EXPECT_EQ(XTools::widgetsFromLayout(layout, out), 3);
    EXPECT_EQ(out.back(), a);

    auto* c = new QLabel(QStringLiteral("c"));
    EXPECT_TRUE(XTools::widgetReplace(layout, b, c)); // found in the sub-layout
    EXPECT_EQ(inner->itemAt(0)->widget(), c);
    EXPECT_EQ(b->parent(), nullptr);
    // The replaced widget is left without a parent, so the panel will not delete it and the caller
    // must.
    delete b;
}

TEST(XToolsWidgets, FlashSetsColourThenColourAfter)
{
    QLabel label;
    XTools::flash_widget(&label, QColor(Qt::red), QColor(Qt::transparent), 10);
    EXPECT_EQ(label.styleSheet(), QStringLiteral(".QLabel{background-color:#ff0000;}"));
    // Transparent is written by name, since the #rrggbb form would lose the alpha and give black.
    const QString after = QStringLiteral(".QLabel{background-color:transparent;}");
    orvtest::processUntil([&] { return label.styleSheet() == after; });
    EXPECT_EQ(label.styleSheet(), after);

    // the widget is gone before the delayed call
    auto* gone = new QLabel;
    XTools::flash_widget(gone, QColor(Qt::red), QColor(Qt::white), 5);
    delete gone;
    bool later = false;
    // This timer fires well after the 5 ms of the flash, so the loop passes the moment when the
    // delayed call would have used the deleted label.
    QTimer::singleShot(50, [&later]() { later = true; });
    EXPECT_TRUE(orvtest::processUntil([&later] { return later; }));
}

TEST(XToolsWidgets, IconsCentringAndDrops)
{
    const QIcon scaled = XTools::get_icon(QStringLiteral(":/res/icons/ov_64x64.png"), 32, nullptr);
    ASSERT_FALSE(scaled.isNull());
    // The 64 pixel image is scaled to the requested 32. If the icon had no sizes, value(0) would
    // give an invalid size and the comparison would fail without an out-of-range access.
    EXPECT_EQ(scaled.availableSizes().value(0).width(), 32);
    EXPECT_FALSE(XTools::get_icon(QStringLiteral(":/res/icons/ov_64x64.png"), 0, nullptr).isNull());
    EXPECT_TRUE(XTools::get_icon(QStringLiteral("/nonexistent.png"), 16, nullptr).isNull());
    EXPECT_TRUE(XTools::isValidKeySequence(QKeySequence(Qt::CTRL + Qt::Key_S)));
    EXPECT_FALSE(XTools::isValidKeySequence(QKeySequence()));

    QWidget w;
    w.resize(200, 100);
    XTools::centerOnScreen(&w);
    EXPECT_EQ(w.size(), QSize(200, 100));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Half of 200 by 100 is subtracted from the centre of the available area, which leaves out
    // space taken by task bars and the like.
    EXPECT_EQ(w.pos(), QPoint(area.center().x() - 100, area.center().y() - 50));

    EXPECT_EQ(XTools::drop_file(&w, QStringLiteral("/nonexistent/file.txt")), Qt::IgnoreAction);
}

// Asked from inside the application's loop, as a menu does: an exit asked outside every loop would
// end the next loop that starts (a dialog's) at once.
TEST(XToolsEvents, RebootMarksAndLeavesTheLoop)
{
    QTimer::singleShot(0, []() { XTools::reboot_program(); });
    bool timedOut = false;
    // Ends the loop with 1 if the reboot request does not, so a failure shows up as a wrong exit
    // code instead of a hang.
    QTimer::singleShot(10000, [&timedOut]() {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(Kernel::isRebootProgram());
    // The flag is kept in Kernel beyond this test, so it is cleared again.
    Kernel::setRebootProgram(false);
}
