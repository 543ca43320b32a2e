#ifndef ORV_ORVTESTFRAMEWORK_H
#define ORV_ORVTESTFRAMEWORK_H

#include <orv/base_export.h>

#include <QList>
#include <QString>

namespace orv {

class Appender;
class Kernel;
class KernelTerminal;

// Starts the logger for a console run and runs the context named by the command.
class ORV_BASE_EXPORT OrvTestFramework
{
public:
    explicit OrvTestFramework(Kernel& kernel);
    OrvTestFramework(const OrvTestFramework& other);
    virtual ~OrvTestFramework();

    virtual bool iniTestFramework(unsigned int levelFlags);
    virtual int execTest();

    // a second console appender is refused (neither added nor deleted)
    void addLogAppender(Appender* appender);
    bool iniSimple(unsigned int simpleLevel);
    const QList<Appender*>& appenders() const { return m_appenders; }

    static bool hasTest(const QString& name);
    static unsigned int stringToLogLevel(const QString& text);
    static int mainTest(KernelTerminal& kernel);
    static int mainTest(int argc, char** argv, char** envp, bool placeholder);

protected:
    Kernel& m_kernel;
    QList<Appender*> m_appenders;
};

} // namespace orv

#endif
