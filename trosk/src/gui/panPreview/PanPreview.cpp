/*
 * Supplies the defaults of the preview tabs and the two helpers they share, one to place the
 * preview's widget and one to step a font.
 */
#include "PanPreview.h"

#include <orv/lumex/Preview.h>
#include <orv/lumex/XTools.h>

namespace troskar {

PanPreview::PanPreview() : orv::XPanel(Qt::Vertical)
{
    setMargins(0, 0, 0, 0);
    setSpacing(0);
}

PanPreview::~PanPreview() = default;

QString PanPreview::type_as_string()
{
    return QStringLiteral("PanPreview");
}

bool PanPreview::is_fallback() const
{
    return false;
}

void PanPreview::on_return() {}

void PanPreview::on_zoom(bool) {}

void PanPreview::iniSimple()
{
    setMargins(0, 0, 0, 0);
    orv::Preview& p = preview();
    p.ini();
    add(p.widget_preview(), true);
}

QFont PanPreview::zoomedFont(const QFont& font, bool zoomIn)
{
    // pixelSize() is -1 for a font set in points; then the rounded point size counts, so 6.4 pt is
    // taken as 6 and not reduced.
    const int size = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF());
    if (!zoomIn && size <= MIN_FONT_SIZE)
        return font;
    return orv::XTools::get_font_resized(font, zoomIn ? 1 : -1);
}

} // namespace troskar
