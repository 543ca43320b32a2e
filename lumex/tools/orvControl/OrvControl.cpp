/*
 * Opens the control dialog and carries the accepted choices into the running program and its
 * configuration nodes. showControl() runs the dialog modally and, after OK, hands it to
 * applyAccepted(), which sets logging, event filter and debug flags at once and asks about a
 * restart for style, language and font size. The question is passed in as a function, so
 * applyAccepted() opens no box itself. A static object registers showControl() as the hook during
 * static initialisation.
 */
#include <orv/lumex/control/XDiaOrvControl.h>

#include <orv/ErrorHandling.h>
#include <orv/Kernel.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/XNode.h>
#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/EventFilter.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XModal.h>

#include <QCoreApplication>

namespace orv {

namespace {

// the program's own quit, every window's state and the configuration saved; then the start again
void restartNow()
{
    KernelGUI::kernelGui().quitProgram(true);
}

// the standard action "orv.win.control" opens the dialog through this hook
struct ControlDialogRegistration
{
    ControlDialogRegistration() { AbstractWindow::controlDialog() = &OrvControl::showControl; }
};

const ControlDialogRegistration registration;

} // namespace

void OrvControl::showControl(QWidget* parent)
{
    // Read before the dialog runs, because applyAccepted() overwrites the scale in the root node
    // and still needs the old value for its comparison.
    const int fontScaleBefore = Orvane::getFontScale();
    XModal<XDiaOrvControl> dialog(parent);
    // alive() is asked after exec() has returned, since the dialog can be destroyed while its
    // event loop runs; only then is it dereferenced.
    if (dialog.exec() != 1 || !dialog.alive())
        return;
    applyAccepted(*dialog, parent, fontScaleBefore, [](QWidget* p, const QString& title, const QString& text) {
        return XBox::ask_yes_no(p, title, text) == XBox::YES;
    });
}

void OrvControl::applyAccepted(XDiaOrvControl& dialog, QWidget* parent, int fontScaleBefore, const Question& ask)
{
    XPanel::atomicFlagDrawDebugRect = dialog.boxLayout->isChecked();
    const unsigned int mask = dialog.getLogLevelMask();
    Logger::getLogger().setLogLevelMask(mask);

    KernelGUI& kernel = KernelGUI::kernelGui();
    Orvane* root = kernel.getNodeApp() ? kernel.getNodeRoot() : nullptr;
    if (!root)
        ORV_FATAL_NULL(QStringLiteral("nEngine == NULL"));
    // The dialog's language list writes XTools::lang as soon as an entry is picked, while the root
    // node still holds the old language. The comparison has to come before set_lang(), or it would
    // find no difference.
    const bool langChanged = XTools::lang != root->get_lang();
    root->set_lang(XTools::lang);

    XNode* nLogger = kernel.getNodeLogger();
    nLogger->setUInt(QStringLiteral("BitMask"), mask);
    const XFilterQEvents filter = dialog.getFilter();
    kernel.event_filter().set_what_you_see(filter);
    filter.toNode(nLogger->getCreateNode(QStringLiteral("QEventsDebug"), QString()));

    if (XPanel::atomicFlagDrawDebugRect.load())
        XPanel::colFrameDebug = KernelGUI::isOrvStyleDark() ? QColor(Qt::white) : QColor(Qt::black);
    XTools::setDebug(dialog.boxDebug->isChecked());

    const unsigned int fontScale = dialog.comboFontScale->selected();
    // A value outside 50 to 300 is not stored, so the root node keeps its former scale.
    if (fontScale >= 50 && fontScale <= 300)
        root->set_font_scale(static_cast<int>(fontScale));

    const QString styleNow = KernelGUI::isOrvStyleDark() ? QStringLiteral("dark") : QStringLiteral("standard");
    const QString styleChosen = dialog.comboStyle->currentText();
    // Either change leads to the same question. With dark active and still chosen but another
    // language picked, styleChosen equals styleNow and langChanged is true, so the unchanged style
    // is passed on and the question appears.
    if (styleChosen != styleNow || langChanged) {
        KernelGUI::setOrvStyleNew(styleChosen);
        const QString text = QStringLiteral("You selected an other style\n"
                                            "Or an other language\n"
                                            "To make this as current style/language\n"
                                            "Application must restart to make it work\n"
                                            "\n"
                                            "Do you want to restart Application now ?\n");
        if (ask(parent, QStringLiteral("Style"), text)) {
            logDebug("new style will be '$'", styleChosen);
            restartNow();
        }
    }
    // Compared with the value from before the dialog: 100 before and 120 chosen asks, 100 and 100
    // does not.
    if (static_cast<int>(fontScale) != fontScaleBefore) {
        const QString text = QStringLiteral("You selected an other font size\n"
                                            "To make this as current font size\n"
                                            "Application must restart to make it work\n"
                                            "\n"
                                            "If something goes wrong after restart\n"
                                            "you should finish the program and delete configuration\n")
                             + Orvane::get_absolute_file_path().absoluteFilePath()
                             + QStringLiteral("\n\nDo you want to restart Application now ?\n");
        if (ask(parent, QStringLiteral("Font Size"), text))
            restartNow();
    }
    AbstractWindow::updateAll();
}

} // namespace orv
