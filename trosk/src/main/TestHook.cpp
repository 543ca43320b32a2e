#include "TestHook.h"

#include "FirstWindow.h"

#include "gui/WinTray.h"
#include "gui/WinTroskar.h"
#include "gui/config/DiaFirstMessage.h"

#include <orv/ArgsEnv.h>
#include <orv/Kernel.h>
#include <orv/Logger.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/KernelGUIConfig.h>
#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XTreeViewFiles.h>
#include <orv/lumex/control/XDiaOrvControl.h>
#include <orv/lumex/log/XLogWindow.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace troskar {

namespace {

const char* const kPrefix = "TROSKAR-TEST-HOOK: ";

void say(const QString& text)
{
    orv::Logger::printToCout(QString::fromLatin1(kPrefix) + text);
}

// TROSKAR_TEST_SEARCH=<folder>|<name patterns>|<content expression>[;...] selects each folder once the
// window is shown and starts that search (the empty parts take no part in it), each after the one before
// has ended; with TROSKAR_TEST_CONFIG set the configuration command runs after the last.
class SearchHook : public QObject
{
public:
    SearchHook(WinTroskar* w, const QStringList& searches, bool config)
        : window(w), requests(searches), openConfig(config)
    {
        connect(&poll, &QTimer::timeout, this, [this] { step(); });
        poll.start(50);
        // the longest time the event loop did not run while the searches went on, told at their end
        connect(&tick, &QTimer::timeout, this, [this] {
            const qint64 now = clock.elapsed();
            worstGap = std::max(worstGap, now - lastTick);
            lastTick = now;
        });
        clock.start();
        tick.start(5);
    }

private:
    bool searching() const
    {
        const unsigned int state = window->searchFlow().state();
        return state == SearchFlow::DADI_SCAN || state == SearchFlow::DADI_CONTENT;
    }

    void step()
    {
        if (!window) {
            poll.stop();
            return;
        }
        if (started && searching())
            return;
        if (next >= requests.size()) {
            poll.stop();
            tick.stop();
            if (started) {
                say(QStringLiteral("searches done"));
                say(QStringLiteral("searches took %1 ms").arg(clock.elapsed() - searchStart));
                say(QStringLiteral("longest stall during the searches %1 ms").arg(worstGap));
            }
            if (openConfig) {
                say(QStringLiteral("configuration"));
                window->on_config();
            }
            takeWayOut();
            return;
        }
        const QStringList request = requests[next].split(QLatin1Char('|'));
        const QFileInfo folder(request.value(0));
        if (!selected) {
            selected = true;
            window->treeView->selectFile(folder.absoluteFilePath(), true);
            return;
        }
        if (window->currentFile() != folder)
            return;
        ++next;
        selected = false;
        if (!started) {
            // what went before the first search (the window's start) is no part of it
            worstGap = 0;
            lastTick = searchStart = clock.elapsed();
        }
        started = true;
        const QString pattern = request.value(1);
        const QString content = request.value(2);
        unsigned int flags = window->filterFlags.flags() & ~(WinTroskar::FLAG_PATTERN | WinTroskar::FLAG_CONTENT);
        if (!pattern.isEmpty())
            flags |= WinTroskar::FLAG_PATTERN;
        if (!content.isEmpty())
            flags |= WinTroskar::FLAG_CONTENT;
        window->filterFlags.set_flags(flags, true);
        window->comboPattern->setCurrentText(pattern);
        window->comboContent->setCurrentText(content);
        say(QStringLiteral("search '%1' '%2' in %3").arg(pattern, content, folder.absoluteFilePath()));
        window->on_dadi();
    }

    // TROSKAR_TEST_WAY_OUT=<way>: after the searches the window gets the bounds 40,30,777,555, then
    // control: the framework's control dialog (the hook picks the other style and accepts it),
    // log: the log window's Quit, tray: the window hidden to the tray and the tray's Quit,
    // hide: the window hidden to the tray only
    void takeWayOut()
    {
        const QString way = qEnvironmentVariable("TROSKAR_TEST_WAY_OUT");
        if (way.isEmpty())
            return;
        window->setGeometry(40, 30, 777, 555);
        say(QStringLiteral("way out '%1'").arg(way));
        if (way == QLatin1String("control")) {
            QPointer<WinTroskar> w(window);
            QTimer::singleShot(0, this, [w] {
                if (w && orv::AbstractWindow::controlDialog())
                    orv::AbstractWindow::controlDialog()(w);
            });
        } else if (way == QLatin1String("log")) {
            orv::XLogWindow* log = orv::XLogWindow::showLog(true, false);
            QPushButton* quit = log ? log->controls().buttonQuit : nullptr;
            if (!quit) {
                say(QStringLiteral("the log window has no Quit"));
                return;
            }
            QTimer::singleShot(0, quit, &QPushButton::click);
        } else if (way == QLatin1String("tray") || way == QLatin1String("hide")) {
            WinTray::setTrayCheck([] { return true; });
            window->hide_window();
            say(QStringLiteral("window %1")
                    .arg(window->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden")));
            if (way == QLatin1String("tray"))
                QTimer::singleShot(0, this, [] { WinTray::instance()->actionQuit()->trigger(); });
        }
    }

    QPointer<WinTroskar> window;
    const QStringList requests;
    const bool openConfig;
    QTimer poll;
    QTimer tick;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 worstGap = 0;
    qint64 searchStart = 0;
    int next = 0;
    bool selected = false;
    bool started = false;
};

class QuitHook : public QObject
{
public:
    QuitHook(int delayMs, const QString& quitFile) : m_delayMs(delayMs), m_quitFile(quitFile)
    {
        // TROSKAR_TEST_ANSWER=<title>:<button>[,...] answers the boxes of those titles with the buttons
        // of those texts, each pair once, in order
        for (const QString& pair :
             qEnvironmentVariable("TROSKAR_TEST_ANSWER").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int colon = pair.indexOf(QLatin1Char(':'));
            if (colon > 0)
                m_answers.push_back({pair.left(colon), pair.mid(colon + 1)});
        }
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start(50);
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { m_loopEnded = true; });
    }

    void watch(QWidget* w)
    {
        m_window = w;
        m_watched = true;
    }

private:
    void poll()
    {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (answerHint(modal) || answerYes(modal) || answerButton(modal) || answerControl(modal)
                || acceptDialog(modal))
                return;
            say(QStringLiteral("closing dialog '%1'").arg(modal->windowTitle()));
            // a box shown once the loop was told to end cannot wait for the user
            if (m_loopEnded)
                say(QStringLiteral("dialog '%1' shown after the event loop ended").arg(modal->windowTitle()));
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                say(QStringLiteral("box text '%1'").arg(box->text()));
            if (auto* dia = qobject_cast<QDialog*>(modal))
                dia->reject();
            else
                modal->close();
            return;
        }
        if (!m_shown) {
            if (!m_window && !m_watched && isRunContext())
                m_window = firstShownWindow();
            if (!m_window || !m_window->isVisible() || !m_window->windowHandle()
                || !m_window->windowHandle()->isExposed())
                return;
            m_shown = true;
            const QRect r = m_window->geometry();
            const QScreen* screen = m_window->windowHandle()->screen();
            const QSize area = screen ? screen->availableGeometry().size() : QSize();
            say(QStringLiteral("main window shown %1x%2 on %3x%4 title '%5'")
                    .arg(r.width())
                    .arg(r.height())
                    .arg(area.width())
                    .arg(area.height())
                    .arg(m_window->windowTitle()));
            say(QStringLiteral("main window id %1").arg(m_window->internalWinId()));
            QStringList searches =
                qEnvironmentVariable("TROSKAR_TEST_SEARCH").split(QLatin1Char(';'), Qt::SkipEmptyParts);
            searches.erase(std::remove_if(searches.begin(), searches.end(),
                                          [](const QString& r) { return r.count(QLatin1Char('|')) != 2; }),
                           searches.end());
            const bool config = qEnvironmentVariableIsSet("TROSKAR_TEST_CONFIG");
            if (auto* main = dynamic_cast<WinTroskar*>(m_window.data()); main && (!searches.isEmpty() || config))
                (new SearchHook(main, searches, config))->setParent(this);
            // TROSKAR_TEST_REMOVE_BOOKMARK=<path> removes that bookmark as the context menu does
            const QString bookmark = qEnvironmentVariable("TROSKAR_TEST_REMOVE_BOOKMARK");
            if (auto* main = dynamic_cast<WinTroskar*>(m_window.data()); main && !bookmark.isEmpty()) {
                QPointer<WinTroskar> target(main);
                QTimer::singleShot(0, this, [target, bookmark] {
                    if (!target)
                        return;
                    say(QStringLiteral("removing bookmark %1").arg(bookmark));
                    target->on_remove_bookmark(QFileInfo(bookmark));
                    say(QStringLiteral("bookmark removed"));
                });
            }
            if (m_quitFile.isEmpty()) {
                QTimer::singleShot(m_delayMs, this, [this] { quit(); });
                return;
            }
        }
        if (m_quitFile.isEmpty() || m_quitting)
            return;
        // after a cancelled quit the file must go before it quits again
        const bool exists = QFileInfo::exists(m_quitFile);
        if (!exists && m_waitFileGone) {
            m_waitFileGone = false;
            say(QStringLiteral("quit file gone"));
        } else if (exists && !m_waitFileGone) {
            quit();
        }
    }

    // the next pair of TROSKAR_TEST_ANSWER, when the box has its title and a button of its text
    bool answerButton(QWidget* modal)
    {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || m_answers.empty() || m_answers.front().first != box->windowTitle())
            return false;
        const QString wanted = m_answers.front().second;
        for (QAbstractButton* button : box->buttons()) {
            if (button->text().remove(QLatin1Char('&')) != wanted)
                continue;
            m_answers.erase(m_answers.begin());
            say(QStringLiteral("closing dialog '%1' with '%2'").arg(box->windowTitle(), wanted));
            if (m_loopEnded)
                say(QStringLiteral("dialog '%1' shown after the event loop ended").arg(box->windowTitle()));
            say(QStringLiteral("box text '%1'").arg(box->text()));
            say(QStringLiteral("main window %1 under the box")
                    .arg(m_window && m_window->isVisible() ? QStringLiteral("shown") : QStringLiteral("gone")));
            button->click();
            return true;
        }
        return false;
    }

    static bool isRunContext()
    {
        const orv::Kernel* kernel = orv::Kernel::kernel();
        return kernel && kernel->getCommand() != QLatin1String("app");
    }

    // a run context's window: the first visible top-level window that is exposed
    static QWidget* firstShownWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed())
                return w;
        }
        return nullptr;
    }

    // TROSKAR_TEST_HINT=<language 0..2>,<button 1 OK or 2 OK + save> answers the first-start hint;
    // TROSKAR_TEST_HINT=wait leaves it open, told once
    bool answerHint(QWidget* modal)
    {
        auto* hint = dynamic_cast<DiaFirstMessage*>(modal);
        if (hint && qEnvironmentVariable("TROSKAR_TEST_HINT") == QLatin1String("wait")) {
            if (!m_hintTold)
                say(QStringLiteral("hint waits"));
            m_hintTold = true;
            return true;
        }
        const QStringList answer = qEnvironmentVariable("TROSKAR_TEST_HINT").split(QLatin1Char(','));
        if (!hint || answer.size() != 2)
            return false;
        const int lang = answer[0].toInt();
        const int button = answer[1].toInt();
        if (lang < DiaFirstMessage::ENGLISH || lang > DiaFirstMessage::RUSSIAN)
            return false;
        hint->select(static_cast<DiaFirstMessage::DaLang>(lang));
        say(QStringLiteral("answering hint %1,%2").arg(lang).arg(button));
        if (button == DiaFirstMessage::OK_SAVE)
            hint->btOkSave->click();
        else
            hint->btOk->click();
        return true;
    }

    // TROSKAR_TEST_YES=<title>[,<title>...] answers the question boxes of those titles with Yes
    static bool answerYes(QWidget* modal)
    {
        auto* box = qobject_cast<QMessageBox*>(modal);
        const QStringList titles = qEnvironmentVariable("TROSKAR_TEST_YES").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!box || !titles.contains(box->windowTitle()))
            return false;
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        if (!yes)
            return false;
        say(QStringLiteral("answering '%1' with Yes").arg(box->windowTitle()));
        yes->click();
        return true;
    }

    // with TROSKAR_TEST_WAY_OUT=control: the control dialog with the other style, accepted
    static bool answerControl(QWidget* modal)
    {
        auto* dialog = dynamic_cast<orv::XDiaOrvControl*>(modal);
        if (!dialog || !dialog->comboStyle || qEnvironmentVariable("TROSKAR_TEST_WAY_OUT") != QLatin1String("control"))
            return false;
        const QString other = orv::KernelGUI::isOrvStyleDark() ? QStringLiteral("standard") : QStringLiteral("dark");
        const int index = dialog->comboStyle->findText(other);
        if (index < 0)
            return false;
        dialog->comboStyle->setCurrentIndex(index);
        say(QStringLiteral("accepting the control dialog with style '%1'").arg(other));
        dialog->accept();
        return true;
    }

    // TROSKAR_TEST_ACCEPT=<title>[,<title>...] accepts the dialogs of those titles as they stand
    static bool acceptDialog(QWidget* modal)
    {
        auto* dialog = qobject_cast<QDialog*>(modal);
        const QStringList titles =
            qEnvironmentVariable("TROSKAR_TEST_ACCEPT").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!dialog || !titles.contains(dialog->windowTitle()))
            return false;
        say(QStringLiteral("accepting dialog '%1'").arg(dialog->windowTitle()));
        // its own OK button where it has one: that reads the widgets back as a user's OK does
        if (auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("OK")))
            ok->click();
        else
            dialog->accept();
        return true;
    }

    void quit()
    {
        if (m_quitting)
            return;
        m_quitting = true;
        say(QStringLiteral("quit"));
        // the application quits its own way (with TROSKAR_TEST_QUIT_BY=close: the main window
        // closed as Ctrl+W does); a run context ends when its last window closes outside this poll:
        // the quit's boxes run their own loops, and the poll closes them
        if (m_watched)
            QTimer::singleShot(0, this, [this] {
                bool ending = false;
                if (qEnvironmentVariable("TROSKAR_TEST_QUIT_BY") == QLatin1String("close")) {
                    if (m_window)
                        m_window->close();
                    ending = !m_window || !m_window->isVisible();
                } else {
                    ending = FirstWindow::quit();
                }
                const orv::KernelGUI* kernel = orv::KernelGUI::kernelGuiOrNull();
                if (ending || m_loopEnded || (kernel && kernel->isQuitting()))
                    return;
                // the user cancelled: the program goes on, and quits again once the file is made anew
                say(QStringLiteral("quit cancelled, main window %1")
                        .arg(m_window && m_window->isVisible() ? QStringLiteral("shown") : QStringLiteral("gone")));
                m_waitFileGone = true;
                m_quitting = false;
            });
        else
            QApplication::closeAllWindows();
    }

    QTimer m_poll;
    QPointer<QWidget> m_window;
    const int m_delayMs;
    const QString m_quitFile;
    bool m_watched = false;
    bool m_shown = false;
    bool m_quitting = false;
    bool m_loopEnded = false;
    bool m_hintTold = false;
    bool m_waitFileGone = false;
    std::vector<std::pair<QString, QString>> m_answers;
};

QPointer<QuitHook>& hook()
{
    static QPointer<QuitHook> h;
    return h;
}

} // namespace

namespace TestHook {

void install()
{
    if (hook() || !QCoreApplication::instance())
        return;
    const bool byTime = qEnvironmentVariableIsSet("TROSKAR_TEST_QUIT");
    const QString quitFile = qEnvironmentVariable("TROSKAR_TEST_QUIT_FILE");
    if (!byTime && quitFile.isEmpty())
        return;
    bool ok = false;
    int delay = qEnvironmentVariableIntValue("TROSKAR_TEST_QUIT", &ok);
    if (!ok || delay < 0)
        delay = 0;
    hook() = new QuitHook(delay, quitFile);
    hook()->setParent(QCoreApplication::instance());
    // a restart started again with this environment would run the same steps again: it is told instead
    orv::KernelGUIConfig::restartProgram = [](const orv::ArgsEnv& args) {
        QStringList words;
        for (int i = 0; i < args.argc && args.argv; ++i)
            words << QString::fromLocal8Bit(args.argv[i]);
        say(QStringLiteral("restart %1").arg(words.join(QLatin1Char(' '))));
    };
    say(QStringLiteral("on"));
}

bool isActive()
{
    return !hook().isNull();
}

void watch(QWidget* mainWindow)
{
    if (hook())
        hook()->watch(mainWindow);
}

} // namespace TestHook

namespace {

// installed with every application object, so that a box shown before the runner's own start-up
// (a configuration folder that cannot be made) is closed as well
void installWithApplication()
{
    TestHook::install();
}

Q_COREAPP_STARTUP_FUNCTION(installWithApplication)

} // namespace

} // namespace troskar
