/*
 * Loads a list of tests, runs them one after another on a shared kernel and summarises the
 * outcome. The list comes from a text file, with one test and its arguments per line, or from a
 * filter over the registered keys. Loading fills m_tests, m_notFound and m_config; runTests then
 * stores a result in each entry it reaches, and the counting methods derive the summary from those
 * results. execRegressionTests ties the steps together and owns the Logger's start and stop.
 */
#include <orv/RegressionTests.h>

#include <orv/AppenderConsole.h>
#include <orv/CommandLine.h>
#include <orv/EnvTools.h>
#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/KernelTerminal.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/OrvTestFramework.h>
#include <orv/StringTools.h>
#include <orv/TestContextAdder.h>
#include <orv/TimeTools.h>
#include <orv/XFileMapper.h>
#include <orv/XLineReader.h>

#include <QFileInfo>

namespace orv {

namespace {

// 65536, the line limit given to XLineReader.
constexpr unsigned long long kMaxLineLength = 0x10000;

enum class LineKind { Skip, End, Options, Test };

// The order of the checks decides. A '#' anywhere skips the whole line, so "XMem.simple # slow"
// runs nothing, and a commented-out exit does not end the list. "exit" only has to be a prefix,
// while "RegTestConfig" may stand anywhere in the line.
LineKind classify(const QString& line)
{
    if (line.contains(QLatin1Char('#')) || line.isEmpty())
        return LineKind::Skip;
    if (line.startsWith(QLatin1String("exit")))
        return LineKind::End;
    if (line.contains(QLatin1String("RegTestConfig")))
        return LineKind::Options;
    return LineKind::Test;
}

} // namespace

RegressionTests::~RegressionTests() = default;

// An unknown name goes to m_notFound and not to m_tests, which is enough to make allOk false. The
// full line is kept because runTests later feeds its arguments to the kernel.
bool RegressionTests::addTest(const QString& line)
{
    CommandLine cmd;
    cmd.fromString(line);
    const QString name = cmd.getCommand();
    if (!TestContextAdder::hasTest(name)) {
        logError("RegressionTests::addTest, test <$> not found", name);
        m_notFound << name;
        return false;
    }
    RegTest test;
    // Storing the address is fine even across deleteAll, because the registry retires contexts and
    // does not destroy them until its map dies.
    test.testContext = &TestContextAdder::getTestContext(name);
    test.line = line;
    m_tests.push_back(test);
    return true;
}

// Returns false only if the file cannot be mapped. Unknown tests and bad option lines are logged
// and reading continues, so one wrong line does not hide the rest of the list.
bool RegressionTests::fromFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile() && info.size() == 0)
        return true; // nothing to map: an empty list
    XFileMapper mapper(path);
    if (!mapper.mapReadOnly()) {
        logError("RegressionTests::fromFile, problems with '$'", path);
        return false;
    }
    XLineReader reader(mapper, kMaxLineLength);
    std::vector<QString> lines;
    bool reading = true;
    while (reading) {
        const char* raw = nullptr;
        // the file may shrink under the mapping
        if (!XFileMapper::runGuarded([&reader, &raw] { raw = reader.nextLine(); }) || raw == nullptr)
            break;
        const QString line = QString::fromUtf8(raw);
        switch (classify(line)) {
        case LineKind::Skip:
            break;
        case LineKind::End:
            reading = false;
            break;
        case LineKind::Options:
            // With several option lines the last one wins. The settings are applied after loading,
            // so their position among the tests does not matter, as long as they come before an
            // exit line.
            if (!m_config.fromString(line)) {
                logError("RegressionTests::fromFile, problems in file '$'", path);
                logError("line <<<$>>>", line);
            }
            break;
        case LineKind::Test:
            addTest(line);
            break;
        }
    }
    mapper.unMap();
    return true;
}

// Takes the matching contexts in key order. The key alone becomes the line, so these tests run
// without arguments. Returns false if nothing matches; entries already in m_tests stay.
bool RegressionTests::fromFilter(const QString& filter)
{
    const std::vector<TestContext*> found = TestContextAdder::getTests(filter);
    for (TestContext* context : found) {
        RegTest test;
        test.testContext = context;
        test.line = context->key();
        m_tests.push_back(test);
    }
    return !found.empty();
}

// Returns 1 as soon as a line cannot be parsed, leaving that test and all later ones at
// NOT_RUN_YET. A test that merely fails does not stop the loop or change the return value of 0;
// its code is found in its RegTest.
int RegressionTests::runTests(Kernel& kernel)
{
    logInfo(QString(68, QLatin1Char('*')));
    unsigned int number = 0;
    for (RegTest& test : m_tests) {
        ++number;
        if (m_config.resetLogLineNumber)
            Logger::resetLogMessageCounter();
        // Loads this entry's command and arguments into the shared kernel. It precedes
        // saveLogLevel, so the early return leaves no saved level behind.
        if (!kernel.fromString(test.line)) {
            logError("problems with '$'", test.line);
            return 1;
        }
        // Kept in a local so that saving and restoring stay paired even if the test alters the
        // kernel's keys.
        const bool ownLevel = kernel.hasKey(QStringLiteral("logLevel"));
        if (ownLevel) {
            Logger::saveLogLevel();
            Logger::setLogLevel(mapToLogLevelFlags(kernel.getUInt(QStringLiteral("logLevel"), 3)));
        }
        test.exec(number, kernel);
        if (ownLevel)
            Logger::restoreLogLevel();
        logTest("");
    }
    // Restarts the numbering once more, so the summary does not continue the count of the last
    // test.
    if (m_config.resetLogLineNumber)
        Logger::resetLogMessageCounter();
    return 0;
}

void RegressionTests::show(unsigned int indent) const
{
    logInfo(indent, "RegressionTests: [$]", static_cast<unsigned long long>(m_tests.size()));
    for (const RegTest& test : m_tests)
        logInfo(indent + 4, test.toString());
}

unsigned int RegressionTests::countOk() const
{
    unsigned int n = 0;
    for (const RegTest& test : m_tests)
        n += test.result == 0 ? 1 : 0;
    return n;
}

// Entries still at NOT_RUN_YET are left out here and counted by countNotRun, so a list that was
// cut short is not reported as failures.
unsigned int RegressionTests::countFailed() const
{
    unsigned int n = 0;
    for (const RegTest& test : m_tests)
        n += (test.result != 0 && test.result != RegTest::NOT_RUN_YET) ? 1 : 0;
    return n;
}

unsigned int RegressionTests::countNotRun() const
{
    unsigned int n = 0;
    for (const RegTest& test : m_tests)
        n += test.result == RegTest::NOT_RUN_YET ? 1 : 0;
    return n;
}

// Names that were not found are checked separately because they never enter m_tests. An empty list
// with no missing names passes, as 0 equals 0.
bool RegressionTests::allOk() const
{
    return m_notFound.isEmpty() && countOk() == m_tests.size();
}

void RegressionTests::showResults(unsigned int indent) const
{
    const unsigned int ok = countOk();
    const unsigned int failed = countFailed();
    const unsigned int notRun = countNotRun();
    if (allOk()) {
        const QString rule(68, QLatin1Char('*'));
        logInfo(indent, rule);
        logInfo(indent, "*** RegressionTests: All $ tests are OK", ok);
        logInfo(indent, rule);
        return;
    }
    const QString rule(69, QLatin1Char('~'));
    logInfo(indent, rule);
    // Counts only entries that were found. With five listed names, one of them unknown, and four
    // passing tests, the summary shows a total of 4, 4 OK, 0 failed, and names the missing one on
    // a line of its own.
    const unsigned long long total = m_tests.size();
    if (notRun == 0)
        logInfo(indent, "~~~ RegressionTests: Total Tests:$, $ are OK, $ Failed", total, ok, failed);
    else
        logInfo(indent, "~~~ RegressionTests: Total Tests:$,  $ are OK, $ Failed, $ did not run", total, ok, failed,
                notRun);
    if (!m_notFound.isEmpty())
        logInfo(indent, "~~~ RegressionTests: $ tests not found: $", static_cast<unsigned long long>(m_notFound.size()),
                m_notFound.join(QStringLiteral(", ")));
    logInfo(indent, rule);
}

// The first argument is taken as a list file if such a file exists and otherwise as a filter.
// Returns 0 only if allOk holds; setup and loading problems return 1, and a missing argument
// returns ORV_EXIT_MAIN_HELPER before the Logger is started.
int RegressionTests::execRegressionTests(int argc, char** argv, char** envp)
{
    int count = argc;
    KernelTerminal kernel(count, argv, envp, false);
    if (argc < 2 || argv == nullptr || argv[1] == nullptr)
        return ORV_EXIT_MAIN_HELPER;

    QString source = replaceEnv(QString::fromLocal8Bit(argv[1]));

    OrvTestFramework framework(kernel);
    Logger::atomicFlagDeleteMessage.store(true);
    framework.addLogAppender(new AppenderConsole(true));
    // Until this succeeds there is no running log, hence the direct printToCout on failure.
    if (!framework.iniSimple(kernel.getUInt(QStringLiteral("logLevel"), 3))) {
        Logger::printToCout("RegressionTests::execRegressionTests, cannot initalize test framework");
        return 1;
    }

    RegressionTests tests;
    if (fileExists(source)) {
        if (!tests.fromFile(source)) {
            logError("RegressionTests::execRegressionTests, problems loading <$>", source);
            Logger::quit();
            return 1;
        }
        // Set before the tests run, so they can use RELPATH to find files relative to the list.
        setEnv(QStringLiteral("RELPATH"), getDirPath(source));
    } else if (!tests.fromFilter(source)) {
        logError("RegressionTests::execRegressionTests, no tests found with filter  <$>", source);
        Logger::quit();
        return 1;
    }

    Logger::prepareForRegressionTests(tests.config().resetLogLineNumber);
    // A logLevel on the command line outranks the one from the list. This has to be asked before
    // runTests, which reloads the kernel from each test line.
    if (!kernel.hasKey(QStringLiteral("logLevel")))
        Logger::setLogLevelSimple(static_cast<SIMPLE_LOG_LEVEL>(tests.config().logLevel));

    source = QFileInfo(source).absoluteFilePath();
    const unsigned long long testCount = tests.size();
    logInfo("RegressionTests, <<<$>>>", ensureNativePath(source));
    logInfo("RegressionTests::execRegressionTests, run $ tests now...", testCount);

    const unsigned long long start = getMicrosecondsSteady();
    // The return value is not needed here: entries left unreached after a bad line keep
    // NOT_RUN_YET and make allOk false.
    tests.runTests(kernel);
    tests.showResults(0);
    logInfo("RegressionTests::execRegressionTests, run $ tests within $ sec", testCount,
            formatMicrosecond_as_Sec(getMicrosecondsSteady() - start));

    Logger::quit();
    // a failed, unknown or unreached test makes the run fail; the summary above names which
    return tests.allOk() ? 0 : EXIT_TESTS_FAILED;
}

} // namespace orv
