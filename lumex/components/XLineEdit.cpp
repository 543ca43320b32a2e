/*
 * Provides a one-line input that passes Qt's signals on to listeners and reads its text without
 * surrounding blanks. An event meets the shortcut check first, then propagateEvent, and last
 * QLineEdit; drags and drops go to the dropper base.
 */
#include <orv/lumex/XLineEdit.h>

#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexColors.h>
#include <orv/lumex/XTools.h>

namespace orv {

XLineEdit::XLineEdit(const QString& text, const QString& toolTip)
    : QLineEdit(text, nullptr), XDropperFiles<XLineEdit>(this), XEventPropagation<XLineEdit>(this)
{
    StringSetter<XLineEdit>::pWidget = this;
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    QObject::connect(this, &QLineEdit::returnPressed, this, [this]() { listenerReturn.fire(this->text()); });
    QObject::connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { listenerTextChanged.fire(t); });
    QObject::connect(this, &QLineEdit::editingFinished, this, [this]() { listenerEditingFinished.fire(this); });
    setAcceptDrops(true);
    colFlash = KernelGUI::isOrvStyleDark() ? QColor(Qt::darkRed) : QColor(Qt::red);
}

XLineEdit::~XLineEdit() = default;

QString XLineEdit::text() const
{
    // For "  ab " this gives "ab". The return listener gets the trimmed text too, while the
    // text-changed listener receives the string as Qt sends it, blanks included.
    return QLineEdit::text().trimmed();
}

XLineEdit* XLineEdit::set_args(const QString& text, const QString& toolTip)
{
    setText(text);
    setToolTip(toolTip);
    return this;
}

void XLineEdit::flash_error_input(unsigned int ms)
{
    // The colour to end on is picked at each call, whereas the flash colour was fixed when the
    // field was built.
    const QColor after = XTools::isOrvStyleDark() ? colDarkBackground : colWhite;
    XTools::flash_widget(this, colFlash, after, ms);
}

bool XLineEdit::event(QEvent* e)
{
    // while shortcuts are disabled the application's shortcuts win over the field's own keys
    if (flagShortcutsDisabled && e->type() == QEvent::ShortcutOverride)
        return false;
    if (propagateEvent(e))
        return true;
    return QLineEdit::event(e);
}

void XLineEdit::dragEnterEvent(QDragEnterEvent* e)
{
    x_dragEnterEvent(e);
}

void XLineEdit::dropEvent(QDropEvent* e)
{
    x_dropEvent(e);
}

} // namespace orv
