/*
 * Gathers static helpers for the GUI: switches, screen and window queries, hot keys, modifier
 * keys, opening addresses and files, and the thumbnail cache. Opening goes through two replaceable
 * functions behind one mutex; while none is set, the desktop's own ways are used. The file helpers
 * build on the configuration folder that Orvane reports, and each of them has its own answer for
 * when there is none. Cache paths run through cacheDirPath and makeCacheDir, which reports a
 * folder that cannot be made.
 */
#include <orv/lumex/XTools.h>

#include <orv/EnvTools.h>
#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Kernel.h>
#include <orv/Log.h>
#include <orv/MD5.h>
#include <orv/ThreadTools.h>
#include <orv/TimeTools.h>
#include <orv/XAtomic.h>
#include <orv/XPrint.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XMainWindow.h>
#include <orv/lumex/log/XLogWindow.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/WebOpener.h>
#include <orv/lumex/XTranslate.h>
#include <orv/lumex/XBox.h>
#include <orv/SaveFile.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <atomic>
#include <mutex>

namespace orv {

namespace {

// Atomic, so both values can be read and set from different threads without a lock; each stands
// alone and gives no ordering with other data.
std::atomic<bool> flagDebug{false};
std::atomic<unsigned int> guiHintValue{0};

const QString kShowState = QStringLiteral("orvShowState");

// One mutex guards both replaceable functions below. Like them it is a local static, built on
// first use, so it also works when called during the start-up of other static objects.
std::mutex& seamMutex()
{
    static std::mutex m;
    return m;
}

XTools::UrlOpener& urlOpener()
{
    static XTools::UrlOpener opener;
    return opener;
}

XTools::FolderShower& folderShower()
{
    static XTools::FolderShower shower;
    return shower;
}

// Asks the desktop's file manager over D-Bus to show the items.
bool showItemsOverDBus(const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage msg = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    msg << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Blocks the caller for at most 3000 ms. A missing file manager service or a timeout comes
    // back as an error message, not a reply, so the result is false and the caller falls back.
    const QDBusMessage reply = bus.call(msg, QDBus::Block, 3000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool defaultFolderShower(const QString& nativePath, bool isDir)
{
    if (showItemsOverDBus(nativePath))
        return true;
    // The fallback can only open a folder, not mark an item in it: for the file /a/b.txt it opens
    // /a, for the folder /a/c it opens /a/c itself.
    const QString folder = isDir ? nativePath : QFileInfo(nativePath).absolutePath();
    return XTools::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace

// ---------------------------------------------------------------- switches

bool XTools::isDebug()
{
    return flagDebug.load();
}

void XTools::setDebug(bool on)
{
    flagDebug.store(on);
    logDebug("XTools::set_debug, $", on ? "true" : "false");
}

unsigned int XTools::guiHint()
{
    return guiHintValue.load();
}

void XTools::setGuiHint(unsigned int hint)
{
    guiHintValue.store(hint);
}

// The mode lives in the environment as a number from 0 to 2. An unset variable, text such as "1x"
// and a number out of range such as 7 all give the in-case-of-error mode; blanks around the number
// do no harm.
ORV_SHOW_ORVSTATE XTools::getOrvShowState()
{
    bool ok = false;
    const int v = getEnv(kShowState).trimmed().toInt(&ok);
    if (!ok || v < 0 || v > 2)
        return ORV_SHOW_ORVSTATE_IN_CASE_OF_ERROR;
    return static_cast<ORV_SHOW_ORVSTATE>(v);
}

void XTools::setOrvShowState(ORV_SHOW_ORVSTATE mode)
{
    setEnv(kShowState, QString::number(static_cast<int>(mode)));
}

void XTools::hideOrvShowState()
{
    setOrvShowState(ORV_SHOW_ORVSTATE_NEVER);
}

bool XTools::isShowOrvStateAlways()
{
    return getOrvShowState() == ORV_SHOW_ORVSTATE_ALWAYS;
}

bool XTools::isShowOrvStateInCaseOfError()
{
    return getOrvShowState() == ORV_SHOW_ORVSTATE_IN_CASE_OF_ERROR;
}

bool XTools::isShowOrvStateNever()
{
    return getOrvShowState() == ORV_SHOW_ORVSTATE_NEVER;
}

// ---------------------------------------------------------------- screens

QRect XTools::screenRect()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        // Without a screen a fixed size is returned, so callers that place windows still get a
        // rectangle that is not empty.
        const QRect r(0, 0, 1920, 1080);
        logError("XTools::screenRect, QGuiApplication::primaryScreen() == nullptr, return $ now",
                 QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
        return r;
    }
    // The virtual geometry spans all screens of the desktop, so its top left corner need not be
    // 0,0.
    return screen->virtualGeometry();
}

QRect XTools::adapt_to_screen_limits(const QRect& r)
{
    // Tries three answers in turn: the rectangle as it is, the same size moved to the top left
    // corner, the whole screen area. On 1920x1080, an 800x600 window at 1500,700 would end at 2300
    // and moves to 0,0; one 2500 wide fits nowhere and becomes 1920x1080.
    const QRect s = screenRect();
    if (s.contains(r))
        return r;
    const QRect moved(s.topLeft(), r.size());
    if (s.contains(moved))
        return moved;
    return s;
}

// ---------------------------------------------------------------- framework windows and hot keys

std::vector<AbstractWindow*> XTools::getAbstractWindows(bool onlyVisible, bool withoutLogWindow)
{
    std::vector<AbstractWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Only top-level widgets that are an XMainWindow count; dialogs and other plain widgets
        // are passed over.
        auto* win = dynamic_cast<XMainWindow*>(w);
        if (!win)
            continue;
        if (onlyVisible && !win->isVisible())
            continue;
        if (withoutLogWindow && dynamic_cast<XLogWindow*>(win))
            continue;
        out.push_back(win);
    }
    return out;
}

void XTools::closeAllAbstractWindows(bool onlyVisible, bool withoutLogWindow)
{
    // The windows are gathered before the first one closes, so closing does not disturb the list
    // being walked.
    for (AbstractWindow* w : getAbstractWindows(onlyVisible, withoutLogWindow))
        w->closeAbstractWindow();
}

XAction* XTools::addHotKey(QWidget* w, int key, std::function<void()> fn)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    const QKeySequence keys(key);
    // Two actions with the same shortcut on one widget make the key ambiguous in Qt, and neither
    // would be triggered. The old action is therefore detached first; it is not deleted, as its
    // owner may still use it.
    for (QAction* a : w->actions()) {
        if (a->shortcut() == keys) {
            w->removeAction(a);
            logWarning("XTools::addHotKey, old action '$' bound to hotkey '$' removed", a->objectName(),
                       keys.toString(QKeySequence::PortableText));
            break;
        }
    }
    auto* action = new XAction(key, std::move(fn));
    action->setObjectName(QStringLiteral("orv.hotkey"));
    // the widget owns it, so it goes with the widget
    action->setParent(w);
    w->addAction(action);
    return action;
}

// sendEvent delivers at once, so the widget has handled the press before the pause begins. The
// widget must survive its own press handler, since the release goes to the same pointer.
void XTools::simulateMouseClickLeft(QWidget* w, const QPoint& pos)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    const QPoint global = w->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    xSleep(50);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

unsigned int XTools::getLongestXLabel(const std::vector<QString>& texts)
{
    // The result is never below 10, which is also the answer for an empty list. A text 80 pixels
    // wide with margins of 4 on both sides counts as 88. Labels are built to measure with their
    // real font, so this needs a running QApplication.
    int widest = 10;
    for (const QString& text : texts) {
        XLabel label(text);
        const QMargins m = label.contentsMargins();
        widest = std::max(widest, m.left() + label.fontMetrics().horizontalAdvance(text) + m.right());
    }
    return static_cast<unsigned int>(widest);
}

// ---------------------------------------------------------------- GUI thread and process

void XTools::run_in_gui_thread(std::function<void()> work, unsigned int ms)
{
    qt::run_in_Gui_Thread(std::move(work), ms);
}

void XTools::syncEvents()
{
    logDebug("syncEvents");
    // Handles user input and timers too, so slots can run, and even re-enter the caller, before
    // this returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    logDebug("syncEvents");
}

void XTools::exitGui(int code)
{
    // Only tells the event loop to end; the code after the call still runs.
    QCoreApplication::exit(code);
}

void XTools::reboot_program()
{
    // the program's own quit saves; the runner re-executes /proc/self/exe once the event loop has ended
    if (KernelGUI* kernel = KernelGUI::kernelGuiOrNull()) {
        kernel->quitProgram(true);
        return;
    }
    // Without a KernelGUI the flag is raised before the loop is told to end, so it is already set
    // when the loop returns.
    Kernel::setRebootProgram(true);
    QCoreApplication::exit(0);
}

// ---------------------------------------------------------------- modifiers

unsigned int XTools::modifier()
{
    return KernelGUI::modifier();
}

void XTools::set_modifier(unsigned int m)
{
    KernelGUI::set_mofifier(m);
}

// Compares the whole mask: with Control and Shift both held, asking for Control gives false here,
// while is_modifier_control() tests its one bit and gives true.
bool XTools::is_modifier(unsigned int m)
{
    return modifier() == m;
}

bool XTools::is_modifier_shift()
{
    return (modifier() & Qt::ShiftModifier) != 0;
}

bool XTools::is_modifier_control()
{
    return (modifier() & Qt::ControlModifier) != 0;
}

bool XTools::is_modifier_alt()
{
    return (modifier() & Qt::AltModifier) != 0;
}

bool XTools::is_modifier_meta()
{
    return (modifier() & Qt::MetaModifier) != 0;
}

QString XTools::modifiers_as_string()
{
    QString s;
    if (is_modifier_shift())
        s += QStringLiteral("SHIFT | ");
    if (is_modifier_control())
        s += QStringLiteral("CONTROL | ");
    if (is_modifier_alt())
        s += QStringLiteral("ALT | ");
    if (is_modifier_meta())
        s += QStringLiteral("META");
    // Every name but META brings its own separator, so one may be left at the end: Shift and
    // Control give "SHIFT | CONTROL | ", which is trimmed, loses the bar and is trimmed again to
    // "SHIFT | CONTROL". No modifier gives an empty string.
    s = s.trimmed();
    if (s.endsWith(QLatin1Char('|')) || s.endsWith(QLatin1Char(',')))
        s.chop(1);
    return s.trimmed();
}

// ---------------------------------------------------------------- desktop

void XTools::setUrlOpener(UrlOpener opener)
{
    std::lock_guard<std::mutex> lock(seamMutex());
    // An empty function brings the default way of opening back.
    urlOpener() = std::move(opener);
}

void XTools::setFolderShower(FolderShower shower)
{
    std::lock_guard<std::mutex> lock(seamMutex());
    folderShower() = std::move(shower);
}

bool XTools::openUrl(const QUrl& url)
{
    // The function is copied under the lock and called after it is released. The mutex is not
    // recursive, so an opener that itself calls openUrl or setUrlOpener would otherwise deadlock,
    // and a slow one would hold up other threads.
    UrlOpener opener;
    {
        std::lock_guard<std::mutex> lock(seamMutex());
        opener = urlOpener();
    }
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

// Has no return value: a failure is told only through the callback, which may be empty. Unlike
// openUrl, it hands the address to startWebOpener when no opener is set. The callback is captured
// by copy, so it stays valid after this call has returned.
void openWebUrl(const QUrl& url, const OpenFailure& failed)
{
    const auto fail = [failed](const QString& reason) {
        // the reason may hold the address, and the address a secret phrase
        logError("openWebUrl, the address could not be opened");
        logDebug(4, "$", reason);
        if (failed)
            failed(reason);
    };
    XTools::UrlOpener opener;
    {
        std::lock_guard<std::mutex> lock(seamMutex());
        opener = urlOpener();
    }
    if (!opener) {
        startWebOpener(url, fail);
        return;
    }
    if (!opener(url))
        fail(xt(QStringLiteral("the desktop did not take the address")));
}

bool XTools::open_file_with_default_program(const QString& path)
{
    logDebug("XTools::open_file_with_default_program, <<<$>>>", path);
    // a local-file URL keeps "#", "?" and "%" in the name as part of the path
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (!openUrl(url)) {
        logError("XTools::open_file_with_default_program, <<<$>>> does not work!", path);
        return false;
    }
    return true;
}

bool XTools::open_file_with_default_program(const QFileInfo& info)
{
    return open_file_with_default_program(info.absoluteFilePath());
}

bool XTools::showFolderInFileManager(const QString& path)
{
    const QFileInfo info(path);
    const QString native = QDir::toNativeSeparators(info.absoluteFilePath());
    FolderShower shower;
    {
        std::lock_guard<std::mutex> lock(seamMutex());
        shower = folderShower();
    }
    // A path that does not exist is no folder to isDir(), so the default way then falls back to
    // its parent folder.
    const bool ok = shower ? shower(native, info.isDir()) : defaultFolderShower(native, info.isDir());
    if (!ok)
        logError("XTools::showFolderInFileManager, problems to showInfo '$'", path);
    return ok;
}

// ---------------------------------------------------------------- files and directories

QString XTools::readFromAsciiFile(const QString& path)
{
    logDebug("::readFromAsciiFile, strFile '$'", path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logDebug("::readFromAsciiFile, problems reading strFile '$'", path);
        return QString();
    }
    // Text ends at the first zero byte, so "ab", zero, "cd" reads as "ab". Latin-1 turns each byte
    // into one character, which means that a UTF-8 umlaut becomes two. An unreadable file and an
    // empty one both give an empty string.
    QByteArray bytes = file.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(bytes);
}

bool XTools::isQtImage(const QString& suffix)
{
    static const QStringList kSuffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                       QStringLiteral("gif"), QStringLiteral("bmp")};
    // Expects the suffix without its dot and in lower case: "png" matches, "PNG" and ".png" do
    // not.
    return kSuffixes.contains(suffix, Qt::CaseSensitive);
}

QDir XTools::get_absolute_config_dir()
{
    return Orvane::get_absolute_dir();
}

QFileInfo XTools::get_absolute_config_file_path(const QString& name)
{
    // no configuration folder: no file beside it either (never the working directory)
    if (name.isEmpty() || !Orvane::has_absolute_dir())
        return Orvane::get_absolute_file_path();
    return QFileInfo(get_absolute_config_dir().absoluteFilePath(name));
}

namespace {

// The cache folder's path; without a configuration folder the user's cache location.
QString cacheDirPath()
{
    return Orvane::has_absolute_dir() ? XTools::get_absolute_config_dir().absoluteFilePath(QStringLiteral("cache"))
                                      : QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

// Once per folder: a WARN line and a note beside the active window. Called from worker threads.
void tellNoCache(const QString& path, const QString& why)
{
    static QMutex mutex;
    static QString told;
    {
        // The lock covers only the check and the note of the path, so that logging and the GUI
        // call run without it. Further calls for the path told last return here, which spares the
        // user a message per thumbnail.
        QMutexLocker lock(&mutex);
        if (told == path)
            return;
        told = path;
    }
    logWarning("XTools::get_create_cache_dir, cannot create '$' ($): thumbnails are not cached", path, why);
    // A program without a QApplication can show no widgets, so the log line has to do.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Path and reason are captured by value, since the references belong to a worker's call that
    // may be over when the GUI thread gets to this.
    qt::run_in_Gui_Thread([path, why]() {
        const QString text = xt(QStringLiteral("The thumbnail cache folder could not be made; thumbnails are "
                                               "shown without a cache."))
                             + QStringLiteral("\n\n") + why + QStringLiteral("\n\n") + path;
        XBox::showFailure(QApplication::activeWindow(), xt(QStringLiteral("Thumbnails")), text);
    });
}

bool makeCacheDir(const QString& path)
{
    // An existing folder is the usual case and ends here, without an attempt to create it.
    if (QFileInfo(path).isDir())
        return true;
    QString why;
    if (makeFolderPath(path, &why))
        return true;
    tellNoCache(path, why);
    return false;
}

} // namespace

QDir XTools::get_create_cache_dir()
{
    const QString path = cacheDirPath();
    // The result is ignored: the directory is returned even when it could not be made, so callers
    // cannot take it as proof that the folder exists.
    makeCacheDir(path);
    return QDir(path);
}

QFileInfo XTools::get_absolute_cache_file_path(const QString& name)
{
    const QString path = cacheDirPath();
    // Here a failure does show: the caller gets an empty QFileInfo and must check for it before
    // writing.
    if (!makeCacheDir(path))
        return QFileInfo();
    return QFileInfo(QDir(path).absoluteFilePath(name));
}

// Hashes path, modification time and size into the name, for example "/a/b.png,1000,128". A
// changed picture thus gets a new name and its old thumbnail is no longer found, though it stays
// on disk. The path is used as passed, so a relative and an absolute spelling give different
// names. A missing file gives an empty string.
QString XTools::make_cache_fileName(const QString& path, unsigned int size, const QString& suffix)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    const qint64 ms = info.lastModified().toMSecsSinceEpoch();
    const QString key = path + QLatin1Char(',') + QString::number(ms) + QLatin1Char(',') + QString::number(size);
    return MD5::md5FromString(key) + suffix;
}

void XTools::empty_out_cache_dir()
{
    logDebug("XTools::empty_out_cache_dir");
    // a configuration built in memory has no folder of its own: never remove anything relative to
    // the working directory
    if (!Orvane::has_absolute_dir()) {
        logError("XTools::empty_out_cache_dir, the configuration has no file, nothing removed");
        return;
    }
    QDir dir(get_absolute_config_dir().absoluteFilePath(QStringLiteral("cache")));
    // Removes the folder itself along with its content; get_create_cache_dir makes it again when
    // next asked. The user's cache location, used without a configuration folder, is not touched.
    if (dir.exists())
        dir.removeRecursively();
}

} // namespace orv
