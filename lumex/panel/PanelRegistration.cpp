// The windows and the standard actions reach the panels through hooks registered here.

#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XStandardActions.h>

namespace orv {

namespace {

// The constructor does all the work: it fills the hooks and hands them over while static objects
// are set up, before main() runs.
struct PanelRegistration
{
    PanelRegistration()
    {
        AbstractWindow::ContentPanelFactory factory;
        factory.create = [](bool vertical) { return new XMainPanel(vertical); };
        factory.widget = [](XMainPanel* p) -> QWidget* { return p; };
        factory.refreshGUI = [](XMainPanel* p) { p->refreshGUI(); };
        factory.reLayout = [](XMainPanel* p) { p->re_Layout(true); };
        AbstractWindow::setContentPanelFactory(factory);

        ActionShowPanelDebugLines::panelDebugToggle() = [] {
            // Flips the flag and returns the new state to the action. The frame colour is picked
            // again at each toggle, so it suits the style in use then.
            const bool on = !XPanel::atomicFlagDrawDebugRect;
            XPanel::atomicFlagDrawDebugRect = on;
            XPanel::colFrameDebug = KernelGUI::isOrvStyleDark() ? QColor(Qt::white) : QColor(Qt::black);
            return on;
        };
    }
};

const PanelRegistration registration;

} // namespace

} // namespace orv
