/*
 * Runs test functions that need a graphical kernel, although the test framework hands exec only a
 * plain Kernel. A context built from a GUI function gives its base an empty kernel function and
 * keeps the real one in guiFunction; the other constructors fill only the base, and exec chooses
 * between the two. The adder registers such a context under its name, and LumexTest offers the
 * same cast and call as a test object.
 */
#include <orv/lumex/TestGuiContext.h>

#include <orv/Log.h>
#include <orv/lumex/KernelGUI.h>

namespace orv {

TestGuiContext::TestGuiContext() = default;

TestGuiContext::TestGuiContext(const GuiFunction& fn, const QString& name, const QString& text)
    : TestContext(KernelFunction(), name, text, true), guiFunction(fn)
{}

TestGuiContext::TestGuiContext(KernelFunction fn, const QString& name, const QString& text, bool basic)
    : TestContext(std::move(fn), name, text, basic)
{}

TestGuiContext::TestGuiContext(ArgsFunction fn, const QString& name, const QString& text, bool basic)
    : TestContext(std::move(fn), name, text, basic)
{}

TestGuiContext::TestGuiContext(PlainFunction fn, const QString& name, const QString& text, bool basic)
    : TestContext(std::move(fn), name, text, basic)
{}

TestGuiContext::TestGuiContext(FullTest* test, const QString& name, const QString& text, bool basic)
    : TestContext(test, name, text, basic)
{}

TestGuiContext::~TestGuiContext()
{
    guiFunction = nullptr;
}

int TestGuiContext::exec(Kernel& kernel)
{
    if (!guiFunction)
        return TestContext::exec(kernel);
    auto* gui = dynamic_cast<KernelGUI*>(&kernel);
    // The cast gives null when the kernel is not a KernelGUI; the test then ends with 3 and its
    // function is never called.
    if (!gui)
        return 3;
    return guiFunction(*gui);
}

TestGuiContextAdder::TestGuiContextAdder(const std::function<int(KernelGUI&)>& fn, const QString& name,
                                         const QString& text)
{
    addTestContext(name, new TestGuiContext(fn, name, text));
}

LumexTest::LumexTest(std::function<int(KernelGUI&)> fn) : guiFunction(std::move(fn)) {}

LumexTest::~LumexTest() = default;

int LumexTest::exec(Kernel& kernel)
{
    logTest("aha - XTest");
    auto* gui = dynamic_cast<KernelGUI*>(&kernel);
    // There is no base run to fall back on here, so a missing function also gives 3; calling an
    // empty std::function would throw.
    if (!gui || !guiFunction)
        return 3;
    return guiFunction(*gui);
}

} // namespace orv
