/*
 * Carries a split position together with the limit it reached, and prints both.
 */
#include <orv/lumex/XSplitPanelEvent.h>

namespace orv {

XSplitPanelEvent::XSplitPanelEvent(XPanelOldSplit*, float p, LIMITS l) : percent(p), limits(l) {}

QString XSplitPanelEvent::toString() const
{
    const char* type = "AREA_ NEUTRAL";
    if (limits == MIN_REACHED)
        type = "MIN_REACHED";
    else if (limits == MAX_REACHED)
        type = "MAX_REACHED";
    // With 25 and MIN_REACHED the text is "[25 %, type:MIN_REACHED]".
    return QStringLiteral("[%1 %, type:%2]").arg(static_cast<double>(percent)).arg(QLatin1String(type));
}

} // namespace orv
