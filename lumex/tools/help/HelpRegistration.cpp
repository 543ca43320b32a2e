// The windows' help action reaches the help browser through this hook.

#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/help/XBrowserWindow.h>

namespace orv {

namespace {

struct HelpRegistration
{
    HelpRegistration()
    {
        AbstractWindow::helpWindow() = [](QWidget* parent, const QString& page, const QString& home) {
            XBrowserWindow::setClickOnAboutArea(true);
            XBrowserWindow::showHelp(parent, page, home, QString(), XBrowserWindow::BUTTONS_NAV_BOTTOM_CLOSE, true);
        };
    }
};

const HelpRegistration registration;

} // namespace

} // namespace orv
