// Regression runner over: "okOne", "okTwo" (0), "failThree" (3), "echoArg" (writes its option
// "--file" to the log and returns 0 when that file exists).

#include <orv/Kernel.h>
#include <orv/Log.h>
#include <orv/ModuleTests.h>
#include <orv/RegressionTests.h>

#include <QFileInfo>

extern char** environ;

namespace {

orv::ModuleTests tests{
    {orv::TestContext::PlainFunction([]() { return 0; }), QStringLiteral("okOne"), QString(), true},
    {orv::TestContext::PlainFunction([]() { return 0; }), QStringLiteral("okTwo"), QString(), true},
    {orv::TestContext::PlainFunction([]() { return 3; }), QStringLiteral("failThree"), QString(), true},
    {orv::TestContext::KernelFunction([](orv::Kernel& kernel) {
         const QString file = kernel.getString(QStringLiteral("file"));
         orv::logTest("echoArg file=<$>", file);
         return QFileInfo(file).isFile() ? 0 : 4;
     }),
     QStringLiteral("echoArg"), QString(), true},
};

} // namespace

int main(int argc, char** argv)
{
    return orv::RegressionTests::execRegressionTests(argc, argv, environ);
}
