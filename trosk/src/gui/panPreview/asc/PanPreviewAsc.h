#ifndef TROSKAR_PANPREVIEWASC_H
#define TROSKAR_PANPREVIEWASC_H

#include "gui/panPreview/PanPreview.h"

#include <orv/AtomicBits.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/XProp.h>
#include <orv/lumex/viewText/MouseOverMark.h>

#include <QColor>
#include <QPointer>
#include <QString>

#include <array>

class QMenu;

namespace orv {
class XButton;
class XLineEdit;
class XMenu;
class XSlider;
struct XNode;
namespace dadi {
class XContentFilter;
struct XRamLayer;
} // namespace dadi
namespace viewText {
class XTextView;
}
} // namespace orv

namespace troskar {

struct FileResult;
class PanelSearch;

// The text tab of the detail window: the text preview with three colourised search layers.
// Search bar n owns the layer 1000 + n of the text view's layer group; layer 1000 also takes
// the hits of a search result, layer 1002 the direct marks of the pattern selection mode.
// A reversed slider and four arrow buttons walk through the marks of the navigation layer.
class PanPreviewAsc : public PanPreview
{
public:
    static constexpr unsigned int LAYER_FIRST = orv::PreviewAscii::SEARCH_LAYER_DEFAULT;
    static constexpr unsigned int LAYER_DIRECT_MARKS = LAYER_FIRST + 2;
    static constexpr unsigned int COUNT_SEARCH_PANELS = 3;
    // a selection of this many characters or more is not offered for copying
    static constexpr int MAX_SELECTION = 89;

    // the option bits of bitsConfig
    enum ConfigBit : unsigned int {
        BIT_RULER = 2,
        BIT_WRAP = 4,
        BIT_NAVIGATION = 8,
        BIT_MOUSE_CHAR = 16,
        BIT_MOUSE_CHAR_INFO = 32,
        BIT_MOUSE_WORD = 64,
        BIT_MOUSE_LINE = 128,
        BIT_MOUSE_SENTENCE = 256,
        BIT_MOUSE_PARAGRAPH = 512,
        BIT_SEARCH_1 = 1024,
        BIT_SEARCH_2 = 2048
    };
    static constexpr unsigned int CONFIG_DEFAULT = BIT_RULER | BIT_NAVIGATION | BIT_SEARCH_1;

    PanPreviewAsc();
    ~PanPreviewAsc() override;

    QString type_as_string() override;
    orv::Preview& preview() override;
    void ini() override;
    void on_return() override;
    void on_zoom(bool zoomIn) override;

    orv::PreviewAscii& get_preview() { return m_preview; }
    orv::viewText::XTextView* get_text_view() const { return textView; }

    void from_node(orv::XNode* node);
    void to_node(orv::XNode* node) const;
    // the " Search Layer" button and the information field go into a panel of the window
    void set_panel_from_outside(orv::XPanel* panel);

    // shows a search result's hits in the layer of bar n and makes it the navigation layer
    void update_search_results(const FileResult& result, const orv::dadi::XContentFilter& filter, unsigned int panelNo);
    // marks every occurrence of the text in layer 1002 (pattern selection mode only)
    void on_direct_mark_search(const QString& text);
    // empties the direct-mark layer
    void clear_direct_marks();

    // bars 0 to 2; a larger number gives bar 0
    PanelSearch* get_panel_search(unsigned int number);
    void on_search(PanelSearch* panSearch);
    void clear_search_panel(PanelSearch* panSearch);
    // colours the bar's layer and makes it the navigation layer
    void set_layer_color(PanelSearch* panSearch, const QColor& color);
    void on_layer_changed(int id);

    void on_slider_dadi_res_val_changed(int position);
    void on_mark_increment(bool up);
    void on_mark_to_top(bool first);
    void adapt_slider_navi_pos();

    void on_mouse_over(const orv::viewText::MouseOverMark& marks);
    void apply_config_bits(unsigned int bits);
    // the options menu of the " Search Layer" button, built but not shown; the caller owns it
    orv::XMenu* create_sub_menu_filter();
    void sub_menu_filter();
    // the program's entries of the text view's context menu
    void add_context_menu_entries(QMenu& menu, const QString& selected);
    // puts the expression that finds exactly the selection into a bar, or shows there why none can
    void copy_to_search_field(PanelSearch* panSearch, const QString& selected);

    // the navigation layer, or null
    orv::dadi::XRamLayer* ramLayerSearch();
    orv::XSlider* get_slider() const { return slider; }
    orv::XPanel* get_navi_panel() const { return naviPanel; }
    orv::XLineEdit* get_info_field() const;
    orv::XButton* get_layer_button() const;

    // "<char>  <UTF-8 hex>  <entity> byte-pos:<offset>", empty for a text other than one UTF-16 unit
    static QString mouse_over_info(const QString& character, long long bytePos);
    // the slider's style sheet with the handle colour
    static QString slider_style_sheet(const QColor& handle);

    orv::AtomicBits bitsConfig{CONFIG_DEFAULT};
    orv::XPropBool patternSelectionMode{false};

private:
    void wire_search_panel(PanelSearch* panSearch);
    orv::dadi::XRamLayer& layerCreate(unsigned int id);
    // maximum without moving the active mark through the value listener
    void set_slider_maximum(int maximum);
    void slider_to_active_mark(const orv::dadi::XRamLayer& layer);
    void update_direct_mark_results(const FileResult& result);
    void scroll_to_active_mark();

    orv::PreviewAscii m_preview;
    orv::viewText::XTextView* textView = nullptr;
    orv::XPanel* naviPanel = nullptr;
    orv::XSlider* slider = nullptr;
    orv::viewText::MouseOverMark mouseOver;
    // the navigation layer by id: the group's layers move when one is added
    int navLayerId = -1;
    QPointer<orv::XLineEdit> infoField;
    QPointer<orv::XButton> layerButton;
    std::array<PanelSearch*, COUNT_SEARCH_PANELS> searchPanels{};
};

} // namespace troskar

#endif
