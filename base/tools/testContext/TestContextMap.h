#ifndef ORV_TESTCONTEXTMAP_H
#define ORV_TESTCONTEXTMAP_H

#include <QString>

#include <map>
#include <vector>

namespace orv {

class TestContext;

// The registry's map from key to context; owns the contexts.
class TestContextMap
{
public:
    TestContextMap();
    virtual ~TestContextMap();
    TestContextMap(const TestContextMap&) = delete;
    TestContextMap& operator=(const TestContextMap&) = delete;

    // a key that is present already ends the process
    void addTestContext(const QString& key, TestContext* context);
    bool hasTest(const QString& key) const;
    // forgets every entry; the contexts live on (callers may hold references) until the map dies
    void clear();

    std::map<QString, TestContext*> map;

private:
    std::vector<TestContext*> retired;
};

} // namespace orv

#endif
