// A small program on the GUI runtime: run contexts for the start-up and log-window tests.
#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/KernelGUIConfig.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/TestGuiContext.h>
#include <orv/lumex/XRuntime.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/dialogs/DiaAbout.h>
#include <orv/lumex/log/XLogWindow.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QLocale>
#include <QTimer>

#include <cstdio>

#include <thread>
#include <vector>

namespace {

int contextApp(orv::KernelGUI&)
{
    orv::logInfo("demo app context");
    return 0;
}

int contextFail3(orv::KernelGUI& kernel)
{
    // a change that must not reach the file after a failed run
    kernel.getCreateNodeApplication()->setString(QStringLiteral("changedByFailedRun"), QStringLiteral("yes"));
    return 3;
}

int contextSaveChange(orv::KernelGUI& kernel)
{
    kernel.getCreateNodeApplication()->setString(QStringLiteral("changedByRun"), QStringLiteral("yes"));
    return 0;
}

// Prints the application font as the run left it and the family it was resolved to.
int contextFont(orv::KernelGUI&)
{
    const QFont f = QApplication::font();
    const QFontInfo info(f);
    std::printf("font: '%s' %d %s fixed=%d real='%s'\n", qPrintable(f.family()), f.pointSize(),
                f.styleStrategy() & QFont::NoAntialias ? "noAntialias" : "antialias", info.fixedPitch() ? 1 : 0,
                qPrintable(info.family()));
    std::fflush(stdout);
    return 0;
}

// Prints what the start-up set: the dark style sheet, the scale factor, Qt's locale.
int contextState(orv::KernelGUI& kernel)
{
    std::printf("state: darkSheet=%d scale=%s locale=%s\n",
                kernel.styleSheet().contains(QStringLiteral("QMainWindow")) ? 1 : 0,
                qgetenv("QT_SCALE_FACTOR").constData(), qPrintable(QLocale().name()));
    std::fflush(stdout);
    return 0;
}

// Shows the framework's About page until it is closed.
int contextAbout(orv::KernelGUI&)
{
    orv::DiaAbout::show(nullptr, QStringLiteral(":/res/html/about.html"), QStringLiteral("About"), QString());
    return 0;
}

// Shows the log window filled from four threads; ends after --seconds (default 3).
int contextLogWindow(orv::KernelGUI& kernel)
{
    orv::XLogWindow* window = orv::XLogWindow::showLog(true, false);
    if (!window)
        return 1;
    window->setLogFilter(0x1FFE);
    if (kernel.hasKey(QStringLiteral("options")))
        window->getPanelOptions()->show();
    window->resize(1200, 640);
    window->move(40, 40);
    const unsigned int levels[] = {0x10, 0x8, 0x4, 0x20, 0x40, 0x2, 0x800, 0x80};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &levels]() {
            for (int i = 0; i < 30; ++i)
                orv::logAtLevel(levels[(t * 3 + i) % 8], static_cast<unsigned int>(i % 3) * 2,
                                "worker $ record $: scanning folder /home/user/projects/part-$", t, i, i * 7);
        });
    }
    for (std::thread& th : threads)
        th.join();
    orv::logInfo("main thread: all workers done");
    orv::logError("an error line: file '/etc/shadow' not readable");
    orv::logWarning("a warning line: the cache folder is almost full");
    // with --screenshot FILE the window saves a picture of itself as PNG before the end
    const QString shot = kernel.getString(QStringLiteral("screenshot"));
    bool saved = shot.isEmpty();
    const int ms = kernel.getInt(QStringLiteral("seconds"), 3) * 1000;
    if (!shot.isEmpty())
        QTimer::singleShot(ms / 2, [window, shot, &saved]() { saved = window->grab().save(shot, "PNG"); });
    QTimer::singleShot(ms, []() { QCoreApplication::quit(); });
    const int result = kernel.execute();
    return result != 0 ? result : (saved ? 0 : 5);
}

orv::TestGuiContextAdder addApp(&contextApp, QStringLiteral("app"), QStringLiteral("the main context"));
orv::TestGuiContextAdder addOk(&contextApp, QStringLiteral("ok"), QStringLiteral("returns 0"));
orv::TestGuiContextAdder addFail(&contextFail3, QStringLiteral("fail3"), QStringLiteral("returns 3"));
orv::TestGuiContextAdder addChange(&contextSaveChange, QStringLiteral("change"), QStringLiteral("changes, returns 0"));
orv::TestGuiContextAdder addFont(&contextFont, QStringLiteral("font"), QStringLiteral("prints the application font"));
orv::TestGuiContextAdder addState(&contextState, QStringLiteral("state"), QStringLiteral("prints the start-up state"));
orv::TestGuiContextAdder addAbout(&contextAbout, QStringLiteral("about"), QStringLiteral("the About page"));
orv::TestGuiContextAdder addLog(&contextLogWindow, QStringLiteral("logwin"), QStringLiteral("log window"));

} // namespace

int main(int argc, char** argv, char** envp)
{
    // the language table with its copy beside the configuration, as a program has it
    orv::KernelGUIConfig::lang_ini = [](orv::KernelGUI& kernel) {
        if (!orv::XTools::lang_ini(true))
            return false;
        orv::XTools::set_lang(kernel.getNodeRoot()->get_lang());
        return true;
    };
    return orv::XRuntime::runStandard(argc, argv, envp, QStringLiteral("orvane"), QStringLiteral("app"), nullptr);
}
