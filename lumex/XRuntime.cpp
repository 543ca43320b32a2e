/*
 * Takes a GUI program from main to its test runner and holds the settings and arguments used on
 * the way. The argc form of runStandard names the program, checks for a display, reads the font
 * scale and sets Qt's scaling options, then goes through init, the help check and mainMethod. The
 * TraditionalArgs form leaves out the naming and scaling. Settings are static, and init replaces
 * some of their defaults from the environment. A callback for log messages is kept separately
 * behind a mutex.
 */
#include <orv/lumex/XRuntime.h>

#include <orv/CommandLine.h>
#include <orv/EnvTools.h>
#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Kernel.h>
#include <orv/KernelTerminal.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/SaveFile.h>
#include <orv/StringTools.h>
#include <orv/XErrorMap.h>
#include <orv/lumex/ConfigFolderFailure.h>
#include <orv/lumex/DisplayProbe.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/KernelGUIConfig.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XTools.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace orv {

// ---- start-up settings ----

bool KernelGUIConfig::flagConsoleOnly = true;
// Holds until init replaces it with whether ORVTESTING is set.
bool KernelGUIConfig::flagTesting = true;
bool KernelGUIConfig::flagWindowsConsole = true;
QString KernelGUIConfig::mainMethod;
bool KernelGUIConfig::flagLoggerExit = false;
bool KernelGUIConfig::flagLoggerApplicationQuit = false;
std::function<bool(KernelGUI&)> KernelGUIConfig::extraInitialization = [](KernelGUI&) { return true; };
std::function<bool()> KernelGUIConfig::askShowConfigInfo;
std::function<bool(KernelGUI&)> KernelGUIConfig::lang_ini;
std::function<int(KernelGUI&)> KernelGUIConfig::callBackBeforeTest;
std::function<void(const ArgsEnv&)> KernelGUIConfig::restartProgram;

bool XLibLumex::flagInitialized = false;

void XLibLumex::iniLibrary(int, char**, char**)
{
    // Later calls return here, so the error text is registered once. The flag is a plain bool, so
    // the first call must not race with another thread.
    if (flagInitialized)
        return;
    flagInitialized = true;
    XErrorMap::addError(ORV_ERROR_LUMEX_KERNEL_NOT_RUNNING, QStringLiteral("KernelGUI not running"));
}

namespace {

QMutex& visualisationMutex()
{
    // Built on first use, so the lock can be taken even while other static objects are still being
    // constructed.
    static QMutex mutex;
    return mutex;
}

XRuntime::Visualisation& visualisation()
{
    static XRuntime::Visualisation fn;
    return fn;
}

} // namespace

// ---- program base ----

XProgramGUI::XProgramGUI() = default;

XProgramGUI::~XProgramGUI() = default;

bool XProgramGUI::init(int argc, char** argv, char** envp)
{
    // The base must succeed first; when it fails, the library set-up is not reached and the caller
    // gets false.
    if (!Abstract_ORV_Program::init(argc, argv, envp))
        return false;
    XLibLumex::iniLibrary(argc, argv, envp);
    return true;
}

void XProgramGUI::showProgramHelp(int argc, char** argv, char** envp, const char* text)
{
    if (!text)
        return;
    int count = argc;
    // The setting starts as true, so help asked for before init goes to the terminal.
    if (KernelGUIConfig::flagConsoleOnly) {
        KernelTerminal kernel(count, argv, envp, false);
        Logger::printToCout(text);
        return;
    }
    // The kernel is a local object that lives as long as the message box is open, since a widget
    // needs a running application object.
    KernelGUI kernel(count, argv, envp, false);
    XBox::info(nullptr, xt(QStringLiteral("Help Parameter")), QString::fromUtf8(text));
}

// ---- arguments ----

TraditionalArgs::TraditionalArgs(int count, char** vector, char** env) : envp(env)
{
    // The argument strings are copied, but envp stays the caller's pointer, so the environment
    // block must outlive this object and its copies.
    copyFrom(count, vector);
}

TraditionalArgs::TraditionalArgs(const TraditionalArgs& other) : envp(other.envp), valid(other.valid)
{
    copyFrom(other.argc, other.argv);
}

TraditionalArgs& TraditionalArgs::operator=(const TraditionalArgs& other)
{
    // Without this test a self-assignment would free the strings that copyFrom is about to read.
    if (this != &other) {
        release();
        copyFrom(other.argc, other.argv);
        envp = other.envp;
        valid = other.valid;
    }
    return *this;
}

TraditionalArgs::~TraditionalArgs()
{
    release();
}

void TraditionalArgs::copyFrom(int count, char* const* vector)
{
    // A null vector gives argc 0 and a null argv, whatever count says.
    argc = vector ? count : 0;
    if (!vector) {
        argv = nullptr;
        return;
    }
    // One slot more than argc holds the closing null, as in main: 3 arguments take 4 slots, with
    // argv[3] null.
    argv = new char*[static_cast<size_t>(argc) + 1];
    for (int i = 0; i < argc; ++i) {
        // A null entry becomes an empty string, so show and other readers find a terminated string
        // in each slot below argc.
        const size_t len = vector[i] ? std::strlen(vector[i]) : 0;
        argv[i] = new char[len + 1];
        if (len)
            std::memcpy(argv[i], vector[i], len);
        argv[i][len] = '\0';
    }
    argv[argc] = nullptr;
}

void TraditionalArgs::release()
{
    if (argv) {
        for (int i = 0; i < argc; ++i)
            delete[] argv[i];
        delete[] argv;
    }
    // Resetting both members makes a second release do nothing. copyFrom does not free old
    // strings, so release has to come before it on a filled object.
    argv = nullptr;
    argc = 0;
}

void TraditionalArgs::show() const
{
    Logger::printToCout(xprintF("TraditionalArgs, valid:$, argc:$", valid ? "true" : "false", argc));
    for (int i = 0; i < argc; ++i)
        Logger::printToCout(xprintF("    [$]: '$'", i, QString::fromLocal8Bit(argv[i])));
}

// ---- runtime ----

XRuntime::XRuntime(const QString& companyName)
{
    Kernel::setCompanyName(companyName);
}

XRuntime& XRuntime::getInstance(const QString& companyName)
{
    // The static object is built on the first call, so the company name given then is the one
    // used; names passed later have no effect.
    static XRuntime runtime(companyName);
    return runtime;
}

QString XRuntime::get_config_path(const QString& companyName)
{
    // the per-user local data folder itself, as before any application object exists
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The program name appears twice: company C and program prog give base/C/prog/prog-config.xml.
    // The application name must therefore be set before this is called.
    const QString dir = base + QLatin1Char('/') + companyName + QLatin1Char('/') + application_name();
    QString why;
    if (!makeFolderPath(dir, &why)) {
        logError("XRuntime::get_config_path, problems creating <<<$>>>", dir);
        Logger::printToCout(xprintF("XRuntime::get_config_path, problems creating <<<$>>>", dir));
        endForConfigFolder(dir, why);
    }
    return dir + QLatin1Char('/') + application_name() + QStringLiteral("-config.xml");
}

const char* XRuntime::defaultHelpText()
{
    // The buffer is shared: each call writes it again and returns the same pointer. The main
    // method's name is read from the settings, so call this after init to have it in the text.
    static char buffer[16384];
    const QByteArray text = QByteArrayLiteral("\nXRuntime - based on Orvane\n\nsupported environments variables\n"
                                              " $CONSOLEONLY\n $ORVTESTING\n $NOCONSOLE ( windows only )\n\n"
                                              "if $ORVTESTING exists program switches to testMode\n"
                                              "if $NOCONSOLE exists windows (black) Console will be hidden\n\n"
                                              "hidden command line arguments\n --logDir\n --logFile\n --logLevel\n"
                                              " --logRotate\n                \nmain method: ")
                            + KernelGUIConfig::mainMethod.toLatin1();
    // Cuts the text at 16383 bytes, which leaves room for the terminating zero.
    const size_t n = std::min(static_cast<size_t>(text.size()), sizeof(buffer) - 1);
    std::memcpy(buffer, text.constData(), n);
    buffer[n] = '\0';
    return buffer;
}

bool XRuntime::init(int argc, char** argv, char** envp, const QString& method)
{
    if (!XProgramGUI::init(argc, argv, envp)) {
        Logger::printToCout("TestGUI::init, problem");
        return false;
    }
    // Only the presence of a variable counts: CONSOLEONLY=0 or an empty value switches console
    // mode on as well.
    KernelGUIConfig::flagConsoleOnly = qEnvironmentVariableIsSet("CONSOLEONLY");
    KernelGUIConfig::flagTesting = qEnvironmentVariableIsSet("ORVTESTING");
    KernelGUIConfig::mainMethod = method;
    KernelGUIConfig::flagWindowsConsole = true;
    return true;
}

int XRuntime::mainMethod(int argc, char** argv, char** envp)
{
    return LumexTesting::mainTest(argc, argv, envp, true, QStringList());
}

int XRuntime::checkDisplay(int argc, char** argv)
{
    // a program that checked before the standard run is not connected to its display twice
    static bool reached = false;
    // Only a successful probe is remembered. After a failure, or after the help shortcut below,
    // the next call probes again.
    if (reached)
        return 0;
    // help asked for on the console is printed without a window
    if (qEnvironmentVariableIsSet("CONSOLEONLY") && checkArgsHelp(argc, argv))
        return 0;
    const QString why = DisplayProbe::missingDisplay(argc, argv);
    if (why.isEmpty()) {
        reached = true;
        return 0;
    }
    // Reduces a path such as /usr/bin/prog to prog. The name stays empty when there is no argv[0].
    const QString name = argc > 0 && argv[0] ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QString();
    std::fprintf(stderr,
                 "%s: a desktop session is needed: %s.\n"
                 "Start the program inside a desktop session (X11 or Wayland), or set QT_QPA_PLATFORM "
                 "(for example offscreen) to run it without a screen.\n",
                 name.toLocal8Bit().constData(), why.toLocal8Bit().constData());
    std::fflush(stderr);
    return ORV_EXIT_GENERAL_FAILURE;
}

int XRuntime::runStandard(int argc, char** argv, char** envp, const QString& companyName, const QString& method,
                          const char* helpText)
{
    // Has to come before get_config_path, which builds the folder and file name from the
    // application name.
    if (argc > 0)
        set_application_name(argv[0]);
    // without a display nothing is read or written: the window could never show
    if (const int noDisplay = checkDisplay(argc, argv))
        return noDisplay;
    // a file named with --cfg holds every setting: the default file is neither read nor made
    CommandLine args;
    args.fromMain(argc, argv);
    int fontScale = 100;
    if (args.hasKey(QStringLiteral("cfg"))) {
        // An empty name skips the loading, so the scale stays at 100 here too.
        const QString named = args.getString(QStringLiteral("cfg"));
        QString why;
        // an unusable file keeps the scale at 100; the runner refuses it and says why
        std::unique_ptr<Orvane> root(named.isEmpty() ? nullptr : LumexTesting::getCreateNodeConfigStrict(named, &why));
        if (root)
            fontScale = root->font_scale();
    } else {
        const QString path = get_config_path(companyName);
        std::unique_ptr<Orvane> root(LumexTesting::getCreateNodeConfig(path, QStringLiteral("mainFunction")));
        if (!root)
            ORV_FATAL_NULL(QStringLiteral("orvane == NULL"));
        fontScale = root->font_scale();
    }
    QString scale;
    // The percentage becomes a factor: 125 gives "1.25" and 100 gives "1".
    QTextStream(&scale) << fontScale / 100.0;
    // Qt reads this variable when the application object is made, and the attributes below also
    // have to be set before that, so this block must stay ahead of the help window and mainMethod.
    qputenv("QT_SCALE_FACTOR", scale.toLatin1());
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    XRuntime& runtime = getInstance(companyName);
    if (!runtime.init(argc, argv, envp, method)) {
        Logger::printToCout("cannot init XRuntime");
        return 1;
    }
    // Help ends the run with code 20, which callers can tell from the 1 of a failed init.
    // Otherwise the result comes from checkDisplay or mainMethod.
    if (runtime.checkHelp(argc, argv)) {
        runtime.showProgramHelp(argc, argv, envp, helpText ? helpText : defaultHelpText());
        return 20;
    }
    // Linux has no console window to hide; standard output stays open
    return runtime.mainMethod(argc, argv, envp);
}

int XRuntime::runStandard(const TraditionalArgs& args, const QString& companyName, const QString& method,
                          const char* helpText)
{
    // This form reads no config file and leaves QT_SCALE_FACTOR as it is, so a caller who wants a
    // scale or an application name sets it beforehand.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    XRuntime& runtime = getInstance(companyName);
    if (!runtime.init(args.argc, args.argv, args.envp, method)) {
        Logger::printToCout("cannot init XRuntime");
        return 1;
    }
    if (runtime.checkHelp(args.argc, args.argv)) {
        runtime.showProgramHelp(args.argc, args.argv, args.envp, helpText ? helpText : defaultHelpText());
        return 20;
    }
    // Help has been answered by now, so a request for it returns 20 before this check is reached.
    if (const int noDisplay = checkDisplay(args.argc, args.argv))
        return noDisplay;
    return runtime.mainMethod(args.argc, args.argv, args.envp);
}

int XRuntime::runStandardTest(int argc, char** argv, char** envp, const QString& companyName, const char* helpText)
{
    // Must be set before runStandard, because init takes the testing flag from the environment.
    // The variable stays set for the process, and child programs started later inherit it.
    qputenv("ORVTESTING", "X");
    return runStandard(argc, argv, envp, companyName, QStringLiteral("dummy"), helpText);
}

int XRuntime::runStandardTest(const TraditionalArgs& args, const QString& companyName, const char* helpText)
{
    qputenv("ORVTESTING", "X");
    return runStandard(args, companyName, QStringLiteral("dummy"), helpText);
}

void XRuntime::set_log_Message_Visualisation(Visualisation fn)
{
    QMutexLocker lock(&visualisationMutex());
    visualisation() = std::move(fn);
}

XRuntime::Visualisation XRuntime::get_log_Message_Visualisation()
{
    // Returns a copy made under the lock. The caller runs it after the lock is gone, so the
    // callback may itself call the setter without blocking on this mutex.
    QMutexLocker lock(&visualisationMutex());
    return visualisation();
}

bool XRuntime::has_extra_Message_Visualisation()
{
    // The answer can be out of date once the lock is released. Code that wants to call the
    // function should fetch it and test that copy.
    QMutexLocker lock(&visualisationMutex());
    return static_cast<bool>(visualisation());
}

} // namespace orv
