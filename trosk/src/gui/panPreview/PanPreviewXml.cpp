/*
 * Connects an XML preview to the shared panel code and zooms by passing its current font through
 * zoomedFont, which stops shrinking at MIN_FONT_SIZE.
 */
#include "PanPreviewXml.h"

#include <orv/Log.h>

namespace troskar {

PanPreviewXml::PanPreviewXml() = default;

PanPreviewXml::~PanPreviewXml() = default;

QString PanPreviewXml::type_as_string()
{
    return QStringLiteral("PanPreviewXml");
}

orv::Preview& PanPreviewXml::preview()
{
    return m_preview;
}

void PanPreviewXml::ini()
{
    iniSimple();
}

void PanPreviewXml::on_zoom(bool zoomIn)
{
    orv::logDebug("PanPreviewXml::on_zoom, flagZoom:$", zoomIn ? "true" : "false");
    m_preview.set_font(zoomedFont(m_preview.get_font(), zoomIn));
}

} // namespace troskar
