/*
 * Keeps the process-wide state of the running program in static members: the argument vector, the
 * argument environment, the main thread id, the company name, the reboot flag and a pointer to the
 * current kernel. The constructor fills the argument state and registers the object; the
 * destructor withdraws only the pointers. Work for the GUI thread is either run on the spot, when
 * the caller is already there, or wrapped in an event and given to GuiDispatch. When such an event
 * reaches filterOrvEvents, its runMethod is called.
 */
#include <orv/Kernel.h>

#include "thread/GuiDispatch.h"

#include <orv/EnvTools.h>
#include <orv/Log.h>
#include <orv/XMem.h>
#include <orv/XTree.h>

#include <QCoreApplication>
#include <QEvent>

#include <deque>
#include <memory>
#include <vector>

namespace orv {

const char* const Kernel::PLACEHOLDER = "PlaceHolder";

int Kernel::argc = 0;
char** Kernel::argv = nullptr;
long Kernel::mainThreadID = 0;
Kernel* Kernel::_kernel = nullptr;
ArgsEnv Kernel::argsEnv;
XAtomic<bool> Kernel::atomicFlagReboot(false);
QString Kernel::strCompanyName = QStringLiteral("orvane");

namespace {

// Argument vectors with the placeholder; they live until the process ends.
std::deque<std::vector<char*>>& placeholderVectors()
{
    // Appending to a deque leaves the stored vectors where they are, so argument pointers handed
    // out earlier stay valid.
    static std::deque<std::vector<char*>> vectors;
    return vectors;
}

} // namespace

// Builds a new pointer array with the placeholder at index 1 and raises the caller's count to
// match: count 3 with {prog, a, b} becomes {prog, PlaceHolder, a, b, nullptr} and count 4. Only
// pointers are copied, so the argument strings must outlive the result. With count 0 or a null
// vector the result is an empty program name plus the placeholder, and count becomes 2.
char** Kernel::insertPlaceholder(int& count, char** vector)
{
    static QMutex mutex;
    XMutexLocker lock(&mutex);
    std::vector<char*> built;
    built.reserve(static_cast<std::size_t>(count) + 2);
    built.push_back(count > 0 && vector ? vector[0] : const_cast<char*>(""));
    built.push_back(const_cast<char*>(PLACEHOLDER));
    for (int i = 1; i < count && vector; ++i)
        built.push_back(vector[i]);
    // An argument vector ends with a null pointer that is not part of the count, hence the minus
    // one below.
    built.push_back(nullptr);
    count = static_cast<int>(built.size()) - 1;
    placeholderVectors().push_back(std::move(built));
    return placeholderVectors().back().data();
}

Kernel::Kernel(int& argcRef, char** argvIn, char** env, bool placeholder) : CommandLine()
{
    // This comes before argc is stored, because inserting the placeholder changes argcRef.
    char** vector = placeholder ? insertPlaceholder(argcRef, argvIn) : argvIn;
    argc = argcRef;
    argv = vector;
    // The first kernel built stays cmdMain while it lives, whereas _kernel below is replaced by
    // each newly built one.
    if (cmdMain == nullptr)
        cmdMain = this;
    fromMain(argc, argv);
    argsEnv.fromMain(argc, argv, env);
    // The thread that constructs the kernel is recorded as the main thread.
    mainThreadID = static_cast<long>(getCurrentThreadID());
    _kernel = this;
    QCoreApplication::setOrganizationName(strCompanyName);
}

Kernel::~Kernel()
{
    // no dangling process-wide pointers
    if (cmdMain == this)
        cmdMain = nullptr;
    // The comparison keeps a kernel that was registered later from being unregistered by the end
    // of an earlier one.
    if (_kernel == this)
        _kernel = nullptr;
}

int Kernel::execute()
{
    return 0;
}

QString Kernel::getApplicationPath() const
{
    return QCoreApplication::applicationDirPath();
}

void Kernel::quit() {}

Kernel* Kernel::kernel()
{
    return _kernel;
}

long Kernel::getMainThreadID()
{
    return mainThreadID;
}

ArgsEnv& Kernel::getArgsEnv()
{
    return argsEnv;
}

void Kernel::setArgsEnv(const ArgsEnv& args)
{
    argsEnv = args;
}

void Kernel::moveArgsEnv(const ArgsEnv& args)
{
    // The source is a const reference and is assigned from, not moved.
    argsEnv = args;
}

QString Kernel::companyName()
{
    return strCompanyName;
}

void Kernel::setCompanyName(const QString& name)
{
    // Only the stored name changes; an organization name that Qt already holds stays as it is.
    strCompanyName = name;
}

QString Kernel::getOrganization()
{
    // Qt's own value wins, and the company name fills in only when Qt has none.
    if (QCoreApplication::organizationName().isEmpty())
        QCoreApplication::setOrganizationName(strCompanyName);
    return QCoreApplication::organizationName();
}

void Kernel::setOrganization(const QString& name)
{
    QCoreApplication::setOrganizationName(name);
}

bool Kernel::isRebootProgram()
{
    return atomicFlagReboot.load();
}

void Kernel::setRebootProgram(bool on)
{
    // Setting the flag restarts nothing; rebootProgram does that through argsEnv and does not
    // consult the flag.
    atomicFlagReboot.store(on);
}

void Kernel::rebootProgram()
{
    argsEnv.restartProgram();
}

bool Kernel::is_debug_kernel_events()
{
    return KernelEvents::isDebug();
}

void Kernel::set_debug_kernel_events(bool on)
{
    KernelEvents::setDebug(on);
}

QString Kernel::testName() const
{
    return getCommand();
}

QString Kernel::theTestName()
{
    return _kernel ? _kernel->getCommand() : QString();
}

StartTestParameter Kernel::getStartTestParameter() const
{
    StartTestParameter parameter;
    parameter.program = getProgram();
    parameter.command = getCommand();
    for (const CommandLineItem& item : getItems())
        parameter.items.emplace_back(item.key, item.value);
    return parameter;
}

void Kernel::show(unsigned int indent) const
{
    logDebug(indent, "Kernel");
}

void Kernel::showArgcArgv(unsigned int indent) const
{
    logDebug(indent, "argc:$", argc);
    // the value after a key that names a secret is masked
    QString previousKey;
    // An argument that starts with "--" becomes the key for the one directly after it, so in
    // "--key value" the value passes through maskSecretValue with "key". Any other argument clears
    // the key again.
    for (int i = 0; i < argc && argv; ++i) {
        const QString text = QString::fromLocal8Bit(argv[i] ? argv[i] : "");
        const QString shown = previousKey.isEmpty() ? text : maskSecretValue(previousKey, text);
        logDebug(indent + 4, "argv[$] = '$'", i, shown);
        previousKey = text.startsWith(QLatin1String("--")) ? text.mid(2) : QString();
    }
}

QMutex& Kernel::mutexRunner()
{
    return GuiDispatch::mutex();
}

void Kernel::runInGui(std::function<void()> fn, unsigned long long ms)
{
    GuiDispatch::run(std::move(fn), ms);
}

void Kernel::postKernelEvent(KernelEvents* event)
{
    GuiDispatch::post(event);
}

void Kernel::move_mem_to_main_thread(XMem&& mem, std::function<void(XMem&&)> fn)
{
    logDebug("Kernel::move_mem_to_main_thread**************+");
    logDebug("Kernel::move_mem_to_main_thread**************+*");
    logDebug("Kernel::move_mem_to_main_thread**************+**");
    // On the GUI thread the callback has finished when this method returns. From another thread
    // the content moves into an event, so the caller must treat its object as moved from in both
    // cases.
    if (qt::is_Gui_Thread()) {
        if (KernelEvents::isDebug())
            logDebug("Kernel::move_mem_to_main_thread - GUI thread");
        fn(std::move(mem));
        return;
    }
    if (KernelEvents::isDebug())
        logDebug("Kernel::move_mem_to_main_thread - OTHER thread:$", getCurrentThreadID());
    GuiDispatch::post(new OrvKernelEvent<XMem>(std::move(mem), fn));
}

void Kernel::move_tree_to_main_thread(XTree&& tree, std::function<void(XTree&&)> fn)
{
    if (qt::is_Gui_Thread()) {
        if (KernelEvents::isDebug())
            logDebug("Kernel::move_tree_to_main_thread - GUI thread");
        fn(std::move(tree));
        return;
    }
    if (KernelEvents::isDebug())
        logDebug("Kernel::move_tree_to_main_thread - OTHER thread:$", getCurrentThreadID());
    GuiDispatch::post(new OrvKernelEvent<XTree>(std::move(tree), fn));
}

// Returns true on every path, so the result does not tell whether an event was run.
bool Kernel::filterOrvEvents(QObject*, QEvent* event)
{
    if (event == nullptr || !KernelEvents::is_kernel_event(event))
        return true;
    if (KernelEvents::isDebug())
        logDebug("Kernel::filterOrvEvents - XKernelEvent");
    // The type number alone does not prove the class; an event of another class with the same
    // number gives null here and is left alone.
    auto* kernelEvent = dynamic_cast<KernelEvents*>(event);
    if (kernelEvent == nullptr)
        return true;
    if (KernelEvents::isDebug())
        logDebug(4, "Kernel::filterOrvEvents - XKernelEvent");
    kernelEvent->runMethod();
    return true;
}

} // namespace orv
