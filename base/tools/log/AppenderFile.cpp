/*
 * Writes log records as UTF-8 lines to one file, up to an optional size limit. createAppenderFile
 * makes the directory, builds the appender and opens the file; append then formats, writes and
 * flushes each record. Once the limit is found reached, the full flag is set and later records are
 * dropped for as long as it stays set.
 */
#include <orv/AppenderFile.h>

#include <orv/FileTools.h>
#include <orv/LogLevel.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/XPrint.h>

#include <QDebug>

namespace orv {

AppenderFile::AppenderFile() : full(false) {}

AppenderFile::AppenderFile(quint64 max) : full(false), maxLen(max) {}

AppenderFile::~AppenderFile()
{
    close();
}

bool AppenderFile::isAppenderFile() const
{
    return true;
}

AppenderFile* AppenderFile::createAppenderFile(const QString& dir, const QString& fileName, quint64 maxLen)
{
    if (!mkDirPath(dir, true)) {
        Logger::printToCout(
            xprintF("AppenderFile::createAppenderFile, dir '$', file: '$', maxLen:$ - PROBLEM creating directory", dir,
                    fileName, maxLen));
        return nullptr;
    }
    auto* appender = new AppenderFile(maxLen);
    const QString path = dir + "/" + fileName;
    if (!appender->open(path)) {
        qDebug().noquote() << "cannot log to file:" << path;
        delete appender;
        return nullptr;
    }
    return appender;
}

bool AppenderFile::open(const QString& path)
{
    file.setFileName(path);
    // Truncate empties an existing file, so reopening the same path loses its earlier lines.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void AppenderFile::close()
{
    if (file.isOpen())
        file.close();
}

QString AppenderFile::lineFromLogMessage(const LogMessage* msg)
{
    return QLatin1Char('[') + QString::number(msg->getNumber()).rightJustified(6, QLatin1Char('0'))
           + QLatin1String("] [") + QLatin1String(logLevelToString(msg->getLogLevel())) + QLatin1String("] [")
           + msg->getTimeStamp().getTimeString(0x170) + QLatin1String("] [") + QString::number(msg->getThreadID())
           + QLatin1String("] ") + msg->toString();
}

void AppenderFile::append(LogMessage* msg)
{
    if (!msg)
        return;
    if (isFull()) {
        qDebug() << "AppenderFile::append, file is full";
        return;
    }
    // The size is checked before writing, so the last line may cross the limit: with maxLen 100
    // and 99 bytes in the file a record is still written whole, and the next one sets the flag and
    // is dropped. A maxLen of 0 means no limit.
    if (maxLen > 0 && static_cast<quint64>(file.size()) >= maxLen) {
        setFull(true);
        return;
    }
    if (!file.isOpen())
        return;
    const QByteArray line = (lineFromLogMessage(msg) + QLatin1Char('\n')).toUtf8();
    file.write(line);
    file.flush();
}

} // namespace orv
