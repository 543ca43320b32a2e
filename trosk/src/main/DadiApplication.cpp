#include "DadiApplication.h"

#include "FirstWindow.h"
#include "InstanceCall.h"
#include "TestHook.h"

#include "gui/apps/Bookmarks.h"
#include "gui/apps/LoadNotice.h"
#include "gui/apps/XAppManager.h"
#include "gui/config/DiaFirstMessage.h"
#include "gui/config/WinTroskarConfig.h"
#include "gui/WinTray.h"
#include "gui/dia/BookmarkActions.h"

#include <orv/CommandLine.h>
#include <orv/EnvTools.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/QuitSignals.h>
#include <orv/XNode.h>
#include <orv/XPrint.h>
#include <orv/XRunGuard.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/KernelGUIConfig.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XTools.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace troskar {

const QString DadiApplication::KEY = QStringLiteral("trosk");

QString DadiApplication::resultWord(int result)
{
    switch (result) {
    case DiaFirstMessage::OK:
        return QStringLiteral("OK");
    case DiaFirstMessage::OK_SAVE:
        return QStringLiteral("OK_SAVE");
    default:
        return QStringLiteral("CANCEL");
    }
}

namespace {

struct InstanceClaim
{
    std::unique_ptr<orv::XRunGuard> guard;
    bool held = false;
};

InstanceClaim& instanceClaim()
{
    static InstanceClaim claim;
    return claim;
}

void showFirstStartHint(orv::KernelGUI& kernel)
{
    orv::Orvane* root = kernel.getNodeRoot();
    if (!root || !root->getBool(QStringLiteral("flagSeeIniMessage"), true))
        return;
    const std::pair<QString, int> answer = DiaFirstMessage::showFirstMessage();
    QString text = DadiApplication::resultWord(answer.second);
    if (answer.second != DiaFirstMessage::CANCEL)
        text += QStringLiteral(", return:") + answer.first;
    orv::logDebug("sLang:$", text);
    if (answer.second == DiaFirstMessage::OK || answer.second == DiaFirstMessage::OK_SAVE)
        orv::XTools::set_lang(answer.first);
    if (answer.second == DiaFirstMessage::OK_SAVE) {
        root->set_lang(answer.first);
        root->setBool(QStringLiteral("flagSeeIniMessage"), false);
    }
}

// A later start asked for the running window: the first main window while it is open, else any shown
// window; the window manager decides whether it really comes forward.
void bringForward(QWidget* first)
{
    QWidget* target = first && first->isVisible() ? first : nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!target && w->isVisible() && w->isWindow() && !w->windowFlags().testFlag(Qt::Popup))
            target = w;
    }
    if (!target)
        return;
    if (target->isMinimized())
        target->showNormal();
    target->raise();
    target->activateWindow();
}

void loadLists()
{
    Bookmarks::ini();
    XAppManager::ini_file();
    if (!XAppManager::load()) {
        orv::logDebug("DadiApplication::trosk, XAppManager::load() == false");
        XAppManager::reset();
        orv::logDebug("DadiApplication::trosk, XAppManager::load() == false, after defaults");
    }
}

// The log closed and the standard streams flushed, the process ends without its teardown.
[[noreturn]] void endProcess(int code)
{
    orv::Logger::quit();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

// A quit on a signal ends the process here, its saves done and its background work told to stop:
// what the run built (a folder tree of a million entries takes seconds to free) goes with the
// process, and nothing of it is left to wait on.
[[noreturn]] void endAfterSignal(int code)
{
    orv::logInfo("DadiApplication::trosk, quit on a signal, exit code $", code);
    endProcess(code);
}

// A window whose native window another X client destroyed (XDestroyWindow, as `xdotool windowclose`
// does) is closed as the user's close does: the last one so ends the run, saved, instead of leaving
// the process running with no window and the instance held.
class LostWindowWatch : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        if (eventType != "xcb_generic_event_t" || !message)
            return false;
        // the layout of xcb_destroy_notify_event_t
        struct DestroyNotify
        {
            std::uint8_t responseType;
            std::uint8_t pad;
            std::uint16_t sequence;
            std::uint32_t event;
            std::uint32_t window;
        };
        constexpr std::uint8_t kDestroyNotify = 17;
        const auto* e = static_cast<const DestroyNotify*>(message);
        if ((e->responseType & 0x7f) != kDestroyNotify)
            return false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->internalWinId() != static_cast<WId>(e->window))
                continue;
            orv::logWarning("DadiApplication, the window '$' was destroyed from outside: it is closed",
                            w->windowTitle());
            QTimer::singleShot(0, w, [target = QPointer<QWidget>(w)] {
                if (target)
                    target->close();
            });
        }
        return false;
    }
};

// The user's quit ends the process here, its saves done and its windows closed: the instance is
// given up first, then the background work gets the bounded time it had before.
[[noreturn]] void endAfterQuit()
{
    DadiApplication::releaseInstance();
    orv::QuitSignals::uninstall();
    orv::logInfo("DadiApplication::trosk, the session is saved and the instance given up; the program ends");
    if (!QThreadPool::globalInstance()->waitForDone(DadiApplication::QUIT_WAIT_MS))
        orv::logWarning("DadiApplication::trosk, background work still running after $ ms",
                        DadiApplication::QUIT_WAIT_MS);
    endProcess(0);
}

} // namespace

bool DadiApplication::claimInstance()
{
    InstanceClaim& claim = instanceClaim();
    if (!claim.guard) {
        claim.guard = std::make_unique<orv::XRunGuard>(KEY);
        claim.held = claim.guard->run_instance_of_program();
        const QString why = claim.guard->unguardedReason();
        if (!why.isEmpty()) {
            // told in the log window once the start has one
            const QString note = orv::xprintF("The single-instance lock cannot be used ($); this start runs "
                                              "without it.",
                                              why);
            orv::logWarning("DadiApplication::claimInstance, $", note);
            orv::LumexTesting::addStartupWarning(note);
        }
    }
    return claim.held;
}

void DadiApplication::releaseInstance()
{
    InstanceClaim& claim = instanceClaim();
    claim.guard.reset();
    claim.held = false;
}

bool DadiApplication::startsTheProgram(int argc, char** argv)
{
    // a test run names its context first; a plain start is always the program
    if (!qEnvironmentVariableIsSet("ORVTESTING"))
        return true;
    orv::CommandLine args;
    args.fromMain(argc, argv);
    return args.getCommand() == QLatin1String("app");
}

namespace {

// The language of the stored configuration, read only: a refused start makes no file or folder.
QString storedLanguage(int argc, char** argv, const QString& companyName)
{
    orv::CommandLine args;
    args.fromMain(argc, argv);
    QString path = args.getString(QStringLiteral("cfg"));
    if (!args.hasKey(QStringLiteral("cfg"))) {
        const QString name = orv::application_name();
        path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + companyName
               + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral("-config.xml");
    }
    if (!orv::isRegularFile(path))
        return QString();
    const std::unique_ptr<orv::XNode> root(orv::XNode::parseFile(path));
    return root ? root->getString(QStringLiteral("lang"), QString()) : QString();
}

} // namespace

int DadiApplication::refuseStart(int argc, char** argv, const QString& companyName)
{
    orv::KernelGUIConfig::flagTesting = qEnvironmentVariableIsSet("ORVTESTING");
    if (argc > 0)
        orv::set_application_name(argv[0]);
    int count = argc;
    QApplication app(count, argv);
    orv::XTools::lang_ini(false);
    const QString lang = storedLanguage(argc, argv, companyName);
    if (!lang.isEmpty())
        orv::XTools::set_lang(lang);
    orv::Logger::printToCout(QStringLiteral("ONE-INSTANCE-ONLY!"));
    if (!InstanceCall::call(KEY))
        orv::Logger::printToCout(QStringLiteral("DadiApplication::refuseStart, the running instance did not answer"));
    // started from a menu there is no console: the user reads why nothing opens
    orv::XBox::warn(nullptr, QStringLiteral("Troskar"),
                    QStringLiteral("ONE-INSTANCE-ONLY!\n\n")
                        + orv::xt(QStringLiteral("Troskar is already running; use its window.")));
    return 0;
}

int DadiApplication::trosk(orv::KernelGUI& kernel)
{
    orv::Logger::setLogLevelSimple(orv::SIMPLE_LOG_LEVEL_INFO);
    // With a tray a window hidden to it still counts: the tray's window check ends the program once
    // no window is left, shown or hidden. Without one windows are only minimised, and closing the
    // last shown one ends the program, through the quit (below), so that its saves come before the
    // event loop ends.
    QApplication::setQuitOnLastWindowClosed(false);

    if (!claimInstance()) {
        // the start claims the key before it reads anything (main): a refusal ends there
        orv::logError("ONE-INSTANCE-ONLY!");
        kernel.dropConfigWrite();
        return 0;
    }
    // released when the run ends, also on the early returns below
    struct Release
    {
        ~Release() { DadiApplication::releaseInstance(); }
    } release;

    // a logout, a shutdown or Ctrl+C while the first-start hint waits ends the start as a quit does:
    // the hint is left unanswered (it comes again), the configuration is written, no window opens;
    // one that comes later, while the start loads, closes what asks and is kept for the window
    auto endedBySignal = std::make_shared<bool>(false);
    orv::QuitSignals::install([endedBySignal](int) {
        *endedBySignal = true;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                dialog->reject();
        }
    });
    // every way out of this function gives the signals back (a second call is a no-op)
    struct Uninstall
    {
        ~Uninstall() { orv::QuitSignals::uninstall(); }
    } uninstall;
    showFirstStartHint(kernel);
    if (*endedBySignal)
        return 0;

    orv::XNode* nApp = kernel.getCreateNodeApplication();
    orv::XNode* nConfig = nApp->getCreateNode(QStringLiteral("Config"), QString());
    cfg.fromNode(nConfig);

    if (!kernel.checkKeys()) {
        orv::logError("Keys !");
        return 1;
    }

    QString startPath = kernel.getString(QStringLiteral("file"), QString());
    orv::logDebug("DadiApplication::trosk <<<$>>>", startPath);
    if (startPath.isEmpty() && cfg.flagUseStartFolder)
        startPath = cfg.sStartFolder;
    // a first start (no stored switch yet) opens the home folder rather than nothing
    if (startPath.isEmpty())
        startPath = QDir::homePath();

    orv::setEnv(QStringLiteral("NOCONSOLE"), QStringLiteral("X"));

    orv::XNode* nGui = nApp->getCreateNode(QStringLiteral("GUI"), QString());
    orv::XNode* nWindow = nGui->getCreateNode(QStringLiteral("Window"), QString());

    loadLists();
    FirstWindow::connectProgramOutput();

    QWidget* win = FirstWindow::create(nWindow, startPath);
    orv::XTools::centerOnScreen(win, QSize(WIDTH, HEIGHT));

    kernel.listenerKeyPressed.add([]() {
        if (!orv::XTools::is_modifier(cfg.HotkeyCyclePreviews))
            return;
        if (QWidget* focus = QApplication::focusWidget())
            FirstWindow::cyclePreviews(focus);
    });

    // the exit saver runs before the event loop is told to end, a failure's box waiting for the user,
    // and again at each quit the user cancelled and took up later; an end that did not go through
    // the quit still saves as the loop ends
    auto saved = std::make_shared<bool>(false);
    auto saveAtExit = [nConfig, saved]() {
        *saved = true;
        cfg.toNode(nConfig);
        BookmarkActions::save(nullptr);
    };
    kernel.listenerBeforeQuit.add(saveAtExit);
    kernel.listenerAboutToQuit.add([saveAtExit, saved]() {
        if (!*saved)
            saveAtExit();
        FirstWindow::deleteTray();
    });
    // the user's quit ends the process once it has saved, as a quit on a signal does: the windows'
    // teardown (a folder tree of a million entries takes seconds to free) would hold the instance
    // while no window is left, and a start meanwhile would be refused
    kernel.listenerAboutToQuit.add([&kernel]() {
        if (kernel.isQuitting() && !kernel.isQuitUnattended() && !orv::Kernel::isRebootProgram()
            && !kernel.isConfigWritePending())
            endAfterQuit();
    });
    // the framework's own ways out (its restart, the log window's Quit) take the program's quit
    kernel.quitProgramHook = [] { return FirstWindow::quit(); };
    kernel.listenerLastWindowClosed.add([]() {
        if (!WinTray::canHideToTray())
            FirstWindow::quit();
    });
    // a logout, a shutdown or Ctrl+C in a terminal quits as Ctrl+Q does, without a question: a save
    // that fails is told on standard error, and a quit already waiting on its question ends so
    const auto quitOnSignal = [](int) {
        orv::KernelGUI::kernelGui().setQuitUnattended();
        FirstWindow::quit();
    };
    if (!orv::QuitSignals::install(quitOnSignal))
        orv::logWarning("DadiApplication::trosk, the quit signals are not caught");
    // one that came while the start loaded (a box of it may have run the event loop) quits once the
    // loop runs
    if (*endedBySignal)
        QTimer::singleShot(0, win, [quitOnSignal] { quitOnSignal(0); });

    // later starts bring this instance's window forward
    InstanceCall calls;
    calls.listen(KEY, [first = QPointer<QWidget>(win)] { bringForward(first); });

    LostWindowWatch lostWindows;
    QCoreApplication::instance()->installNativeEventFilter(&lostWindows);
    TestHook::watch(win);
    win->show();
    // what the start could not load, told once over the window
    QTimer::singleShot(0, win, [win] { LoadNotice::showPending(win); });
    const int result = kernel.execute();
    kernel.quitProgramHook = nullptr;
    // the saves are done: a signal from now on ends the process at once
    orv::QuitSignals::uninstall();
    if (kernel.isQuitUnattended())
        endAfterSignal(result);

    // windows stop their scans and searches when they close; give that work a bounded time
    if (!QThreadPool::globalInstance()->waitForDone(QUIT_WAIT_MS))
        orv::logWarning("DadiApplication::trosk, background work still running after $ ms", QUIT_WAIT_MS);
    return result;
}

} // namespace troskar
