// Every row of every case table: run the context through the program, check the exit code and
// the output.
#include "ContextCase.h"
#include "ContextRun.h"

#include <gtest/gtest.h>

namespace ctxtest {

std::vector<const std::vector<ContextCase>*>& caseTables()
{
    static std::vector<const std::vector<ContextCase>*> tables;
    return tables;
}

} // namespace ctxtest

TEST_P(ContextRun, ExitCodeAndOutput)
{
    const ctxtest::ContextCase& c = GetParam();
    ctxtest::ContextWorld world;
    ASSERT_TRUE(world.isValid());
    if (c.prepare)
        c.prepare(world);
    const ctxtest::ContextRunResult run = world.run(c.context, c.args, c.quitMs);
    const std::string out = run.out.toStdString();
    EXPECT_EQ(run.exitCode, c.exitCode) << out;
    EXPECT_FALSE(run.out.contains(QStringLiteral("Test Method '"))) << "not registered\n" << out;
    for (const QString& text : c.mustContain)
        EXPECT_TRUE(run.out.contains(world.expand(text))) << "missing: " << text.toStdString() << '\n' << out;
    for (const QString& text : c.mustNotContain)
        EXPECT_FALSE(run.out.contains(world.expand(text))) << "unexpected: " << text.toStdString() << '\n' << out;
    // sanitizer reports end the run with an error code, but say so plainly
    EXPECT_FALSE(run.out.contains(QStringLiteral("ERROR: AddressSanitizer"))) << out;
    EXPECT_FALSE(run.out.contains(QStringLiteral("runtime error:"))) << out;
    if (c.check)
        c.check(run, world);
}
