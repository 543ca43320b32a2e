/*
 * Process-wide switches that XProgramConsole::init sets and OrvTestFramework::mainTest reads.
 */
#include <orv/KernelTerminalConfig.h>

namespace orv {

bool KernelTerminalConfig::flagWindowsConsole = true;
bool KernelTerminalConfig::flagTesting = false;
QString KernelTerminalConfig::mainMethod;

} // namespace orv
