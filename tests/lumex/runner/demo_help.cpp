// Run contexts of the demo program for the help browser and the time statistics.
#include <orv/XTimeSlot.h>
#include <orv/XTimeStats.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/TestGuiContext.h>
#include <orv/lumex/help/XBrowserWindow.h>
#include <orv/lumex/stats/DummyTasks.h>
#include <orv/lumex/stats/XStatsWindow.h>

#include <QCoreApplication>
#include <QTimer>

namespace {

// Shows the tools help page with navigation below; ends after --seconds (default: when closed).
int contextHelp(orv::KernelGUI& kernel)
{
    orv::XBrowserWindow* w = orv::XBrowserWindow::showHelp(nullptr, QStringLiteral(":/res/html/tools.html"),
                                                           QStringLiteral(":/res/html/index.html"), QString(),
                                                           orv::XBrowserWindow::BUTTONS_NAV_BOTTOM_CLOSE, true);
    if (!w)
        return 1;
    QObject::connect(w, &QObject::destroyed, [] { QCoreApplication::quit(); });
    const int seconds = kernel.getInt(QStringLiteral("seconds"), 0);
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, [] { QCoreApplication::quit(); });
    return kernel.execute();
}

// Shows the statistics window with a few demo slots; ends after --seconds (default: when closed).
int contextStats(orv::KernelGUI& kernel)
{
    orv::XStatsWindow::atomicFlagDebug.store(true);
    orv::DummyTasks::foreground_LittleCalc();
    orv::DummyTasks::backGround_Tasks();
    orv::XStatsWindow::set_show(true);
    const int seconds = kernel.getInt(QStringLiteral("seconds"), 0);
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, [] { QCoreApplication::quit(); });
    return kernel.execute();
}

orv::TestGuiContextAdder addHelp(&contextHelp, QStringLiteral("help"), QStringLiteral("help browser"));
orv::TestGuiContextAdder addStats(&contextStats, QStringLiteral("stats"), QStringLiteral("time statistics"));

} // namespace
