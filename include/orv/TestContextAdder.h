#ifndef ORV_TESTCONTEXTADDER_H
#define ORV_TESTCONTEXTADDER_H

#include <orv/TestContext.h>
#include <orv/base_export.h>

#include <QString>

#include <vector>

namespace orv {

// Registers a context when constructed (as a static object) and gives access to the
// process-wide registry of contexts.
class ORV_BASE_EXPORT TestContextAdder
{
public:
    TestContextAdder(TestContext::KernelFunction fn, const QString& key, const QString& description, bool basic);
    TestContextAdder(TestContext::ArgsFunction fn, const QString& key, const QString& description, bool basic);
    TestContextAdder(TestContext::PlainFunction fn, const QString& key, const QString& description, bool basic);
    TestContextAdder(FullTest* test, const QString& key, const QString& description, bool basic);

    static bool hasTest(const QString& name);
    static TestContext& getTestContext(const QString& name);
    // contexts whose key contains filter (any case), in key order; "all" or "" select all
    static std::vector<TestContext*> getTests(const QString& filter);
    static std::vector<const TestContext*> getTestsByFilter(const QString& filter);
    static void showTests(unsigned int indent, const QString& filter);
    // empties the registry without destroying the contexts
    static void deleteAll();

protected:
    TestContextAdder() = default;
    // takes over the context; null is a fatal error
    static void addTestContext(const QString& key, TestContext* context);
    static void checkMap();
};

} // namespace orv

#endif
