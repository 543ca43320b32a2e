/*
 * Runs one entry of a regression list and words its outcome. exec times the attached TestContext,
 * keeps the returned code in result and reports it through RegressionLog. toString later reads
 * result, where NOT_RUN_YET marks an entry that has not been executed.
 */
#include <orv/RegTest.h>

#include "RegressionLog.h"

#include <orv/ErrorHandling.h>
#include <orv/Kernel.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/TestContext.h>
#include <orv/TimeTools.h>

namespace orv {

int RegTest::exec(unsigned int number, Kernel& kernel)
{
    // Without a context, result is left unchanged and -1 goes only to the caller.
    if (testContext == nullptr) {
        RegressionLog::error("RegTest::exec, testContext == nullptr");
        return -1;
    }
    // Read before the test runs, since the test receives the same kernel and could change its
    // command.
    const QString command = kernel.getCommand();
    logTest("TEST '$'", command);

    const unsigned long long start = getMicrosecondsSteady();
    result = testContext->exec(kernel);
    const QString seconds = formatMicrosecond_as_Sec(getMicrosecondsSteady() - start);

    const QString numberText = formatFillZero(3, number);
    if (result != 0)
        RegressionLog::error("TEST [$] '$' Error:$ => '$', in $ sec", numberText, command, result,
                             exitOrvErrorCodeToString(result), seconds);
    else
        RegressionLog::info("TEST [$] '$', in $ sec, OK", numberText, command, seconds);
    return result;
}

QString RegTest::toString() const
{
    if (testContext == nullptr)
        return QStringLiteral("RegTest, testContext == nullptr");
    if (result == NOT_RUN_YET)
        return testContext->key() + QStringLiteral(", NOT_RUN_YET");
    return xprintF("$, result:$", testContext->key(), result);
}

} // namespace orv
