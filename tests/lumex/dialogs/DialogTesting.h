// Helpers of the dialog tests: answering modal dialogs from a timer.
#pragma once

#include "common/ProcessUntil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace dialogtest {

// Runs answer on the first modal widget that appears (polling every 20 ms, 10 s at most). The poll's
// timer is returned: a case that expects no modal widget deletes it, so it cannot answer a later one.
inline QPointer<QTimer> answerModal(std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, started, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && started->elapsed() < 10000)
            return;
        timer->stop();
        timer->deleteLater();
        if (modal)
            answer(modal);
    });
    timer->start();
    return timer;
}

} // namespace dialogtest
