#ifndef ORV_TESTCONTEXT_H
#define ORV_TESTCONTEXT_H

#include <orv/base_export.h>

#include <QString>

#include <functional>

namespace orv {

class Kernel;
class FullTest;

// A named unit that a program runs: a function of the kernel, of argc/argv, of nothing,
// or a FullTest (not owned).
class ORV_BASE_EXPORT TestContext
{
public:
    using KernelFunction = std::function<int(Kernel&)>;
    using ArgsFunction = std::function<int(int, char**)>;
    using PlainFunction = std::function<int()>;

    TestContext();
    TestContext(KernelFunction fn, const QString& key, const QString& description, bool basic);
    TestContext(ArgsFunction fn, const QString& key, const QString& description, bool basic);
    TestContext(PlainFunction fn, const QString& key, const QString& description, bool basic);
    TestContext(FullTest* test, const QString& key, const QString& description, bool basic);
    virtual ~TestContext();

    virtual int exec(Kernel& kernel);

    QString key() const { return m_key; }
    QString description() const { return m_description; }
    bool isBasicTest() const { return m_basic; }
    explicit operator bool() const;
    QString toString() const;

    // returned by lookups of names that are not registered
    static TestContext empty;

private:
    KernelFunction m_kernelFunction;
    ArgsFunction m_argsFunction;
    PlainFunction m_plainFunction;
    FullTest* m_fullTest = nullptr;
    QString m_key;
    QString m_description;
    bool m_basic = false;
};

} // namespace orv

#endif
