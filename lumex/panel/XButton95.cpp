/*
 * Shows the checked state of a button through its background colour. Both colours are chosen in
 * the constructor, so a later change of style does not reach existing buttons.
 */
#include <orv/lumex/XButton95.h>

#include <orv/Log.h>
#include <orv/lumex/KernelGUI.h>

namespace orv {

XButton95::XButton95()
    : colChecked(Qt::gray),
      colUnchecked(KernelGUI::isOrvStyleDark() ? QColor(49, 54, 59, 255) : QColor(240, 240, 240, 255))
{}

XButton95::~XButton95() = default;

// The button must be checkable first: Qt ignores the call otherwise, while the colour follows the
// argument regardless.
void XButton95::setChecked(bool on)
{
    QAbstractButton::setChecked(on);
    // a trace for debugging only: view toggles happen at every hot key
    logDebug("testAnimSinus::set_checked, flag:$", on ? "true" : "false");
    setBackground(on ? colChecked : colUnchecked);
}

bool XButton95::isChecked() const
{
    return QAbstractButton::isChecked();
}

bool XButton95::isCheckable() const
{
    return QAbstractButton::isCheckable();
}

QString XButton95::toString()
{
    return QStringLiteral("XButton95");
}

} // namespace orv
