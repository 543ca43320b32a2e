#ifndef ORV_CONSOLEFILTERQT_H
#define ORV_CONSOLEFILTERQT_H

#include <orv/base_export.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <QByteArray>

#include <initializer_list>

namespace orv {

// Qt message handler: prints Qt's messages to standard error unless they contain one of
// the texts in listPointer.
class ORV_BASE_EXPORT ConsoleFilterQt
{
public:
    static constexpr int MAX_MSG = 65536;
    static bool flagIni;
    static char messageBuffer[MAX_MSG];
    // texts are not copied: they must live as long as the process
    static QList<const char*> listPointer;
    static QStringList listFilter;

    // once per process: appends the texts and installs the handler
    static void install(std::initializer_list<const char*> suppressed);
    // the texts the main program suppresses
    static void installDefault();

    // the bytes the handler prints for a message (without the line feed), empty when suppressed
    static QByteArray filteredText(const QString& message);

private:
    static void daMessageOut(QtMsgType type, const QMessageLogContext& context, const QString& message);
};

} // namespace orv

#endif
