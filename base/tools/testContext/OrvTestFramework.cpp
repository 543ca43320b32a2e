/*
 * Runs the registered test named by a kernel's command and passes its int result back as the
 * program result. The argc/argv entry builds the kernel and calls the KernelTerminal overload,
 * which adds a console appender, starts the Logger, runs the test through TestContextAdder and
 * stops the Logger again. A missing or unknown command lists tests instead and returns 1.
 * Appenders are collected in m_appenders first, because Logger::ini is handed that list.
 */
#include <orv/OrvTestFramework.h>

#include <orv/AppenderConsole.h>
#include <orv/ErrorHandling.h>
#include <orv/KernelTerminal.h>
#include <orv/KernelTerminalConfig.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/StringTools.h>
#include <orv/SystemTools.h>
#include <orv/TestContextAdder.h>
#include <orv/TimeTools.h>

#include <cstdlib>

namespace orv {

namespace {

// Bits 1 to 12 are set, so this mask contains each narrower mask that stringToLogLevel returns.
constexpr unsigned int kAllLevels = 0x1FFE;
constexpr unsigned long long kFailurePauseMs = 3000;

// Used when Logger::ini has failed, so the lines bypass the log and go out through printToCout.
// The pause follows the output and keeps it on screen before the process ends. std::exit does not
// run the destructors of the caller's locals.
[[noreturn]] void exitAfterFailure(const QStringList& lines, unsigned long long pauseMs)
{
    for (const QString& line : lines)
        Logger::printToCout(line);
    if (pauseMs > 0)
        xSleep(pauseMs);
    std::exit(1);
}

} // namespace

OrvTestFramework::OrvTestFramework(Kernel& kernel) : m_kernel(kernel) {}

OrvTestFramework::OrvTestFramework(const OrvTestFramework& other)
    : m_kernel(other.m_kernel), m_appenders(other.m_appenders)
{}

OrvTestFramework::~OrvTestFramework() = default;

// Ignores null and accepts at most one AppenderConsole; a second one is not stored, while other
// appender types may repeat.
void OrvTestFramework::addLogAppender(Appender* appender)
{
    if (appender == nullptr)
        return;
    if (dynamic_cast<AppenderConsole*>(appender) != nullptr) {
        for (Appender* present : m_appenders) {
            if (dynamic_cast<AppenderConsole*>(present) != nullptr)
                return;
        }
    }
    m_appenders.append(appender);
}

bool OrvTestFramework::iniTestFramework(unsigned int levelFlags)
{
    return Logger::ini(m_kernel, &m_appenders, levelFlags);
}

bool OrvTestFramework::iniSimple(unsigned int simpleLevel)
{
    return iniTestFramework(mapToLogLevelFlags(simpleLevel));
}

// An unknown command resolves to TestContext::empty, whose exec finds nothing to call and returns
// -1.
int OrvTestFramework::execTest()
{
    return TestContextAdder::getTestContext(m_kernel.getCommand()).exec(m_kernel);
}

bool OrvTestFramework::hasTest(const QString& name)
{
    return TestContextAdder::hasTest(name);
}

// The match is exact and case-sensitive; anything else, such as "Debug", a number or empty text,
// yields kAllLevels. Each stricter name only removes bits: from test to info 0x3DE loses 0x40 and
// becomes 0x39E, then warn loses 0x10 and err loses 0x08.
unsigned int OrvTestFramework::stringToLogLevel(const QString& text)
{
    if (text == QLatin1String("debug"))
        return 0x13FE;
    if (text == QLatin1String("test"))
        return 0x3DE;
    if (text == QLatin1String("info"))
        return 0x39E;
    if (text == QLatin1String("warn") || text == QLatin1String("warning"))
        return 0x38E;
    if (text == QLatin1String("err") || text == QLatin1String("error"))
        return 0x386;
    return kAllLevels;
}

// Each path starts the Logger once and quits it before returning. Only the path that finds the
// test returns the test's own result.
int OrvTestFramework::mainTest(KernelTerminal& kernel)
{
    OrvTestFramework framework(kernel);
    const QString command = kernel.getCommand();

    if (!kernel.hasCommand() || command.isEmpty()) {
        framework.addLogAppender(new AppenderConsole(false));
        if (!Logger::ini(kernel, &framework.m_appenders, kAllLevels)) {
            exitAfterFailure({QStringLiteral("OrvTestFramework::mainTest - FAILED !"), QString(),
                              QStringLiteral("test no arguments - ?"), QString(), QStringLiteral("EXIT PROGRAM NOW")},
                             kFailurePauseMs);
        }
        TestContextAdder::showTests(4, QString());
        Logger::quit();
        return 1;
    }

    // hasTest needs the exact key, but showTests treats the same text as a case-insensitive
    // substring. An unregistered "mem" therefore lists keys such as "XMem.simple" before the
    // not-found message, while "all" lists everything without that message.
    if (!TestContextAdder::hasTest(command)) {
        framework.addLogAppender(new AppenderConsole(false));
        if (!Logger::ini(kernel, &framework.m_appenders, kAllLevels)) {
            exitAfterFailure({QStringLiteral("OrvTestFramework::mainTest - FAILED !"), QString(),
                              QStringLiteral("test '%1' ?").arg(command), QString(),
                              QStringLiteral("test no arguments - ?")},
                             0);
        }
        TestContextAdder::showTests(4, command);
        if (command != QLatin1String("all")) {
            logDebug("");
            logDebug("test '$' not found", command);
        }
        Logger::quit();
        return 1;
    }

    framework.addLogAppender(new AppenderConsole(true));
    // A missing logLevel gives empty text here, which stringToLogLevel maps to all levels.
    const unsigned int flags = stringToLogLevel(kernel.getString(QStringLiteral("logLevel"), QString()));
    if (!Logger::ini(kernel, &framework.m_appenders, flags)) {
        exitAfterFailure({QStringLiteral("OrvTestFramework::mainTest - FAILED !"), QStringLiteral("EXIT PROGRAM NOW")},
                         kFailurePauseMs);
    }
    Logger::atomicFlagDeleteMessage.store(true);

    const QString dashes(82, QLatin1Char('-'));
    logTest("executing test '$'", command);
    logTest("");
    logTest(dashes);

    const unsigned long long start = getMicrosecondsSteady();
    // hasTest succeeded above, so this lookup yields the registered context and not
    // TestContext::empty.
    const int result = TestContextAdder::getTestContext(command).exec(kernel);
    const unsigned long long elapsed = getMicrosecondsSteady() - start;

    // Only 0 counts as success; a negative or positive result gets the '~' frame and the extra
    // error lines below.
    const QString rule(54, result == 0 ? QLatin1Char('*') : QLatin1Char('~'));
    logTest(dashes);
    logTest("");
    logTest("");
    logTest(rule);
    logTest("$ '$', result:$, executed in $ sec", result == 0 ? "***" : "~~~", command, result,
            formatMicrosecond_as_Sec(elapsed));
    logTest(rule);
    if (result != 0) {
        logError("");
        logError("EXIT_ORV_ERROR $ - '$'", result, exitOrvErrorCodeToString(result));
    }

    // Empties the registry but leaves the contexts alive. The Logger goes down last, after the
    // result lines have been logged.
    TestContextAdder::deleteAll();
    Logger::quit();
    return result;
}

// With flagTesting off, the configured mainMethod replaces the command taken from the arguments;
// with it on, the command line decides which test runs.
int OrvTestFramework::mainTest(int argc, char** argv, char** envp, bool placeholder)
{
    int count = argc;
    int result = 0;
    {
        KernelTerminal kernel(count, argv, envp, placeholder);
        if (!KernelTerminalConfig::flagTesting)
            kernel.setCommand(KernelTerminalConfig::mainMethod);
        if (!KernelTerminalConfig::flagWindowsConsole)
            hideWindowsConsole();
        result = mainTest(kernel);
    }
    // Checked after the inner block, so the KernelTerminal has been destroyed before a reboot
    // starts.
    if (Kernel::isRebootProgram())
        Kernel::rebootProgram();
    return result;
}

} // namespace orv
