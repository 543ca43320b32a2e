#ifndef TROSKAR_PANSTATS_H
#define TROSKAR_PANSTATS_H

#include "PanPreview.h"

#include "gui/stats/Stats.h"

namespace troskar {

// The statistics tab: the text-statistics report of the file; it has no zoom.
class PanStats : public PanPreview
{
public:
    PanStats();
    ~PanStats() override;

    QString type_as_string() override;
    orv::Preview& preview() override;
    void ini() override;

    Stats& get_preview() { return m_preview; }

private:
    Stats m_preview;
};

} // namespace troskar

#endif
