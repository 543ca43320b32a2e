/*
 * Collects the lines that describe process, machine and libraries and are logged ahead of the
 * first record. The constructor gathers them, further lines can be added, and takeAll hands the
 * whole lot to the logger, which queues them. Library lines registered through XAdditionalLibInfos
 * live in the process-wide statics, and each header gets its own copies.
 */
#include <orv/Logger.h>

#include "LoggerPrivate.h"

#include <orv/EnvTools.h>
#include <orv/OrvVersion.h>
#include <orv/StringTools.h>
#include <orv/SystemTools.h>
#include <orv/ThreadTools.h>

#include <QtGlobal>

#include <thread>

namespace orv {

LogHeaderInfos::LogHeaderInfos()
{
    // Has to come before the first addString: a LogMessageString compares its thread with this ID
    // when it is built, and that sets its main-thread flag.
    loggerStatics().threadIDMain.store(getCurrentThreadID());
    addString(xprintF("PID:$", getCurrentProcessID()));
    if (is_running_inside_VM())
        addString("VM:true");
    addString(xprintF("CPU, threads:$", std::thread::hardware_concurrency()));
    const QString os = getOSVersion();
    if (!os.isEmpty())
        addString("OS :" + os);
    addString(xprintF("lib:Qt $", qVersion()));
    addString(xprintF("lib:Orv $ - build at $ / $", OrvVersion::getVersion(), OrvVersion::getTimestamp_Date(),
                      OrvVersion::getTimestamp_Time()));
    // copies: the registered lines serve every logger of the process
    for (LogMessageString* line : XAdditionalLibInfos::libLogInfos())
        addLogMessage(static_cast<LogMessageString*>(line->createCopy()));
}

LogHeaderInfos::~LogHeaderInfos()
{
    // lines never queued are still ours
    qDeleteAll(lines);
}

void LogHeaderInfos::addString(const QString& text)
{
    auto* msg = new LogMessageString(text);
    msg->setLogLevelWord(0x640010);
    msg->setSpace(0);
    lines.append(msg);
}

void LogHeaderInfos::addLogMessage(LogMessageString* msg)
{
    if (msg)
        lines.append(msg);
}

QList<LogMessageString*> LogHeaderInfos::takeAll()
{
    QList<LogMessageString*> taken;
    // The swap leaves lines empty, so ownership passes to the caller and the destructor doesn't
    // free the same records again.
    taken.swap(lines);
    return taken;
}

bool XAdditionalLibInfos::addLibInfo(QString text, bool)
{
    auto* msg = new LogMessageString(text);
    msg->setLogLevelWord(0x640010);
    msg->setSpace(0);
    libLogInfos().push_back(msg);
    return true;
}

std::vector<LogMessageString*>& XAdditionalLibInfos::libLogInfos()
{
    return loggerStatics().additionalLibInfos;
}

} // namespace orv
