#ifndef TROSKAR_TEST_MODALDRIVER_H
#define TROSKAR_TEST_MODALDRIVER_H

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

// Answers the modal widgets that open one after another: step i runs on the i-th new modal widget.
// After a generous deadline every modal widget is closed, so a test cannot hang.
class ModalDriver : public QObject
{
public:
    using Step = std::function<void(QWidget*)>;

    explicit ModalDriver(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        m_clock.start();
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start(10);
    }

    // how many steps ran
    size_t done() const { return m_next; }
    std::vector<QString> titles;

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != m_last && m_next < m_steps.size()) {
            m_last = modal;
            titles.push_back(modal->windowTitle());
            m_steps[m_next++](modal);
            return;
        }
        if (m_clock.elapsed() > 30000) {
            m_poll.stop();
            while (QWidget* w = QApplication::activeModalWidget())
                w->close();
        }
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    QPointer<QWidget> m_last;
    QTimer m_poll;
    QElapsedTimer m_clock;
};

#endif
