#ifndef ORV_FULLTEST_H
#define ORV_FULLTEST_H

#include <orv/base_export.h>

namespace orv {

class Kernel;

// A test in steps: parseArguments, prepareTest, exec, shutDown. A step that returns
// non-zero ends the run with that result.
class ORV_BASE_EXPORT FullTest
{
public:
    FullTest() = default;
    FullTest(const FullTest&) = default;
    FullTest& operator=(const FullTest&) = default;
    virtual ~FullTest();

    virtual int exec(Kernel& kernel) = 0;
    virtual int parseArguments(Kernel& kernel);
    virtual int prepareTest(Kernel& kernel);
    virtual int shutDown(Kernel& kernel);
};

} // namespace orv

#endif
