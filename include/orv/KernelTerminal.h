#ifndef ORV_KERNELTERMINAL_H
#define ORV_KERNELTERMINAL_H

#include <orv/Kernel.h>
#include <orv/base_export.h>

#include <QCoreApplication>

namespace orv {

// Holds the argument vector that the application object and the kernel share;
// built before either of them.
struct ORV_BASE_EXPORT KernelArgv
{
    KernelArgv(int& argc, char** argv, bool placeholder);
    char** sharedArgv;
};

// The console kernel on QCoreApplication.
class ORV_BASE_EXPORT KernelTerminal : private KernelArgv, public QCoreApplication, public Kernel
{
public:
    KernelTerminal(int& argc, char** argv, char** env, bool placeholder);
    ~KernelTerminal() override;

    bool notify(QObject* receiver, QEvent* event) override;
    QString toString() const override;
    int execute() override;
    void quit() override;
};

} // namespace orv

#endif
