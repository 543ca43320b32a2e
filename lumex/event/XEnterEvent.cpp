/*
 * Gives enter and leave events a short fixed text.
 */
#include <orv/lumex/event/XEnterEvent.h>

namespace orv {

QString XEnterEvent::toString() const
{
    return m_entered ? QStringLiteral("ENTER") : QStringLiteral("LEAVE");
}

} // namespace orv
