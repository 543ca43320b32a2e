#include "TestHook.h"

#include <orv/Logger.h>

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPointer>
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
            say(QStringLiteral("main window shown %1x%2 title '%3'")
                    .arg(r.width())
                    .arg(r.height())
                    .arg(m_window->windowTitle()));
            if (m_quitFile.isEmpty()) {
                QTimer::singleShot(m_delayMs, this, [this] { quit(); });
                return;
            }
        }
        if (!m_quitFile.isEmpty() && !m_quitting && QFileInfo::exists(m_quitFile))
            quit();
    }

    void quit()
    {
        if (m_quitting)
            return;
        m_quitting = true;
        say(QStringLiteral("quit"));
        QApplication::closeAllWindows();
        QCoreApplication::quit();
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
