/*
 * Runs the GUI application object: it watches the keys, guards the quit, finds the well-known
 * nodes of the configuration tree and sets up style and debug switches. Key events pass an event
 * filter that records the modifiers and wakes one of two pooled workers, which gather a burst of
 * keys into a single listener call in the GUI thread. A quit goes through quitProgram and, unless
 * a hook replaces it, quitAfterSaving, which writes a pending configuration and may ask the user
 * before the event loop is left. The quitting flag keeps a second quit out until the first is
 * cancelled or the loop has ended. The style and switch setups need the application node to be in
 * place.
 */
#include <orv/lumex/KernelGUI.h>

#include "kernelGui/LWThread_Key_Press.h"

#include <orv/EnvTools.h>
#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/ThreadTools.h>
#include <QMutexLocker>
#include <orv/XNode.h>
#include <orv/XThreadPool.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/KernelGUIConfig.h>
#include <orv/lumex/KeptScreens.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XModal.h>
#include <orv/lumex/XTranslate.h>
#include <orv/lumex/log/XLogWindow.h>
#include <orv/lumex/stats/XStatsWindow.h>

#include <QAbstractButton>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace orv {

QString KernelGUI::strOrvStyle;
QString KernelGUI::strOrvStyleNew;
// The modifiers of the last key event seen by keyWatcher, as Qt::KeyboardModifiers bits.
unsigned int KernelGUI::key_modifiers = 0;

namespace {

const QString kDarkStyle = QStringLiteral(":/res/style/qdarkstyle/qdarkstyle.qss");

enum class FailedSaveAnswer { Retry, QuitUnsaved, Cancel };

// the window the user works in, else the first one shown; null when every window is hidden
QWidget* quitBoxParent()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // Only a QMainWindow counts here; visible dialogs and popups are passed over, as they may
    // close and take the question with them.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && qobject_cast<QMainWindow*>(w))
            return w;
    }
    return nullptr;
}

// the failed save's question while it is open
QPointer<QMessageBox>& failedSaveBox()
{
    // A QPointer turns null by itself when the box is destroyed, so setQuitUnattended sees null
    // whenever no question is open.
    static QPointer<QMessageBox> box;
    return box;
}

// The configuration file could not be written at the quit: names the file and the reason and lets
// the user choose; closing the box cancels.
FailedSaveAnswer askFailedSave(const QString& reason, const QString& path)
{
    XModal<QMessageBox> box(QMessageBox::Warning, xt(QStringLiteral("Configuration")),
                            xt(QStringLiteral("The configuration could not be saved.")) + QStringLiteral("\n\n")
                                + reason + QStringLiteral("\n\n") + path,
                            QMessageBox::NoButton, quitBoxParent());
    box->setObjectName(QStringLiteral("failedSaveQuestion"));
    box->setInformativeText(xt(QStringLiteral("Retry after freeing space, quit without saving (the changes of this "
                                              "session are lost), or cancel and go on working.")));
    QPushButton* retry = box->addButton(xt(QStringLiteral("Retry")), QMessageBox::AcceptRole);
    QPushButton* unsaved = box->addButton(xt(QStringLiteral("Quit without saving")), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(xt(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    box->setDefaultButton(retry);
    // Makes Escape and the close button of the window count as Cancel, the answer that loses
    // nothing.
    box->setEscapeButton(cancel);
    failedSaveBox() = box.get();
    box.exec();
    // exec runs an event loop in which the parent window, and the box as its child, can be
    // destroyed. The buttons must not be touched then, and the quit counts as cancelled.
    if (!box.alive())
        return FailedSaveAnswer::Cancel;
    const QAbstractButton* clicked = box->clickedButton();
    if (clicked == retry)
        return FailedSaveAnswer::Retry;
    if (clicked == unsaved)
        return FailedSaveAnswer::QuitUnsaved;
    // Also reached when no button was clicked, as after the reject() of setQuitUnattended.
    return FailedSaveAnswer::Cancel;
}

// Built at the first call, so it can be used before or during the setup of other static objects.
XAtomic<bool>& libraryDebugFlag()
{
    static XAtomic<bool> flag(false);
    return flag;
}

XAtomic<bool>& drawLayoutFlag()
{
    static XAtomic<bool> flag(false);
    return flag;
}

} // namespace

// ---- key workers ----

LWThread_Key_Press::LWThread_Key_Press(Which w) : which(w)
{
    // The two workers are static objects that are started again and again; the pool must not
    // delete them after a run.
    setAutoDelete(false);
}

LWThread_Key_Press::~LWThread_Key_Press() = default;

LWThread_Key_Press& LWThread_Key_Press::pressWorker()
{
    static LWThread_Key_Press worker(PRESS);
    return worker;
}

LWThread_Key_Press& LWThread_Key_Press::releaseWorker()
{
    static LWThread_Key_Press worker(RELEASE);
    return worker;
}

// Starts the worker when it is idle and otherwise just adds to the queue of the run under way.
// Three presses within 10 ms make one start, three entries and one listener call. The listeners
// get no modifiers; runCustom only tests whether the queue is empty.
void LWThread_Key_Press::push(unsigned int modifiers)
{
    QMutexLocker lock(&mutex);
    if (!running.load()) {
        reuse();
        // Set under the lock before the start, so that another push cannot start the same object a
        // second time.
        running.store(true);
        XThreadPool::start_global(this, false);
    }
    queue.push_back(modifiers);
}

void LWThread_Key_Press::runCustom()
{
    // Slept without the lock: push runs in the GUI thread and would otherwise stall for these 10
    // ms. Keys that arrive meanwhile join the same call.
    QThread::msleep(10);
    QMutexLocker lock(&mutex);
    if (!queue.empty()) {
        // Copied so that the posted call does not refer to the worker.
        const Which w = which;
        qt::run_in_Gui_Thread(
            [w]() {
                // the kernel may be gone when the call arrives
                KernelGUI* kernel = KernelGUI::kernelGuiOrNull();
                if (!kernel)
                    return;
                (w == PRESS ? kernel->listenerKeyPressed : kernel->listenerKeyReleased).fire();
            },
            0);
    }
    // Cleared together with running under one lock. A push either came before and is covered by
    // the call just posted, or comes after and finds the worker idle and starts it.
    queue.clear();
    running.store(false);
}

// ---- kernel ----

KernelGUI::KernelGUI(int& argc, char** argv, char** envp, bool placeholder)
    : KernelArgv(argc, argv, placeholder),
      QApplication(argc, sharedArgv),
      Kernel(argc, sharedArgv, envp, false),
      kernelFilter(new EventFilter())
{
    // Takes the constructing thread as the main one, so the kernel has to be created there.
    mainThreadID = static_cast<long>(getCurrentThreadID());
    keepScreensUntilExit(*this);
    // Ownership goes to the application object, which deletes the filter as its child.
    kernelFilter->setParent(this);
    kernelFilter->setObjectName(QStringLiteral("KernelGUI"));
    // A filter on the application object sees the events of all objects in the GUI thread before
    // their receivers do.
    installEventFilter(kernelFilter);
    kernelFilter->add_general_filter(QStringLiteral("KernelGUI"),
                                     [this](QObject* receiver, QEvent* event) { return keyWatcher(receiver, event); });
    QObject::connect(this, &QCoreApplication::aboutToQuit, this, [this]() { on_quit(); });
    QObject::connect(this, &QGuiApplication::applicationStateChanged, this,
                     [this](Qt::ApplicationState) { listenerApplicationStateChanged.fire(); });
    QObject::connect(this, &QApplication::focusChanged, this,
                     [this](QWidget*, QWidget*) { listenerFocusChanged.fire(); });
    QObject::connect(this, &QGuiApplication::lastWindowClosed, this, [this]() { listenerLastWindowClosed.fire(); });
}

KernelGUI::~KernelGUI()
{
    // Taken off first, so that no further key event starts a worker while the loop below waits.
    // The wait ends after 200 steps of 5 ms, about one second, even if a worker is still busy.
    removeEventFilter(kernelFilter);
    // key workers still sleeping finish before the application object goes
    for (int i = 0;
         i < 200 && (LWThread_Key_Press::pressWorker().isBusy() || LWThread_Key_Press::releaseWorker().isBusy()); ++i)
        QThread::msleep(5);
}

// Null both when there is no kernel and when the kernel is one without a GUI, because the cast
// then fails.
KernelGUI* KernelGUI::kernelGuiOrNull()
{
    return dynamic_cast<KernelGUI*>(Kernel::kernel());
}

KernelGUI& KernelGUI::kernelGui()
{
    KernelGUI* kernel = kernelGuiOrNull();
    if (!kernel) {
        logError("KernelGUI::kernelGui, NO GUI KERNEL FOUND - exit Application within 5 sec");
        // _exit skips the exit handlers and static destructors, so the logger is ended by hand
        // before the pause.
        Logger::quit();
        QThread::msleep(fatalPauseMs());
        _exit(1);
    }
    return *kernel;
}

// Sees each event ahead of the event filters and the receiver. The result of filterOrvEvents is
// not used, so it cannot hold an event back.
bool KernelGUI::notify(QObject* receiver, QEvent* event)
{
    filterOrvEvents(receiver, event);
    return QApplication::notify(receiver, event);
}

QString KernelGUI::toString() const
{
    return QStringLiteral("KernelGUI");
}

// Returns the code given to QCoreApplication::exit, such as EXIT_UNSAVED from quitAfterSaving.
int KernelGUI::execute()
{
    return QApplication::exec();
}

// Watches without consuming: the result is always false, so the event goes on to its receiver. A
// key event first reaches the native window object and then the widget; the widget test keeps the
// first of these from being counted.
bool KernelGUI::keyWatcher(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        key_modifiers = static_cast<unsigned int>(static_cast<QKeyEvent*>(event)->modifiers());
        if (receiver->isWidgetType())
            LWThread_Key_Press::pressWorker().push(key_modifiers);
    } else if (event->type() == QEvent::KeyRelease) {
        // Pushed before the update, so a release carries the modifiers held until now. When Shift
        // is let go, the queue gets the Shift bit and key_modifiers then becomes 0.
        if (receiver->isWidgetType())
            LWThread_Key_Press::releaseWorker().push(key_modifiers);
        key_modifiers = static_cast<unsigned int>(static_cast<QKeyEvent*>(event)->modifiers());
    }
    return false;
}

// Returns true when the loop has been told to end, false when a quit is already under way or the
// user cancelled. A code other than 0 skips the saving altogether. The loop comes round again only
// for the answer Retry.
bool KernelGUI::quitAfterSaving(int code)
{
    if (quitting)
        return false;
    // Set before listeners and question run, since both can lead to another quit request while
    // this one is still open.
    quitting = true;
    // Fired before the pending flag is tested, so a listener that still changes the configuration
    // and sets the flag gets its write.
    listenerBeforeQuit.fire();
    while (code == 0 && configWritePending && configWriter) {
        QString reason;
        QString path;
        if (configWriter(reason, path)) {
            configWritePending = false;
            break;
        }
        // A test or console run is not held up by a question: the failed write is given up and the
        // quit goes on.
        if (KernelGUIConfig::flagTesting || KernelGUIConfig::flagConsoleOnly) {
            configWritePending = false;
            break;
        }
        // unattended is read again after this line because setQuitUnattended can be called while
        // the question runs its event loop. The Cancel that comes from the rejected box is then
        // overruled.
        const FailedSaveAnswer answer = unattended ? FailedSaveAnswer::Cancel : askFailedSave(reason, path);
        if (unattended) {
            // nobody to ask, now or since the question came: told, and the run ends unsaved
            tellUnsaved(reason, path);
            configWritePending = false;
            // A run that ends unsaved does not start again, even if the quit was asked for as a
            // restart.
            Kernel::setRebootProgram(false);
            code = EXIT_UNSAVED;
            break;
        }
        if (answer == FailedSaveAnswer::Retry)
            continue;
        if (answer == FailedSaveAnswer::QuitUnsaved) {
            logWarning("KernelGUI::quitAfterSaving, quit without saving the configuration '$'", path);
            configWritePending = false;
            break;
        }
        logInfo("KernelGUI::quitAfterSaving, quit cancelled: the configuration '$' was not saved", path);
        Kernel::setRebootProgram(false);
        // Lets a later quit through. configWritePending stays set, so that quit tries the write
        // again.
        quitting = false;
        return false;
    }
    // Only asks the loop to end. quitting stays true until on_quit runs, which keeps out requests
    // that arrive in between.
    QCoreApplication::exit(code);
    return true;
}

void KernelGUI::setQuitUnattended()
{
    // Has to be set before the reject, as quitAfterSaving reads it as soon as the question
    // returns.
    unattended = true;
    // a quit waiting on its question ends without the answer
    if (QMessageBox* box = failedSaveBox().data())
        box->reject();
}

void KernelGUI::tellUnsaved(const QString& reason, const QString& path)
{
    logError("KernelGUI::quitAfterSaving, the configuration '$' was not saved: $", path, reason);
    const QString text = xt(QStringLiteral("The configuration could not be saved.")) + QLatin1Char(' ') + path
                         + QStringLiteral(": ") + reason;
    // Goes to stderr besides the log, so that whoever started the program sees the loss without
    // opening a log file.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The restart mark is set before the quit, because the loop may be ending once the quit returns,
// and it is taken back when the quit does not happen. A hook replaces quitAfterSaving entirely and
// must report in the same way whether the program ends.
bool KernelGUI::quitProgram(bool restart)
{
    if (quitting)
        return false;
    if (restart)
        Kernel::setRebootProgram(true);
    const bool ending = quitProgramHook ? quitProgramHook() : quitAfterSaving(0);
    if (!ending && restart)
        Kernel::setRebootProgram(false);
    return ending;
}

void KernelGUI::on_quit()
{
    listenerAboutToQuit.fire();
    // the loop has ended: a later run of it may quit again
    quitting = false;
    // A log window that is still visible is left alone; a hidden one would have nobody to close
    // it.
    XLogWindow* log = XLogWindow::get_LogWindow();
    if (log && !log->isVisible())
        delete log;
}

// file and line are those of the caller, so the report of a null node names the place that needed
// it.
XNode* KernelGUI::requireApp(const char* file, int line) const
{
    if (!nApp)
        nullPointerHandling(file, line, QStringLiteral("nApp == NULL"));
    return nApp;
}

XNode* KernelGUI::getCreateNodeApplication()
{
    return requireApp(__FILE__, __LINE__)->getCreateNode(QStringLiteral("Application"), QString());
}

XNode* KernelGUI::getNodeLogger()
{
    XNode* logger = requireApp(__FILE__, __LINE__)->query(QStringLiteral("Logger"));
    if (!logger)
        ORV_FATAL_NULL(QStringLiteral("nLogger == NULL"));
    return logger;
}

// Fatal also when a root exists but is not an Orvane, since the cast gives null in that case.
Orvane* KernelGUI::getNodeRoot()
{
    auto* root = dynamic_cast<Orvane*>(requireApp(__FILE__, __LINE__)->root());
    if (!root)
        ORV_FATAL_NULL(QStringLiteral("ov == NULL"));
    return root;
}

// Dots become dashes: the test "a.b.C" with the suffix "2" gives "a-b-C-2". getCreateNodeTest and
// getNodeTest both build the name here, so one finds what the other made.
QString KernelGUI::testNodeName(const QString& suffix) const
{
    QString name = testName();
    name.replace(QLatin1Char('.'), QLatin1Char('-'));
    if (!suffix.isEmpty())
        name += QLatin1Char('-') + suffix;
    return name;
}

XNode* KernelGUI::getCreateNodeTest(const QString& suffix)
{
    XNode* testing = requireApp(__FILE__, __LINE__)->getCreateNode(QStringLiteral("Testing"), QString());
    return testing ? testing->getCreateNode(testNodeName(suffix), QString()) : nullptr;
}

// Looks up without creating anything; a missing node is logged and gives null, which callers have
// to expect.
XNode* KernelGUI::getNodeTest(const QString& suffix)
{
    XNode* testing = requireApp(__FILE__, __LINE__)->query(QStringLiteral("Testing"));
    if (!testing) {
        logWarning("KernelGUI::getNodeTest, nTesting == nullptr");
        return nullptr;
    }
    const QString name = testNodeName(suffix);
    XNode* node = testing->query(name);
    if (!node)
        logWarning("KernelGUI::getNodeTest, n == nullptr, <Testing> <$> not found", name);
    return node;
}

XNode* KernelGUI::getCreateNodeXTools(const QString& suffix)
{
    XNode* test = getCreateNodeTest(suffix);
    return test ? test->getCreateNode(QStringLiteral("XTools"), QString()) : nullptr;
}

XNode* KernelGUI::getNodeXTools(const QString& suffix)
{
    XNode* test = getNodeTest(suffix);
    return test ? test->query(QStringLiteral("XTools")) : nullptr;
}

void KernelGUI::checkRemoveEmptyToolsNode()
{
    XNode* tools = getNodeXTools(QString());
    if (!tools)
        return;
    // Gathered first and removed afterwards, so that the child list does not change while it is
    // walked.
    std::vector<XNode*> gone;
    for (XNode* child : tools->children()) {
        // A child is off when an attribute that is present says so. One without "enabled" and
        // "visible" stays.
        const bool off = (child->hasAttribute(QStringLiteral("enabled")) && !child->isEnabled(true))
                         || (child->hasAttribute(QStringLiteral("visible")) && !child->isVisible(true));
        if (off)
            gone.push_back(child);
    }
    tools->removeNodes(gone, true);
    // When the last tool is gone, the XTools node itself goes too, provided it has a parent to be
    // removed from.
    if (!tools->hasChildren() && tools->parent())
        tools->parent()->removeNode(tools, true);
}

// The comparison minds upper and lower case: "dark" is accepted, "Dark" is not. Empty counts as
// valid and means that no style is named.
bool KernelGUI::isValidOrvStyle(const QString& style)
{
    return style.isEmpty() || style == QLatin1String("dark") || style == QLatin1String("standard");
}

void KernelGUI::set_generate_config_always()
{
    qputenv("ORV_NEW_CONFIG", "true");
}

// The command line beats the application node, which beats the environment. The style sheet is
// applied here, and a failure to read it leaves the program running with a startup warning.
void KernelGUI::setupOrvStyle()
{
    strOrvStyle = QString::fromLocal8Bit(qgetenv("ORVSTYLE"));
    bool decided = false;
    if (hasKey(QStringLiteral("ORVSTYLE"))) {
        const QString value = getString(QStringLiteral("ORVSTYLE"));
        if (isValidOrvStyle(value)) {
            strOrvStyle = value;
            decided = true;
        } else {
            // An invalid value on the command line drops the environment's value too. decided
            // stays false, so the application node can still name a style.
            strOrvStyle.clear();
        }
    }
    if (!decided) {
        XNode* app = requireApp(__FILE__, __LINE__);
        if (app->hasAttribute(QStringLiteral("ORVSTYLE"))) {
            const QString value = app->getString(QStringLiteral("ORVSTYLE"));
            // An invalid value in the node is ignored and what was found before stays.
            if (isValidOrvStyle(value))
                strOrvStyle = value;
        }
    }
    if (isOrvStyleDark()) {
        // a resource, not a disk file: read through QFile
        QFile file(kDarkStyle);
        const QString sheet = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        if (!sheet.isEmpty()) {
            setStyleSheet(sheet);
        } else {
            const QString note =
                xprintF("The dark style '$' could not be read; the standard style is used.", kDarkStyle);
            logError("KernelGUI::setupOrvStyle, $", note);
            LumexTesting::addStartupWarning(note);
        }
    }
    // Both start out equal, so a later difference shows that another style has been chosen since
    // the start.
    strOrvStyleNew = strOrvStyle;
    if (isDebugFlag())
        logDebug("KernelGUI::setupOrvStyle to '$'", isOrvStyleDark() ? "dark" : "standard");
}

namespace {

// command line first, then the application node, then the environment
bool resolveSwitch(const KernelGUI& kernel, XNode* app, const QString& key)
{
    // The weakest source comes first and is overwritten: with the variable set in the environment
    // but the key false on the command line, the result is false.
    bool value = isEnv(key);
    if (kernel.hasKey(key))
        value = kernel.getBool(key, false);
    else if (app->hasAttribute(key))
        value = app->getBool(key, false);
    return value;
}

} // namespace

// Resolved once and stored in the flag; isDebugFlag reads just the flag, so later changes to the
// node or the environment have no effect until this runs again.
void KernelGUI::setupXToolsDebugFlag()
{
    setDebugFlag(resolveSwitch(*this, requireApp(__FILE__, __LINE__), QStringLiteral("ORVDEBUG_EVENT")));
}

void KernelGUI::setupDrawLayout()
{
    drawLayoutFlag().store(
        resolveSwitch(*this, requireApp(__FILE__, __LINE__), QStringLiteral("ORVDEBUG_DRAW_LAYOUT")));
}

// Opens the statistics window when the tools node of the test holds one marked visible; a missing
// attribute counts as hidden. The node is only looked up, so without it nothing is started or
// created.
void KernelGUI::startTools()
{
    XNode* tools = getNodeXTools(QString());
    if (!tools)
        return;
    for (XNode* child : tools->children()) {
        if (child->isType(QStringLiteral("XStatsWindow")) && child->getBool(QStringLiteral("visible"), false))
            XStatsWindow::toggle_show_stats();
    }
}

bool KernelGUI::isDebugFlag()
{
    return libraryDebugFlag().load();
}

void KernelGUI::setDebugFlag(bool on)
{
    libraryDebugFlag().store(on);
}

bool KernelGUI::isDrawLayout()
{
    return drawLayoutFlag().load();
}

bool KernelGUI::isAppStateActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool KernelGUI::isAppStateHidden()
{
    return QGuiApplication::applicationState() == Qt::ApplicationHidden;
}

bool KernelGUI::isAppStateInActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationInactive;
}

bool KernelGUI::isAppStateSuspended()
{
    return QGuiApplication::applicationState() == Qt::ApplicationSuspended;
}

// Tests bits, because Qt numbers the states 1, 2 and 4. ApplicationSuspended is 0, matches none of
// them and gives an empty text.
QString KernelGUI::app_state_as_toString(Qt::ApplicationState state)
{
    QString text;
    const int bits = static_cast<int>(state);
    if (bits & Qt::ApplicationHidden)
        text += QStringLiteral("HIDDEN | ");
    if (bits & Qt::ApplicationActive)
        text += QStringLiteral("ACTIVE | ");
    if (bits & Qt::ApplicationInactive)
        text += QStringLiteral("INACTIVE | ");
    // Removes the last separator: "ACTIVE | " is trimmed to "ACTIVE |", loses the bar and is
    // trimmed again to "ACTIVE".
    text = text.trimmed();
    if (text.endsWith(QLatin1Char('|')))
        text.chop(1);
    return text.trimmed();
}

} // namespace orv
