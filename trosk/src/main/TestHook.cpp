#include "TestHook.h"

#include "FirstWindow.h"

#include "gui/WinTroskar.h"
#include "gui/config/DiaFirstMessage.h"

#include <orv/Logger.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XTreeViewFiles.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace troskar {

namespace {

const char* const kPrefix = "TROSKAR-TEST-HOOK: ";

void say(const QString& text)
{
    orv::Logger::printToCout(QString::fromLatin1(kPrefix) + text);
}

// TROSKAR_TEST_SEARCH=<folder>|<name patterns>|<content expression> selects the folder once the
// window is shown and starts that search (the empty parts take no part in it).
class SearchHook : public QObject
{
public:
    SearchHook(WinTroskar* w, const QStringList& parts) : window(w), request(parts)
    {
        connect(&poll, &QTimer::timeout, this, [this] { step(); });
        poll.start(50);
    }

private:
    void step()
    {
        if (!window) {
            poll.stop();
            return;
        }
        const QFileInfo folder(request.value(0));
        if (!selected) {
            selected = true;
            window->treeView->selectFile(folder.absoluteFilePath(), true);
            return;
        }
        if (window->currentFile() != folder)
            return;
        poll.stop();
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

    QPointer<WinTroskar> window;
    const QStringList request;
    QTimer poll;
    bool selected = false;
};

class QuitHook : public QObject
{
public:
    QuitHook(int delayMs, const QString& quitFile) : m_delayMs(delayMs), m_quitFile(quitFile)
    {
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start(50);
    }

    void watch(QWidget* w) { m_window = w; }

private:
    void poll()
    {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (answerHint(modal) || answerYes(modal))
                return;
            say(QStringLiteral("closing dialog '%1'").arg(modal->windowTitle()));
            if (auto* dia = qobject_cast<QDialog*>(modal))
                dia->reject();
            else
                modal->close();
            return;
        }
        if (!m_shown) {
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
            const QStringList search = qEnvironmentVariable("TROSKAR_TEST_SEARCH").split(QLatin1Char('|'));
            if (auto* main = dynamic_cast<WinTroskar*>(m_window.data()); main && search.size() == 3)
                (new SearchHook(main, search))->setParent(this);
            if (m_quitFile.isEmpty()) {
                QTimer::singleShot(m_delayMs, this, [this] { quit(); });
                return;
            }
        }
        if (!m_quitFile.isEmpty() && !m_quitting && QFileInfo::exists(m_quitFile))
            quit();
    }

    // TROSKAR_TEST_HINT=<language 0..2>,<button 1 OK or 2 OK + save> answers the first-start hint
    static bool answerHint(QWidget* modal)
    {
        auto* hint = dynamic_cast<DiaFirstMessage*>(modal);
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

    void quit()
    {
        if (m_quitting)
            return;
        m_quitting = true;
        say(QStringLiteral("quit"));
        FirstWindow::quit();
    }

    QTimer m_poll;
    QPointer<QWidget> m_window;
    const int m_delayMs;
    const QString m_quitFile;
    bool m_shown = false;
    bool m_quitting = false;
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

} // namespace troskar
