/*
 * Builds the text tab: a text view, a column with a slider and four buttons to step through hits,
 * and search bars that each fill their own layer of marks. A bar's layer id is LAYER_FIRST plus
 * its number, and navLayerId names the layer that slider and buttons work on. The option bits in
 * bitsConfig decide what is visible and which mouse-over marks exist; apply_config_bits carries
 * them out. ini() has to run before settings are loaded or saved or a search starts, because it
 * creates the bars. set_panel_from_outside then adds the layer button and the info field and
 * connects the bits to the view.
 */
#include "PanPreviewAsc.h"

#include "PanelSearch.h"
#include "gui/IconPath.h"
#include "gui/SelectionExpression.h"
#include "dir/WebSearchMenu.h"
#include "gui/config/WinTroskarConfig.h"

#include <dadi/FileResult.h>
#include <dadi/Trosk.h>

#include <orv/EnvTools.h>
#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/XNode.h>
#include <orv/XUTF8_Detector.h>
#include <orv/dadi/XContentFilter.h>
#include <orv/dadi/XRamLayer.h>
#include <orv/dadi/XRamLayerGroup.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XColorLabel.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XSlider.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/viewText/XActiveMark.h>
#include <orv/lumex/viewText/XTextView.h>

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTimer>

namespace troskar {

namespace {

constexpr int kMenuDelayMs = 200;
constexpr int kScrollDelayMs = 100;
constexpr int kSliderDelayMs = 200;
constexpr unsigned int kFlashMs = 600;

const QString kNodePanSearch = QStringLiteral("PanSearch");
// Key under which to_node stores the option bits and from_node looks for them; both have to use
// the same one, or saved options are not found.
const QString kKeyBits = QStringLiteral("bitsConfig");

// the option rows of the " Search Layer" menu, in menu order
struct OptionRow
{
    unsigned int bit;
    const char* label;
    const char* toolTip;
};

// The labels are plain text here and are translated when the menu is built. The menu puts a
// separator after the BIT_NAVIGATION row, so moving rows across it changes their group.
const OptionRow kOptionRows[] = {
    {PanPreviewAsc::BIT_RULER, "Ruler", "Ruler displays line numbers"},
    {PanPreviewAsc::BIT_WRAP, "Wrap", "Wraps lines"},
    {PanPreviewAsc::BIT_NAVIGATION, "Navigation", "Slider and Buttons on the right side"},
    {PanPreviewAsc::BIT_SEARCH_1, "1.Search Layer", ""},
    {PanPreviewAsc::BIT_SEARCH_2, "2.Search Layer", ""},
    {PanPreviewAsc::BIT_MOUSE_CHAR, "Mouse over Character", ""},
    {PanPreviewAsc::BIT_MOUSE_CHAR_INFO, "Mouse over Character-INFO", "Together with Mouse over Character"},
    {PanPreviewAsc::BIT_MOUSE_WORD, "Mouse over Word", ""},
    {PanPreviewAsc::BIT_MOUSE_LINE, "Mouse over Line", ""},
    {PanPreviewAsc::BIT_MOUSE_SENTENCE, "Mouse over Sentence", ""},
    {PanPreviewAsc::BIT_MOUSE_PARAGRAPH, "Mouse over Paragraph", ""},
};

// option bit and mouse-over mark category, in the order they are applied
const std::pair<unsigned int, int> kMouseOverBits[] = {
    {PanPreviewAsc::BIT_MOUSE_CHAR, orv::dadi::XRam::CATEGORY_CHAR},
    {PanPreviewAsc::BIT_MOUSE_WORD, orv::dadi::XRam::CATEGORY_WORD},
    {PanPreviewAsc::BIT_MOUSE_SENTENCE, orv::dadi::XRam::CATEGORY_SENTENCE},
    {PanPreviewAsc::BIT_MOUSE_LINE, orv::dadi::XRam::CATEGORY_LINE},
    {PanPreviewAsc::BIT_MOUSE_PARAGRAPH, orv::dadi::XRam::CATEGORY_PARAGRAPH},
};

// Finds the mark of one category in the view's report. The pointer leads into marks and is valid
// only as long as that object; an unknown category gives null, which on_mouse_over skips.
const orv::dadi::XRam* reportedMark(const orv::viewText::MouseOverMark& marks, int category)
{
    switch (category) {
    case orv::dadi::XRam::CATEGORY_CHAR:
        return &marks.markChar;
    case orv::dadi::XRam::CATEGORY_WORD:
        return &marks.markWord;
    case orv::dadi::XRam::CATEGORY_LINE:
        return &marks.markLine;
    case orv::dadi::XRam::CATEGORY_SENTENCE:
        return &marks.markSentence;
    case orv::dadi::XRam::CATEGORY_PARAGRAPH:
        return &marks.markParagraph;
    default:
        return nullptr;
    }
}

QString boolText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

PanPreviewAsc::PanPreviewAsc() = default;

PanPreviewAsc::~PanPreviewAsc()
{
    // The listener set in set_panel_from_outside captures this, so it is dropped before the
    // members are destroyed and a late change of the bits cannot reach a panel that is going away.
    bitsConfig.listenerGui.clear();
    bitsConfig.listenerChanges.clear();
}

QString PanPreviewAsc::type_as_string()
{
    return QStringLiteral("PanPreviewAsc");
}

orv::Preview& PanPreviewAsc::preview()
{
    return m_preview;
}

// Puts the handle colour into the style text. For Qt::lightGray the variable becomes "#c0c0c0";
// name() leaves out the alpha value. The rules for the disabled state keep their fixed grey, so
// the colour shows only while the slider is enabled.
QString PanPreviewAsc::slider_style_sheet(const QColor& handle)
{
    static const QString kStyle = QStringLiteral(
        ".QSlider { min-width: 24px; max-width: 24px; margin: 10 px; }\n"
        ".QSlider::groove:vertical { border: 1px solid #262626; width: 6px; background: gray; }\n"
        ".QSlider::handle:vertical { background: $(BG_HANDLE); height: 24px; border: 1px solid black; "
        "margin: -8px -8px; }\n"
        ".QSlider::groove:vertical:disabled { border-width: 1px; border-style: dotted; border-color: black; "
        "width: 6px; background: lightGray; }\n"
        ".QSlider::handle:vertical:disabled { background: lightGray; border-style: dotted; }\n");
    const QString name = handle.name();
    return orv::replace_variables(
        kStyle, [name](const QString& var) { return var == QLatin1String("BG_HANDLE") ? name : var; });
}

void PanPreviewAsc::ini()
{
    // textView doubles as the sign that the panel is built. A second run would add another set of
    // widgets and bars, so it only logs an error.
    if (textView != nullptr) {
        orv::logError("PanPreviewAsc::ini() already called!");
        return;
    }
    setSpacing(0);
    orv::XPanel* row = createPanelHorizontal(true);
    row->setMargins(0, 0, 0, 0);
    m_preview.ini();
    m_preview.set_auto_wrap(cfg.flagAutoWrap);
    row->add(m_preview.widget_preview(), true);

    naviPanel = row->createPanelVertical(false);
    naviPanel->setMargins(0, 0, 0, 0);
    naviPanel->hide();
    // The range is only a start value; set_slider_maximum fits it to the number of hits.
    slider = naviPanel->createSliderVertical(0, 100, 20);
    slider->setStyleSheet(slider_style_sheet(QColor(Qt::lightGray)));
    // The column stays disabled until a search has found something. Whether it is visible is a
    // separate matter, decided by BIT_NAVIGATION.
    naviPanel->setEnabled(false);
    slider->listenerValueChanged = [this](int p) { on_slider_dadi_res_val_changed(p); };

    const QSize iconSize(16, 16);
    *naviPanel->createButtonImageIcon(iconPath(QStringLiteral("ar_up_up.svg")), QString(), iconSize) =
        orv::XButton::Clicked([this] { on_mark_to_top(true); });
    *naviPanel->createButtonImageIcon(iconPath(QStringLiteral("ar_up.svg")), QString(), iconSize) =
        orv::XButton::Clicked([this] { on_mark_increment(true); });
    *naviPanel->createButtonImageIcon(iconPath(QStringLiteral("ar_down.svg")), QString(), iconSize) =
        orv::XButton::Clicked([this] { on_mark_increment(false); });
    *naviPanel->createButtonImageIcon(iconPath(QStringLiteral("ar_down_down.svg")), QString(), iconSize) =
        orv::XButton::Clicked([this] { on_mark_to_top(false); });

    // Points into m_preview and is not owned here. It is taken after m_preview.ini(), and the null
    // checks in other methods rely on it being set only at this point.
    textView = &m_preview.get_XTextView();
    for (unsigned int n = 0; n < COUNT_SEARCH_PANELS; ++n) {
        PanelSearch* panSearch = create<PanelSearch>();
        if (panSearch == nullptr)
            ORV_FATAL_NULL(QStringLiteral("component == NULL"));
        panSearch->ini(n);
        panSearch->hide();
        searchPanels[n] = panSearch;
    }
    for (PanelSearch* panSearch : searchPanels)
        wire_search_panel(panSearch);

    textView->listenerMouseOverMark = [this](const orv::viewText::MouseOverMark& m) { on_mouse_over(m); };
    // When the layer of the first bar is added, slider and buttons work on it. Layers of other
    // bars become the navigation layer through a search, a click on their colour label or a change
    // of the active layer.
    textView->renderer.layerGroup.set([this](int id) {
        orv::logDebug("PanPreviewAsc:::ini, layer $ added", id);
        if (id == static_cast<int>(LAYER_FIRST))
            navLayerId = id;
    });
    // Keeps the slider in step when the active mark changes in the view and not through the slider
    // or the buttons.
    textView->listenerActiveMark = [this](const orv::viewText::XActiveMark&) { adapt_slider_navi_pos(); };

    textView->setFont(orv::XTools::getMonoFont(static_cast<int>(cfg.fontSize)));

    m_preview.listenerActiveLayer += [this](int id) { on_layer_changed(id); };
    // A double click turns the direct marking of selected text on or off; on_direct_mark_search
    // does nothing while it is off.
    m_preview.listenerDoubleClick = [this](const orv::Preview*) { patternSelectionMode.toggle(); };

    m_preview.add_extra_context_menu_web_search(create_web_search_menu(orv::xt(QStringLiteral("Web Search"))));
    m_preview.add_extra_context_menu(
        [this](QMenu& menu, const QString& selected) { add_context_menu_entries(menu, selected); });
}

void PanPreviewAsc::add_context_menu_entries(QMenu& menu, const QString& selected)
{
    // The length limit is exclusive: a selection of exactly MAX_SELECTION characters is refused.
    // The entries are then still listed, but greyed out.
    const bool usable = !selected.isEmpty() && selected.size() < MAX_SELECTION;
    if (!usable)
        orv::logDebug("PanPreviewAsc::ini - no selection");
    menu.addSeparator();
    for (unsigned int n = 0; n < 2; ++n) {
        QAction* action = menu.addAction(orv::xt(QStringLiteral("Copy → Search Field &%1")).arg(n + 1));
        action->setEnabled(usable);
        QObject::connect(action, &QAction::triggered, this, [this, n, selected] {
            // The selected text is captured by value, as menu and selection may have changed when
            // the timer fires. With this as context object Qt drops the call if the panel is
            // destroyed in the meantime.
            QTimer::singleShot(kMenuDelayMs, this, [this, n, selected] {
                if (PanelSearch* panSearch = get_panel_search(n))
                    copy_to_search_field(panSearch, selected);
            });
        });
    }
}

// Turns the selection into an expression that suits the bar's current mode, plain or regular
// expression, and puts it into the field. It starts no search. If no expression can be made, the
// bar shows the reason and the field flashes.
void PanPreviewAsc::copy_to_search_field(PanelSearch* panSearch, const QString& selected)
{
    // the bar that gets the text is shown
    bitsConfig.set_flag(panSearch->get_number() == 0 ? BIT_SEARCH_1 : BIT_SEARCH_2, true, true, true);
    const SelectionExpression found = expression_for_selection(selected, panSearch->is_reg_ex());
    if (found.problem.isEmpty()) {
        panSearch->patternCombo->setCurrentText(found.expression);
        return;
    }
    orv::logWarning("PanPreviewAsc::copy_to_search_field, cannot search for:'$'", selected);
    // the field keeps its text
    panSearch->show_problem(found.problem);
    orv::XTools::flash_combobox_editable(panSearch->patternCombo, kFlashMs);
}

void PanPreviewAsc::wire_search_panel(PanelSearch* panSearch)
{
    *panSearch->clearButton = orv::XButton::Clicked([this, panSearch] { clear_search_panel(panSearch); });
    *panSearch->searchButton = orv::XButton::Clicked([this, panSearch] { on_search(panSearch); });
    orv::XColorLabel* label = panSearch->colorLabel;
    label->set_control_key_need(true);
    // A newly chosen colour and a plain mouse press both end in set_layer_color. The press passes
    // the colour the bar already has, so its effect is to make this bar's layer the one slider and
    // buttons work on.
    label->listenerColor += [this, panSearch](QColor c) { set_layer_color(panSearch, c); };
    label->listenerMousePress +=
        [this, panSearch](const orv::XMouseEvent&) { set_layer_color(panSearch, panSearch->color()); };
    label->setToolTip(orv::xt(
        QStringLiteral("Colorized search Layer\nMouse Click to make active\n[Ctrl] + Mouse Click to change color")));
}

orv::XLineEdit* PanPreviewAsc::get_info_field() const
{
    return infoField.data();
}

orv::XButton* PanPreviewAsc::get_layer_button() const
{
    return layerButton.data();
}

// Looks the layer up by its id on each call instead of keeping a pointer, so a layer that no
// longer exists gives null and not a stale address. Null also means that ini() has not run or that
// no layer has been chosen yet.
orv::dadi::XRamLayer* PanPreviewAsc::ramLayerSearch()
{
    if (textView == nullptr || navLayerId < 0)
        return nullptr;
    return textView->renderer.layerGroup.find_layer(static_cast<unsigned int>(navLayerId));
}

// Returns the layer with this id and adds it first if needed, so repeated calls give the same
// layer. The layer group owns it. textView is not checked here, so ini() must have run.
orv::dadi::XRamLayer& PanPreviewAsc::layerCreate(unsigned int id)
{
    orv::dadi::XRamLayerGroup& group = textView->renderer.layerGroup;
    if (!group.contains_layer(id))
        group.add_layer(id, false);
    orv::dadi::XRamLayer* layer = group.find_layer(id);
    if (layer == nullptr)
        ORV_FATAL_NULL(QStringLiteral("pLayerActive == NULL"));
    return *layer;
}

// A number out of range gives the first bar and a log entry. The result is null only if the bars
// have not been created.
PanelSearch* PanPreviewAsc::get_panel_search(unsigned int number)
{
    if (number >= COUNT_SEARCH_PANELS) {
        orv::logError("PanPreviewAsc::get_panel_search, panel_no >= ar.size(), return first panel!");
        return searchPanels[0];
    }
    return searchPanels[number];
}

void PanPreviewAsc::set_slider_maximum(int maximum)
{
    // Lowering the maximum can make Qt change the slider's value too, and the listener would take
    // that for a move by the user and shift the active mark. The former state is restored instead
    // of simply switching the listener on, so a caller that had it off keeps it off.
    const bool wasEnabled = slider->listenerValueChanged.isEnabled();
    slider->listenerValueChanged.enable(false);
    // An empty layer arrives here as -1 and becomes 0.
    slider->setMaximum(qMax(0, maximum));
    slider->listenerValueChanged.enable(wasEnabled);
}

void PanPreviewAsc::slider_to_active_mark(const orv::dadi::XRamLayer& layer)
{
    const int index = layer.active_mark_index();
    // Without an active mark, or with an index beyond the current range, the slider stays where it
    // is.
    if (index >= 0 && index <= slider->maximum())
        slider->set_value_revers(index, false);
}

void PanPreviewAsc::scroll_to_active_mark()
{
    orv::dadi::XRamLayer* layer = ramLayerSearch();
    if (layer == nullptr)
        return;
    if (const orv::dadi::XRam* mark = layer->active_mark())
        textView->scrollToRam(*mark);
}

void PanPreviewAsc::on_slider_dadi_res_val_changed(int position)
{
    orv::dadi::XRamLayer* layer = ramLayerSearch();
    if (layer == nullptr) {
        orv::logError("PanPreviewAsc::on_slider_dadi_res_val_changed, ramLayerSearch == nullptr");
        return;
    }
    // A vertical slider has its maximum at the top, while hits count from the top of the file, so
    // the direction is turned round. With 10 hits the maximum is 9: position 9 is hit 0 and
    // position 0 is hit 9.
    const int index = slider->maximum() - position;
    layer->clear_active_mark();
    if (index >= 0)
        layer->set_active_mark_index(static_cast<unsigned int>(index));
    // repaint() draws at once, unlike update(), so the new mark is visible before the view scrolls
    // to it.
    textView->viewport()->repaint();
    scroll_to_active_mark();
}

// Moves the active mark one step and lets view and slider follow. If the layer has no active mark
// afterwards, both keep their position.
void PanPreviewAsc::on_mark_increment(bool up)
{
    orv::dadi::XRamLayer* layer = ramLayerSearch();
    if (layer == nullptr) {
        orv::logError("PanPreviewAsc::on_mark_increment");
        return;
    }
    layer->move_active_mark_index(up);
    textView->viewport()->repaint();
    if (layer->has_active_mark_index()) {
        scroll_to_active_mark();
        adapt_slider_navi_pos();
    }
}

// Jumps to the first hit, or to the last one when first is false. On an empty layer the active
// mark is only cleared, and neither view nor slider moves.
void PanPreviewAsc::on_mark_to_top(bool first)
{
    orv::dadi::XRamLayer* layer = ramLayerSearch();
    if (layer == nullptr) {
        orv::logError("PanPreviewAsc::on_mark_to_top");
        return;
    }
    layer->clear_active_mark();
    if (layer->size() > 0) {
        if (first)
            layer->set_active_mark_first();
        else
            layer->set_active_mark_last();
    }
    textView->viewport()->repaint();
    if (layer->has_active_mark_index()) {
        scroll_to_active_mark();
        adapt_slider_navi_pos();
    }
}

void PanPreviewAsc::adapt_slider_navi_pos()
{
    orv::dadi::XRamLayer* layer = ramLayerSearch();
    if (layer == nullptr) {
        orv::logError("PanPreviewAsc::adapt_slider_navi_pos");
        return;
    }
    // The layer is the one named by navLayerId, so a mark that becomes active in another layer
    // does not decide the slider's position.
    slider_to_active_mark(*layer);
}

// Colours the layer of a bar and makes it the one to navigate in. The slider is then fitted to
// this layer, because its range and position still belong to the layer used before.
void PanPreviewAsc::set_layer_color(PanelSearch* panSearch, const QColor& color)
{
    if (panSearch == nullptr)
        ORV_FATAL_NULL(QStringLiteral("panSearch == NULL"));
    // a bar that has not searched yet has no layer: make it, so that a click cannot end the program
    orv::dadi::XRamLayer& layer = layerCreate(LAYER_FIRST + panSearch->get_number());
    navLayerId = static_cast<int>(layer.idLayer);
    layer.set_color_background(color.rgba());
    textView->viewport()->repaint();
    slider->setStyleSheet(slider_style_sheet(color));
    const int count = static_cast<int>(layer.size());
    // With no hits this passes -1, which set_slider_maximum raises to 0. The resulting range of
    // one position points to no hit, which is why the slider is disabled next.
    set_slider_maximum(count - 1);
    slider->setEnabled(count > 0);
    slider_to_active_mark(layer);
}

void PanPreviewAsc::on_layer_changed(int id)
{
    orv::logDebug("PanPreviewAsc::on_layer_changed, id:$", id);
    // The subtraction is done with signed numbers, so an id below LAYER_FIRST gives a negative
    // number and is refused; unsigned it would wrap to a huge one. LAYER_FIRST + 1 gives bar 1.
    const int panelNo = id - static_cast<int>(LAYER_FIRST);
    if (panelNo < 0 || panelNo >= static_cast<int>(COUNT_SEARCH_PANELS)) {
        orv::logError("PanPreviewAsc::on_layer_changed, panel_no:$ !!!", panelNo);
        return;
    }
    // Set only after the range check, so an unknown layer leaves the navigation as it was.
    // ramLayerSearch below depends on the new value.
    navLayerId = id;
    orv::logDebug("PanPreviewAsc::on_layer_changed, panel_no:$", panelNo);
    PanelSearch* panSearch = get_panel_search(static_cast<unsigned int>(panelNo));
    if (panSearch == nullptr)
        ORV_FATAL_NULL(QStringLiteral("panSearch == NULL"));
    orv::dadi::XRamLayer* layer = ramLayerSearch();
    if (layer == nullptr)
        ORV_FATAL_NULL(QStringLiteral("ramLayerSearch == NULL"));
    slider->setStyleSheet(slider_style_sheet(panSearch->color()));
    const int count = static_cast<int>(layer->size());
    set_slider_maximum(count - 1);
    slider->setEnabled(count > 0);
    slider_to_active_mark(*layer);
}

// Removes the hits of a bar together with its pattern and hit count. As the pattern field is
// emptied too, a caller that still needs the text has to read it before. navLayerId is not
// changed.
void PanPreviewAsc::clear_search_panel(PanelSearch* panSearch)
{
    if (panSearch == nullptr || textView == nullptr)
        return;
    textView->renderer.layerGroup.clear(static_cast<int>(LAYER_FIRST + panSearch->get_number()));
    panSearch->patternCombo->setCurrentText(QString());
    panSearch->hitsLabel->setText(QString());
    slider->setStyleSheet(slider_style_sheet(QColor(Qt::lightGray)));
    textView->viewport()->repaint();
}

void PanPreviewAsc::on_search(PanelSearch* panSearch)
{
    if (panSearch == nullptr)
        ORV_FATAL_NULL(QStringLiteral("panSearch == NULL"));
    orv::logDebug("PanPreviewAsc::on_search, $", panSearch->toString());
    const bool regEx = panSearch->is_reg_ex();
    orv::logDebug("PanPreviewAsc::on_search, regEx:$", boolText(regEx));
    // A pattern of blanks alone counts as empty and ends the search here, with the earlier hits
    // still shown.
    const QString pattern = panSearch->patternCombo->currentText().trimmed();
    if (pattern.isEmpty()) {
        orv::logDebug("PanPreviewAsc::on_search, search for text but text ist empty");
        return;
    }
    orv::dadi::XContentFilter filter;
    filter.scope = static_cast<orv::dadi::XContentFilter::Scope>(panSearch->scope());
    // An expression that cannot be parsed is reported in the bar. Because nothing has been cleared
    // yet, the earlier hits and the typed text remain.
    if (!filter.createSymbols(pattern, regEx)) {
        orv::logWarning("PanPreviewAsc::on_search, problems with expression '$'", pattern);
        panSearch->show_problem(filter.parse_message([](const QString& key) { return orv::xt(key); }));
        orv::XTools::flash_combobox_editable(panSearch->patternCombo, kFlashMs);
        return;
    }
    const FileResult result = Trosk::dadi(m_preview.file_info(), filter);
    // Clearing comes after the file has been searched and empties the pattern field. The filter
    // still holds the expression, and update_search_results gives it back to the bar.
    clear_search_panel(panSearch);
    update_search_results(result, filter, panSearch->get_number());
}

void PanPreviewAsc::update_search_results(const FileResult& given, const orv::dadi::XContentFilter& filter,
                                          unsigned int panelNo)
{
    // hits counted without marks: the file is searched again for them
    const FileResult result = Trosk::withMarks(given, filter);
    if (textView == nullptr) {
        orv::logError("PanPreviewAsc::update_search_results, ini() not called");
        return;
    }
    PanelSearch* panSearch = get_panel_search(panelNo);
    if (panSearch == nullptr)
        ORV_FATAL_NULL(QStringLiteral("panSearch == NULL"));
    // an unknown bar number falls back to the first bar and its layer
    const unsigned int id = LAYER_FIRST + panSearch->get_number();
    orv::dadi::XRamLayer* layer = &layerCreate(id);
    // Without hits the navigation is disabled and navLayerId keeps naming the earlier layer. The
    // layer itself has been created all the same.
    if (result.ramLayer.arMarkRam.empty()) {
        orv::logDebug("PanelResults::on_jump_to_result, NIX");
        naviPanel->setEnabled(false);
        // the bar keeps what was sought and says that nothing was found
        panSearch->set_content_filter(filter);
        panSearch->set_hits(0);
        return;
    }
    naviPanel->setEnabled(true);
    navLayerId = static_cast<int>(id);
    m_preview.set_XRamLayer(layer);
    // add_ram_layer adds to what is there, so the layer is emptied first; otherwise hits of an
    // earlier search would stay among the new ones.
    layer->clear();

    panSearch->add_history(filter.dadiString);
    const QColor color = panSearch->color();
    // A copy, because the result is const and the marks take the bar's colour before they go into
    // the layer.
    orv::dadi::XRamLayer hits = result.ramLayer;
    hits.set_color_background(color.rgba());
    layer->add_ram_layer(hits);
    layer->clear_active_mark();
    layer->set_active_mark_index(0);

    textView->viewport()->repaint();
    textView->setFocus();

    panSearch->set_content_filter(filter);
    panSearch->set_hits(result.countHits());

    orv::logDebug("PanPreviewAsc::update_search_results");
    if (ramLayerSearch() != nullptr) {
        // Positions run from 0 to the number of hits minus one. With 12 hits the maximum is 11,
        // and the value 11 stands for the first hit, since the slider counts in reverse.
        const int last = static_cast<int>(layer->size()) - 1;
        set_slider_maximum(last);
        slider->setValue(last, true);
    } else {
        orv::logError("PanPreviewAsc::update_search_results, ramLayerSearch == nullptr");
    }

    // later steps look the layer and its mark up again: a newer search may have replaced them
    const int layerId = navLayerId;
    if (layer->has_active_mark_index()) {
        QTimer::singleShot(kScrollDelayMs, this, [this, layerId] {
            if (navLayerId == layerId)
                scroll_to_active_mark();
        });
    }
    // The colour is captured now, so the slider gets the colour this search used even if the bar's
    // colour changes before the timer fires.
    QTimer::singleShot(kSliderDelayMs, this, [this, color] {
        slider->setEnabled(true);
        slider->setStyleSheet(slider_style_sheet(color));
    });
}

// Marks the other places where the selected text occurs, using the layer of one of the search
// bars. It works only while the mode toggled by a double click is on.
void PanPreviewAsc::on_direct_mark_search(const QString& text)
{
    if (!patternSelectionMode.get() || text.isEmpty() || textView == nullptr)
        return;
    orv::dadi::XContentFilter filter;
    filter.scope = orv::dadi::XContentFilter::Paragraph;
    // The text is wrapped in quotation marks and parsed without regular expressions: red car
    // becomes "red car", and a dot in it is not a wildcard.
    if (!filter.createSymbols(QLatin1Char('"') + text + QLatin1Char('"'), false)) {
        orv::logDebug("PanPreviewAsc::on_direct_mark_search, problems");
        return;
    }
    const FileResult result = Trosk::dadi(m_preview.file_info(), filter);
    if (!result.hasHits())
        orv::logDebug("PanPreviewAsc::on_direct_mark_search - NIX");
    // Runs even without hits, so the marks of the previous selection disappear. It also empties
    // the pattern field of the bar that shares this layer.
    clear_search_panel(get_panel_search(LAYER_DIRECT_MARKS - LAYER_FIRST));
    update_direct_mark_results(result);
}

// Shows the hits of a direct marking in the colour of the bar that shares the layer. Unlike a
// search from a bar it adds nothing to the history, sets no hit count and leaves the keyboard
// focus alone.
void PanPreviewAsc::update_direct_mark_results(const FileResult& result)
{
    orv::dadi::XRamLayer* layer = &layerCreate(LAYER_DIRECT_MARKS);
    if (!result.hasHits())
        return;
    naviPanel->setEnabled(true);
    navLayerId = static_cast<int>(LAYER_DIRECT_MARKS);
    m_preview.set_XRamLayer(layer);
    layer->clear();
    PanelSearch* panSearch = get_panel_search(LAYER_DIRECT_MARKS - LAYER_FIRST);
    if (panSearch == nullptr)
        ORV_FATAL_NULL(QStringLiteral("panSearch == NULL"));
    const QColor color = panSearch->color();
    orv::dadi::XRamLayer hits = result.ramLayer;
    hits.set_color_background(color.rgba());
    layer->add_ram_layer(hits);
    layer->clear_active_mark();
    layer->set_active_mark_index(0);
    QTimer::singleShot(kSliderDelayMs, this, [this, color] {
        slider->setEnabled(true);
        slider->setStyleSheet(slider_style_sheet(color));
    });
    textView->viewport()->repaint();
}

void PanPreviewAsc::clear_direct_marks()
{
    if (textView == nullptr)
        return;
    clear_search_panel(get_panel_search(LAYER_DIRECT_MARKS - LAYER_FIRST));
    // The empty result adds no marks; the call only makes sure that the layer exists.
    update_direct_mark_results(FileResult());
}

QString PanPreviewAsc::mouse_over_info(const QString& character, long long bytePos)
{
    // QString counts UTF-16 units, so a character outside the basic plane, such as an emoji, has
    // size 2 and gets no info text, just like an empty string.
    if (character.size() != 1)
        return QString();
    orv::XUtf8_Info info;
    info.character = character.at(0);
    info.decode();
    return orv::xprintF("$  $  $ byte-pos:$", QString(info.character), info.hexText, info.toHTML(),
                        orv::format1000(bytePos));
}

void PanPreviewAsc::on_mouse_over(const orv::viewText::MouseOverMark& marks)
{
    if (textView == nullptr)
        return;
    mouseOver = marks;
    // Updates only marks already in the layer; which categories those are is decided in
    // apply_config_bits. A category that is switched off is therefore not drawn, although the view
    // reports it.
    for (orv::dadi::XRam& mark : textView->renderer.layerMouseOver.arMarkRam) {
        const orv::dadi::XRam* reported = reportedMark(marks, mark.category);
        if (reported == nullptr)
            continue;
        mark.start = reported->start;
        mark.end = reported->end;
        mark.color = reported->color;
        mark.active = reported->active;
        mark.category = reported->category;
    }
    textView->viewport()->repaint();

    // The info needs its own bit and also the character mark in the layer, so it shows nothing new
    // while "Mouse over Character" is off. When the mouse is over no valid character, the last
    // info stays in the field.
    if (bitsConfig.isFlag(BIT_MOUSE_CHAR_INFO)
        && textView->renderer.layerMouseOver.contains_mark(orv::dadi::XRam::CATEGORY_CHAR) && marks.markChar.isValid()
        && infoField) {
        const QString info = mouse_over_info(textView->textFromMarkRam(marks.markChar), marks.markChar.start);
        if (!info.isEmpty())
            infoField->setText(info);
    }
}

// Brings the whole view in line with the given bits, whatever its state before, so it can be
// called repeatedly with the same value. Before ini() it does nothing, and the info field is
// optional.
void PanPreviewAsc::apply_config_bits(unsigned int bits)
{
    if (textView == nullptr)
        return;
    auto isSet = [bits](unsigned int bit) { return (bits & bit) != 0; };
    m_preview.set_wrap(isSet(BIT_WRAP));
    m_preview.set_ruler(isSet(BIT_RULER));
    naviPanel->setVisible(isSet(BIT_NAVIGATION));

    orv::dadi::XRamLayer& mouseLayer = textView->renderer.layerMouseOver;
    for (const auto& pair : kMouseOverBits) {
        // Marks are added or removed only where bit and layer differ; a mark that stays keeps its
        // current range, and no category is added twice.
        const bool has = mouseLayer.contains_mark(pair.second);
        if (isSet(pair.first) && !has) {
            orv::dadi::XRam mark;
            mark.category = pair.second;
            mouseLayer.add_mark(mark);
        } else if (!isSet(pair.first) && has) {
            mouseLayer.remove_mark(pair.second);
        }
    }
    mouseLayer.adapt_layers_order();
    textView->viewport()->repaint();

    // Hiding a bar leaves its layer alone, so hits already found remain marked in the text.
    searchPanels[0]->setVisible(isSet(BIT_SEARCH_1));
    searchPanels[1]->setVisible(isSet(BIT_SEARCH_2));
    if (infoField)
        infoField->setVisible(isSet(BIT_MOUSE_CHAR_INFO));
}

// Builds the option menu from the current bits. Since sub_menu_filter makes a new one for each
// opening, the check marks do not have to follow later changes of the bits.
orv::XMenu* PanPreviewAsc::create_sub_menu_filter()
{
    auto* menu = new orv::XMenu(this);
    menu->enable_tool_tips(true);
    for (const OptionRow& row : kOptionRows) {
        QAction* action = menu->addAction(orv::xt(QString::fromUtf8(row.label)));
        action->setCheckable(true);
        // Set before toggled is connected, so that filling in the current state does not count as
        // a choice by the user.
        action->setChecked(bitsConfig.isFlag(row.bit));
        action->setData(row.bit);
        action->setToolTip(*row.toolTip ? orv::xt(QString::fromUtf8(row.toolTip)) : QString());
        const unsigned int bit = row.bit;
        QObject::connect(action, &QAction::toggled, this,
                         [this, bit](bool on) { bitsConfig.set_flag(bit, on, true, false); });
        if (row.bit == BIT_NAVIGATION)
            menu->addSeparator();
    }
    menu->addSeparator();
    QAction* reset = menu->addAction(orv::xt(QStringLiteral("Reset All")));
    QObject::connect(reset, &QAction::triggered, this, [this] { bitsConfig.reset_flags(true); });
    return menu;
}

void PanPreviewAsc::sub_menu_filter()
{
    orv::logDebug("PanPreviewAsc::sub_menu_filter");
    orv::XMenu* menu = create_sub_menu_filter();
    // popup() returns at once while the menu is still open, so the menu cannot be deleted here.
    // Without this attribute each opening would leave another menu behind as a child of the panel.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}

void PanPreviewAsc::set_panel_from_outside(orv::XPanel* panel)
{
    orv::logDebug("PanPreviewAsc::set_panel_from_outside");
    if (panel == nullptr)
        ORV_FATAL_NULL(QStringLiteral("panel == NULL"));
    layerButton = panel->createButtonIcon(orv::xt(QStringLiteral(" Search Layer")),
                                          iconPath(QStringLiteral("layer.svg")), QString());
    *layerButton = orv::XButton::Clicked([this] {
        orv::logDebug("PanPreviewAsc::set_panel_from_outside, AHA");
        sub_menu_filter();
    });
    infoField = panel->createLineEdit(QString(), true);
    infoField->setReadOnly(true);
    infoField->setFont(orv::XTools::getMonoFont(14));
    infoField->setMinimumWidth(400);
    bitsConfig.listenerGui = [this](orv::AtomicBits& bits) { apply_config_bits(bits.flags()); };
    // The listener hears only of later changes, so the bits set before this point, for example by
    // from_node, are applied once by hand. This comes last because the info field must exist to be
    // shown or hidden.
    apply_config_bits(bitsConfig.flags());
}

void PanPreviewAsc::from_node(orv::XNode* node)
{
    if (node == nullptr)
        ORV_FATAL_NULL(QStringLiteral("nPreviewAsc == NULL"));
    // Settings without this key start with CONFIG_DEFAULT.
    bitsConfig.set_flags(node->getUInt(kKeyBits, CONFIG_DEFAULT), false);
    for (unsigned int n = 0; n < COUNT_SEARCH_PANELS; ++n) {
        // The bars are stored as "pan0", "pan1" and so on by their number, so changing their order
        // would give a bar the settings of another. to_node has to form the same names.
        orv::XNode* child = node->getCreateNode(kNodePanSearch, orv::xprintF("pan$", n));
        searchPanels[n]->from_node(child);
    }
}

void PanPreviewAsc::to_node(orv::XNode* node) const
{
    if (node == nullptr)
        ORV_FATAL_NULL(QStringLiteral("nPreviewAsc == NULL"));
    node->setUInt(kKeyBits, bitsConfig.flags());
    for (unsigned int n = 0; n < COUNT_SEARCH_PANELS; ++n) {
        orv::XNode* child = node->getCreateNode(kNodePanSearch, orv::xprintF("pan$", n));
        searchPanels[n]->to_node(child);
    }
}

void PanPreviewAsc::on_return()
{
    for (PanelSearch* panSearch : searchPanels) {
        if (panSearch == nullptr)
            continue;
        const QWidget* edit = panSearch->patternCombo->lineEdit();
        // An editable combo box has an inner line edit that can hold the focus, so both are asked.
        // The first bar with the focus is searched; with the focus elsewhere the Return key does
        // nothing.
        if (panSearch->patternCombo->hasFocus() || (edit && edit->hasFocus())) {
            on_search(panSearch);
            return;
        }
    }
}

void PanPreviewAsc::on_zoom(bool zoomIn)
{
    orv::logDebug("PanPreviewAsc::on_zoom, flagZoom:$", boolText(zoomIn));
    // Starts from the font the preview has now, so steps add up; cfg.fontSize only gives the size
    // set in ini().
    m_preview.set_font(zoomedFont(m_preview.get_font(), zoomIn));
}

} // namespace troskar
