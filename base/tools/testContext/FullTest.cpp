/*
 * Default steps for a test driven by TestContext::exec: each returns 0, which lets the sequence
 * continue.
 */
#include <orv/FullTest.h>

namespace orv {

FullTest::~FullTest() = default;

int FullTest::parseArguments(Kernel&)
{
    return 0;
}

int FullTest::prepareTest(Kernel&)
{
    return 0;
}

int FullTest::shutDown(Kernel&)
{
    return 0;
}

} // namespace orv
