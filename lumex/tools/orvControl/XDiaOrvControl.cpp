/*
 * Builds the frameless control dialog with its three tabs, General, Logger and QEvent, and lets
 * the caller read the result. The constructor creates the panels, fills them from the current
 * state of logger, kernel and configuration, and links the Logger tab's QEVENT box to the QEvent
 * tab through properties. OK and Cancel only end the dialog; the caller then reads the boxes,
 * getLogLevelMask() and getFilter(), while the log window and the language react at once.
 */
#include <orv/lumex/control/XDiaOrvControl.h>

#include <orv/CommandLine.h>
#include <orv/ErrorHandling.h>
#include <orv/Kernel.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/OrvVersion.h>
#include <orv/XTypeName.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XSvgWidget.h>
#include <orv/lumex/XTabWidget.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/control/PanelLogger.h>
#include <orv/lumex/control/PanelQEvents.h>
#include <orv/lumex/log/XLogWindow.h>

namespace orv {

XAtomic<bool> AbstractProperties::atomicFlagDebug(false);

namespace {

// a row of the "General" tab: the control, a spacer and a greyed description
XPanel* generalRow(XPanel* tab)
{
    XPanel* row = tab->createPanelHorizontal(false);
    row->setMargins(10, 4, 10, 4);
    return row;
}

void describe(XPanel* row, const QString& text)
{
    row->createSpacer();
    XLabel* label = row->createLabel(text, false);
    label->setEnabled(false);
}

} // namespace

XDiaOrvControl::XDiaOrvControl(QWidget* parent) : XDialog(parent, Qt::FramelessWindowHint)
{
    XMainPanel* main = createContentPanel(true);
    main->setMargins(0, 0, 0, 0);
    main->setSpacing(0);
    // frameless: a thin line keeps the dialog apart from what lies behind it
    main->setFrameShape(QFrame::Box);
    main->setLineWidth(1);

    XPanel* header = main->createPanelHorizontal(false);
    header->setBackground(Qt::black);
    auto* logo = header->add(new XSvgWidget(), false);
    logo->set_args(QStringLiteral(":/res/icons/orv/orv-white-black.svg"), QSize(32, 32));
    header->createSpacer(Qt::transparent);
    XLabel* title = header->createLabel(QStringLiteral("Orv Control "), false);
    title->setStyleSheet(QStringLiteral(".QLabel{color:white;font-size:22px;background-color:transparent;}"));

    tabs = main->add(new XTabWidget(), true);
    panelGeneral = tabs->addPanel(QStringLiteral("General"), new XPanel(true));
    panelLogger = static_cast<PanelLogger*>(tabs->addPanel(QStringLiteral("Logger"), new PanelLogger(true)));
    panelLogger->setup(&properties);
    panelQEvents = static_cast<PanelQEvents*>(tabs->addPanel(QStringLiteral("QEvent"), new PanelQEvents(true)));
    panelQEvents->setup();
    buildGeneral();
    // Sets the starting state from the logger, where bit 1024 is the QEVENT box of the Logger tab.
    // Building that box reports nothing to properties, so the listener below only covers later
    // clicks.
    tabs->enable_panel(panelQEvents, (Logger::getLogLevel() & 1024) != 0);

    // Runs when the QEVENT box is toggled, the one property PanelLogger sets in this store. The
    // key is not examined, so a further property put into the store would switch the tab too.
    properties.listenerChanged += [this](const XOrvProperty<QString>& p) {
        logDebug("XDiaOrvControl::XDiaOrvControl, prop:$",
                 xprintF("key$:$, type:$, value: ( $ )", QStringLiteral("<QString>"), p.key,
                         QString::fromLatin1(p.value.typeName()), p.value.toString()));
        tabs->enable_panel(panelQEvents, p.value.toBool());
    };

    XPanel* buttons = main->createPanelHorizontal(false);
    buttons->setMargins(10, 6, 10, 8);
    XButton* ok =
        buttons->createButtonIcon(QStringLiteral("OK"), QStringLiteral(":/res/icons/apply-ok.svg"), QString());
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    *ok += [this]() { accept(); };
    XButton* cancel =
        buttons->createButtonIcon(QStringLiteral("Cancel"), QStringLiteral(":/res/icons/apply-cancel.svg"), QString());
    cancel->setObjectName(QStringLiteral("Cancel"));
    *cancel += [this]() { reject(); };
    buttons->createSpacer();
    buttons->createLabel(QStringLiteral("Orvane %1").arg(OrvVersion::getVersion()), false)->setFontItalic();

    logDebug("XDiaOrvControl::map_event_filter_to_gui");
    // Comes after panelQEvents->setup(), because fromFilter() ticks boxes in rows that already
    // exist.
    if (KernelGUI* kernel = KernelGUI::kernelGuiOrNull())
        panelQEvents->fromFilter(kernel->event_filter().get_what_you_see());
}

XDiaOrvControl::~XDiaOrvControl() = default;

// Fills the General tab row by row, each control starting at the present value. panelGeneral must
// exist, and without a kernel and its nodes the call ends in a fatal error.
void XDiaOrvControl::buildGeneral()
{
    CommandLine cmd;
    const ArgsEnv& args = Kernel::getArgsEnv();
    // Without usable arguments cmd stays empty, and the two look-ups below fall back to false,
    // which leaves their boxes enabled.
    if (args.argc > 0 && args.argv)
        cmd.fromMain(args.argc, args.argv);

    XPanel* row = generalRow(panelGeneral);
    boxLogWindow = row->createCheckBox(QStringLiteral("&Log Window"), XLogWindow::isLogShown(), QString());
    *boxLogWindow = [](bool on) { XLogWindow::showLog(on, true); };
    describe(row, QStringLiteral("Additional LogWindow - global Hotkey Ctrl + L"));

    row = generalRow(panelGeneral);
    boxLayout = row->createCheckBox(QStringLiteral("Lay&out"), XPanel::atomicFlagDrawDebugRect.load(), QString());
    // The box is greyed when the command line asks for the drawing. applyAccepted() still reads it
    // and so writes the shown value back.
    boxLayout->setEnabled(!cmd.isBool(QStringLiteral("ORVDEBUG_DRAW_LAYOUT"), false));
    describe(row, QStringLiteral("Draw Borders around XPanels"));

    row = generalRow(panelGeneral);
    boxDebug = row->createCheckBox(QStringLiteral("XTools::Debug"), XTools::isDebug(), QString());
    boxDebug->setEnabled(!cmd.isBool(QStringLiteral("ORVDEBUG_EVENT"), false));
    describe(row, QStringLiteral("Set XTools' debug flag"));

    KernelGUI* kernel = KernelGUI::kernelGuiOrNull();
    if (!kernel || !kernel->getNodeApp())
        ORV_FATAL_NULL(QStringLiteral("nEngine == NULL"));
    Orvane* root = kernel->getNodeRoot();
    if (!root)
        ORV_FATAL_NULL(QStringLiteral("nEngine == NULL"));
    row = generalRow(panelGeneral);
    comboFontScale = row->add(new XTypedComboBox<unsigned int>(), false);
    // 100, 110 and so on up to 300: (300 - 100) / 10 + 1 = 21 entries, all inside the 50 to 300
    // that applyAccepted() takes.
    for (unsigned int scale = 100; scale <= 300; scale += 10)
        comboFontScale->add(scale, QString());
    comboFontScale->select(static_cast<unsigned int>(root->font_scale()));
    row->createLabel(QStringLiteral("Font Scale %"), false);
    describe(row, QStringLiteral("Set scaling of font"));

    row = generalRow(panelGeneral);
    comboLang = row->createComboBox(QString());
    row->createLabel(QStringLiteral("Language"), false);
    for (const QString& code : XTools::get_ar_lang())
        comboLang->addItem(code);
    describe(row, QStringLiteral("Choose GUI Language"));
    // Preselected before the listener is added, so that showing the current language does not
    // count as a choice.
    comboLang->setCurrentText(XTools::lang);
    // applyAccepted() later finds the change by comparing XTools::lang with the language in the
    // root node.
    comboLang->listenerIndexChangedText += [](const QString& text) {
        logDebug("s:$", text);
        XTools::lang = text;
    };

    row = generalRow(panelGeneral);
    comboStyle = row->createComboBox(QStringLiteral("Style"));
    row->createLabel(QStringLiteral("Style"), false);
    comboStyle->addItem(QStringLiteral("standard"));
    comboStyle->addItem(QStringLiteral("dark"));
    // The entry standard was added first and is therefore already current; only dark needs a
    // selection. Both names have to match the ones applyAccepted() compares with.
    if (KernelGUI::isOrvStyleDark())
        comboStyle->setCurrentText(QStringLiteral("dark"));
    describe(row, QStringLiteral("Standard Theme or Dark Theme"));

    panelGeneral->createSpacer();
}

// Without a logger panel the mask is 0, the same as with no level ticked.
unsigned int XDiaOrvControl::getLogLevelMask() const
{
    return panelLogger ? panelLogger->getMask() : 0;
}

XFilterQEvents XDiaOrvControl::getFilter() const
{
    if (!panelQEvents)
        ORV_FATAL_NULL(QStringLiteral("panel_3_QEvent == NULL"));
    return panelQEvents->getFilter();
}

} // namespace orv
