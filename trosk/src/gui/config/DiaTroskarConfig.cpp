/*
 * Builds a tabbed settings dialog around its own copy of a configuration record and hands the
 * edited copy back. edit_config drives the round trip: it sets the filter modes, calls setup to
 * copy the record and build the pages, runs the dialog modally and returns the copy, or a marked
 * record after a cancel. Some controls write to cfg as they are clicked, while others are read by
 * set_cfg_from_gui when OK is pressed. The language is different: it goes straight to the root
 * node on OK and not through cfg. Widgets are kept in members from the build step, so the reading
 * step needs setup to have run first.
 */
#include "DiaTroskarConfig.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XButtonGroupTyped.h>
#include <orv/lumex/XModal.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTabWidget.h>
#include <orv/lumex/XTextEdit.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTypedComboBox.h>

#include <QDir>
#include <QIcon>
#include <QSizePolicy>
#include <QStringList>

#include <algorithm>

namespace troskar {

namespace {

// One bit per key, so a combination is the OR of its parts: Ctrl with Shift is 0x6000000.
// build_general tests these bits and set_cfg_from_gui writes them, so both have to use the same
// masks.
constexpr unsigned int MOD_CTRL = 0x4000000u;
constexpr unsigned int MOD_SHIFT = 0x2000000u;
constexpr unsigned int MOD_ALT = 0x8000000u;
// Marks an entry of modes that is a divider and not a filter. build_filter compares the whole flag
// with it, so it gets neither a check box nor a place in filterFlags.
constexpr unsigned int SEPARATOR = 0x40000000u;
// Least width of the name column in pixels; align_names widens it when a name needs more.
constexpr int NAME_WIDTH = 140;
constexpr int BOX_WIDTH = 70;

// Both ends are included when the step lands on the last one: range(32, 64, 4) gives 32, 36 and so
// on up to 64, nine values. The step must not be 0, or the loop would not end.
std::vector<unsigned int> range(unsigned int from, unsigned int to, unsigned int step)
{
    std::vector<unsigned int> v;
    for (unsigned int i = from; i <= to; i += step)
        v.push_back(i);
    return v;
}

// Keeps 10 to 64 and turns anything else into 16, so 9 and 65 both become 16. The limits match the
// ends of font_choices; a wider choice list needs wider limits here, or the new sizes would be
// saved as 16.
unsigned int fontSizeOrDefault(unsigned int size)
{
    return size >= 10 && size <= 64 ? size : 16;
}

// The stretch of 1 in both directions lets the widget take spare room ahead of neighbours whose
// stretch is 0.
void setExpanding(QWidget* w)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    w->setSizePolicy(policy);
}

// Joins the folders with semicolons, the separator at which set_cfg_from_gui splits the text
// again. The set has no useful order of its own, so the paths are sorted to make the same set give
// the same text each time.
QString folderListText(const WinTroskarConfig::FolderSet& folders)
{
    QStringList paths;
    for (const QFileInfo& fi : folders)
        paths << fi.absoluteFilePath();
    paths.sort();
    return paths.join(QLatin1Char(';'));
}

} // namespace

// Sets no more than the icon. The pages and the OK and Cancel buttons come from setup, which has
// to run before the dialog is shown.
DiaTroskarConfig::DiaTroskarConfig(QWidget* parent) : orv::XDialog(parent, Qt::WindowFlags())
{
    setWindowIcon(QIcon(QStringLiteral(":/tro/icons/wheel.svg")));
}

DiaTroskarConfig::~DiaTroskarConfig() = default;

// Returns a reference to one chooser shared by all dialogs of this class. Assigning to it replaces
// the folder dialog for every later call, and it stays replaced until assigned again. An empty
// string from it is taken by the callers as no choice.
DiaTroskarConfig::FolderChooser& DiaTroskarConfig::folderChooser()
{
    static FolderChooser chooser = [](QWidget* parent, const QString& caption, const QString& start) {
        return orv::XBoxFile::folder(parent, caption, start);
    };
    return chooser;
}

// Single steps up to 8, then wider gaps up to 32, sixteen choices in all. 0 must stay out of the
// list, because edit_config uses a thread count of 0 to report a cancel.
std::vector<unsigned int> DiaTroskarConfig::thread_choices()
{
    std::vector<unsigned int> v = range(1, 8, 1);
    for (unsigned int n : {10u, 12u, 14u, 16u, 20u, 24u, 28u, 32u})
        v.push_back(n);
    return v;
}

// Percentages from 100 to 300 in steps of 10, which makes 21 choices.
std::vector<unsigned int> DiaTroskarConfig::scale_choices()
{
    return range(100, 300, 10);
}

std::vector<unsigned int> DiaTroskarConfig::hex_font_choices()
{
    return range(10, 31, 1);
}

// Every size from 10 to 31, then steps of 4 from 32 to 64. The second range starts one past the
// end of the first, so no size appears twice.
std::vector<unsigned int> DiaTroskarConfig::font_choices()
{
    std::vector<unsigned int> v = range(10, 31, 1);
    for (unsigned int n : range(32, 64, 4))
        v.push_back(n);
    return v;
}

// Sizes in megabytes, as the label beside the box says.
std::vector<unsigned int> DiaTroskarConfig::checksum_choices()
{
    return {1, 2, 3, 4, 5, 10, 20, 50, 100, 200};
}

// ---------------------------------------------------------------- building

void DiaTroskarConfig::setup(const WinTroskarConfig& record)
{
    // Call it once per dialog, after modes has been set: the build steps append to nameLabels,
    // filterChecks and filterFlags without clearing them, and build_filter makes its rows from
    // modes.
    setWindowTitle(orv::xt(QStringLiteral("Troskar -  Configuraton")));
    // The caller may pass the dialog's own record, in which case there is nothing to copy.
    if (&record != &cfg)
        cfg = record;
    // The style in use wins over the stored flag, so the Dark Theme box starts with what the user
    // sees on the screen.
    cfg.flagDarkTheme = orv::KernelGUI::isOrvStyleDark();

    orv::XMainPanel* content = createContentPanel(true);
    tabWidget = content->createTabWidget();
    setExpanding(tabWidget);

    build_general();
    build_tree();
    build_filter();
    build_text_view();
    tabWidget->addPanel(orv::xt(QStringLiteral("General")), panelGeneral);
    tabWidget->addPanel(orv::xt(QStringLiteral("Tree")), panelTree);
    tabWidget->addPanel(orv::xt(QStringLiteral("Filter")), panelFilter);
    tabWidget->addPanel(orv::xt(QStringLiteral("Text View")), panelTextView);
    // Added to the content panel after the tab widget, so the buttons stay outside the tabs and
    // serve all the pages.
    build_buttons();
    // Has to come after the build steps, since it measures the labels they collected.
    align_names();
}

// Gives the name labels of all pages one common width, so the controls start at the same place on
// each tab. The widest label decides: with hints of 90, 120 and 180 pixels all get 180, while with
// none above 140 they get NAME_WIDTH.
void DiaTroskarConfig::align_names()
{
    int width = NAME_WIDTH;
    for (const orv::XLabel* label : nameLabels)
        width = std::max(width, label->sizeHint().width());
    for (orv::XLabel* label : nameLabels)
        label->setMinimumWidth(width);
}

// Starts a setting's line with its name and returns the panel for the controls to follow. Pass
// label when the name itself should react to the mouse; otherwise it can be left out. The label is
// also remembered for align_names.
orv::XPanel* DiaTroskarConfig::row(orv::XPanel* page, const QString& name, orv::XLabel** label)
{
    orv::XPanel* p = page->createPanelHorizontal(false);
    orv::XLabel* l = p->createLabel(name, false);
    l->setMinimumWidth(NAME_WIDTH);
    nameLabels.push_back(l);
    if (label)
        *label = l;
    return p;
}

// The spacer pushes the text away from the controls, and disabling the label greys it out. Call it
// after the row's controls have been created, or they would land behind the explanation.
void DiaTroskarConfig::explain(orv::XPanel* rowPanel, const QString& text)
{
    rowPanel->createSpacer();
    rowPanel->createLabel(text, false)->setEnabled(false);
}

// Makes a box over plain numbers, so the value selected is read back directly with no text to
// parse. A minWidth of 0 leaves the width to the layout.
DiaTroskarConfig::Box* DiaTroskarConfig::typed_box(orv::XPanel* parent, const std::vector<unsigned int>& values,
                                                   unsigned int value, int minWidth)
{
    Box* box = parent->create<Box>();
    for (unsigned int v : values)
        box->add(v, QString());
    box->select(value);
    if (minWidth > 0)
        box->setMinimumWidth(minWidth);
    return box;
}

// Adds the check box and lets a press on the name label toggle it as well. With a null label just
// the box reacts.
orv::XCheckBox* DiaTroskarConfig::row_check(orv::XPanel* rowPanel, orv::XLabel* label, bool checked)
{
    orv::XCheckBox* cb = rowPanel->createCheckBox(QString(), checked, QString());
    if (label) {
        // a toggle in code: the box's click listener does not run
        label->listenerMousePress += [cb](const auto&) { cb->setChecked(!cb->isChecked()); };
    }
    return cb;
}

void DiaTroskarConfig::build_general()
{
    panelGeneral = new orv::XPanel(true);
    orv::XLabel* label = nullptr;

    orv::XPanel* r = row(panelGeneral, orv::xt(QStringLiteral("Threads")) + QLatin1Char(':'));
    boxThreads = typed_box(r, thread_choices(), cfg.countThreads, BOX_WIDTH);
    explain(r, orv::xt(QStringLiteral("Full Text Search - Multiple Parallel Tasks")));

    r = row(panelGeneral, orv::xt(QStringLiteral("Scaling")));
    boxScale = typed_box(r, scale_choices(), static_cast<unsigned int>(orv::Orvane::getFontScale()), BOX_WIDTH);
    explain(r, orv::xt(QStringLiteral("Scale Fonts + Icons")));

    r = row(panelGeneral, orv::xt(QStringLiteral("Font Size Hex-View")));
    boxFontSizeHex = typed_box(r, hex_font_choices(), cfg.fontSizeHexView, BOX_WIDTH);
    explain(r, orv::xt(QStringLiteral("Font Size Hex Viewer")));

    r = row(panelGeneral, orv::xt(QStringLiteral("Status Bar")), &label);
    cbStatusBar = row_check(r, label, cfg.flagStatusBar);
    // A click reaches cfg at once, but a press on the name label does not, so set_cfg_from_gui
    // reads the box again on OK. The Dark Theme box works the same way.
    cbStatusBar->listenerClicked += [this] { cfg.flagStatusBar = cbStatusBar->isChecked(); };
    explain(r, orv::xt(QStringLiteral("Show/Hide Statusbar")));

    r = row(panelGeneral, orv::xt(QStringLiteral("Property Autoload")), &label);
    // Made without row_check because the size box must follow each change. A toggle from the label
    // does not run the click listener, so the label's handler below sets the enabled state itself.
    cbPropAutoLoad = r->createCheckBox(QString(), cfg.flagPropAutoLoad, QString());
    r->createSpacer();
    boxChecksumSize =
        typed_box(r, checksum_choices(), static_cast<unsigned int>(cfg.max_file_size_auto_calc_checksums), 0);
    // The size box can be used just while autoload is on. Its value is still read on OK when it is
    // disabled, so the limit survives switching autoload off.
    boxChecksumSize->setEnabled(cfg.flagPropAutoLoad);
    r->createLabel(orv::xt(QStringLiteral("max auto load (mb)")), false)->setEnabled(false);
    cbPropAutoLoad->listenerClicked += [this] { boxChecksumSize->setEnabled(cbPropAutoLoad->isChecked()); };
    label->listenerMousePress += [this](const auto&) {
        cbPropAutoLoad->setChecked(!cbPropAutoLoad->isChecked());
        boxChecksumSize->setEnabled(cbPropAutoLoad->isChecked());
    };

    r = row(panelGeneral, orv::xt(QStringLiteral("Dark Theme")), &label);
    cbDarkTheme = row_check(r, label, cfg.flagDarkTheme);
    cbDarkTheme->listenerClicked += [this] { cfg.flagDarkTheme = cbDarkTheme->isChecked(); };
    explain(r, orv::xt(QStringLiteral("Theme of Troskar")));

    r = row(panelGeneral, orv::xt(QStringLiteral("Cycle Previews")));
    cbCtrl = r->createCheckBox(orv::xt(QStringLiteral("CTRL")), (cfg.HotkeyCyclePreviews & MOD_CTRL) != 0, QString());
    cbShift =
        r->createCheckBox(orv::xt(QStringLiteral("SHIFT")), (cfg.HotkeyCyclePreviews & MOD_SHIFT) != 0, QString());
    cbAlt = r->createCheckBox(orv::xt(QStringLiteral("ALT")), (cfg.HotkeyCyclePreviews & MOD_ALT) != 0, QString());
    explain(r, orv::xt(QStringLiteral("Key Combination")));

    r = row(panelGeneral, orv::xt(QStringLiteral("Read-Only")), &label);
    cbReadOnly = row_check(r, label, cfg.flag_tro_read_only);
    explain(r, orv::xt(QStringLiteral("Delete,rename - not allowed")));

    r = row(panelGeneral, orv::xt(QStringLiteral("Language")));
    comboLang = r->createComboBox(QString());
    for (const QString& code : orv::XTools::get_ar_lang())
        comboLang->addItem(code);
    // findText gives -1 when the current language is not in the list; the box then keeps the entry
    // it has.
    const int langIndex = comboLang->findText(orv::XTools::lang);
    if (langIndex >= 0)
        comboLang->setCurrentIndex(langIndex);
    explain(r, orv::xt(QStringLiteral("Choose display language")));

    r = row(panelGeneral, orv::xt(QStringLiteral("Confirm quit")), &label);
    cbConfirmQuit = row_check(r, label, cfg.flagConfirmQuit);
    explain(r, orv::xt(QStringLiteral("Confirm quitting program")));

    panelGeneral->createSpacer();
}

void DiaTroskarConfig::build_tree()
{
    panelTree = new orv::XPanel(true);
    panelTree->createLabelBold(orv::xt(QStringLiteral("Show")));

    orv::XPanel* show = panelTree->createPanelHorizontal(false);
    // Ties a check box to a bool of the record through a pointer to member, so one loop serves all
    // the flags. An entry with null text stands for a spacer between boxes.
    struct TreeFlag
    {
        const char* text;
        const char* toolTip;
        bool WinTroskarConfig::*member;
    };
    const TreeFlag flags[] = {
        {"Date + Size", "Tree: Details - Time Stamp and Size", &WinTroskarConfig::flagTreeDateSize},
        {"Mouse Over Info", "Tree: Mouse Over Info (Fullpath, Date+Size)", &WinTroskarConfig::flagTreeMouseOverInfo},
        {nullptr, nullptr, nullptr},
        {"Directories only", "Tree: Directories only or Directories and Files", &WinTroskarConfig::flagTreeDirOnly},
    };
    for (const TreeFlag& f : flags) {
        if (!f.text) {
            show->createSpacer();
            continue;
        }
        orv::XCheckBox* cb = show->createCheckBox(orv::xt(QString::fromLatin1(f.text)), cfg.*f.member,
                                                  orv::xt(QString::fromLatin1(f.toolTip)));
        cb->setObjectName(QString::fromLatin1(f.text));
        // Copied out of the entry because the listener runs long after the local array is gone.
        // These boxes are not kept in members and set_cfg_from_gui does not read them, so this
        // listener is their one way into cfg.
        const auto member = f.member;
        cb->listenerClicked += [this, cb, member] { cfg.*member = cb->isChecked(); };
    }
    panelTree->createSpacer();

    auto* frame = new orv::XPanel(true);
    panelTree->add(frame, false);
    frame->set_args(Qt::Vertical, orv::NOT_GROWABLE, orv::XPanel::QMARGINS_INVALID, -1);
    // The style sheet below selects the frame by this name, so the two must change together.
    frame->setObjectName(QStringLiteral("filter"));
    frame->setStyleSheet(
        QStringLiteral(".QFrame#filter{border-style:solid;border-width:1px;border-color:%1;}")
            .arg(orv::KernelGUI::isOrvStyleDark() ? QStringLiteral("#777a7d") : QStringLiteral("gray")));
    frame->createLabelBold(orv::xt(QStringLiteral("Hide")));
    editFilter = frame->createTextEdit(QString());
    editFilter->setAcceptRichText(false);
    editFilter->setMaximumHeight(100);
    // Needs editFilter, so it cannot move above the line that creates it.
    show_filter_text();
    orv::XPanel* filterRow = frame->createPanelHorizontal(false);
    orv::XCheckBox* useFilter = filterRow->createCheckBox(orv::xt(QStringLiteral("Use Filter")), cfg.flagUseFilter,
                                                          orv::xt(QStringLiteral("Filter for Directory Tree")));
    useFilter->setObjectName(QStringLiteral("Use Filter"));
    // As with the flags above, the box is local, and this listener alone carries its state into
    // cfg.
    useFilter->listenerClicked += [this, useFilter] { cfg.flagUseFilter = useFilter->isChecked(); };
    filterRow->createSpacer();
    *filterRow->createButton(orv::xt(QStringLiteral("&add")), QString()) = [this] { on_filter_add(); };
    *filterRow->createButton(orv::xt(QStringLiteral("&clear")), QString()) = [this] { on_filter_clear(); };

    // Describes one folder setting: box and edit point to the members that receive the new
    // widgets, and select is the method behind the button. Both blocks share the loop below, so a
    // third would need just another entry.
    struct FolderBlock
    {
        const char* check;
        bool flag;
        QString path;
        orv::XCheckBox** box;
        orv::XLineEdit** edit;
        void (DiaTroskarConfig::*select)();
    };
    const FolderBlock blocks[] = {
        {"Use Start Folder", cfg.flagUseStartFolder, cfg.sStartFolder, &cbUseStartFolder, &editStartFolder,
         &DiaTroskarConfig::on_select_start_folder},
        {"Use Root Folder", cfg.flagUseRootFolder, cfg.sRootFolder, &cbUseRootFolder, &editRootFolder,
         &DiaTroskarConfig::on_select_root_folder},
    };
    for (const FolderBlock& b : blocks) {
        panelTree->createSpacer();
        orv::XPanel* block = panelTree->createPanelVertical(false);
        orv::XPanel* head = block->createPanelHorizontal(false);
        head->setMargins(0, 0, 0, 0);
        *b.box = head->createCheckBox(orv::xt(QString::fromLatin1(b.check)), b.flag, QString());
        head->createSpacer();
        // Copied for the listener, since the entry it comes from is gone once this method returns.
        const auto select = b.select;
        *head->createButton(orv::xt(QStringLiteral("select")), QString()) = [this, select] { (this->*select)(); };
        *b.edit = block->createLineEdit(b.path, false);
    }
    panelTree->createSpacer();
}

// Makes one row per filter mode and then the scope box. Box and flag are appended together, so
// filterChecks[i] belongs to filterFlags[i]; set_cfg_from_gui relies on that pairing.
void DiaTroskarConfig::build_filter()
{
    panelFilter = new orv::XPanel(true);
    panelFilter->createLabelBold(orv::xt(QStringLiteral("Favorite Filter")));
    for (const FilterMode& mode : modes) {
        if (mode.flag == SEPARATOR)
            continue;
        auto* r = new orv::XPanel(false);
        panelFilter->add(r, false);
        r->set_args(Qt::Horizontal, orv::NOT_GROWABLE, orv::XPanel::QMARGINS_INVALID, -1);
        r->setMargins(0, 0, 0, 0);
        orv::XLabel* title = r->createLabel(mode.title, false);
        title->setMinimumWidth(300);
        // The box starts checked if any bit of the mode's flag is set in the record: bits of 5
        // (binary 101) check the modes 1 and 4 but not 2.
        orv::XCheckBox* cb = row_check(r, title, (cfg.filterBits & mode.flag) != 0);
        r->createSpacer();
        r->createLabel(mode.toolTip, false)->setEnabled(false);
        filterChecks.push_back(cb);
        filterFlags.push_back(mode.flag);
    }
    panelFilter->createLabel(QString(), false);
    panelFilter->createLabelBold(orv::xt(QStringLiteral("Scope")));
    orv::XPanel* r = panelFilter->createPanelHorizontal(false);
    r->setMargins(0, 0, 0, 0);
    boxScope = r->create<Box>();
    // The numbers are the values stored in cfg.scope, so their meaning must not change; the texts
    // may.
    boxScope->add(0, orv::xt(QStringLiteral("File")));
    boxScope->add(1, orv::xt(QStringLiteral("Paragraph")));
    boxScope->add(2, orv::xt(QStringLiteral("Sentence")));
    boxScope->select(cfg.scope);
    explain(r, orv::xt(QStringLiteral("Scope of searching")));
    panelFilter->createLabel(QString(), false);
    panelFilter->createSpacer();
}

void DiaTroskarConfig::build_text_view()
{
    panelTextView = new orv::XPanel(true);

    orv::XPanel* r = panelTextView->createPanelHorizontal(false);
    orv::XLabel* extensions =
        r->createLabel(orv::xt(QStringLiteral("File Extensions\nfor Text Files\nASCII + UTF8")), false);
    extensions->setMinimumWidth(NAME_WIDTH);
    // This label was not made by row, so it is added by hand to line up with the others.
    nameLabels.push_back(extensions);
    editExtensions = r->createTextEdit(cfg.ext_to_string(true));
    editExtensions->setAcceptRichText(false);
    setExpanding(editExtensions);
    panelTextView->createPanelHorizontal(false);

    r = row(panelTextView, orv::xt(QStringLiteral("Font Size")));
    boxFontSize = typed_box(r, font_choices(), cfg.fontSize, BOX_WIDTH);
    explain(r, orv::xt(QStringLiteral("Text Viewer Default Font Size")));

    orv::XLabel* label = nullptr;
    r = row(panelTextView, orv::xt(QStringLiteral("Ruler")), &label);
    cbRuler = row_check(r, label, cfg.flagRuler);
    explain(r, orv::xt(QStringLiteral("Ruler for Text Viewer")));

    r = row(panelTextView, orv::xt(QStringLiteral("Auto Wrap")), &label);
    cbAutoWrap = row_check(r, label, cfg.flagAutoWrap);
    explain(r, orv::xt(QStringLiteral("Wraps if 3 byte seq UTF8 detected")));

    r = row(panelTextView, orv::xt(QStringLiteral("Line Info Pos")));
    groupLineInfo = new orv::XButtonGroupTyped<orv::PreviewAscii::LINE_INFO_POS>(r);
    groupLineInfo->addButton(orv::xt(QStringLiteral("Off")), orv::PreviewAscii::LINE_INFO_HIDDEN)->setCheckable(true);
    groupLineInfo->addButton(orv::xt(QStringLiteral("Top Right")), orv::PreviewAscii::LINE_INFO_TOP_RIGHT)
        ->setCheckable(true);
    groupLineInfo->addButton(orv::xt(QStringLiteral("Bottom Right")), orv::PreviewAscii::LINE_INFO_BOTTOM_RIGHT)
        ->setCheckable(true);
    // a stored value outside the enumeration is never cast to it
    if (groupLineInfo->button(cfg.li_pos))
        groupLineInfo->select(static_cast<orv::PreviewAscii::LINE_INFO_POS>(cfg.li_pos));
    else
        orv::logWarning("XButtonGroupTyped<TYPE>::select, bt with ID:$ does not exist", cfg.li_pos);
    r->createSpacer();

    panelTextView->createSpacer();
}

void DiaTroskarConfig::build_buttons()
{
    orv::XPanel* r = contentPanel()->createPanelHorizontal(false);
    orv::XButton* ok =
        r->createButtonIcon(orv::xt(QStringLiteral("OK")), QStringLiteral(":/res/icons/apply-ok.svg"), QString());
    ok->setObjectName(QStringLiteral("OK"));
    orv::XButton* cancel = r->createButtonIcon(orv::xt(QStringLiteral("Cancel")),
                                               QStringLiteral(":/res/icons/apply-cancel.svg"), QString());
    cancel->setObjectName(QStringLiteral("Cancel"));
    r->createSpacer();
    *ok = [this] {
        // Copy first, then close: edit_config reads cfg as soon as exec returns.
        set_cfg_from_gui();
        accept();
    };
    *cancel = [this] { reject(); };
}

// ---------------------------------------------------------------- reading back

void DiaTroskarConfig::set_cfg_from_gui()
{
    cfg.countThreads = boxThreads->selected();
    cfg.flagDarkTheme = cbDarkTheme->isChecked();
    // Both font sizes pass the range check, so a selection outside 10 to 64 is saved as 16.
    cfg.fontSize = fontSizeOrDefault(boxFontSize->selected());
    cfg.fontSizeHexView = fontSizeOrDefault(boxFontSizeHex->selected());
    cfg.flagRuler = cbRuler->isChecked();
    cfg.flagAutoWrap = cbAutoWrap->isChecked();
    cfg.flagStatusBar = cbStatusBar->isChecked();
    cfg.flagConfirmQuit = cbConfirmQuit->isChecked();
    cfg.flag_tro_read_only = cbReadOnly->isChecked();
    cfg.flagPropAutoLoad = cbPropAutoLoad->isChecked();
    cfg.max_file_size_auto_calc_checksums = boxChecksumSize->selected();

    cfg.flagUseStartFolder = cbUseStartFolder->isChecked();
    cfg.sStartFolder = editStartFolder->text().trimmed();
    cfg.flagUseRootFolder = cbUseRootFolder->isChecked();
    cfg.sRootFolder = editRootFolder->text().trimmed();

    // The language belongs to the running program and not to the record, so it is handed to the
    // root node at once.
    orv::Orvane* root = orv::KernelGUI::kernelGui().getNodeRoot();
    if (!root)
        ORV_FATAL_NULL(QStringLiteral("nEngine == NULL"));
    // an empty box (no language table) leaves the language as it is
    if (!comboLang->currentText().isEmpty())
        root->set_lang(comboLang->currentText());

    // the text is the whole list: extensions deleted there leave the set
    WinTroskarConfig parsed;
    parsed.textFileExtensions.clear();
    if (parsed.ext_from_string(editExtensions->toPlainText()))
        cfg.textFileExtensions = std::move(parsed.textFileExtensions);

    // The text box is the source here and replaces cfg.filter as a whole, so a path deleted from
    // the text leaves the set. Empty parts are skipped: "/a;;/b" gives two folders, and an empty
    // text gives an empty set.
    WinTroskarConfig::FolderSet folders;
    folders.max_load_factor(1.0f);
    for (const QString& path : editFilter->toPlainText().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        folders.insert(QFileInfo(path));
    cfg.filter = std::move(folders);

    // Negative when no button is checked, which can happen if the stored position matched no
    // button in build_text_view and the user picked none. The position is then saved as 0.
    const int checked = groupLineInfo->checkedId();
    if (checked < 0) {
        orv::logWarning("XButtonGroupTyped<$>::currentEnum, no current enum, return 0",
                        "orv::PreviewAscii::LINE_INFO_POS");
        cfg.li_pos = 0;
    } else {
        cfg.li_pos = checked;
    }

    // Rebuilt from zero, so a key that was unchecked drops out and no other bits of the old value
    // remain. Ctrl with Alt gives 0xC000000.
    cfg.HotkeyCyclePreviews = 0;
    if (cbCtrl->isChecked())
        cfg.HotkeyCyclePreviews |= MOD_CTRL;
    if (cbShift->isChecked())
        cfg.HotkeyCyclePreviews |= MOD_SHIFT;
    if (cbAlt->isChecked())
        cfg.HotkeyCyclePreviews |= MOD_ALT;

    // Also rebuilt from zero: bits that have no row on the filter page are not carried over from
    // the old record.
    cfg.filterBits = 0;
    for (size_t i = 0; i < filterChecks.size(); ++i) {
        if (filterChecks[i]->isChecked())
            cfg.filterBits |= filterFlags[i];
    }
    cfg.scope = boxScope->selected();
    // Set on every OK, whatever the record held before; the dialog has no control for it.
    cfg.flagRegEx = true;
    orv::logDebug("DiaWinTroskarConfig::set_cfg_from_gui, cfg.li_pos:$", cfg.li_pos);
}

// The scale is not among the values copied by set_cfg_from_gui and has to be read here. Without a
// scale box the answer is 100, the smallest of the choices.
unsigned int DiaTroskarConfig::get_font_scale() const
{
    return boxScale ? boxScale->selected() : 100u;
}

// ---------------------------------------------------------------- tree page buttons

void DiaTroskarConfig::show_filter_text()
{
    editFilter->setPlainText(folderListText(cfg.filter));
}

void DiaTroskarConfig::on_filter_add()
{
    const QString dir = folderChooser()(this, QStringLiteral("Select a Directory"), QDir::currentPath());
    // An empty result means that no folder was chosen. The file system root is turned down as an
    // entry for the hide list.
    if (dir.isEmpty() || dir == QLatin1String("/"))
        return;
    // The size tells whether the insert added something: choosing a folder already in the set
    // leaves it unchanged, and the text is not rewritten.
    const size_t before = cfg.filter.size();
    cfg.filter.insert(QFileInfo(dir));
    if (cfg.filter.size() > before)
        show_filter_text();
}

// Empties the text and the set together. With the text alone cleared, the next add would write the
// old folders back from cfg.filter.
void DiaTroskarConfig::on_filter_clear()
{
    editFilter->setPlainText(QString());
    cfg.filter.clear();
}

// Puts the chosen folder into the line edit and leaves cfg alone; the path is taken over on OK. No
// choice keeps the present text.
void DiaTroskarConfig::on_select_start_folder()
{
    const QString dir = folderChooser()(this, QStringLiteral("Start Folder for Troskar"), cfg.sStartFolder);
    if (!dir.isEmpty())
        editStartFolder->setText(dir);
}

void DiaTroskarConfig::on_select_root_folder()
{
    const QString dir = folderChooser()(this, orv::xt(QStringLiteral("Root Folder for Troskar")), cfg.sStartFolder);
    if (!dir.isEmpty())
        editRootFolder->setText(dir);
}

// ---------------------------------------------------------------- the whole round trip

WinTroskarConfig DiaTroskarConfig::edit_config(QWidget* parent, const WinTroskarConfig& record,
                                               const std::vector<FilterMode>& modes)
{
    orv::XModal<DiaTroskarConfig> dia(parent);
    // Must precede setup, whose filter page is built from these modes.
    dia->modes = modes;
    dia->setup(record);
    dia->setBounds(50, 50, 600, 400);
    orv::XTools::centerOnScreen(dia.get());
    // exec runs an event loop in which the dialog may be destroyed, so alive is asked before
    // anything is read from it.
    if (dia.exec() == QDialog::Accepted && dia.alive())
        return dia->get_cfg();
    // After a cancel the caller gets a fresh record with a thread count of 0, a number the dialog
    // does not offer. Callers must test for it before using the rest, which holds defaults and not
    // the record passed in.
    WinTroskarConfig cancelled;
    cancelled.countThreads = 0;
    return cancelled;
}

} // namespace troskar
