// Window contexts: the detail window on a file.
#include "ContextCase.h"

namespace {

using ctxtest::ContextCase;

// Both rows start the context winView and differ in the label and in the --dadi option, so the
// label, which checkRow puts into the trace, tells which of the two failed.
const std::vector<ContextCase> kWindowCases = {
    ContextCase(QStringLiteral("winView"), QStringLiteral("winView"),
                {QStringLiteral("--file"), QStringLiteral("{file}")}, 0)
        .shows({QStringLiteral("main window shown")}),
    ContextCase(QStringLiteral("winViewSearch"), QStringLiteral("winView"),
                {QStringLiteral("--file"), QStringLiteral("{file}"), QStringLiteral("--dadi"), QStringLiteral("hallo")},
                0)
        .shows({QStringLiteral("main window shown")}),
};

} // namespace

CASE_TABLE(Windows, kWindowCases);
