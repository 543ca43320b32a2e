// Window contexts: the detail window on a file.
#include "ContextCase.h"
#include "ContextRun.h"

namespace {

using ctxtest::ContextCase;

const std::vector<ContextCase> kWindowCases = {
    {QStringLiteral("winView"), QStringLiteral("winView"), {QStringLiteral("--file"), QStringLiteral("{file}")}, 0,
     {QStringLiteral("main window shown")}, {}, nullptr, nullptr, 100},
    {QStringLiteral("winViewSearch"), QStringLiteral("winView"),
     {QStringLiteral("--file"), QStringLiteral("{file}"), QStringLiteral("--dadi"), QStringLiteral("hallo")}, 0,
     {QStringLiteral("main window shown")}, {}, nullptr, nullptr, 100},
};

} // namespace

CASE_TABLE(Windows, kWindowCases);
