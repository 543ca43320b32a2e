#include <orv/lumex/log/XToolWindow.h>

namespace orv {

XToolWindow::XToolWindow(QWidget* parent, Qt::WindowFlags flags) : XMainWindow(parent, flags) {}

XToolWindow::~XToolWindow() = default;

void XToolWindow::cleanupBeforeFinalClose()
{
    // a tool window is hidden, not deleted, and leaves the other windows alone
    listenerClosing.fire();
}

} // namespace orv
