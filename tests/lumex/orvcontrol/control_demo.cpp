// Shows the framework control dialog on the GUI runtime (for screenshots): orv_control_demo [--seconds N]
// [--tab 0|1|2]. The dialog closes itself after the time; nothing is applied.
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/TestGuiContext.h>
#include <orv/lumex/XRuntime.h>
#include <orv/lumex/XTabWidget.h>
#include <orv/lumex/control/XDiaOrvControl.h>

#include <QTimer>

namespace {

int contextControl(orv::KernelGUI& kernel)
{
    orv::XDiaOrvControl dialog(nullptr);
    dialog.tabs->setCurrentIndex(kernel.getInt(QStringLiteral("tab"), 0));
    dialog.move(60, 60);
    QTimer::singleShot(kernel.getInt(QStringLiteral("seconds"), 5) * 1000, &dialog, [&dialog]() { dialog.reject(); });
    dialog.exec();
    return 0;
}

orv::TestGuiContextAdder addApp(&contextControl, QStringLiteral("app"), QStringLiteral("the control dialog"));

} // namespace

int main(int argc, char** argv, char** envp)
{
    return orv::XRuntime::runStandard(argc, argv, envp, QStringLiteral("orvane"), QStringLiteral("app"), nullptr);
}
