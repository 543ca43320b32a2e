#include <orv/lumex/log/XToolWindow.h>

#include <orv/Log.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace orv {

XToolWindow::XToolWindow(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {}

XToolWindow::~XToolWindow() = default;

void XToolWindow::setBounds(const QRect& r)
{
    if (r.width() == 0 || r.height() == 0) {
        logWarning("XToolWindow::setBounds, refused $,$ $x$", r.x(), r.y(), r.width(), r.height());
        return;
    }
    QRect fitted = r;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        fitted.setWidth(std::min(fitted.width(), area.width()));
        fitted.setHeight(std::min(fitted.height(), area.height()));
        if (!area.intersects(fitted))
            fitted.moveTopLeft(area.topLeft());
    }
    setGeometry(fitted);
}

void XToolWindow::cleanupBeforeFinalClose()
{
    listenerClosing.fire();
}

void XToolWindow::afterShownEvent()
{
    listenerShown.fire();
}

void XToolWindow::closeEvent(QCloseEvent* event)
{
    cleanupBeforeFinalClose();
    event->accept();
}

void XToolWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    listenerMoved.fire();
}

void XToolWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    listenerResized.fire();
}

void XToolWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    afterShownEvent();
}

} // namespace orv
