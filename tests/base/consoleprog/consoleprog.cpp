// A console program with a few contexts: "alpha" writes its option "--out" and returns 0,
// "beta" returns 3, "stepper" runs the steps of a FullTest, "extraOne" is an extra test.

#include <orv/FullTest.h>
#include <orv/Kernel.h>
#include <orv/Log.h>
#include <orv/ModuleTests.h>
#include <orv/StartTestParameter.h>
#include <orv/TestContextAdder.h>
#include <orv/XProgramConsole.h>

#include <QString>

extern char** environ;

namespace {

// Each step logs its name, which the test of this program looks for in the output. The option
// failAt picks the step that fails: 1 makes parseArguments return 11, 2 makes prepareTest return
// 12. A nonzero result ends the run and becomes the exit code.
class Stepper : public orv::FullTest
{
public:
    int parseArguments(orv::Kernel& kernel) override
    {
        orv::logTest("step parseArguments");
        return kernel.getInt(QStringLiteral("failAt"), 0) == 1 ? 11 : 0;
    }
    int prepareTest(orv::Kernel& kernel) override
    {
        orv::logTest("step prepareTest");
        return kernel.getInt(QStringLiteral("failAt"), 0) == 2 ? 12 : 0;
    }
    int exec(orv::Kernel&) override
    {
        orv::logTest("step exec");
        return 0;
    }
    int shutDown(orv::Kernel&) override
    {
        orv::logTest("step shutDown");
        return 0;
    }
};

// Declared before tests, which takes its address.
Stepper stepper;

int alpha(orv::Kernel& kernel)
{
    // The $ is replaced by the value and the angle brackets stay, so a value with a blank reads
    // <value one>.
    orv::logTest("alpha out=<$>", kernel.getString(QStringLiteral("out")));
    kernel.getStartTestParameter().show(0);
    return 0;
}

// The last field parts basic contexts (true) from extra ones (false), which the listing counts as
// 3 and 1.
orv::ModuleTests tests{
    {orv::TestContext::KernelFunction(alpha), QStringLiteral("alpha"), QStringLiteral("writes its option"), true},
    {orv::TestContext::PlainFunction([]() { return 3; }), QStringLiteral("beta"), QStringLiteral("fails with 3"), true},
    {&stepper, QStringLiteral("stepper"), QStringLiteral("runs four steps"), true},
    {orv::TestContext::PlainFunction([]() { return 0; }), QStringLiteral("extraOne"), QString(), false},
};

} // namespace

int main(int argc, char** argv)
{
    return orv::XProgramConsole::runStandard(argc, argv, environ, QStringLiteral("testco"), QStringLiteral("alpha"),
                                             nullptr);
}
