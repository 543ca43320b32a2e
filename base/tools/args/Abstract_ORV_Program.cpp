/*
 * Base for programs: init passes the main parameters to the library and reports success, and the
 * help functions detect and print help.
 */
#include <orv/Abstract_ORV_Program.h>

#include <orv/KernelTerminal.h>
#include <orv/Logger.h>
#include <orv/StringTools.h>
#include <orv/XLibBase.h>

namespace orv {

Abstract_ORV_Program::Abstract_ORV_Program() = default;

Abstract_ORV_Program::~Abstract_ORV_Program() = default;

bool Abstract_ORV_Program::init(int argc, char** argv, char** env)
{
    XLibBase::iniLibrary(argc, argv, env);
    return true;
}

void Abstract_ORV_Program::showProgramHelp(int argc, char** argv, char** env, const char* text)
{
    // A null text returns before the KernelTerminal is built, which otherwise lives until the text
    // is printed.
    if (!text)
        return;
    int count = argc;
    KernelTerminal kernel(count, argv, env, false);
    Logger::printToCout(text);
}

bool Abstract_ORV_Program::checkHelp(int argc, char** argv)
{
    return checkArgsHelp(argc, argv);
}

} // namespace orv
