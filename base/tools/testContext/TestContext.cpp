/*
 * Wraps one test behind a uniform exec, whichever form the test has: a function taking the kernel,
 * one taking argc and argv, one without parameters, or a FullTest object. Each constructor with
 * arguments fills one of the four slots, and exec calls the first slot that is set. A return of 0
 * means success.
 */
#include <orv/TestContext.h>

#include <orv/FullTest.h>
#include <orv/Kernel.h>
#include <orv/Log.h>

#include <utility>

namespace orv {

TestContext TestContext::empty;

TestContext::TestContext() = default;

TestContext::TestContext(KernelFunction fn, const QString& key, const QString& description, bool basic)
    : m_kernelFunction(std::move(fn)), m_key(key), m_description(description), m_basic(basic)
{}

TestContext::TestContext(ArgsFunction fn, const QString& key, const QString& description, bool basic)
    : m_argsFunction(std::move(fn)), m_key(key), m_description(description), m_basic(basic)
{}

TestContext::TestContext(PlainFunction fn, const QString& key, const QString& description, bool basic)
    : m_plainFunction(std::move(fn)), m_key(key), m_description(description), m_basic(basic)
{}

TestContext::TestContext(FullTest* test, const QString& key, const QString& description, bool basic)
    : m_fullTest(test), m_key(key), m_description(description), m_basic(basic)
{}

TestContext::~TestContext() = default;

TestContext::operator bool() const
{
    return m_kernelFunction || m_argsFunction || m_plainFunction || m_fullTest != nullptr;
}

// Returns the called test's own code, or -1 if no slot is set.
int TestContext::exec(Kernel& kernel)
{
    if (m_kernelFunction)
        return m_kernelFunction(kernel);
    // This form gets the static argument values of Kernel, not the kernel object passed in.
    if (m_argsFunction)
        return m_argsFunction(Kernel::argc, Kernel::argv);
    if (m_plainFunction)
        return m_plainFunction();
    if (m_fullTest) {
        // The four steps run in order and the first non-zero code ends the sequence. If
        // prepareTest returns 5, the result is 5 and neither exec nor shutDown runs, so cleanup
        // after a failed step cannot rely on shutDown. If all three succeed, shutDown decides the
        // result.
        int result = m_fullTest->parseArguments(kernel);
        if (result != 0)
            return result;
        result = m_fullTest->prepareTest(kernel);
        if (result != 0)
            return result;
        result = m_fullTest->exec(kernel);
        if (result != 0)
            return result;
        return m_fullTest->shutDown(kernel);
    }
    logDebug("TestContext::exec - no function pointer set !");
    return -1;
}

QString TestContext::toString() const
{
    if (m_description.isEmpty())
        return m_key;
    return m_key + QStringLiteral(", ") + m_description;
}

} // namespace orv
