/*
 * Finds out before a window is opened whether Qt could reach a display, and says in words why not.
 * The platform names from the command line or the environment decide which of X and Wayland is
 * probed; with none named, X is tried first and Wayland second. A probe loads the client library
 * at run time and connects in a thread of its own, so a display that hangs costs a bounded wait.
 * Its outcome is kept in the prober and turned into a reason, where an empty text means that the
 * start can go on. On the way the environment may be changed to steer the platform Qt picks.
 */
#include <orv/lumex/DisplayProbe.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace orv {

namespace DisplayProbe {

namespace {

// Unset means that no display is named and nothing was probed. Silent means that the probe missed
// its time limit. NoLibrary covers a client library that does not load as well as one that lacks a
// needed function. NoScreen comes from the X probe alone.
enum class DisplayReach { Reachable, Unset, Unreachable, NoScreen, Silent, NoLibrary };

struct DisplayOutcome
{
    DisplayReach reach = DisplayReach::Unreachable;
    // Filled in by xcb_connect from the display name, 1 for ":0.1"; it is used again in the
    // NoScreen text.
    int screen = 0; // the screen asked for (X)
};

// Runs a probe in a thread of its own; Silent when it has not ended within ANSWER_MS. A probe that does
// not end is left to itself (it owns what it opened), the start ends without a window anyway.
DisplayOutcome boundedProbe(std::function<DisplayOutcome()> probe)
{
    // On the heap and owned by both threads: a worker that was given up may still write its
    // outcome long after the caller has returned, when a local of the caller would be gone.
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        DisplayOutcome outcome;
    };
    auto shared = std::make_shared<Shared>();
    // The probe is moved into the thread for the same reason, so it must not hold references to
    // locals of its caller.
    std::thread worker([shared, probe = std::move(probe)] {
        // Run without the lock. wait_for has to take the mutex again before it can return, so a
        // hanging probe that held it would defeat the time limit.
        const DisplayOutcome outcome = probe();
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->outcome = outcome;
        shared->done = true;
        shared->ended.notify_all();
    });
    bool done;
    {
        std::unique_lock<std::mutex> lock(shared->mutex);
        // The predicate covers a probe that ended before the wait began, whose notification nobody
        // heard, and wakeups without a cause.
        done = shared->ended.wait_for(lock, std::chrono::milliseconds(ANSWER_MS), [&shared] { return shared->done; });
    }
    if (!done) {
        // Destroying a std::thread that is neither joined nor detached ends the program, and a
        // join would wait for the hanging probe.
        worker.detach();
        return {DisplayReach::Silent};
    }
    // After the join the worker can no longer write, so the outcome is read without the lock.
    worker.join();
    return shared->outcome;
}

// xcb_connection_has_error: the server has no screen of the number the display names
constexpr int kXcbInvalidScreen = 6;

// Connects as Qt's xcb plugin does and checks that the screen asked for exists.
DisplayOutcome probeX(const QByteArray& display)
{
    // Loaded at run time, so a machine without libxcb gets a reason in words instead of a program
    // that does not start.
    void* lib = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return {DisplayReach::NoLibrary};
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    using GetSetup = const void* (*)(void*);
    using RootsLength = int (*)(const void*);
    const auto connectX = reinterpret_cast<Connect>(::dlsym(lib, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(lib, "xcb_connection_has_error"));
    const auto disconnectX = reinterpret_cast<Disconnect>(::dlsym(lib, "xcb_disconnect"));
    const auto getSetup = reinterpret_cast<GetSetup>(::dlsym(lib, "xcb_get_setup"));
    const auto rootsLength = reinterpret_cast<RootsLength>(::dlsym(lib, "xcb_setup_roots_length"));
    // Stays NoLibrary when one of the functions is missing; from the connect attempt on, the
    // default is Unreachable.
    DisplayOutcome outcome{DisplayReach::NoLibrary};
    if (connectX && hasError && disconnectX && getSetup && rootsLength) {
        outcome.reach = DisplayReach::Unreachable;
        void* connection = connectX(display.isEmpty() ? nullptr : display.constData(), &outcome.screen);
        // -1 stands for no connection object. It is neither 0 nor kXcbInvalidScreen, so the
        // outcome stays Unreachable.
        const int error = connection ? hasError(connection) : -1;
        if (error == 0) {
            const void* setup = getSetup(connection);
            const int screens = setup ? rootsLength(setup) : 0;
            // Screens count from 0. With DISPLAY=:0.1 and a server of one screen, 1 < 1 fails and
            // the outcome is NoScreen.
            outcome.reach =
                outcome.screen >= 0 && outcome.screen < screens ? DisplayReach::Reachable : DisplayReach::NoScreen;
        } else if (error == kXcbInvalidScreen) {
            outcome.reach = DisplayReach::NoScreen;
        }
        // xcb hands out a connection object for a failed connect too, and that one must be
        // released as well.
        if (connection)
            disconnectX(connection);
    }
    ::dlclose(lib);
    return outcome;
}

// Connects as Qt's Wayland plugin does and waits for the compositor's first answer.
DisplayOutcome probeWayland()
{
    void* lib = ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return {DisplayReach::NoLibrary};
    using Connect = void* (*)(const char*);
    using Roundtrip = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connectW = reinterpret_cast<Connect>(::dlsym(lib, "wl_display_connect"));
    const auto roundtrip = reinterpret_cast<Roundtrip>(::dlsym(lib, "wl_display_roundtrip"));
    const auto disconnectW = reinterpret_cast<Disconnect>(::dlsym(lib, "wl_display_disconnect"));
    DisplayOutcome outcome{DisplayReach::NoLibrary};
    if (connectW && roundtrip && disconnectW) {
        outcome.reach = DisplayReach::Unreachable;
        // A null name lets libwayland take the display from WAYLAND_DISPLAY, which wayland() has
        // found to be set.
        if (void* display = connectW(nullptr)) {
            // The connect alone proves little, as the socket can accept while the compositor
            // hangs. The roundtrip blocks until it answers and gives a negative number on failure.
            if (roundtrip(display) >= 0)
                outcome.reach = DisplayReach::Reachable;
            disconnectW(display);
        }
    }
    ::dlclose(lib);
    return outcome;
}

// The value of an option "-name value" (or "--name value") of the command line; "" when not given.
QString qtOptionValue(int argc, char** argv, const char* name)
{
    // Stops one short of the end because an option needs a value after it: a final "-platform"
    // counts as not given. With repeated options the first one wins.
    for (int i = 1; i + 1 < argc; ++i) {
        const char* arg = argv[i];
        if (!arg || arg[0] != '-')
            continue;
        // Skips one dash of two, so "--platform" and "-platform" are both compared as "platform".
        if (arg[1] == '-')
            ++arg;
        if (std::strcmp(arg + 1, name) == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return QString();
}

// The keys (lower case) of the platform plugins Qt can load, read from the plugins without loading them.
QStringList installedPlatformKeys(int argc, char** argv)
{
    QStringList dirs;
    QString own = qtOptionValue(argc, argv, "platformpluginpath");
    if (own.isEmpty())
        own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    // A folder given explicitly holds the plugins itself, while Qt's library paths hold them in a
    // "platforms" subfolder.
    if (!own.isEmpty())
        dirs << own;
    for (const QString& dir : QCoreApplication::libraryPaths())
        dirs << dir + QStringLiteral("/platforms");
    QStringList keys;
    for (const QString& dir : dirs) {
        const QDir folder(dir);
        for (const QString& name : folder.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            // The interface name is matched in part because the full IID carries a version. Other
            // libraries in the folder have no such IID and are passed over.
            const QJsonObject meta = QPluginLoader(folder.filePath(name)).metaData();
            if (!meta.value(QStringLiteral("IID")).toString().contains(QLatin1String("QPA.QPlatformIntegration")))
                continue;
            for (const QJsonValue& key :
                 meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray())
                keys << key.toString().toLower();
        }
    }
    return keys;
}

// Answers for one command line. x() and wayland() probe at most once per object, so a platform
// list that names one of them twice does not wait twice.
class DisplayProber
{
public:
    DisplayProber(int argc, char** argv) : m_argc(argc), m_argv(argv) {}

    // Gives "" as soon as one platform is usable, else the collected reasons. For "wayland;xcb"
    // with a silent compositor and a reachable X server, the first entry adds a reason and the
    // second returns "".
    QString missing()
    {
        const QString named = namedPlatforms();
        if (named.isEmpty())
            return missingForDefault();
        // a list falls back from one to the next; offscreen, vnc and the like need no display
        QStringList why;
        const QStringList keys = installedPlatformKeys(m_argc, m_argv);
        for (const QString& entry : named.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // An entry may carry arguments after a colon; "offscreen:size=800x600" is looked up as
            // "offscreen". Lower case matches the form of the installed keys.
            const QString plugin = entry.section(QLatin1Char(':'), 0, 0).toLower();
            QString reason;
            if (!keys.contains(plugin))
                reason = QStringLiteral("Qt has no platform plugin '%1'").arg(plugin);
            else if (plugin == QLatin1String("xcb"))
                reason = xReason(x());
            else if (plugin.startsWith(QLatin1String("wayland")))
                reason = waylandReason(wayland());
            else if (plugin == QLatin1String("offscreen"))
                keepOffscreenOffX();
            if (reason.isEmpty())
                return QString();
            // Entries such as "wayland" and "wayland-egl" share one probe and fail with the same
            // text, which is told once.
            if (!why.contains(reason))
                why << reason;
        }
        why << QStringLiteral("the platform asked for is '%1'").arg(named);
        return why.join(QStringLiteral("; "));
    }

private:
    // "-platform" beats QT_QPA_PLATFORM; "" when neither names one
    QString namedPlatforms() const
    {
        const QString option = qtOptionValue(m_argc, m_argv, "platform");
        return option.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : option;
    }

    QString displayName() const
    {
        const QString option = qtOptionValue(m_argc, m_argv, "display");
        return option.isEmpty() ? qEnvironmentVariable("DISPLAY") : option;
    }

    // The offscreen platform opens the X display for OpenGL when one is named, and would wait on one that
    // does not answer: without a display it can reach it is told to do without.
    void keepOffscreenOffX()
    {
        // With no display named there is nothing to wait on, and the probe is skipped.
        if (!displayName().isEmpty() && x().reach != DisplayReach::Reachable)
            qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    }

    // X first, as Qt tries it; else Wayland, which Qt is then told to use
    QString missingForDefault()
    {
        // Wayland is not probed when X is reachable, which saves a second wait.
        const DisplayOutcome x11 = x();
        if (x11.reach == DisplayReach::Reachable)
            return QString();
        const DisplayOutcome wl = wayland();
        const bool plugin = installedPlatformKeys(m_argc, m_argv).filter(QStringLiteral("wayland")).size() > 0;
        if (wl.reach == DisplayReach::Reachable && plugin) {
            // Qt reads this variable while the application object is being built, so the check has
            // to run before that.
            qputenv("QT_QPA_PLATFORM", "wayland");
            return QString();
        }
        if (x11.reach == DisplayReach::Unset && wl.reach == DisplayReach::Unset)
            return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
        QStringList why;
        if (x11.reach != DisplayReach::Unset)
            why << xReason(x11);
        // Reachable can only mean here that the plugin is missing, as the case with a plugin has
        // returned above.
        if (wl.reach == DisplayReach::Reachable)
            why << QStringLiteral("Qt has no Wayland platform plugin for WAYLAND_DISPLAY=%1")
                       .arg(qEnvironmentVariable("WAYLAND_DISPLAY"));
        else if (wl.reach != DisplayReach::Unset)
            why << waylandReason(wl);
        return why.join(QStringLiteral("; "));
    }

    const DisplayOutcome& x()
    {
        if (!m_x) {
            const QByteArray display = displayName().toLocal8Bit();
            // The lambda takes its own copy of the name, since a probe that timed out goes on
            // running after this call.
            m_x = std::make_unique<DisplayOutcome>(display.isEmpty()
                                                       ? DisplayOutcome{DisplayReach::Unset}
                                                       : boundedProbe([display] { return probeX(display); }));
        }
        return *m_x;
    }

    const DisplayOutcome& wayland()
    {
        if (!m_wayland) {
            m_wayland = std::make_unique<DisplayOutcome>(qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty()
                                                             ? DisplayOutcome{DisplayReach::Unset}
                                                             : boundedProbe(&probeWayland));
        }
        return *m_wayland;
    }

    // An empty text for Reachable is what missing() takes as "this platform can be used".
    QString xReason(const DisplayOutcome& o) const
    {
        const QString display = QStringLiteral("the X display DISPLAY=%1").arg(displayName());
        switch (o.reach) {
        case DisplayReach::Reachable:
            return QString();
        case DisplayReach::Unset:
            return QStringLiteral("DISPLAY is not set");
        case DisplayReach::NoScreen:
            return display + QStringLiteral(" has no screen %1").arg(o.screen);
        case DisplayReach::Silent:
            return display + QStringLiteral(" does not answer");
        case DisplayReach::NoLibrary:
            return QStringLiteral("the X client library libxcb.so.1 cannot be loaded");
        // Falls out to the common ending. Without a default label the compiler can warn when a new
        // enumerator is left out.
        case DisplayReach::Unreachable:
            break;
        }
        return display + QStringLiteral(" cannot be reached");
    }

    static QString waylandReason(const DisplayOutcome& o)
    {
        const QString display =
            QStringLiteral("the Wayland display WAYLAND_DISPLAY=%1").arg(qEnvironmentVariable("WAYLAND_DISPLAY"));
        switch (o.reach) {
        case DisplayReach::Reachable:
            return QString();
        case DisplayReach::Unset:
            return QStringLiteral("WAYLAND_DISPLAY is not set");
        case DisplayReach::Silent:
            return display + QStringLiteral(" does not answer");
        case DisplayReach::NoLibrary:
            return QStringLiteral("the Wayland client library libwayland-client.so.0 cannot be loaded");
        // The Wayland probe does not produce NoScreen; it is listed to keep the switch complete.
        case DisplayReach::NoScreen:
        case DisplayReach::Unreachable:
            break;
        }
        return display + QStringLiteral(" cannot be reached");
    }

    // The caller's array is referred to, not copied, so it must outlive the prober.
    const int m_argc;
    char** const m_argv;
    // Null until the first probe, which tells "not yet asked" from each real outcome.
    std::unique_ptr<DisplayOutcome> m_x;
    std::unique_ptr<DisplayOutcome> m_wayland;
};

} // namespace

// The prober and its outcomes end with this call; environment variables it has set stay for the Qt
// start that follows.
QString missingDisplay(int argc, char** argv)
{
    return DisplayProber(argc, argv).missing();
}

} // namespace DisplayProbe

} // namespace orv
