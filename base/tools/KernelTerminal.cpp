/*
 * Joins the kernel with QCoreApplication to give a console program an event loop. KernelArgv
 * prepares one argument vector that both Qt and the kernel then use, and notify runs kernel events
 * ahead of Qt's normal delivery.
 */
#include <orv/KernelTerminal.h>

#include <orv/ThreadTools.h>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace orv {

KernelArgv::KernelArgv(int& argc, char** argv, bool placeholder)
    : sharedArgv(placeholder ? Kernel::insertPlaceholder(argc, argv) : argv)
{}

// Kernel gets false because sharedArgv already holds the placeholder if one was wanted; true would
// insert a second one.
KernelTerminal::KernelTerminal(int& argc, char** argv, char** env, bool placeholder)
    : KernelArgv(argc, argv, placeholder), QCoreApplication(argc, sharedArgv), Kernel(argc, sharedArgv, env, false)
{
    mainThreadID = static_cast<long>(getCurrentThreadID());
}

KernelTerminal::~KernelTerminal() = default;

bool KernelTerminal::notify(QObject* receiver, QEvent* event)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(event); // a posted event was handed over inside Qt, unseen by the sanitizer
#endif
    filterOrvEvents(receiver, event);
    return QCoreApplication::notify(receiver, event);
}

QString KernelTerminal::toString() const
{
    return QStringLiteral("KernelTerminal");
}

int KernelTerminal::execute()
{
    return QCoreApplication::exec();
}

void KernelTerminal::quit()
{
    qt::run_in_Gui_Thread([]() { QCoreApplication::quit(); }, 0);
}

} // namespace orv
