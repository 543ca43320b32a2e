#ifndef ORV_LUMEX_TESTGUICONTEXT_H
#define ORV_LUMEX_TESTGUICONTEXT_H

#include <orv/FullTest.h>
#include <orv/TestContext.h>
#include <orv/TestContextAdder.h>
#include <orv/lumex/lumex_export.h>

#include <functional>

namespace orv {

class KernelGUI;

// A run context whose function takes the GUI kernel.
class ORV_LUMEX_EXPORT TestGuiContext : public TestContext
{
public:
    using GuiFunction = std::function<int(KernelGUI&)>;

    TestGuiContext();
    TestGuiContext(const GuiFunction& fn, const QString& name, const QString& text);
    TestGuiContext(KernelFunction fn, const QString& name, const QString& text, bool basic);
    TestGuiContext(ArgsFunction fn, const QString& name, const QString& text, bool basic);
    TestGuiContext(PlainFunction fn, const QString& name, const QString& text, bool basic);
    TestGuiContext(FullTest* test, const QString& name, const QString& text, bool basic);
    ~TestGuiContext() override;

    // 3 when the kernel is not the GUI kernel
    int exec(Kernel& kernel) override;

private:
    GuiFunction guiFunction;
};

// Registers a GUI run context by name; declare one as a static per context.
class ORV_LUMEX_EXPORT TestGuiContextAdder : public TestContextAdder
{
public:
    TestGuiContextAdder(const std::function<int(KernelGUI&)>& fn, const QString& name, const QString& text);
    TestGuiContextAdder& operator=(const TestGuiContextAdder&) { return *this; }
    TestGuiContextAdder& operator=(TestGuiContextAdder&&) { return *this; }
};

// A full test driven through a GUI function.
class ORV_LUMEX_EXPORT LumexTest : public FullTest
{
public:
    explicit LumexTest(std::function<int(KernelGUI&)> fn);
    LumexTest(const LumexTest&) = default;
    LumexTest(LumexTest&&) = default;
    LumexTest& operator=(const LumexTest&) = default;
    LumexTest& operator=(LumexTest&&) = default;
    ~LumexTest() override;

    // 3 without the GUI kernel or without a function
    int exec(Kernel& kernel) override;

private:
    std::function<int(KernelGUI&)> guiFunction;
};

} // namespace orv

#endif
