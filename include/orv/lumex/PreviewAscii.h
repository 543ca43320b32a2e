#ifndef ORV_LUMEX_PREVIEWASCII_H
#define ORV_LUMEX_PREVIEWASCII_H

#include <orv/XEventListener.h>
#include <orv/lumex/Preview.h>
#include <orv/lumex/XMenu.h>

#include <QColor>

#include <functional>

namespace orv {

namespace dadi {
struct XRamLayer;
}
namespace viewText {
class XTextView;
}

class private_PreviewAsc;

// The preview of text files: the text view with a line ruler and a line-count label. Hits of
// the active search layer are stepped with Left and Right; Ctrl+click activates a hit.
class ORV_LUMEX_EXPORT PreviewAscii : public Preview
{
public:
    static constexpr unsigned int SEARCH_LAYER_DEFAULT = 1000;

    enum LINE_INFO_POS { LINE_INFO_HIDDEN = 0, LINE_INFO_TOP_RIGHT = 1, LINE_INFO_BOTTOM_RIGHT = 2 };

    PreviewAscii();
    ~PreviewAscii() override;

    QWidget* widget_preview() override;
    unsigned int get_category() const override { return CATEGORY_TEXT | CATEGORY_HEX; }
    void ini() override;
    void set_font(const QFont& font) override;
    QFont get_font() const override;
    bool open_file(const QFileInfo& info) override;
    QFileInfo file_info() const override;
    bool set_mem_file(const XMemFile& mem) override;
    void from_node(XNode* node) override;
    QString type() const override { return QStringLiteral("PreviewAscii"); }
    QString name() const override { return QStringLiteral("Text"); }
    QString author() const override { return QStringLiteral("wyd"); }
    QString toString() const override;
    void refresh() override;
    void close_preview() override;

    viewText::XTextView& get_XTextView();
    void set_XRamLayer(dadi::XRamLayer* layer);
    void set_ruler(bool on);
    bool is_ruler() const;
    void set_wrap(bool on);
    bool is_wrap() const;
    void set_auto_wrap(bool on);
    bool is_auto_wrap() const;
    void set_line_info_pos(LINE_INFO_POS pos);
    LINE_INFO_POS get_line_info_pos() const;
    void set_selection_color(const QColor& color);
    // The line-count label's text.
    QString lineInfoText() const;
    void setLineInfoText(const QString& text);
    void add_extra_context_menu(std::function<void(XMenu&, const QString&)> fn);
    void add_extra_context_menu_web_search(std::function<void(XMenu&, const QString&)> fn);
    // The context menu as the user gets it, built but not shown; the caller owns it.
    XMenu* createContextMenu();

    static std::unordered_set<QString, QHashString> get_text_file_extensions();

    XEventListener<std::function<void(bool)>> listenerRuler;
    XEventListener<std::function<void(int)>> listenerActiveLayer;

private:
    private_PreviewAsc* d;
};

} // namespace orv

#endif
