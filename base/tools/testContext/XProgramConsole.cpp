/*
 * Gives a console program its standard start: set up, answer a help request or run a test.
 * runStandard fetches the single instance, lets init store the settings in KernelTerminalConfig,
 * and then either shows the help or goes on to mainMethod, which hands over to
 * OrvTestFramework::mainTest. init has to come first because both mainMethod and mainTest read
 * those static settings.
 */
#include <orv/XProgramConsole.h>

#include <orv/Kernel.h>
#include <orv/KernelTerminalConfig.h>
#include <orv/OrvTestFramework.h>

namespace orv {

// Shown by runStandard when the caller passes no help text of its own.
const char* const XProgramConsole::DEFAULT_HELP = "\n"
                                                  "testing based on Orvane\n"
                                                  "\n"
                                                  "supported environments variables\n"
                                                  " $ORVTESTING\n"
                                                  "\n"
                                                  "if $ORVTESTING exists program switches to testMode\n"
                                                  "\n"
                                                  "hidden command line arguments\n"
                                                  " --logDir\n"
                                                  " --logFile\n"
                                                  " --logLevel\n"
                                                  " --logTrailler\n"
                                                  " --logRotate (minute | hour | day | month | year)\n"
                                                  "\n"
                                                  "main method 'XMem.simple'\n"
                                                  "                ";

XProgramConsole::XProgramConsole() = default;

XProgramConsole::~XProgramConsole() = default;

XProgramConsole& XProgramConsole::getInstance(const QString& companyName)
{
    // thread-safe one-time construction; the name is stored by the first call only
    static XProgramConsole* instance = [&companyName]() {
        // The company name is set before the program object is constructed, so its constructor can
        // already rely on it.
        Kernel::setCompanyName(companyName);
        static XProgramConsole program;
        return &program;
    }();
    return *instance;
}

// Turning flagTesting on makes mainTest keep the command from the command line, where it would
// otherwise put mainMethod in its place. With flagWindowsConsole on, the console is not hidden.
// The settings are static, so they apply to the whole process.
bool XProgramConsole::init(int argc, char** argv, char** env, const QString& mainMethodName)
{
    Abstract_ORV_Program::init(argc, argv, env);
    KernelTerminalConfig::flagTesting = true;
    KernelTerminalConfig::mainMethod = mainMethodName;
    KernelTerminalConfig::flagWindowsConsole = true;
    return true;
}

// The last argument is the negated flagTesting, so after init it is false.
int XProgramConsole::mainMethod(int argc, char** argv, char** env)
{
    return OrvTestFramework::mainTest(argc, argv, env, !KernelTerminalConfig::flagTesting);
}

int XProgramConsole::runStandard(int argc, char** argv, char** env, const QString& companyName,
                                 const QString& mainMethodName, const char* helpText)
{
    XProgramConsole& program = getInstance(companyName);
    program.init(argc, argv, env, mainMethodName);
    // A help request ends here with EXIT_HELP, before a kernel is built or the Logger is started.
    if (program.checkHelp(argc, argv)) {
        program.showProgramHelp(argc, argv, env, helpText ? helpText : DEFAULT_HELP);
        return EXIT_HELP;
    }
    return program.mainMethod(argc, argv, env);
}

} // namespace orv
