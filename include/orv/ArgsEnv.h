#ifndef ORV_ARGSENV_H
#define ORV_ARGSENV_H

#include <orv/base_export.h>

namespace orv {

class CommandLine;
struct XRecord;

// An owned C-form copy of argc, argv and the environment block, e.g. for a restart.
struct ORV_BASE_EXPORT ArgsEnv
{
    static const int MAX_LINE_LEN = 4096;

    int argc = 0;
    char** argv = nullptr; // argc strings and a null entry
    char** env = nullptr;  // "NAME=value" strings and a null entry

    ArgsEnv();
    ArgsEnv(const ArgsEnv& other);
    ArgsEnv(ArgsEnv&& other);
    ArgsEnv& operator=(const ArgsEnv& other);
    ArgsEnv& operator=(ArgsEnv&& other);
    virtual ~ArgsEnv();

    void fromMain(int argc, char** argv, char** env);
    void fromCommandLine(const CommandLine& cl, bool withEnvironment);
    void fromRecord(const XRecord& rec);

    // Replaces the running process by this program (argv[0] a bare name or the path of this
    // program's own file: /proc/self/exe) or by the program at the path argv[0], with argv and
    // env; returns only on failure.
    void restartProgram();
    // Replaces the running process by the executable file at path, with argv and env; returns
    // only on failure (with the diagnostics of restartProgram).
    void replaceProcess(const char* path);
    void startProgram();

    void show(unsigned int indent = 0) const;
    void showArgsOnly(unsigned int indent = 0) const;
    void showCout() const;
};

} // namespace orv

#endif
