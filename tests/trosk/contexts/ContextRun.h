#ifndef CTXTEST_CONTEXTRUN_H
#define CTXTEST_CONTEXTRUN_H

#include "ContextCase.h"

#include <gtest/gtest.h>

// The shared test over the rows of the case tables.
class ContextRun : public ::testing::TestWithParam<ctxtest::ContextCase>
{
};

#endif
