#ifndef ORV_LUMEX_XRUNTIME_H
#define ORV_LUMEX_XRUNTIME_H

#include <orv/Abstract_ORV_Program.h>
#include <orv/LogMessage.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QString>

#include <functional>

namespace orv {

// Base of GUI programs.
class ORV_LUMEX_EXPORT XProgramGUI : public Abstract_ORV_Program
{
public:
    ~XProgramGUI() override;
    bool init(int argc, char** argv, char** envp) override;
    int mainMethod(int argc, char** argv, char** envp) override = 0;
    void showProgramHelp(int argc, char** argv, char** envp, const char* text) override;

protected:
    XProgramGUI();
};

// The three start arguments in one holder that owns copies of them.
class ORV_LUMEX_EXPORT TraditionalArgs
{
public:
    static constexpr int MAX_LINE_LEN = 4096;

    TraditionalArgs() = default;
    TraditionalArgs(int argc, char** argv, char** envp);
    TraditionalArgs(const TraditionalArgs& other);
    TraditionalArgs& operator=(const TraditionalArgs& other);
    virtual ~TraditionalArgs();

    bool isValid() const { return valid; }
    void setValid(bool on) { valid = on; }
    void show() const;

    int argc = 0;
    char** argv = nullptr;
    char** envp = nullptr;

private:
    void copyFrom(int count, char* const* vector);
    void release();
    bool valid = true;
};

// One-time initialisation of the GUI library.
struct ORV_LUMEX_EXPORT XLibLumex
{
    static constexpr unsigned short ORV_ERROR_LUMEX_KERNEL_NOT_RUNNING = 200;
    static bool flagInitialized;
    static void iniLibrary(int argc, char** argv, char** envp);
};

// The runtime of a GUI program: prepares the process and enters the runner.
class ORV_LUMEX_EXPORT XRuntime : public XProgramGUI
{
public:
    using Visualisation = std::function<bool(const LogMessage*, QColor, QColor)>;

    static int runStandard(int argc, char** argv, char** envp, const QString& companyName, const QString& mainMethod,
                           const char* helpText);
    static int runStandard(const TraditionalArgs& args, const QString& companyName, const QString& mainMethod,
                           const char* helpText);
    static int runStandardTest(int argc, char** argv, char** envp, const QString& companyName, const char* helpText);
    static int runStandardTest(const TraditionalArgs& args, const QString& companyName, const char* helpText);
    static XRuntime& getInstance(const QString& companyName);

    static void set_log_Message_Visualisation(Visualisation fn);
    static Visualisation get_log_Message_Visualisation();
    static bool has_extra_Message_Visualisation();
    // the default help text (rebuilt on each call)
    static const char* defaultHelpText();
    // "<local data>/<company>/<application>/<application>-config.xml", folder created
    static QString get_config_path(const QString& companyName);
    // 0 when a window can be shown (a reachable X or Wayland display, or a platform such as offscreen
    // that needs none) or none is needed (--HELP with CONSOLEONLY prints the help on the console);
    // else says on standard error what is missing and returns the exit code 1
    static int checkDisplay(int argc, char** argv);

    using XProgramGUI::init;
    bool init(int argc, char** argv, char** envp, const QString& mainMethod);
    int mainMethod(int argc, char** argv, char** envp) override;

private:
    explicit XRuntime(const QString& companyName);
};

} // namespace orv

#endif
