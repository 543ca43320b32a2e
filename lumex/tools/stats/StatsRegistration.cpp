// The statistics action reaches the statistics window through this hook.

#include <orv/lumex/XStandardActions.h>
#include <orv/lumex/stats/XStatsWindow.h>

namespace orv {

namespace {

struct StatsRegistration
{
    StatsRegistration()
    {
        ActionShowStats::statsToggle() = [] { XStatsWindow::toggle_show_stats(); };
    }
};

const StatsRegistration registration;

} // namespace

} // namespace orv
