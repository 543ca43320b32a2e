/*
 * Public face of the hex preview, which forwards its work to private_PreviewHex, the owner of the
 * widgets and the data. Added here are the open counter and the double-click event. ini() has to
 * run before widget_preview() can return a panel.
 */
#include <orv/lumex/PreviewHex.h>

#include "PreviewHex_p.h"

#include <orv/Log.h>

namespace orv {

PreviewHex::PreviewHex() : d(std::make_unique<private_PreviewHex>())
{
    extensions.insert(QStringLiteral("*"));
    d->onDoubleClick = [this] { listenerDoubleClick.fire(static_cast<const Preview*>(this)); };
}

PreviewHex::~PreviewHex()
{
    if (is_debug())
        logDebug("PreviewHex::~PreviewHex");
}

QWidget* PreviewHex::widget_preview()
{
    return d->panel();
}

void PreviewHex::ini()
{
    d->ini();
}

bool PreviewHex::open_file(const QFileInfo& info)
{
    if (is_debug())
        logDebug("PreviewHex::open_file, <<<$>>>", info.absoluteFilePath());
    // Counted before the result is known, so a failed open counts too; close_preview() takes the
    // counter down again.
    increment_open_counter();
    return d->open_file(info.absoluteFilePath());
}

QFileInfo PreviewHex::file_info() const
{
    // The path is kept on closing, so this still names the last file afterwards.
    return QFileInfo(d->path);
}

bool PreviewHex::set_mem_file(const XMemFile& mem)
{
    // Changes neither the open counter nor the path.
    return d->set_mem_file(mem);
}

void PreviewHex::close_preview()
{
    d->close_file();
    decrement_open_counter();
}

void PreviewHex::set_font_size(int size)
{
    d->set_font_size(size);
}

int PreviewHex::font_size() const
{
    return d->font_size();
}

HexViewColors PreviewHex::colors() const
{
    return d->colors();
}

void PreviewHex::set_colors(const HexViewColors& c)
{
    d->set_colors(c);
}

void PreviewHex::set_svg_default_image(const QString& path)
{
    d->set_svg_default_image(path);
}

void PreviewHex::scroll_to_end()
{
    d->scroll_to_end();
}

hexViewer::LineComponent* PreviewHex::line_view() const
{
    return d->lineView();
}

XScrollPane* PreviewHex::scroll_pane() const
{
    return d->scrollPane();
}

const hexViewer::MemMapModel& PreviewHex::model() const
{
    return d->model();
}

} // namespace orv
