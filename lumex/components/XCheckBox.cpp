/*
 * Wraps QCheckBox and passes its signals to listener lists. A click runs listenerClicked first and
 * then listenerChecked with the resulting state, provided the box still exists.
 */
#include <orv/lumex/XCheckBox.h>

#include <QPointer>

namespace orv {

XCheckBox::XCheckBox() : QCheckBox(nullptr), XEventPropagation<XCheckBox>(this)
{
    pWidget = this;
    connectSignals();
}

XCheckBox::XCheckBox(const QString& text, const QString& toolTip)
    : QCheckBox(text, nullptr), XEventPropagation<XCheckBox>(this)
{
    pWidget = this;
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    connectSignals();
}

XCheckBox::~XCheckBox() = default;

void XCheckBox::connectSignals()
{
    QObject::connect(this, &QCheckBox::clicked, this, [this](bool) {
        // a dialog run by a listener may free the box with its window
        const QPointer<XCheckBox> self(this);
        listenerClicked.fireWhile([&self] { return !self.isNull(); });
        if (self)
            listenerChecked.fire(isChecked());
    });
    // Unlike clicked, stateChanged also comes from setChecked, so set_args can fire listenerState
    // without firing listenerChecked. On a click it arrives before the click listeners run.
    QObject::connect(this, &QCheckBox::stateChanged, this, [this](int state) { listenerState.fire(state); });
}

XCheckBox& XCheckBox::operator=(const std::function<void(bool)>& fn)
{
    listenerChecked.set(fn);
    return *this;
}

XCheckBox& XCheckBox::operator+=(const std::function<void(bool)>& fn)
{
    listenerChecked.add(fn);
    return *this;
}

XCheckBox* XCheckBox::set_args(const QString& text, bool checked, const QString& toolTip)
{
    setText(text);
    // Checking happens before the tool tip is set, so a state listener called from here still sees
    // the old tip.
    setChecked(checked);
    setToolTip(toolTip);
    return this;
}

bool XCheckBox::event(QEvent* e)
{
    if (propagateEvent(e))
        return true;
    return QCheckBox::event(e);
}

} // namespace orv
