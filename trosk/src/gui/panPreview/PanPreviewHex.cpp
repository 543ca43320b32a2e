#include "PanPreviewHex.h"

#include <orv/Log.h>

namespace troskar {

namespace {
constexpr int kFontMin = 6;
constexpr int kFontMax = 64;
} // namespace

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
    int size = m_preview.font_size();
    if (zoomIn && size < kFontMax)
        ++size;
    else if (!zoomIn && size > kFontMin)
        --size;
    m_preview.set_font_size(size);
}

} // namespace troskar
