/*
 * Passes on the scroll position of the attached pane. Without a pane it logs a warning and returns
 * 0, as if nothing were scrolled.
 */
#include <orv/lumex/panel/BasicScrollChild.h>

#include <orv/Log.h>
#include <orv/lumex/panel/XScrollPane.h>

namespace orv {

int BasicScrollChild::getPosH() const
{
    if (!scrollPane) {
        logWarning("BasicScrollChild::getPosH(), scroll == nullptr");
        return 0;
    }
    return scrollPane->getPosH();
}

int BasicScrollChild::getPosV() const
{
    if (!scrollPane) {
        logWarning("BasicScrollChild::getPosV(), scroll == nullptr");
        return 0;
    }
    return scrollPane->getPosV();
}

} // namespace orv
