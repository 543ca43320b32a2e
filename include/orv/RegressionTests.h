#ifndef ORV_REGRESSIONTESTS_H
#define ORV_REGRESSIONTESTS_H

#include <orv/RegTest.h>
#include <orv/RegTestConfig.h>
#include <orv/base_export.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace orv {

class Kernel;

// Runs a list of registered contexts one after the other and summarises the results.
class ORV_BASE_EXPORT RegressionTests
{
public:
    // exit code of execRegressionTests when a test failed or did not run
    static constexpr int EXIT_TESTS_FAILED = 1;

    RegressionTests() = default;
    RegressionTests(const RegressionTests&) = default;
    RegressionTests& operator=(const RegressionTests&) = default;
    virtual ~RegressionTests();

    bool addTest(const QString& line);
    bool fromFile(const QString& path);
    bool fromFilter(const QString& filter);
    // 0 after the last test, 1 when a test line cannot be parsed
    int runTests(Kernel& kernel);
    void show(unsigned int indent) const;
    void showResults(unsigned int indent) const;

    std::size_t size() const { return m_tests.size(); }
    const RegTestConfig& config() const { return m_config; }
    const std::vector<RegTest>& tests() const { return m_tests; }
    unsigned int countOk() const;
    unsigned int countFailed() const;
    unsigned int countNotRun() const;
    // names of test lines that name no registered context (they cannot run)
    const QStringList& notFound() const { return m_notFound; }
    bool allOk() const;

    // program main: argv[1] is a list file or a name filter; 0 only when every test passed
    static int execRegressionTests(int argc, char** argv, char** envp);

private:
    std::vector<RegTest> m_tests;
    RegTestConfig m_config;
    QStringList m_notFound;
};

} // namespace orv

#endif
