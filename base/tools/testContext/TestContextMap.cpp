/*
 * Stores the registered contexts by key and deletes them in its destructor. clear moves pointers
 * from map to retired, so a context sits in one of the two containers and is deleted once.
 */
#include "TestContextMap.h"

#include <orv/ErrorHandling.h>
#include <orv/TestContext.h>
#include <orv/TimeTools.h>

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace orv {

TestContextMap::TestContextMap() = default;

TestContextMap::~TestContextMap()
{
    for (auto& entry : map)
        delete entry.second;
    map.clear();
    for (TestContext* context : retired)
        delete context;
    retired.clear();
}

void TestContextMap::addTestContext(const QString& key, TestContext* context)
{
    // emplace would silently keep the old context and drop the new pointer, so a duplicate key is
    // stopped before it gets there.
    if (map.count(key) != 0) {
        // registrations run before main, while the logger is not running yet
        const QByteArray line =
            QStringLiteral("TestContextMap::addTestContext, key '%1' already added\n").arg(key).toUtf8();
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
        // Needed because std::_Exit neither flushes stdio buffers for certain nor runs static
        // destructors.
        std::fflush(stdout);
        xSleep(fatalPauseMs());
        std::_Exit(1);
    }
    map.emplace(key, context);
}

bool TestContextMap::hasTest(const QString& key) const
{
    return map.count(key) != 0;
}

void TestContextMap::clear()
{
    // The pointers must be saved before the map is emptied, or nothing could delete the contexts
    // later.
    for (auto& entry : map)
        retired.push_back(entry.second);
    map.clear();
}

} // namespace orv
