#include "PanStats.h"

#include <QWidget>

namespace troskar {

PanStats::PanStats() = default;

PanStats::~PanStats()
{
    // the report's widgets go with the preview, not later with the panel
    delete m_preview.widget_preview();
}

QString PanStats::type_as_string()
{
    return QStringLiteral("PanPreviewStats");
}

orv::Preview& PanStats::preview()
{
    return m_preview;
}

void PanStats::ini()
{
    iniSimple();
}

} // namespace troskar
