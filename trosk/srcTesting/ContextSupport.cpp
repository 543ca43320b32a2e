/*
 * Helpers that run contexts call around their own work, from the command line to the test window.
 * A context calls checkOptions first and reads its values through optionText once that returned
 * true, as dirInfo does. The functions keep no state here; they act on the kernel or window passed
 * in, or on the framework's global settings.
 */
#include "ContextSupport.h"

#include <orv/EnvTools.h>
#include <orv/Logger.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTestWindow.h>
#include <orv/lumex/XTools.h>

#include <utility>

namespace testTroskar {

bool checkOptions(orv::KernelGUI& kernel, const QString& mustHave, const QString& optional, const QString& example)
{
    // An empty list declares nothing, so a context without such options passes QString().
    if (!mustHave.isEmpty())
        kernel.addMustHaveKeys(mustHave);
    if (!optional.isEmpty())
        kernel.addOptionalKeys(optional);
    if (kernel.checkKeys())
        return true;
    kernel.showExample(example);
    return false;
}

QString optionText(const orv::KernelGUI& kernel, const QString& key)
{
    return orv::replaceEnv(kernel.getString(key));
}

void quietStateAllLevels()
{
    orv::XTools::hideOrvShowState();
    orv::Logger::setLogLevelSimple(orv::SIMPLE_LOG_LEVEL_ALL);
}

void setTestingStandard(orv::XTestWindow& window, orv::KernelGUI& kernel)
{
    window.setTestingStandard(kernel, true, QString(), true, QString());
}

orv::XPanel* addEndRow(orv::XTestWindow& window)
{
    orv::XPanel* row = window.main_panel().createPanelHorizontal(false);
    row->createSpacer();
    orv::XButton* end = row->createButton(QStringLiteral("&end"), QString());
    // The button's handler keeps this pointer, so the window must outlive the button.
    orv::XTestWindow* w = &window;
    *end = [w] { w->close(); };
    return row;
}

std::function<int(orv::KernelGUI&)> onBaseKernel(std::function<int(orv::Kernel&)> fn)
{
    // The returned function owns fn, so the caller's copy may go away.
    return [fn = std::move(fn)](orv::KernelGUI& kernel) { return fn(kernel); };
}

} // namespace testTroskar
