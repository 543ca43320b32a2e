/*
 * Keeps the process-wide registry of tests and answers lookups, filters and listings on it.
 * Constructing a TestContextAdder wraps a callable in a TestContext and files it under its key,
 * typically from static objects before main. The registry pointer shows whether there is anything
 * to search: while it is null, queries report nothing found. deleteAll detaches the map again, and
 * a later registration reattaches it.
 */
#include <orv/TestContextAdder.h>

#include "TestContextMap.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/TimeTools.h>

#include <algorithm>
#include <utility>

namespace orv {

namespace {

// null until the first registration and after deleteAll (zero-initialised before any static constructor)
TestContextMap* registry = nullptr;

// The function-local static is built on first use, so adders in other source files can register
// whatever the order in which static objects are initialised. It is destroyed at program exit, and
// the contexts with it.
TestContextMap& registryMap()
{
    static TestContextMap map;
    return map;
}

// Empty and "all" match every key; other text is a case-insensitive substring, so "mem" matches
// "XMem.simple".
bool keyMatches(const QString& key, const QString& filter)
{
    if (filter.isEmpty() || filter == QLatin1String("all"))
        return true;
    return key.contains(filter, Qt::CaseInsensitive);
}

} // namespace

// Registration is the effect of construction. The new context belongs to the map and outlives the
// adder, which may be a temporary.
TestContextAdder::TestContextAdder(TestContext::KernelFunction fn, const QString& key, const QString& description,
                                   bool basic)
{
    addTestContext(key, new TestContext(std::move(fn), key, description, basic));
}

TestContextAdder::TestContextAdder(TestContext::ArgsFunction fn, const QString& key, const QString& description,
                                   bool basic)
{
    addTestContext(key, new TestContext(std::move(fn), key, description, basic));
}

TestContextAdder::TestContextAdder(TestContext::PlainFunction fn, const QString& key, const QString& description,
                                   bool basic)
{
    addTestContext(key, new TestContext(std::move(fn), key, description, basic));
}

TestContextAdder::TestContextAdder(FullTest* test, const QString& key, const QString& description, bool basic)
{
    addTestContext(key, new TestContext(test, key, description, basic));
}

// Attaches the map on demand. After deleteAll this is the same map object, now without entries.
void TestContextAdder::checkMap()
{
    if (registry == nullptr)
        registry = &registryMap();
}

// Null is rejected here because later lookups dereference the stored pointer.
void TestContextAdder::addTestContext(const QString& key, TestContext* context)
{
    if (context == nullptr)
        ORV_FATAL_NULL(QStringLiteral("testContext == NULL"));
    checkMap();
    registry->addTestContext(key, context);
}

bool TestContextAdder::hasTest(const QString& name)
{
    return registry != nullptr && registry->hasTest(name);
}

// Needs the exact key and yields TestContext::empty for an empty name, a detached registry or an
// unknown key, so callers get a valid reference in each case. Use hasTest to tell a miss from a
// hit.
TestContext& TestContextAdder::getTestContext(const QString& name)
{
    if (name.isEmpty())
        return TestContext::empty;
    if (registry == nullptr) {
        logDebug("TestContextAdder::getTestContext, tcm == nullptr");
        return TestContext::empty;
    }
    // find is used because operator[] would insert a null context for an unknown key.
    const auto it = registry->map.find(name);
    if (it == registry->map.end())
        return TestContext::empty;
    return *it->second;
}

// The result follows the map's key order, which also fixes the order of a filtered regression run.
std::vector<TestContext*> TestContextAdder::getTests(const QString& filter)
{
    std::vector<TestContext*> found;
    if (registry == nullptr)
        return found;
    for (const auto& entry : registry->map) {
        if (keyMatches(entry.first, filter))
            found.push_back(entry.second);
    }
    return found;
}

std::vector<const TestContext*> TestContextAdder::getTestsByFilter(const QString& filter)
{
    const std::vector<TestContext*> tests = getTests(filter);
    return std::vector<const TestContext*>(tests.begin(), tests.end());
}

// An empty filter prints basic tests only, "all" prints every test, and other text prints the keys
// that contain it, basic or extra.
void TestContextAdder::showTests(unsigned int indent, const QString& filter)
{
    xSleep(200);
    if (registry == nullptr)
        return;
    const bool all = filter == QLatin1String("all");

    unsigned long long countBasic = 0;
    int longest = 0;
    std::vector<const TestContext*> collected;
    for (const auto& entry : registry->map) {
        const TestContext* context = entry.second;
        // Counted before the filter is applied, so the totals below describe the whole registry
        // and not the selection.
        if (context->isBasicTest())
            ++countBasic;
        if (!all && !filter.isEmpty() && !entry.first.contains(filter, Qt::CaseInsensitive))
            continue;
        collected.push_back(context);
        // Measured over all collected keys, including extra tests that an empty filter will not
        // print.
        longest = std::max(longest, static_cast<int>(entry.first.size()));
    }

    for (const TestContext* context : collected) {
        if (filter.isEmpty() && !context->isBasicTest())
            continue;
        QString line;
        // In mixed listings the first character tells the kinds apart: a space for basic tests,
        // '+' for extra ones.
        if (all || !filter.isEmpty())
            line += context->isBasicTest() ? QLatin1Char(' ') : QLatin1Char('+');
        const QString key = context->key();
        line += key;
        const QString description = context->description();
        if (!description.isEmpty()) {
            line += QLatin1Char(' ');
            // Pads so that descriptions start in one column. With a longest key of 11, a key of 8
            // gets 5 dots and the longest gets 2; both descriptions begin 15 characters after the
            // start of the key. The count cannot drop below 2, since no listed key is longer than
            // longest.
            line += QString(longest + 2 - static_cast<int>(key.size()), QLatin1Char('.'));
            line += QLatin1Char(' ');
            line += description;
        }
        logDebug(indent + 4, line);
    }

    const unsigned long long countAll = registry->map.size();
    logDebug(indent, "");
    logDebug(indent, "basic tests:$", countBasic);
    logDebug(indent, "extra tests:$", countAll - countBasic);
    logDebug(indent, "all   tests:$", countAll);
    logDebug(indent, "");
    if (!all) {
        if (filter.isEmpty())
            logDebug(indent, "Tests total:$", countAll);
        else
            logDebug(indent, "Tests total:$ of $ - filtered by:'$'", static_cast<unsigned long long>(collected.size()),
                     countAll, filter);
    }
}

// Hides all tests from lookups but keeps the contexts alive, so references from getTestContext
// stay valid. Calling it twice is harmless because of the null check.
void TestContextAdder::deleteAll()
{
    if (registry != nullptr) {
        registry->clear();
        registry = nullptr;
    }
}

} // namespace orv
