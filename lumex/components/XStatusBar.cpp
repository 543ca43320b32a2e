/*
 * A status bar whose text can be set from other threads through setDurationString, and whose top
 * border is drawn by a style sheet. Events go to propagateEvent first and reach QStatusBar only if
 * that returns false.
 */
#include <orv/lumex/XStatusBar.h>

#include <orv/ErrorHandling.h>
#include <orv/XPrint.h>
#include <orv/lumex/KernelGUI.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <climits>

namespace orv {

XStatusBar::XStatusBar() : XEventPropagation<XStatusBar>(this) {}

XStatusBar::~XStatusBar() = default;

QWidget* XStatusBar::add_widget(QWidget* w)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    addWidget(w, 0);
    return w;
}

void XStatusBar::set_string(const QString& text)
{
    showMessage(text);
}

QString XStatusBar::get_string() const
{
    return currentMessage();
}

void XStatusBar::setDurationString(unsigned long long ms, const QString& text)
{
    // showMessage takes an int, so longer times are cut to INT_MAX instead of wrapping. A time of
    // 0 sets no time limit for the message.
    const int timeout = static_cast<int>(std::min<unsigned long long>(ms, INT_MAX));
    if (QThread::currentThread() == thread()) {
        showMessage(text, timeout);
        return;
    }
    // queued to the bar's thread; dropped when the bar is gone first
    QMetaObject::invokeMethod(
        this, [this, text, timeout] { showMessage(text, timeout); }, Qt::QueuedConnection);
}

void XStatusBar::set_line(const QColor& c, unsigned int width)
{
    // Fully transparent black selects the default line: 1px in a grey picked by the theme, with
    // width not used.
    if (c != QColor(0, 0, 0, 0)) {
        setStyleSheet(xprintF(".QStatusBar{ border-top: $px solid $;}", width, c.name()));
        return;
    }
    setStyleSheet(KernelGUI::isOrvStyleDark() ? QStringLiteral(".QStatusBar{ border-top: 1px solid lightGray;}")
                                              : QStringLiteral(".QStatusBar{ border-top: 1px solid gray;}"));
}

bool XStatusBar::event(QEvent* e)
{
    if (propagateEvent(e))
        return true;
    return QStatusBar::event(e);
}

} // namespace orv
