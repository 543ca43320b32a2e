/*
 * Prepares a main window for test programs: title, config node, help page, keys and a timer for
 * its first appearance. The kernel constructor runs setTestingStandard itself, while the parent
 * constructor leaves that call to its user. Both end in baseConstruction, which starts the timer.
 */
#include <orv/lumex/XTestWindow.h>

#include <orv/Log.h>
#include <orv/XPrint.h>
#include <orv/XTimeSlot_Impl.h>
#include <orv/XTimeStats.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/dialogs/DiaAbout.h>
#include <orv/lumex/help/XBrowserWindow.h>

namespace orv {

XTestWindow::XTestWindow(KernelGUI& kernel) : XMainWindow(nullptr, Qt::WindowFlags())
{
    if (XTools::isDebug())
        logDebug("XTestWindow::XTestWindow");
    setTestingStandard(kernel, true, QString(), true, QString());
    baseConstruction();
}

XTestWindow::XTestWindow(QWidget* parent, Qt::WindowFlags flags) : XMainWindow(parent, flags)
{
    if (XTools::isDebug())
        logDebug("XTestWindow::XTestWindow");
    baseConstruction();
}

XTestWindow::~XTestWindow()
{
    if (XTools::isDebug())
        logAtLevel(0x1000u, 0, "XTestWindow::~XTestWindow");
}

void XTestWindow::baseConstruction()
{
    timeSlot = XTimeStats::start_slot(QStringLiteral("XMainWindow::XTestWindow"));
    // The slot runs from construction to the first show. It is stopped before the end message and
    // type are set, and a missing slot is passed over.
    listenerFirstShown += [this](unsigned long long) {
        if (XTimeSlot_Impl* slot = timeSlot.get()) {
            slot->stop();
            slot->setMessageEnd(QStringLiteral("appeared"));
            slot->setType_GUI();
        }
    };
}

void XTestWindow::setTestingStandard(KernelGUI& kernel, bool withNode, const QString& windowName, bool closeOnEscape,
                                     const QString& testSuffix)
{
    if (XTools::isDebug())
        logDebug("XTestWindow::setTestingStandard");
    // The Escape action is added here so that it already exists when remapActionKeys runs at the
    // end.
    if (closeOnEscape)
        setCloseOnKeyEscape();
    setTitle(kernel.getCommand());
    if (withNode) {
        nodeTest = kernel.getCreateNodeTest(testSuffix);
        // The window's config hangs below the test node, so without that node no window config is
        // made here.
        if (nodeTest)
            getCreateNodeConfigWin(nodeTest, QStringLiteral("Window"), windowName);
    }
    setHtmlHelpPage(QStringLiteral(":/res/html/index.html"), QStringLiteral(":/res/html/index.html"));
    remapActionKeys();
}

void XTestWindow::setTestTitleArgument(const QString& text)
{
    KernelGUI* kernel = KernelGUI::kernelGuiOrNull();
    const QString command = kernel ? kernel->getCommand() : QString();
    // Command demo and text "run 2" give "demo run 2". Without a kernel the command is empty and
    // the title begins with the space.
    setTitle(xprintF("$ $", command, text));
}

void XTestWindow::aboutProgram()
{
    // Set before the help window opens; nothing here sets it back.
    DiaAbout::atomicFlagCloseButton.store(true);
    XBrowserWindow::showHelp(this, QStringLiteral(":/res/html/about.html"), QStringLiteral(":/res/html/index.html"),
                             QStringLiteral("About"), XBrowserWindow::BUTTONS_OK, true);
}

} // namespace orv
