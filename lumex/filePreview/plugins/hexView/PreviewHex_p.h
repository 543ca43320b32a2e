/*
 * Holds the state of the hex preview: a widget tree, a data source and the model between them. The
 * source is a mapped file or a memory block, and mdl points into it, so the model must be reset
 * whenever the source goes. ini() builds the widgets; before it the widget accessors return null.
 */
#ifndef ORV_LUMEX_FILEPREVIEW_PREVIEWHEX_P_H
#define ORV_LUMEX_FILEPREVIEW_PREVIEWHEX_P_H

#include <orv/XFileMapper.h>
#include <orv/XMemFile.h>
#include <orv/lumex/filePreview/hexViewer/HexViewColors.h>
#include <orv/lumex/filePreview/hexViewer/LineComponent.h>
#include <orv/lumex/filePreview/hexViewer/MemMapModel.h>
#include <orv/lumex/panel/XScrollPane.h>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace orv {

// The widgets and the mapping behind the hex preview.
class private_PreviewHex
{
public:
    private_PreviewHex();
    ~private_PreviewHex();

    // builds the widgets; false when already built
    bool ini();
    bool isInitialized() const { return initialized; }
    QWidget* panel() const { return top.data(); }

    bool open_file(const QString& path);
    void close_file();
    bool set_mem_file(const XMemFile& block);

    bool set_font_size(int size);
    int font_size() const { return szFont; }
    void zoom(bool in);
    HexViewColors colors() const;
    void set_colors(const HexViewColors& c);
    bool set_svg_default_image(const QString& path);

    void scroll_to_end();
    void on_context_menu();
    void on_copy_line();

    hexViewer::LineComponent* lineView() const { return view.data(); }
    XScrollPane* scrollPane() const { return scroll.data(); }
    const hexViewer::MemMapModel& model() const { return mdl; }
    bool isMapped() const { return mapper && mapper->isMapped(); }

    QString path;
    // Called by the top panel on a double click; may be empty.
    std::function<void()> onDoubleClick;
    // a file dropped on the view
    std::function<void(const QString&)> onDrop;

private:
    void update_scroll();
    // the file became shorter than its mapping: show what is left
    void on_faulted();

    // Guarded pointers, since a parent widget may delete these widgets first.
    QPointer<QWidget> top;
    QPointer<hexViewer::LineComponent> view;
    QPointer<XScrollPane> scroll;
    // Owns the mapping that mdl points into while a file is shown.
    std::unique_ptr<XFileMapper> mapper;
    hexViewer::MemMapModel mdl;
    // Keeps the block given to set_mem_file() while mdl points into it.
    XMemFile mem;
    int szFont = 16;
    bool separators = true;
    bool initialized = false;
};

} // namespace orv

#endif
