#ifndef ORV_LUMEX_XEVENTPROPAGATION_H
#define ORV_LUMEX_XEVENTPROPAGATION_H

#include <orv/ErrorHandling.h>
#include <orv/SystemTools.h>
#include <orv/XPrint.h>
#include <orv/lumex/event/BaseEventPropagation.h>

#include <QColor>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <typeinfo>

namespace orv {

// The mix-in through which a framework widget T passes its Qt events to listeners. T overrides
// QWidget::event: it returns true when propagateEvent(e) does, else its Qt base's event(e).
template <typename T>
class XEventPropagation : public BaseEventPropagation
{
public:
    explicit XEventPropagation(T* w) : widget(w) { asWidget()->setAttribute(Qt::WA_MouseTracking, true); }
    virtual ~XEventPropagation() = default;

    bool propagateEvent(QEvent* event) { return _propagateEvent(asWidget(), event); }

    void setBorder(QColor background, QColor border, unsigned width, QString)
    {
        asWidget()->setStyleSheet(xprintF("background-color:$; border-color:$; border-width:$; border-style:solid;",
                                          background.name(), border.name(), width));
    }

    void setXStyle(const char* styleSheet)
    {
        if (!styleSheet)
            ORV_FATAL_NULL("pFormat == NULL");
        asWidget()->setStyleSheet(QString::fromUtf8(styleSheet));
    }

    // the widget takes the keyboard focus after ms milliseconds, unless it is gone by then
    void setFocusMS(unsigned long long ms)
    {
        QWidget* w = asWidget();
        QTimer::singleShot(static_cast<int>(ms), w, [w] { w->setFocus(Qt::OtherFocusReason); });
    }

    void enableTouchEvents(bool on) { asWidget()->setAttribute(Qt::WA_AcceptTouchEvents, on); }

    // "XEventPropagation<XButton>"
    virtual QString toString() { return xprintF("XEventPropagation<$>", deMangle(typeid(T).name())); }

protected:
    T* widget;

private:
    QWidget* asWidget() const { return static_cast<QWidget*>(widget); }
};

} // namespace orv

#endif
