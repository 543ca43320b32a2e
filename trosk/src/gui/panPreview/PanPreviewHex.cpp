/*
 * Connects a hex preview to the shared panel code, accepts any file as the fallback tab, and zooms
 * in whole font steps.
 */
#include "PanPreviewHex.h"

#include <orv/Log.h>

namespace troskar {

PanPreviewHex::PanPreviewHex() = default;

PanPreviewHex::~PanPreviewHex() = default;

QString PanPreviewHex::type_as_string()
{
    return QStringLiteral("PanPreviewHex");
}

orv::Preview& PanPreviewHex::preview()
{
    return m_preview;
}

void PanPreviewHex::ini()
{
    iniSimple();
}

bool PanPreviewHex::is_fallback() const
{
    return true;
}

void PanPreviewHex::on_zoom(bool zoomIn)
{
    orv::logDebug("PanPreviewHex::on_zoom, flagZoom:$", zoomIn ? "true" : "false");
    // only sizes the preview takes
    int size = m_preview.font_size();
    // At either limit the size stays as it is and the same value is set again.
    if (zoomIn && size < orv::PreviewHex::FONT_SIZE_MAX)
        ++size;
    else if (!zoomIn && size > orv::PreviewHex::FONT_SIZE_MIN)
        --size;
    m_preview.set_font_size(size);
}

} // namespace troskar
