#include <orv/KernelTerminal.h>

#include <orv/ThreadTools.h>

namespace orv {

KernelArgv::KernelArgv(int& argc, char** argv, bool placeholder)
    : sharedArgv(placeholder ? Kernel::insertPlaceholder(argc, argv) : argv)
{
}

KernelTerminal::KernelTerminal(int& argc, char** argv, char** env, bool placeholder)
    : KernelArgv(argc, argv, placeholder),
      QCoreApplication(argc, sharedArgv),
      Kernel(argc, sharedArgv, env, false)
{
    mainThreadID = static_cast<long>(getCurrentThreadID());
}

KernelTerminal::~KernelTerminal() = default;

bool KernelTerminal::notify(QObject* receiver, QEvent* event)
{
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
