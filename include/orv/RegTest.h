#ifndef ORV_REGTEST_H
#define ORV_REGTEST_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

class Kernel;
class TestContext;

// One run of a registered context within a regression list.
struct ORV_BASE_EXPORT RegTest
{
    static constexpr int NOT_RUN_YET = -99999;

    TestContext* testContext = nullptr; // the registry's, not owned
    QString line;
    int result = NOT_RUN_YET;

    // runs the context with the kernel (whose command line is the test's line)
    int exec(unsigned int number, Kernel& kernel);
    QString toString() const;
};

} // namespace orv

#endif
