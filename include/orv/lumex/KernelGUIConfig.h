#ifndef ORV_LUMEX_KERNELGUICONFIG_H
#define ORV_LUMEX_KERNELGUICONFIG_H

#include <orv/lumex/lumex_export.h>

#include <QString>

#include <functional>

namespace orv {

class KernelGUI;
struct ArgsEnv;

// Start-up settings and hooks of a GUI program, shared by the runtime, the runner and the kernel.
struct ORV_LUMEX_EXPORT KernelGUIConfig
{
    static bool flagConsoleOnly;
    static bool flagTesting;
    static bool flagWindowsConsole;
    static QString mainMethod;
    static bool flagLoggerExit;
    static bool flagLoggerApplicationQuit;
    static std::function<bool(KernelGUI&)> extraInitialization;
    static std::function<bool()> askShowConfigInfo;
    static std::function<bool(KernelGUI&)> lang_ini;
    static std::function<int(KernelGUI&)> callBackBeforeTest;
    // Called by the runner instead of re-executing the program when a restart was requested (a test
    // hook); gets the arguments and environment the restart would use.
    static std::function<void(const ArgsEnv&)> restartProgram;
};

} // namespace orv

#endif
