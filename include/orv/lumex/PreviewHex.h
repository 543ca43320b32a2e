#ifndef ORV_LUMEX_PREVIEWHEX_H
#define ORV_LUMEX_PREVIEWHEX_H

#include <orv/lumex/Preview.h>
#include <orv/lumex/filePreview/hexViewer/HexViewColors.h>

#include <memory>

namespace orv {

class private_PreviewHex;
class XScrollPane;

namespace hexViewer {
class LineComponent;
class MemMapModel;
} // namespace hexViewer

// Any file as a hex dump: the file is mapped read-only and only the visible lines are
// formatted, so files of any size open at once.
class ORV_LUMEX_EXPORT PreviewHex : public Preview
{
public:
    PreviewHex();
    ~PreviewHex() override;

    QWidget* widget_preview() override;
    unsigned int get_category() const override { return CATEGORY_HEX; }
    void ini() override;
    bool can_handle_file(const QFileInfo&) override { return true; }
    // the real result of opening; the view stays empty on failure
    bool open_file(const QFileInfo& info) override;
    QFileInfo file_info() const override;
    bool set_mem_file(const XMemFile& mem) override;
    QString type() const override { return QStringLiteral("PreviewHex"); }
    QString name() const override { return QStringLiteral("Hex"); }
    QString author() const override { return QStringLiteral("wyd"); }
    QString toString() const override { return name() + QStringLiteral(": can handle *"); }
    void close_preview() override;

    // the font sizes set_font_size takes; others are refused
    static constexpr int FONT_SIZE_MIN = 8;
    static constexpr int FONT_SIZE_MAX = 64;

    void set_font_size(int size);
    int font_size() const;
    HexViewColors colors() const;
    void set_colors(const HexViewColors& c);
    void set_svg_default_image(const QString& path);

    // scrolls to the last line
    void scroll_to_end();
    hexViewer::LineComponent* line_view() const;
    XScrollPane* scroll_pane() const;
    const hexViewer::MemMapModel& model() const;

private:
    std::unique_ptr<private_PreviewHex> d;
};

} // namespace orv

#endif
