// The search panel of the main window: the rows that say what to look for, the tool strip and the
// four bars that replace the panel while a search runs and after it ended.
#include "gui/WinTroskar.h"

#include "dir/AbstractPreviewDir.h"
#include "gui/IconPath.h"
#include "gui/PanelResults.h"
#include "dir/XContainerPreviews.h"
#include "gui/config/WinTroskarConfig.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XDateEdit.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XProgressBar.h>
#include <orv/lumex/XStatusBar.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTreeViewFiles.h>
#include <orv/lumex/XTypedComboBox.h>

#include <QDate>
#include <QDateTime>
#include <QFontMetrics>
#include <QSize>
#include <QSizePolicy>
#include <QStringList>
#include <QTime>

#include <algorithm>

namespace troskar {

namespace {

// Builds the search panel's widgets and reads them back into a search form. setup_panel_dadi
// creates a stack of five pages and fills the first; four further setup methods fill the others
// through the page pointers it stored, so they can run only after it. The widgets live in members
// of the window, and the handlers attached here change visibility, colours and messages as an
// area, the expression mode or a text changes. form_from_GUI copies the widgets' state into a
// plain form, and filter_from_GUI has SearchFlow turn that form into a filter and points at the
// field at fault if it is refused.
const QString kDateFormat = QStringLiteral("MMMM dd yyyy");
const QString kYearFormat = QStringLiteral("yyyy");
const QSize kIconSize(16, 16);

// Lets the widget take the spare width of its row while its height stays at the size hint. The
// equal stretch of 1 makes several such fields in one row share the width evenly.
void setRowPolicy(QWidget* w)
{
    QSizePolicy p(QSizePolicy::Expanding, QSizePolicy::Fixed);
    p.setHorizontalStretch(1);
    w->setSizePolicy(p);
}

// The words of text on as many lines as the room's height takes, each no wider than the room; the
// last line cut with "..." where the text goes on (its tool tip holds it whole).
QString wrapToRoom(const QString& text, const QFontMetrics& metrics, const QSize& room)
{
    const int width = room.width();
    // At least one line, even in a room lower than a line, and the inner max keeps a line spacing
    // of 0 out of the division. A height of 34 with a spacing of 16 gives 34 / 16 = 2 lines.
    const int most = std::max(1, room.height() / std::max(1, metrics.lineSpacing()));
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The line is empty only before the very first word, which is taken whatever its width, so
        // the text never starts with an empty line. A later word that is too wide gets a line of
        // its own and is shortened at the end.
        if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
            line = longer;
            continue;
        }
        lines << line;
        line = word;
    }
    // The line in progress has not been stored when the words run out. Blank text leaves one empty
    // line here, so the list is never empty.
    lines << line;
    if (lines.size() > most) {
        // The overflow is joined to the last line that fits, so that the eliding shows that the
        // text goes on. With most = 2 and the lines A, B, C, mid(1) joins "B C" and the result is
        // A followed by "B C". The first word of C did not fit behind B, so that line is sure to
        // be cut.
        const QString rest = QStringList(lines.mid(most - 1)).join(QLatin1Char(' '));
        lines = lines.mid(0, most - 1);
        lines << rest;
    }
    // Text that fits comes back unchanged; besides the joined last line, this shortens a single
    // word wider than the room.
    for (QString& l : lines)
        l = metrics.elidedText(l, Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}

// Fills a combo with the comparisons, each entry carrying its XFileFilter area as the typed value
// that the listeners and form_from_GUI work with. withYear marks the time row: it gets the
// additional year entry and a different sign for BETWEEN.
void fillAreas(orv::XTypedComboBox<unsigned int>* combo, bool withYear)
{
    combo->add(orv::XFileFilter::BEFORE, QStringLiteral("<="));
    combo->add(orv::XFileFilter::EQUAL, QStringLiteral("="));
    combo->add(orv::XFileFilter::AFTER, QStringLiteral(">="));
    combo->add(orv::XFileFilter::BETWEEN, withYear ? QStringLiteral(">.<") : QStringLiteral("<.>"));
    if (withYear)
        combo->add(orv::XFileFilter::MARK, QStringLiteral("year"));
}

// Creates a nested panel inside the parent. A negative spacing means that the panel keeps the
// spacing it was created with.
orv::XPanel* subPanel(orv::XPanel* parent, bool vertical, const QMargins& m, int spacing)
{
    orv::XPanel* p = vertical ? parent->createPanelVertical(false) : parent->createPanelHorizontal(false);
    p->setMargins(m);
    if (spacing >= 0)
        p->setSpacing(spacing);
    return p;
}

} // namespace

// ---------------------------------------------------------------- building the panel

void WinTroskar::setup_panel_dadi()
{
    // The node supplies the hidden-files flag and the content panel takes the stack, so both are
    // checked before the first widget is created.
    orv::XNode* nWin = getNodeWin();
    if (!nWin)
        ORV_FATAL_NULL(QStringLiteral("nWin == NULL"));
    orv::XMainPanel* content = contentPanel();
    if (!content)
        ORV_FATAL_NULL(QStringLiteral("content == NULL"));

    stackDadi = new orv::XPanelStacked(false);
    stackDadi->setObjectName(QStringLiteral("stackDadi"));
    content->add_widget(stackDadi);
    stackDadi->setMargins(0, 0, 0, 0);
    stackDadi->setSpacing(0);

    // Only the first page gets its content in this method; the other four stay empty until their
    // own setup methods run.
    panelDadi = stackDadi->createPanelHorizontal(false);
    panelScanDir = stackDadi->createPanelHorizontal(false);
    panelScanDir_result = stackDadi->createPanelHorizontal(false);
    panelDadiContents = stackDadi->createPanelHorizontal(false);
    panelDadiContents_result = stackDadi->createPanelHorizontal(false);
    panelDadi->setMargins(0, 4, 0, 4);
    panelDadi->setSpacing(0);

    orv::XPanel* rows = subPanel(panelDadi, true, QMargins(0, 0, 0, 0), 6);
    // the content row stands above the filter row
    setup_content_row(rows);
    // The order of the calls below is the order in the row: filter button and patterns, time,
    // size, then the tools. setup_hidden_files adds no widget, so its place among them does not
    // affect the layout.
    orv::XPanel* filterRow = subPanel(rows, false, QMargins(0, 0, 0, 0), -1);
    setup_pattern_rows(filterRow);
    setup_hidden_files(nWin);
    setup_time_row(filterRow);
    setup_size_row(filterRow);
    // Takes up the free room while the stretching pattern fields are hidden, so that the tool
    // strip stays on the right.
    filterRow->createSpacer();
    setup_tool_strip(filterRow);

    // the status bar below the stack; the tick shows the search's progress
    content->setSpacing(0);
    content->setMargins(4, 4, 4, 0);
    // The member has to be set before the counters label is added through it. A permanent widget
    // of a QStatusBar is not covered by temporary messages, so the counters stay readable beside
    // them.
    statusBar = get_status_bar();
    setup_status_bar();
    labelDadiCounters = new orv::XLabel(QString(), QString());
    labelDadiCounters->setObjectName(QStringLiteral("labelDadiCounters"));
    statusBar->addPermanentWidget(labelDadiCounters);
    // the combos' saved histories are restored by setUp once the whole window is built
}

// Builds the block for the text to search for: the field, the switch for regular expressions, the
// scope and the line for an error. The block as a whole starts hidden, and the error line is
// hidden on its own as well, so showing the block does not bring up an empty message.
void WinTroskar::setup_content_row(orv::XPanel* rows)
{
    // the field's row, and under it, as wide as the window, why its expression cannot be searched
    panelContent = subPanel(rows, true, QMargins(0, 5, 0, 0), 0);
    panelContent->setObjectName(QStringLiteral("panelContent"));
    orv::XPanel* fieldRow = subPanel(panelContent, false, QMargins(0, 0, 0, 0), -1);
    comboContent = fieldRow->create<orv::XComboBox>();
    comboContent->setObjectName(QStringLiteral("comboContent"));
    comboContent->setEditable(true);
    // Without this, Enter in an editable combo would add the text to the list. Entries come from
    // the search history instead, through manage_combo_History and restoreSearchHistory.
    comboContent->setInsertPolicy(QComboBox::NoInsert);
    setRowPolicy(comboContent);
    buttonRegEx = fieldRow->createButtonImageIcon(iconPath(QStringLiteral("brackets.svg")),
                                                  orv::xt(QStringLiteral("Regular Expressions")), kIconSize);
    regEx.registerButton(buttonRegEx, true, false);
    // The background colour shows which syntax the field expects and the tool tip explains it. An
    // error on display is dropped, because it was found under the other syntax. The style is asked
    // at each change, so the colours suit the style in use at that moment.
    regEx.listenerChanged += [this](const bool& on) {
        const bool dark = orv::KernelGUI::isOrvStyleDark();
        const QColor off = dark ? QColor(QStringLiteral("#2d3339")) : QColor(Qt::white);
        const QColor lit = dark ? QColor(QStringLiteral("#1a057b")) : QColor(QStringLiteral("#fcfbed"));
        orv::XTools::setBackgroundColor(comboContent, on ? lit : off);
        comboContent->setToolTip(content_tool_tip(on));
        show_content_problem(QString());
    };
    // The field starts with the tip for the simple expression; the listener replaces it when the
    // mode changes.
    comboContent->setToolTip(content_tool_tip(false));
    orv::XPanel* scopeRow = subPanel(fieldRow, false, QMargins(10, 0, 0, 0), -1);
    scopeRow->setMinimumWidth(180);
    scopeRow->createLabel(orv::xt(QStringLiteral("Scope")) + QLatin1Char(':'), false);
    comboScope = scopeRow->create<orv::XTypedComboBox<unsigned int>>();
    comboScope->setObjectName(QStringLiteral("comboScope"));
    // The enum value and not the label is what form_from_GUI reads, so a translated label does not
    // alter the scope.
    comboScope->add(orv::dadi::XContentFilter::File, orv::xt(QStringLiteral("File")));
    comboScope->add(orv::dadi::XContentFilter::Paragraph, orv::xt(QStringLiteral("Paragraph")));
    comboScope->add(orv::dadi::XContentFilter::Sentence, orv::xt(QStringLiteral("Sentence")));
    // shown until the text changes, on two lines at most: what does not fit on them is cut there, the
    // tool tip holds it whole
    labelContentProblem = panelContent->createLabel(QString(), false);
    labelContentProblem->setObjectName(QStringLiteral("labelContentProblem"));
    labelContentProblem->setElideMode(Qt::ElideRight);
    orv::XLabel* problem = labelContentProblem;
    // The text is read when the function is called, not when it is set, so a later setText needs
    // no new fit function. Capturing the label's own pointer avoids going through the window.
    problem->setFit([problem](const QFontMetrics& metrics, const QSize& room) {
        return wrapToRoom(problem->text(), metrics, room);
    });
    // wrapToRoom divides the height by the same line spacing, which is how the limit of two lines
    // comes about: with a spacing of 16 the height is 32, and 32 / 16 = 2. The style sheet set
    // next changes only the colour, so the measured font stays valid.
    labelContentProblem->setFixedHeight(2 * labelContentProblem->fontMetrics().lineSpacing());
    labelContentProblem->setStyleSheet(QStringLiteral("QLabel { color: #d02020; }"));
    labelContentProblem->hide();
    // The label is the context object, so Qt drops the connection when the label is destroyed. The
    // signal also comes when an entry is picked from the list, so choosing an old expression
    // clears the error too.
    QObject::connect(comboContent, &QComboBox::editTextChanged, labelContentProblem,
                     [this](const QString&) { show_content_problem(QString()); });
    panelContent->hide();
}

// Creates the filter button and the two pattern fields. The fields start hidden, but form_from_GUI
// takes their text whether they are visible or not, so hiding a field alone does not switch its
// pattern off.
void WinTroskar::setup_pattern_rows(orv::XPanel* filterRow)
{
    buttonFilter = filterRow->createButtonImageIcon(iconPath(QStringLiteral("filter_plus.svg")),
                                                    orv::xt(QStringLiteral("Filter [ Alt+F ]")), kIconSize);
    buttonFilter->setObjectName(QStringLiteral("buttonFilter"));
    *buttonFilter += [this]() { on_filter_menu(); };

    comboPattern = filterRow->create<orv::XComboBox>();
    comboPattern->setObjectName(QStringLiteral("comboPattern"));
    comboPattern->setEditable(true);
    comboPattern->setInsertPolicy(QComboBox::NoInsert);
    comboPattern->setToolTip(orv::xt(QStringLiteral("Filter: File Pattern")));
    setRowPolicy(comboPattern);
    comboPattern->hide();

    comboNotPattern = filterRow->create<orv::XComboBox>();
    comboNotPattern->setObjectName(QStringLiteral("comboNotPattern"));
    comboNotPattern->setEditable(true);
    comboNotPattern->setInsertPolicy(QComboBox::NoInsert);
    setRowPolicy(comboNotPattern);
    // The tinted background sets the excluding pattern apart from the including one. The colour is
    // chosen once, while the panel is built.
    comboNotPattern->setStyleSheet(orv::xprintF("QComboBox { background-color: $; }", orv::KernelGUI::isOrvStyleDark()
                                                                                          ? QStringLiteral("#57461A")
                                                                                          : QStringLiteral("#F3E2C6")));
    comboNotPattern->setToolTip(orv::xt(QStringLiteral("Filter: File NOT Pattern")));
    comboNotPattern->hide();
    // the combo boxes' context-menu entries are added with the window's menus
}

void WinTroskar::setup_hidden_files(orv::XNode* nWin)
{
    // hidden files: the tree, the dadi-mode bit and the directory preview follow the window's node
    const bool hidden = nWin->getBool(QStringLiteral("flagHiddenFiles"), false);
    // The tree and the preview container may be absent at this point, and each is skipped then.
    // The filter bit below is set in either case, so a search follows the node's flag even without
    // them.
    if (treeView)
        treeView->set_hidden_files(hidden);
    filterFlags.setFlag(FLAG_HIDDEN, hidden);
    if (containerPreview) {
        if (AbstractPreviewDir* previewDir = containerPreview->previewDirectory())
            previewDir->set_hidden_files(hidden);
    }
}

// Builds the time condition: an area and one or two dates. The row starts hidden, and
// form_from_GUI takes its values only while FLAG_TIME is set in the filter flags.
void WinTroskar::setup_time_row(orv::XPanel* filterRow)
{
    panelTime = subPanel(filterRow, false, QMargins(0, 0, 0, 0), -1);
    panelTime->setObjectName(QStringLiteral("panelTime"));
    panelTime->hide();
    comboTimeArea = panelTime->create<orv::XTypedComboBox<unsigned int>>();
    comboTimeArea->setObjectName(QStringLiteral("comboTimeArea"));
    fillAreas(comboTimeArea, true);
    dateTime1 = panelTime->create<orv::XDateEdit>();
    dateTime2 = panelTime->create<orv::XDateEdit>();
    for (orv::XDateEdit* d : {dateTime1, dateTime2}) {
        d->setTimePattern(kDateFormat, true);
        // Both fields start at today, so the second one already holds a valid date when BETWEEN
        // first makes it visible.
        d->setDate(QDate::currentDate());
    }
    // The first entry of the area combo is BEFORE, which needs one date only.
    dateTime2->hide();
    // The area decides what the date fields look like. MARK shortens the first one to the year,
    // any other area gives it the full pattern back, and only BETWEEN shows the second. The
    // pattern changes just the display: form_from_GUI still passes both dates on, so the area has
    // to tell which of them count.
    comboTimeArea->listenerValue += [this](unsigned int v) {
        orv::logDebug("WinTroskar::setup_panel_dadi, time, area:$",
                      orv::XFileFilter::area_to_String(static_cast<orv::XFileFilter::Area>(v)));
        dateTime1->setTimePattern(v == orv::XFileFilter::MARK ? kYearFormat : kDateFormat, true);
        dateTime2->setVisible(v == orv::XFileFilter::BETWEEN);
    };
}

// Builds the size condition like the time row, but with text fields. The sizes stay plain text
// here; they are interpreted when filter_from_GUI has the form converted, and FLAG_SIZE decides
// whether they are passed on at all.
void WinTroskar::setup_size_row(orv::XPanel* filterRow)
{
    panelSize = subPanel(filterRow, false, QMargins(0, 0, 0, 0), -1);
    panelSize->setObjectName(QStringLiteral("panelSize"));
    panelSize->hide();
    comboSizeArea = panelSize->create<orv::XTypedComboBox<unsigned int>>();
    comboSizeArea->setObjectName(QStringLiteral("comboSizeArea"));
    fillAreas(comboSizeArea, false);
    editSize1 = panelSize->createLineEdit(QString(), false);
    editSize2 = panelSize->createLineEdit(QString(), false);
    for (orv::XLineEdit* e : {editSize1, editSize2}) {
        e->setToolTip(orv::xt(QStringLiteral("Input: pure number as bytes, or number kb,mb or gb")));
        e->setMaximumWidth(80);
    }
    editSize2->hide();
    // beside the fields: why a size cannot be read, until a text or the area changes
    labelSizeProblem = panelSize->createLabel(QString(), false);
    labelSizeProblem->setObjectName(QStringLiteral("labelSizeProblem"));
    labelSizeProblem->setWordWrap(true);
    // two lines at most, the pattern field keeps its room
    labelSizeProblem->setMinimumWidth(200);
    // The label wraps its words, so the width bounds decide how many lines a reason takes. The
    // upper bound also keeps a long reason from squeezing the stretching fields in the same row.
    labelSizeProblem->setMaximumWidth(300);
    labelSizeProblem->setStyleSheet(QStringLiteral("QLabel { color: #d02020; }"));
    labelSizeProblem->hide();
    // A message is about the texts as they were, so an edit in either field removes it. The label
    // is the context object, which ends the connections along with it.
    for (orv::XLineEdit* e : {editSize1, editSize2})
        QObject::connect(e, &QLineEdit::textChanged, labelSizeProblem,
                         [this](const QString&) { show_size_problem(QString()); });
    // Hiding the second field does not empty it: its text is back when BETWEEN is chosen again,
    // and form_from_GUI passes it on under the other areas too. The message goes because another
    // area can make a different field matter.
    comboSizeArea->listenerValue += [this](unsigned int v) {
        orv::logDebug("WinTroskar::setup_panel_dadi, size, area:$",
                      orv::XFileFilter::area_to_String(static_cast<orv::XFileFilter::Area>(v)));
        editSize2->setVisible(v == orv::XFileFilter::BETWEEN);
        show_size_problem(QString());
    };
}

void WinTroskar::setup_tool_strip(orv::XPanel* filterRow)
{
    orv::XPanel* tools = subPanel(filterRow, false, QMargins(0, 0, 0, 0), -1);
    tools->setMinimumWidth(180);
    // A name that starts with ':' is a Qt resource path and is used as it stands; a plain name
    // such as "dadi.svg" is resolved by iconPath. The tip is translated here, so callers pass the
    // untranslated text.
    auto tool = [tools](const QString& icon, const char* tip) {
        const QString path = icon.startsWith(QLatin1Char(':')) ? icon : iconPath(icon);
        return tools->createButtonImageIcon(path, orv::xt(QString::fromLatin1(tip)), kIconSize);
    };
    buttonDadi = tool(QStringLiteral("dadi.svg"), "Search for Files and Contents");
    buttonDadi->setObjectName(QStringLiteral("buttonDadi"));
    *buttonDadi += [this]() { on_dadi(); };
    // bookmarks, applications and configuration get their clicks with the window's menus
    buttonBookmarks = tool(QStringLiteral("bookmark.svg"), "Bookmarks [ Alt + b]");
    buttonBookmarks->setObjectName(QStringLiteral("buttonBookmarks"));
    buttonCollapse = tool(QStringLiteral("collapse.svg"), "Collapse Tree");
    *buttonCollapse += [this]() {
        // The tree is looked up at the click and not when the button is built, so it may be
        // created later or be missing.
        if (treeView)
            treeView->collapse_all_except_root();
    };
    orv::XButton* treeViews = tool(QStringLiteral("tree3.svg"), "Tree Views (Normal, Details, No Tree)");
    treeViews->setObjectName(QStringLiteral("buttonTreeViews"));
    *treeViews += [this]() { on_tree_views(); };
    // No member keeps this button or the configuration button; their object names are what other
    // code can find them by.
    orv::XButton* apps = tool(QStringLiteral("app.svg"), "Custom Applications");
    apps->setObjectName(QStringLiteral("buttonApps"));
    orv::XButton* config = tool(QStringLiteral("wheel.svg"), "Troskar Configuration");
    config->setObjectName(QStringLiteral("buttonConfig"));
    orv::XButton* help = tool(QStringLiteral("help.svg"), "Help");
    *help += [this]() { helpProgram(); };
    orv::XButton* window = tool(QStringLiteral("window.svg"), "New Window");
    *window += []() { new_win(QString()); };
    buttonFullScreen = tool(QStringLiteral("expand.svg"), "Toggle Full Screen");
    buttonFullScreen->setObjectName(QStringLiteral("buttonFullScreen"));
    // A checkable button flips by itself when clicked. The handler then overwrites that with the
    // state toggle_full_screen returns, so the button shows what the window did and not merely
    // that it was clicked.
    buttonFullScreen->setCheckable(true);
    *buttonFullScreen += [this]() { buttonFullScreen->setChecked(toggle_full_screen()); };
    // Keeps the button in step when full screen changes by another way than this button. In Qt,
    // setChecked does not emit clicked, so updating the button does not count as another click.
    listenerFullScreen += [this](bool on) {
        orv::logDebug("WinTroskar_setup_panel_dadi::setup_panel_dadi, fullscreen:$", on ? "true" : "false");
        if (buttonFullScreen)
            buttonFullScreen->setChecked(on);
    };
    orv::XButton* hide = tool(QStringLiteral("hide.svg"), "Hide to Tray Menu [ Alt + h ]");
    *hide += [this]() { hide_window(); };
}

// Fills the bar for a running directory scan. Cancel calls on_escape_key, as do the Back buttons
// of the result bars; the handler gets no argument, so it has to tell from the window's state what
// is to be ended.
void WinTroskar::setup_panel_scanDir()
{
    buttonCancelScan = panelScanDir->createButton(orv::xt(QStringLiteral("Cancel")), QString());
    buttonCancelScan->setObjectName(QStringLiteral("buttonCancelScan"));
    *buttonCancelScan += [this]() { on_escape_key(); };
    labelScanDir = panelScanDir->createLabel(QString(), false);
    labelScanDir->setObjectName(QStringLiteral("labelScanDir"));
    // A long text is cut at the right instead of claiming more width than the bar has.
    labelScanDir->setElideMode(Qt::ElideRight);
    panelScanDir->createSpacer();
}

// Fills the bar shown after a scan. Results switches the window's main stack to the result panel;
// the bar itself belongs to stackDadi, a different stack, so it stays in place.
void WinTroskar::setup_panel_scanDir_result()
{
    orv::XButton* back = panelScanDir_result->createButton(orv::xt(QStringLiteral("Back")), QString());
    *back += [this]() { on_escape_key(); };
    orv::XButton* results = panelScanDir_result->createButton(orv::xt(QStringLiteral("Results")), QString());
    *results += [this]() {
        orv::logDebug("WinTroskar::setup_panel_scanDir_result, Results");
        stacked->setCurrentWidget(panelResults);
    };
    // the end line takes the room up to the right side, whatever its text
    labelScanDir_result = panelScanDir_result->createLabelGrowable(QString(), false);
    labelScanDir_result->setObjectName(QStringLiteral("labelScanDir_result"));
    labelScanDir_result->setElideMode(Qt::ElideRight);
    labelScanDir_resultRight = panelScanDir_result->createLabel(QString(), false);
    labelScanDir_resultRight->setObjectName(QStringLiteral("labelScanDir_resultRight"));
    labelScanDir_resultRight->setAlignmentRightV();
    labelScanDir_resultRight->setElideMode(Qt::ElideRight);
}

void WinTroskar::setup_panel_dadiContents()
{
    orv::XButton* cancel = panelDadiContents->createButton(orv::xt(QStringLiteral("Cancel")), QString());
    cancel->setObjectName(QStringLiteral("buttonCancelContents"));
    *cancel += [this]() { on_escape_key(); };
    progressDadiContents = panelDadiContents->createProgressBar(0, 100, 0, Qt::Horizontal);
    progressDadiContents->setObjectName(QStringLiteral("progressDadiContents"));
    // The progress bar alone carries stretch, so it gets the width that the Cancel button and the
    // label leave, and it may grow with the height of the page.
    QSizePolicy p(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    p.setHorizontalStretch(1);
    p.setVerticalStretch(1);
    progressDadiContents->setSizePolicy(p);
    labelDadiContents = panelDadiContents->createLabel(orv::xt(QStringLiteral("...dadi contents")), false);
    labelDadiContents->setObjectName(QStringLiteral("labelDadiContents"));
    labelDadiContents->setElideMode(Qt::ElideRight);
}

// Fills the bar shown after a content search. Besides Back and Results it repeats what was
// searched for, and it has its own full screen and hide buttons because the tool strip lies on
// another page of the stack.
void WinTroskar::setup_panel_dadiContents_result()
{
    orv::XPanel* page = panelDadiContents_result;
    orv::XButton* back = page->createButton(orv::xt(QStringLiteral("Back")), QString());
    *back += [this]() { on_escape_key(); };
    buttonResults = page->createButton(orv::xt(QStringLiteral("Results")), QString());
    buttonResults->setObjectName(QStringLiteral("buttonResults"));
    *buttonResults += [this]() {
        orv::logDebug("WinTroskar::setup_panel_dadiContents_result, Content Dadi Results");
        stacked->setCurrentWidget(panelResults);
    };
    // the end line takes the room up to the scope and the pattern, whatever its text
    labelDadiContents_result = page->createLabelGrowable(QString(), false);
    labelDadiContents_result->setObjectName(QStringLiteral("labelDadiContents_result"));
    labelDadiContents_result->setElideMode(Qt::ElideRight);
    buttonScope = page->createButton(orv::xt(QStringLiteral("Paragraph")), QString());
    // Disabled on purpose: the button only displays the scope, as the read-only field after it
    // only displays the pattern. The text given at creation is a placeholder.
    buttonScope->setEnabled(false);
    buttonScope->setToolTip(orv::xt(QStringLiteral("Scope")));
    editPattern = page->createLineEdit(QString(), false);
    editPattern->setReadOnly(true);
    editPattern->setMinimumWidth(200);
    editPattern->setToolTip(orv::xt(QStringLiteral("Pattern")));
    orv::XButton* full = page->createButtonImageIcon(iconPath(QStringLiteral("expand.svg")),
                                                     orv::xt(QStringLiteral("Toggle Full Screen")), kIconSize);
    // The handler writes the returned state over the button's own flip, as in the tool strip. The
    // pointer is captured by value because no member keeps this button.
    full->setCheckable(true);
    *full += [this, full]() { full->setChecked(toggle_full_screen()); };
    orv::XButton* hide = page->createButtonImageIcon(iconPath(QStringLiteral("hide.svg")),
                                                     orv::xt(QStringLiteral("Hide to Tray Menu")), kIconSize);
    *hide += [this]() { hide_window(); };
}

// ---------------------------------------------------------------- tree views

unsigned int WinTroskar::next_tree_mode(unsigned int mode)
{
    switch (mode) {
    case TREE_NORMAL:
        return TREE_DETAILS;
    case TREE_DETAILS:
        return TREE_NONE;
    // TREE_NONE ends up here and closes the cycle normal, details, none, normal. An unknown value
    // lands here too, so a mode outside the three leads back to the normal tree.
    default:
        return TREE_NORMAL;
    }
}

// Moves on to the next tree mode and applies it. The mode advances even while there is no tree, in
// which case nothing is shown or hidden.
void WinTroskar::on_tree_views()
{
    orv::logDebug("WinTroskar_setup_panel_dadi::setup_panel_dadi, TREE VIEW");
    treeMode = next_tree_mode(treeMode);
    if (!treeView)
        return;
    switch (treeMode) {
    case TREE_NORMAL:
        orv::logDebug("NORMAL");
        treeView->show();
        treeView->showHeaderDetails(false);
        break;
    case TREE_DETAILS:
        orv::logDebug("DETAILS");
        treeView->show();
        treeView->showHeaderDetails(true);
        break;
    // The header is left as it is, because the mode that follows is the normal one, and that sets
    // the header again when it shows the tree.
    default:
        orv::logDebug("NO_TREE");
        treeView->hide();
        break;
    }
}

// ---------------------------------------------------------------- the filter

SearchFlow::Form WinTroskar::form_from_GUI() const
{
    // A widget that does not exist leaves the form's default in place, so the form can be filled
    // even while parts of the panel are missing.
    SearchFlow::Form form;
    form.flags = filterFlags.flags();
    if (comboPattern)
        form.pattern = comboPattern->currentText();
    if (comboNotPattern)
        form.notPattern = comboNotPattern->currentText();
    // an empty typed combo has no area: its row takes no part
    if (comboTimeArea && comboTimeArea->count() > 0 && form.flags & FLAG_TIME) {
        // The date fields are created together with the area combo, so the check of the combo
        // covers them as well.
        form.timeArea = comboTimeArea->selected();
        form.date1 = dateTime1->date();
        form.date2 = dateTime2->date();
    }
    // In C++ & binds tighter than &&, so the flag bit is tested by itself without brackets. With
    // the bit clear, the form keeps its defaults and a leftover text in a size field has no
    // effect.
    if (comboSizeArea && comboSizeArea->count() > 0 && form.flags & FLAG_SIZE) {
        form.sizeArea = comboSizeArea->selected();
        form.size1 = editSize1->text();
        form.size2 = editSize2->text();
    }
    if (comboContent)
        form.content = comboContent->currentText();
    form.scope = comboScope ? comboScope->selected() : 1u;
    form.regEx = regEx.get();
    form.textFileExtensions = cfg.textFileExtensions;
    return form;
}

// Reads the panel and converts it in one step. Problems come back on two paths: for a refused form
// the filter names the content field as the widget at fault, while the reason for an unreadable
// size goes through sizeRefused, which is handed on to SearchFlow unchanged.
orv::dadi::XFilter WinTroskar::filter_from_GUI(QString* sizeRefused)
{
    bool refused = false;
    orv::dadi::XFilter filter = SearchFlow::filter_from_form(form_from_GUI(), &refused, sizeRefused);
    if (refused)
        filter.widgetProblem = comboContent;
    return filter;
}

// ---------------------------------------------------------------- the content expression

QString WinTroskar::content_tool_tip(bool regularExpression)
{
    // The doubled backslashes are C++ escapes: the source \\bdisk\\b reads \bdisk\b in the tool
    // tip.
    if (regularExpression)
        return orv::xt(QStringLiteral("Type your regular expression")) + QLatin1Char('\n')
               + orv::xt(QStringLiteral("A regular expression (Perl syntax) is matched within one line:\n"
                                        "err(or|no)   error or errno\n"
                                        "^#include   lines that begin with #include\n"
                                        "\\bdisk\\b   the whole word disk;  (?i)disk   in any case\n"
                                        "The button [ ] beside the field switches back to the simple expression."));
    return orv::xt(QStringLiteral("Type simple expression")) + QLatin1Char('\n')
           + orv::xt(
               QStringLiteral("error   a term, case as typed\n"
                              "\"disk full\"   a phrase with blanks or operators, in quotes\n"
                              "error & disk   both terms\n"
                              "error | warning   either term\n"
                              "~debug   without the term\n"
                              "(error | warning) & disk   brackets group; & binds before |\n"
                              "error{i}   any case;  error{w}   whole word;  error{3}   at least 3 times;  error{i,w}\n"
                              "Two terms need & or | between them.\n"
                              "Scope: File   anywhere in the file;  Paragraph   in one line;  Sentence   in one "
                              "sentence of a line (ends at . ! ?)\n"
                              "The button [ ] beside the field switches to regular expressions."));
}

// Shows why the expression was refused, or clears the message when the reason is empty; the text
// and mode handlers use the empty form. A reason "missing )" is shown as "Expression error:
// missing )".
void WinTroskar::show_content_problem(const QString& reason)
{
    if (!labelContentProblem)
        return;
    // under the field while it shows a reason, gone with it
    if (reason.isEmpty()) {
        // The text and the tip are emptied as well as hidden, so no old reason is left behind in
        // the label.
        labelContentProblem->clear();
        labelContentProblem->setToolTip(QString());
        labelContentProblem->hide();
        return;
    }
    const QString text = orv::xt(QStringLiteral("Expression error:")) + QLatin1Char(' ') + reason;
    labelContentProblem->setText(text);
    // The label may show only the part that fits on its two lines, so the tip carries the same
    // text uncut.
    labelContentProblem->setToolTip(text);
    labelContentProblem->show();
}

// Shows the reason as it comes, without a heading before it. An empty reason takes the same path:
// it clears text and tip and hides the label.
void WinTroskar::show_size_problem(const QString& reason)
{
    if (!labelSizeProblem)
        return;
    labelSizeProblem->setText(reason);
    labelSizeProblem->setToolTip(reason);
    labelSizeProblem->setVisible(!reason.isEmpty());
}

} // namespace troskar
