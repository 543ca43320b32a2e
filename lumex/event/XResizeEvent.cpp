/*
 * Reads the new size from the wrapped Qt resize event and prints it.
 */
#include <orv/lumex/event/XResizeEvent.h>

#include <orv/QtTextForms.h>
#include <orv/XPrint.h>

namespace orv {

QSize XResizeEvent::getSize() const
{
    return event()->size();
}

QString XResizeEvent::toString() const
{
    return xprintF("RESIZE: $, ", getSize());
}

} // namespace orv
