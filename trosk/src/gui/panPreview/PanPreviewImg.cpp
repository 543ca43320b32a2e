/*
 * Connects an image preview to the shared panel code; zooming goes to the preview's own viewer
 * instead of changing a font.
 */
#include "PanPreviewImg.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/d2/XImageViewer.h>

namespace troskar {

PanPreviewImg::PanPreviewImg() = default;

PanPreviewImg::~PanPreviewImg() = default;

QString PanPreviewImg::type_as_string()
{
    return QStringLiteral("PanPreviewImg");
}

orv::Preview& PanPreviewImg::preview()
{
    return m_preview;
}

void PanPreviewImg::ini()
{
    iniSimple();
}

void PanPreviewImg::on_zoom(bool zoomIn)
{
    orv::logDebug("PanPreviewImg::on_zoom, flagZoom:$", zoomIn ? "true" : "false");
    orv::XImageViewer* view = m_preview.img_view();
    // The viewer is fetched anew at each zoom, and a preview without one is a fatal error.
    if (view == nullptr)
        ORV_FATAL_NULL(QStringLiteral("img_view == NULL"));
    view->on_zoom(zoomIn, true);
}

} // namespace troskar
