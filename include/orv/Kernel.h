#ifndef ORV_KERNEL_H
#define ORV_KERNEL_H

#include <orv/ArgsEnv.h>
#include <orv/CommandLine.h>
#include <orv/KernelEvents.h>
#include <orv/StartTestParameter.h>
#include <orv/ThreadTools.h>
#include <orv/XAtomic.h>
#include <orv/base_export.h>

#include <QMutex>
#include <QString>

#include <functional>
#include <utility>

class QObject;
class QEvent;

namespace orv {

class XMem;
class XTree;

// The application kernel: process arguments, environment, main thread, company
// name, restart request and the dispatch of work into the GUI thread.
class ORV_BASE_EXPORT Kernel : public CommandLine
{
public:
    static const char* const PLACEHOLDER; // "PlaceHolder"

    Kernel(int& argc, char** argv, char** env, bool placeholder);
    ~Kernel() override;

    virtual QString toString() const = 0;
    virtual int execute();
    virtual QString getApplicationPath() const;
    virtual void quit();

    static Kernel* kernel();
    static long getMainThreadID();
    static ArgsEnv& getArgsEnv();
    static void setArgsEnv(const ArgsEnv& args);
    static void moveArgsEnv(const ArgsEnv& args);
    static QString companyName();
    static void setCompanyName(const QString& name);
    static bool isRebootProgram();
    static void setRebootProgram(bool on);
    static void rebootProgram();
    static bool is_debug_kernel_events();
    static void set_debug_kernel_events(bool on);

    QString testName() const;
    static QString theTestName();
    // program, command and all options in key order
    StartTestParameter getStartTestParameter() const;

    void show(unsigned int indent) const;
    void showArgcArgv(unsigned int indent) const;

    // Runs fn in the GUI thread (see qt::run_in_Gui_Thread).
    static void runInGui(std::function<void()> fn, unsigned long long ms);

    // Moves a memory block to the GUI thread and hands it to fn there.
    static void move_mem_to_main_thread(XMem&& mem, std::function<void(XMem&&)> fn);
    // Moves a data tree to the GUI thread and hands it to fn there; the caller's tree is left moved-from.
    static void move_tree_to_main_thread(XTree&& tree, std::function<void(XTree&&)> fn);

    // Moves a payload to the GUI thread and hands it to fn there.
    template <typename T>
    static void move_to_main_thread(T&& data, const std::function<void(T&&)>& fn);

    static int argc;
    static char** argv;
    static long mainThreadID;
    static Kernel* _kernel;
    static ArgsEnv argsEnv;
    static XAtomic<bool> atomicFlagReboot;
    static QString strCompanyName;
    // serialises the posting of kernel events from worker threads
    static QMutex& mutexRunner();

protected:
    static QString getOrganization();
    static void setOrganization(const QString& name);

    // Runs a kernel event's function; every event is then handed on by the caller.
    static bool filterOrvEvents(QObject* receiver, QEvent* event);

    // Posts a kernel event to the application object (under mutexRunner).
    static void postKernelEvent(KernelEvents* event);

public:
    // Builds argv[0], "PlaceHolder", argv[1..] and a null entry; increments argc.
    // The vector lives until the process ends. Build it once and hand it to both
    // the Qt application object and the kernel (Qt keeps a reference to argc).
    static char** insertPlaceholder(int& argc, char** argv);
};

template <typename T>
void Kernel::move_to_main_thread(T&& data, const std::function<void(T&&)>& fn)
{
    if (qt::is_Gui_Thread()) {
        if (KernelEvents::isDebug())
            KernelEvents::logDebugLine("Kernel::move_to_main_thread - GUI thread");
        if (fn)
            fn(std::move(data));
        else
            KernelEvents::logErrorLine("OrvKernelEvent::runMethod, fuData == nullptr");
        return;
    }
    postKernelEvent(new OrvKernelEvent<T>(std::move(data), fn));
}

} // namespace orv

#endif
