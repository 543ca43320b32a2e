// Further main windows and the windows beside them: every frame on a small screen (the offscreen
// platform's 800 x 600, frames of 2 px), a second window that leaves no pixel-sized window behind and,
// once closed, no listener.
#include "gui/WinTroskar.h"
#include "gui/config/WinTroskarConfig.h"
#include "gui/properties/WinProperties.h"

#include "common/LogCapture.h"
#include "common/MainWindowTest.h"
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/lumex/XLabel.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTreeViewFiles.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using orvtest::processUntil;
using troskar::WinTroskar;

namespace {

class Windows : public orvtest::MainWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(useNewConfiguration());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a")));
        ASSERT_NO_FATAL_FAILURE(write(QStringLiteral("a/f.txt"), QByteArray(1500, 'x')));
        troskar::cfg.flagConfirmQuit = false;
        troskar::cfg.flagUseStartFolder = false;
    }

    void TearDown() override
    {
        orv::XTools::set_modifier(0);
        MainWindowTest::TearDown();
    }

    static QString rectText(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    // the window's whole frame, title bar included, comes to lie in the available area
    static ::testing::AssertionResult frameOnScreen(QWidget* w)
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        if (processUntil([w, area]() { return area.contains(w->frameGeometry()); }, 10000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "frame " << rectText(w->frameGeometry()).toStdString() << " on " << rectText(area).toStdString();
    }

    template <typename T>
    static T* shownWindow(const QWidget* besides = nullptr)
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = dynamic_cast<T*>(top);
            if (w && w != besides && w->isVisible())
                return w;
        }
        return nullptr;
    }
};

// Makes the folders of dir/seg/seg/... with relative steps until the path is longer than length
// (longer than PATH_MAX when asked: the calls with whole paths refuse those) and writes name
// into the last one; the file's path, empty on a failure.
QString deepFile(const QString& dir, const QString& seg, int length, const QString& name)
{
    int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return QString();
    QString path = dir;
    const QByteArray step = QFile::encodeName(seg);
    bool ok = true;
    while (ok && path.size() + 1 + name.size() < length) {
        ok = ::mkdirat(fd, step.constData(), 0755) == 0 || errno == EEXIST;
        const int next = ok ? ::openat(fd, step.constData(), O_RDONLY | O_DIRECTORY) : -1;
        ::close(fd);
        fd = next;
        ok = ok && fd >= 0;
        path += QLatin1Char('/') + seg;
    }
    if (!ok)
        return QString();
    const int out = ::openat(fd, QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::close(fd);
    if (out < 0)
        return QString();
    ok = ::write(out, "text\n", 5) == 5;
    ::close(out);
    return ok ? path + QLatin1Char('/') + name : QString();
}

// Removes what deepFile made below dir, with relative steps again.
void removeDeep(const QString& dir, const QString& seg, const QString& name)
{
    const QByteArray step = QFile::encodeName(seg);
    std::vector<int> parents;
    int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    while (fd >= 0) {
        const int next = ::openat(fd, step.constData(), O_RDONLY | O_DIRECTORY);
        if (next < 0)
            break;
        parents.push_back(fd);
        fd = next;
    }
    if (fd >= 0) {
        ::unlinkat(fd, QFile::encodeName(name).constData(), 0);
        ::close(fd);
    }
    while (!parents.empty()) {
        ::unlinkat(parents.back(), step.constData(), AT_REMOVEDIR);
        ::close(parents.back());
        parents.pop_back();
    }
}

} // namespace

TEST_F(Windows, EveryWindowsFrameLiesOnTheScreen)
{
    // the first start: centred at 1200 x 600
    WinTroskar* first = WinTroskar::new_win(path("a"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    ASSERT_NE(first->frameGeometry(), first->geometry()) << "the platform draws no frame: nothing to check";
    EXPECT_TRUE(frameOnScreen(first));

    // Ctrl+N: the bounds stored in the shared node come from the first window
    WinTroskar* second = first->on_open_new_win_here(QFileInfo(path("a")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
    EXPECT_TRUE(frameOnScreen(second));

    // the properties: every copy button inside the window
    first->on_open_stand_alone_preview(QFileInfo(path("a/f.txt")));
    auto* properties = shownWindow<troskar::WinProperties>();
    ASSERT_NE(properties, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(properties));
    EXPECT_TRUE(frameOnScreen(properties));
    int buttons = 0;
    for (QAbstractButton* b : properties->findChildren<QAbstractButton*>()) {
        if (!b->isVisible())
            continue;
        ++buttons;
        const QRect inWindow(b->mapTo(properties, QPoint(0, 0)), b->size());
        EXPECT_TRUE(properties->rect().contains(inWindow))
            << b->text().toStdString() << " at " << rectText(inWindow).toStdString();
    }
    EXPECT_GE(buttons, 5);

    // the view window of a file
    WinTroskar::open_stand_alone_preview(QFileInfo(path("a/f.txt")));
    QWidget* view = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowTitle().contains(QLatin1String("f.txt")) && top != properties)
            view = top;
    }
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(frameOnScreen(view));
}

// Ctrl+N leaves the Control counted (on X11 its release carries the modifier): the new window's
// first selection is no Ctrl-click, whose drag would show a 1 x 1 window that takes the next input.
TEST_F(Windows, NewWindowFromTheKeysStartsNoDragAndLeavesNoPixelSizedWindow)
{
    WinTroskar* w = openWindow(path("a"));
    ASSERT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("a"); }, 10000));
    LogCapture log;
    QTest::keyClick(w, Qt::Key_N, Qt::ControlModifier);
    orv::XTools::set_modifier(Qt::ControlModifier);
    WinTroskar* here = nullptr;
    ASSERT_TRUE(processUntil([&here, w]() { return (here = shownWindow<WinTroskar>(w)) != nullptr; }, 10000));
    ASSERT_TRUE(processUntil([here]() { return here->currentFile().fileName() == QLatin1String("a"); }, 10000));
    // the folder's listing and its reload arrive while the Control is still counted
    processUntil([] { return false; }, 500);
    const auto lines = log.lines();
    EXPECT_FALSE(log.anyContains(lines, QStringLiteral("drop_file, drop ***"))) << "the new window started a drag";
    for (QWindow* top : QGuiApplication::topLevelWindows()) {
        if (top->isVisible()) {
            EXPECT_TRUE(top->width() >= 10 && top->height() >= 10)
                << "a visible window of " << top->width() << " x " << top->height();
        }
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible()) {
            EXPECT_TRUE(top->width() >= 10 && top->height() >= 10)
                << top->metaObject()->className() << " of " << top->width() << " x " << top->height();
        }
    }
}

// A second window closed by the window manager, then Ctrl+Q in the first. The closed window waits
// for its deletion while its folder model may still report the folder it showed: nothing of the
// window may answer (once its parts go, such a call lands in freed memory).
TEST_F(Windows, ClosedSecondWindowLeavesNoListenerAndTheFirstQuitsCleanly)
{
    WinTroskar* first = openWindow(path("a"));
    ASSERT_TRUE(processUntil([first]() { return first->currentFile().fileName() == QLatin1String("a"); }, 10000));
    QPointer<WinTroskar> second = first->on_open_new_win_here(QFileInfo(path("a")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.data()));
    ASSERT_TRUE(processUntil([second]() { return second->currentFile().fileName() == QLatin1String("a"); }, 10000));
    QFileSystemModel* model = second->treeView->get_model_FS();
    const QString shown = second->currentFile().absoluteFilePath();

    // the window manager's close reaches the window as a close event of its native window
    QCloseEvent close;
    QCoreApplication::sendEvent(second->windowHandle(), &close);
    ASSERT_FALSE(second.isNull());
    ASSERT_FALSE(second->isVisible());
    {
        LogCapture log;
        // the model's report, and what the tree hands on (a report of a folder listed a moment
        // ago reaches the tree's listeners only when its interval ends)
        emit model->directoryLoaded(shown);
        second->treeView->listenerDirectoryLoaded.fire(shown);
        second->treeView->listenerSelectedFile.fire(QFileInfo(path("a/f.txt")));
        EXPECT_FALSE(log.anyContains(log.lines(), QStringLiteral("WinTroskar::setUp - dir reload")))
            << "the closed window took the report";
        EXPECT_EQ(second->currentFile().absoluteFilePath(), shown) << "the closed window took the selection";
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());

    first->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));
    QPointer<WinTroskar> alive(first);
    EXPECT_EQ(quitWithCtrlQ(first), 0);
    EXPECT_TRUE(alive.isNull());
}

// A long path, one of 606 characters or one longer than PATH_MAX, is shown cut in the status bar
// and never widens the main window, shown in the window or opened as its folder.
TEST_F(Windows, LongPathsNeverWidenTheMainWindow)
{
    troskar::cfg.flagStatusBar = true;
    struct Case
    {
        const char* name;
        QString seg;
        int length;
    } cases[] = {{"606 characters", QString(60, QLatin1Char('d')), 606},
                 {"longer than PATH_MAX", QString(250, QLatin1Char('e')), 4600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = deepFile(dir.path(), c.seg, c.length, QStringLiteral("file.txt"));
        ASSERT_FALSE(file.isEmpty());
        ASSERT_GE(file.size(), c.length - c.seg.size());

        WinTroskar* w = openWindow(path("a"), QSize(700, 500));
        ASSERT_NE(w->labelStatus, nullptr);
        const int width = w->width();
        WinTroskar::set_status_bar_file(w->treeView, QFileInfo(file));
        ASSERT_TRUE(processUntil([w, &file]() { return w->labelStatus->text().contains(file); }, 10000));
        processUntil([] { return false; }, 200);
        EXPECT_EQ(w->width(), width);
        EXPECT_LT(w->minimumSizeHint().width(), 700);
        EXPECT_LT(w->labelStatus->minimumSizeHint().width(), 700);
        EXPECT_TRUE(frameOnScreen(w));
        // the path is shown, cut where it does not fit
        EXPECT_LT(w->labelStatus->width(), w->width());

        // a window opened on the long path's folder
        WinTroskar* deep = WinTroskar::new_win(QFileInfo(file).absolutePath());
        ASSERT_NE(deep, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(deep));
        WinTroskar::set_status_bar_file(deep->treeView, QFileInfo(file));
        processUntil([] { return false; }, 300);
        EXPECT_TRUE(frameOnScreen(deep));
        EXPECT_LE(deep->width(), QGuiApplication::primaryScreen()->availableGeometry().width());
        deep->close();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // the temporary folder cannot remove a path longer than PATH_MAX itself
        removeDeep(dir.path(), c.seg, QStringLiteral("file.txt"));
    }
}
