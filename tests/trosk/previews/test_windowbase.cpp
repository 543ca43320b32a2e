// The window base: delete on close, tray entries, the window check, icon paths.
#include "gui/IconPath.h"
#include "gui/WinTray.h"
#include "gui/WindowBase.h"
#include "dir/XContainerPreviews.h"

#include "common/LogCapture.h"
#include "common/ProcessUntil.h"

#include <orv/Kernel.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XTools.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The least a window needs to be made from the base: a file and a key, which the tray entry joins
// to a text such as "TRO /usr".
class TestWindow : public troskar::WindowBase
{
public:
    explicit TestWindow(const QString& file) : file(file) {}
    // An empty path gives a QFileInfo without a file, the case in which the entry text ends after
    // the key and a blank.
    QFileInfo currentFile() const override { return file.isEmpty() ? QFileInfo() : QFileInfo(file); }
    QString windowKey() const override { return QStringLiteral("TRO"); }

private:
    QString file;
};

using orvtest::PostedDeletes;
using orvtest::processUntil;

// the texts of the tray menu, "-" for a separator
QStringList menuTexts()
{
    QStringList out;
    for (QAction* a : troskar::WinTray::instance()->menu()->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// The tray, its commands and the style are shared by the whole process, so each test hands them
// back cleared.
class WindowBaseTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Cleared before the tray goes: the installed commands refer to local variables of the
        // test body, which no longer exist at this point.
        troskar::WinTray::commands() = troskar::WinTray::Commands();
        troskar::WinTray::destroy();
        orv::KernelGUI::strOrvStyle = QString();
    }
};

} // namespace

TEST_F(WindowBaseTest, DeletesItselfWhenClosed)
{
    // On the heap because the window deletes itself. The QPointer turns null when that happens,
    // which is the only thing left to look at afterwards.
    QPointer<TestWindow> w = new TestWindow(QStringLiteral("/tmp"));
    w->show();
    ASSERT_TRUE(w->close());
    // Closing does not delete at once, so the event loop has to turn before the pointer is null.
    EXPECT_TRUE(processUntil([&]() { return w.isNull(); }, 30000, PostedDeletes::Run));
}

TEST_F(WindowBaseTest, TrayMenuHoldsOneEntryPerWindowInSetupOrder)
{
    auto* w1 = new TestWindow(QStringLiteral("/usr"));
    auto* w2 = new TestWindow(QStringLiteral("/tmp"));
    // The order of these two calls sets the order of the entries, whichever window is shown first.
    w1->setupTray();
    w2->setupTray();
    w1->show();
    w2->show();
    // Compared only after both windows were shown, as an entry has no text before that. The first
    // six items belong to the tray itself.
    EXPECT_EQ(menuTexts(),
              (QStringList{"Quit", "-", "New Window", "-", "Reset Configuration", "-", "TRO /usr", "TRO /tmp"}));

    // closing one window removes exactly its entry
    QPointer<TestWindow> g1(w1);
    // From here w1 may dangle, so the wait looks at g1 instead.
    w1->close();
    ASSERT_TRUE(processUntil([&]() { return g1.isNull(); }, 30000, PostedDeletes::Run));
    EXPECT_EQ(menuTexts(), (QStringList{"Quit", "-", "New Window", "-", "Reset Configuration", "-", "TRO /tmp"}));
    // Deleted without being closed: the entry has to go on this way too.
    delete w2;
    EXPECT_EQ(menuTexts(), (QStringList{"Quit", "-", "New Window", "-", "Reset Configuration", "-"}));
}

TEST_F(WindowBaseTest, EntryTextFollowsTheWindowAndSecondSetupIsRefused)
{
    // Made before the second setup, so that its message is caught.
    LogCapture log;
    // Lives on the stack, so it must not be closed: a closed window deletes itself. The test ends
    // with hide() for that reason.
    TestWindow w{QString()};
    w.setupTray();
    orv::XAction* entry = w.trayAction();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->text().isEmpty()); // empty until first shown
    w.show();
    EXPECT_EQ(entry->text(), QStringLiteral("TRO ")); // key and a blank for an empty file

    // The second call leaves the first action in place, logs a message and adds no second entry to
    // the menu.
    w.setupTray();
    EXPECT_EQ(w.trayAction(), entry);
    EXPECT_TRUE(log.find(log.lines(), QStringLiteral("WindowBase::setupTray, actionShow already exists")));
    EXPECT_EQ(menuTexts().count(QStringLiteral("TRO ")), 1);
    w.hide();
}

TEST_F(WindowBaseTest, EntryMinimisesWhereNoTrayExists)
{
    // Fatal, as the steps below hold only for a system without a tray.
    ASSERT_FALSE(troskar::WinTray::canHideToTray()); // offscreen has no tray
    TestWindow w(QStringLiteral("/tmp"));
    w.setupTray();
    w.show();
    w.trayAction()->trigger(); // runs 200 ms later
    ASSERT_TRUE(processUntil([&]() { return w.isMinimized(); }, 30000, PostedDeletes::Run));
    EXPECT_TRUE(w.isVisible()); // still reachable from the task bar
    // The same entry works both ways: triggered on a minimised window, it brings the window back.
    w.trayAction()->trigger();
    ASSERT_TRUE(processUntil([&]() { return !w.isMinimized(); }, 30000, PostedDeletes::Run));
    w.hide();
}

TEST_F(WindowBaseTest, WindowCheckQuitsOnlyWhenNoWindowIsLeft)
{
    int quits = 0;
    // Counts instead of quitting, so the test process lives on when the check fires.
    troskar::WinTray::commands().quitTheApp = [&]() { ++quits; };
    // Never shown, so the check has to go by windows that exist, not by visible ones.
    auto* hidden = new TestWindow(QStringLiteral("/tmp"));
    hidden->setupTray();
    troskar::WinTray* tray = troskar::WinTray::instance();
    EXPECT_FALSE(tray->checkWindows()); // a hidden window still counts
    EXPECT_EQ(quits, 0);
    // Takes the last window away. The wait below asks for at least one quit, not exactly one, as
    // the timer may fire again.
    delete hidden;
    // the tray's own timer starts a second after the tray and looks every 500 ms
    EXPECT_TRUE(processUntil([&]() { return quits > 0; }, 5000, PostedDeletes::Run));
}

TEST_F(WindowBaseTest, QuitEntryRunsTheInstalledCommand)
{
    int quitAsked = 0;
    // The menu entry runs quitApplication, a command apart from the quitTheApp that the window
    // check uses.
    troskar::WinTray::commands().quitApplication = [&]() { ++quitAsked; };
    troskar::WinTray::instance()->actionQuit()->trigger();
    EXPECT_TRUE(processUntil([&]() { return quitAsked == 1; }, 30000, PostedDeletes::Run));
}

TEST_F(WindowBaseTest, ResetRunsOnlyWhenConfirmed)
{
    // the closed question box is the last window: it must not end the event loops of the next one
    QApplication::setQuitOnLastWindowClosed(false);
    // no window exists here: the tray's window check must not end the question's event loop
    troskar::WinTray::commands().quitTheApp = []() {};
    troskar::WinTray* tray = troskar::WinTray::instance();
    // Arms a click for 100 ms later. It has to be called before confirmReset(), which stays in the
    // question's event loop until a button is pressed.
    auto answer = [](QMessageBox::StandardButton button) {
        // The button is captured by value because the call to answer() has returned by the time
        // the timer fires.
        QTimer::singleShot(100, [button]() {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    EXPECT_EQ(box->windowTitle(), QStringLiteral("Reset Config"));
                    box->button(button)->click();
                }
            }
        });
    };
    int resets = 0;
    troskar::WinTray::commands().resetAndRestart = [&]() { ++resets; };
    answer(QMessageBox::No);
    tray->confirmReset();
    // A reset could come late, so its absence is watched for 1500 ms rather than read once.
    EXPECT_FALSE(processUntil([&]() { return resets > 0; }, 1500, PostedDeletes::Run));

    answer(QMessageBox::Yes);
    tray->confirmReset();
    EXPECT_TRUE(processUntil([&]() { return resets > 0; }, 5000, PostedDeletes::Run));
    // One in total, so the question answered with No added nothing.
    EXPECT_EQ(resets, 1);
}

// The confirmed reset marks the configuration for its initial state and restarts through the quit
// path, as the user's quit: the windows and the exit saver write what they hold first.
TEST_F(WindowBaseTest, ResetRestartsThroughTheQuitPath)
{
    // A configuration tree of the test's own, so that the reset marks this one.
    auto root = std::make_unique<orv::Orvane>();
    root->setType(QStringLiteral("Orvane"));
    root->setName(orv::Orvane::strConfigName);
    orv::KernelGUI::kernelGui().setNodeApp(root->getCreateNode(QStringLiteral("troskar"), QString()));
    int quits = 0;
    bool rebootWhenQuitting = false;
    // Reads the reboot flag inside the command: it must already be set when the quit begins, not
    // merely after resetAndRestart() returns.
    troskar::WinTray::commands().quitTheApp = [&]() {
        ++quits;
        rebootWhenQuitting = orv::Kernel::isRebootProgram();
    };
    troskar::WinTray::resetAndRestart();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(rebootWhenQuitting);
    EXPECT_TRUE(root->is_initial_state());
    // The flag belongs to the whole process and would otherwise stay set for the tests that
    // follow.
    orv::Kernel::setRebootProgram(false);
    // The node lies in the tree owned by root, so the kernel must let go of it before root is
    // freed at the end of the test.
    orv::KernelGUI::kernelGui().setNodeApp(nullptr);
}

TEST_F(WindowBaseTest, IconPathFollowsTheStyleAtEveryCall)
{
    orv::KernelGUI::strOrvStyle = QStringLiteral("standard");
    EXPECT_EQ(troskar::iconPath(QStringLiteral("copy.svg")), QStringLiteral(":/tro/icons/copy.svg"));
    // Changed between two calls for the same icon: "standard" adds no folder to the path, "dark"
    // adds its own, and nothing from the first call may be kept.
    orv::KernelGUI::strOrvStyle = QStringLiteral("dark");
    EXPECT_EQ(troskar::iconPath(QStringLiteral("copy.svg")), QStringLiteral(":/tro/icons/dark/copy.svg"));
}

TEST_F(WindowBaseTest, ProgramPageFollowsTheLanguage)
{
    // TearDown does not reset the language, so it is kept here and put back below. The check
    // between them is not fatal, so that line is reached on a mismatch too.
    const QString old = orv::XTools::lang;
    orv::XTools::lang = QStringLiteral("de");
    EXPECT_EQ(troskar::WindowBase::programPage(), QStringLiteral(":/tro/html/index.de.html"));
    orv::XTools::lang = old;
}

TEST_F(WindowBaseTest, ProgramPagesAndTrayIconsAreResources)
{
    for (const char* lang : {"en", "de", "ru"}) {
        orv::XTools::lang = QString::fromLatin1(lang);
        EXPECT_TRUE(QFile::exists(troskar::WindowBase::programPage())) << lang;
    }
    orv::XTools::lang = QStringLiteral("en");
    // The default image is looked up for each pair of style and language, six in all; the tray
    // icon depends on the style alone.
    for (const char* style : {"standard", "dark"}) {
        orv::KernelGUI::strOrvStyle = QString::fromLatin1(style);
        EXPECT_TRUE(QFile::exists(troskar::iconPath(QStringLiteral("show.svg")))) << style;
        for (const char* lang : {"en", "de", "ru"}) {
            orv::XTools::lang = QString::fromLatin1(lang);
            EXPECT_TRUE(QFile::exists(troskar::XContainerPreviews::hexDefaultImage())) << style << " " << lang;
        }
    }
    // Leaves English set for later tests, as the loops end with "ru".
    orv::XTools::lang = QStringLiteral("en");
    // These two are checked by fixed paths, whatever style is set.
    for (const char* icon : {":/tro/icons/close.svg", ":/tro/icons/reset.svg"})
        EXPECT_TRUE(QFile::exists(QString::fromLatin1(icon))) << icon;
}
