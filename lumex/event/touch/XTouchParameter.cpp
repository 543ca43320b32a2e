#include <orv/lumex/event/XTouchParameter.h>

#include <orv/XPrint.h>

namespace orv {

QString XTouchParameter::toString() const
{
    return xprintF("degreeTolerance:$, minLen:$, timeout:$", degreeTolerance, minLenLine, timeout);
}

} // namespace orv
