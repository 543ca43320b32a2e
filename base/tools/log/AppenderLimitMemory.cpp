/*
 * Keeps copies of log records in memory in two lists, one for all records and one for errors and
 * fatals. The main list holds on to its first records and lets the oldest of the rest go, so both
 * the start and the latest part of a run can be read back as text. The lists own their copies and
 * free them in the destructor.
 */
#include <orv/AppenderLimitMemory.h>

#include <orv/AppenderConsole.h>
#include <orv/LogMessage.h>

namespace orv {

AppenderLimitMemory::AppenderLimitMemory(unsigned int first, unsigned int max, unsigned int errorMax)
    : keepFirst(first), maximum(max), errorMaximum(errorMax)
{
    setName(QStringLiteral("limitMemory"));
}

AppenderLimitMemory::~AppenderLimitMemory()
{
    qDeleteAll(messages);
    qDeleteAll(errorMessages);
}

void AppenderLimitMemory::append(LogMessage* msg)
{
    if (!msg)
        return;
    // Removing at index keepFirst spares the start: with keepFirst 2 and maximum 5, records 1 to 5
    // become 1, 2, 4, 5, 6 when 6 arrives.
    if (static_cast<unsigned int>(messages.size()) >= maximum && keepFirst < static_cast<unsigned int>(messages.size()))
        delete messages.takeAt(static_cast<int>(keepFirst));
    messages.append(msg->createCopy());
    if (msg->isError() || msg->isFatal()) {
        // bounded: the oldest error copy goes first
        if (errorMaximum > 0 && static_cast<unsigned int>(errorMessages.size()) >= errorMaximum)
            delete errorMessages.takeFirst();
        errorMessages.append(msg->createCopy());
    }
}

namespace {

QString textLine(LogMessage* msg)
{
    return AppenderConsole::trailerFromLogMessage(msg) + QString(static_cast<int>(msg->getSpace()), QLatin1Char(' '))
           + msg->toString();
}

} // namespace

void AppenderLimitMemory::getLogMessagesAsStrings(QStringList& out) const
{
    unsigned int previous = 0;
    for (LogMessage* msg : messages) {
        // A jump in the numbers shows where records are absent: when 4 follows 2, the difference
        // is 2 and a .. line goes in between.
        if (msg->getNumber() - previous > 1)
            out.append(QStringLiteral(".."));
        previous = msg->getNumber();
        out.append(textLine(msg));
    }
}

void AppenderLimitMemory::getLogErrorMessagesAsStrings(QStringList& out) const
{
    for (LogMessage* msg : errorMessages)
        out.append(textLine(msg));
}

} // namespace orv
