#ifndef TROSK_TEST_MODALDRIVER_H
#define TROSK_TEST_MODALDRIVER_H

#include <QAbstractButton>
#include <QApplication>
#include <QThread>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

// Answers modal dialogs from a timer, one queued action per new modal widget. Actions that open
// another modal click through clickLater, so the nested dialog runs from the event loop. After
// a generous deadline every modal widget is closed, so no test can hang on one.
class ModalDriver : public QObject
{
public:
    using Action = std::function<void(QWidget*)>;

    ModalDriver()
    {
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start(5);
        QTimer::singleShot(20000, this, [this] {
            m_poll.stop();
            while (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
    }

    ModalDriver& then(Action action)
    {
        m_actions.push_back(std::move(action));
        return *this;
    }

    int handled() const { return m_handled; }
    bool done() const { return m_actions.empty(); }

    template <typename T>
    static T* child(QWidget* w, const char* name)
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }

    // a click delivered from the event loop (it may open a nested modal dialog)
    static void clickLater(QAbstractButton* button)
    {
        if (button)
            QTimer::singleShot(0, button, [button] { button->click(); });
    }

    static Action press(QMessageBox::StandardButton which)
    {
        return [which](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w))
                if (QAbstractButton* b = box->button(which))
                    clickLater(b);
        };
    }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == m_last || m_actions.empty() || !modal->isVisible())
            return;
        // back on a dialog handled before: only once the nested dialog's event loop has returned
        const int level = QThread::currentThread()->loopLevel();
        for (const auto& entry : m_levels) {
            if (entry.first == modal && entry.second != level)
                return;
        }
        m_levels.emplace_back(QPointer<QWidget>(modal), level);
        m_last = modal;
        Action action = std::move(m_actions.front());
        m_actions.pop_front();
        ++m_handled;
        if (qEnvironmentVariableIsSet("MODAL_TRACE"))
            qInfo("modal %d: %s", m_handled, modal->metaObject()->className());
        action(modal);
    }

    QTimer m_poll;
    std::deque<Action> m_actions;
    QPointer<QWidget> m_last;
    std::vector<std::pair<QPointer<QWidget>, int>> m_levels;
    int m_handled = 0;
};

#endif
