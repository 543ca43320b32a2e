/*
 * Runs console test programs through one driver object. Construction is private, so callers get
 * the object by reference from getInstance, or hand the whole run to the static runStandard.
 */
#ifndef ORV_XPROGRAMCONSOLE_H
#define ORV_XPROGRAMCONSOLE_H

#include <orv/Abstract_ORV_Program.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// Driver of console (test) programs: help switch, else the context named by the first argument.
class ORV_BASE_EXPORT XProgramConsole : public Abstract_ORV_Program
{
public:
    static const char* const DEFAULT_HELP;
    static constexpr int EXIT_HELP = 20;

    ~XProgramConsole() override;

    static XProgramConsole& getInstance(const QString& companyName);

    using Abstract_ORV_Program::init;
    // Declaring this overload hides the base class's init functions by name; the using-declaration
    // above keeps them callable on this type.
    bool init(int argc, char** argv, char** env, const QString& mainMethodName);
    int mainMethod(int argc, char** argv, char** env) override;

    static int runStandard(int argc, char** argv, char** env, const QString& companyName, const QString& mainMethodName,
                           const char* helpText);

private:
    XProgramConsole();
    XProgramConsole(const XProgramConsole&) = delete;
    XProgramConsole& operator=(const XProgramConsole&) = delete;
};

} // namespace orv

#endif
