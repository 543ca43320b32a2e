/*
 * Shows an HTML resource page in a frameless modal dialog, with an optional text row and an
 * optional OK button below it. The static show creates the dialog, loads the page and runs it.
 * Whether there is a button is decided in the constructor from a flag shared by all instances, so
 * the flag has to be set before show is called.
 */
#include <orv/lumex/dialogs/DiaAbout.h>

#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XModal.h>

namespace orv {

XAtomic<bool> DiaAbout::atomicFlagCloseButton(false);

DiaAbout::DiaAbout(QWidget* parent, const QString& text) : XDialog(parent)
{
    // a dialog window of its own: without a window type it would be drawn inside its parent
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    XMainPanel* content = createContentPanel(true);
    content->setMargins(0, 0, 0, 0);
    content->setSpacing(0);
    browser = content->createBrowser(true);
    // With both switched off, a click on a link neither starts an external browser nor replaces
    // the page shown.
    browser->setOpenExternalLinks(false);
    browser->setOpenLinks(false);
    browser->setReplaceVar(&XBrowser::standardVariableReplacement);
    browser->setDocMargin(0);
    if (!text.isEmpty()) {
        XPanel* row = content->createPanelHorizontal(false);
        row->createSpacer();
        row->createLabel(text, false);
        row->createSpacer();
        if (!KernelGUI::isOrvStyleDark())
            content->createLineHorizontal(1, Qt::darkGreen);
    }
    // btOk is assigned only in this branch, so the listener that focuses it is registered here as
    // well; without the button it would have nothing to focus.
    if (atomicFlagCloseButton.load()) {
        XPanel* row = content->createPanelHorizontal(false);
        row->createSpacer();
        btOk = row->createButtonIcon(xt(QStringLiteral("OK")), QStringLiteral(":/res/icons/ok-apply.png"), QString());
        btOk->setDefault(true);
        btOk->listenerClicked.add([this] { accept(); });
        row->createSpacer();
        listenerShown.add([this] { btOk->setFocus(Qt::OtherFocusReason); });
    }
}

DiaAbout::~DiaAbout() = default;

void DiaAbout::show(QWidget* parent, const QString& page, const QString& title, const QString& text)
{
    XModal<DiaAbout> dia(parent, text);
    dia->setTitle(title);
    dia->browser->setResourceHTML(page, true);
    dia->setMinimumSize(500, 680);
    dia.exec();
}

} // namespace orv
