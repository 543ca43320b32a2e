/*
 * Replaces Qt's message handler with one that prints to stderr only those messages that contain
 * none of a list of texts. install() stores the texts and hooks the handler; each message is then
 * written into one shared buffer, searched there and printed from it. filteredText() takes the
 * same path but returns the result, empty for a suppressed message.
 */
#include <orv/ConsoleFilterQt.h>

#include <orv/StringTools.h>

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <cstring>

namespace orv {

bool ConsoleFilterQt::flagIni = false;
char ConsoleFilterQt::messageBuffer[ConsoleFilterQt::MAX_MSG];
QList<const char*> ConsoleFilterQt::listPointer;
QStringList ConsoleFilterQt::listFilter;

namespace {

// Qt calls the handler from any thread; the one buffer is used under this lock
QMutex& bufferMutex()
{
    static QMutex mutex;
    return mutex;
}

// under bufferMutex: fills the buffer; false when the message is suppressed
bool fillBuffer(const QString& message)
{
    qStringTo_char_buffer(message, ConsoleFilterQt::messageBuffer, ConsoleFilterQt::MAX_MSG);
    for (const char* text : ConsoleFilterQt::listPointer) {
        if (text != nullptr && std::strstr(ConsoleFilterQt::messageBuffer, text) != nullptr)
            return false;
    }
    return true;
}

} // namespace

void ConsoleFilterQt::install(std::initializer_list<const char*> suppressed)
{
    QMutexLocker lock(&bufferMutex());
    // Only the first call counts: after any install(), a later installDefault() adds no texts.
    if (flagIni)
        return;
    flagIni = true;
    // The list keeps the pointers, not copies, so the texts must live as long as the handler;
    // string literals do.
    for (const char* text : suppressed)
        listPointer.append(text);
    qInstallMessageHandler(&ConsoleFilterQt::daMessageOut);
}

void ConsoleFilterQt::installDefault()
{
    install({"No file name specified", "Empty filename passed to function", "libpng warning"});
}

QByteArray ConsoleFilterQt::filteredText(const QString& message)
{
    QMutexLocker lock(&bufferMutex());
    if (!fillBuffer(message))
        return QByteArray();
    return QByteArray(messageBuffer);
}

void ConsoleFilterQt::daMessageOut(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&bufferMutex());
    if (fillBuffer(message))
        std::fprintf(stderr, "%s\n", messageBuffer);
}

} // namespace orv
