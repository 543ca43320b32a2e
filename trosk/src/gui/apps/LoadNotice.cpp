#include "LoadNotice.h"

#include <orv/Log.h>
#include <orv/lumex/XBox.h>

namespace troskar {

namespace LoadNotice {

const QString TITLE = QStringLiteral("Damaged files");

namespace {

struct Notes
{
    QStringList keptAside;
    QStringList dropped;
    QStringList notFiles;
};

Notes& notes()
{
    static Notes n;
    return n;
}

void addOnce(QStringList& list, const QString& line)
{
    if (!list.contains(line))
        list << line;
}

} // namespace

void addKeptAside(const QString& path)
{
    addOnce(notes().keptAside, path);
}

void addDropped(const QString& what)
{
    addOnce(notes().dropped, what);
}

void addNotAFile(const QString& path)
{
    addOnce(notes().notFiles, path);
}

QStringList pending()
{
    return notes().keptAside + notes().dropped + notes().notFiles;
}

QString text()
{
    const Notes& n = notes();
    QStringList parts;
    if (!n.keptAside.isEmpty())
        parts << QStringLiteral("These files could not be read and were kept aside; defaults are used instead:\n")
                     + n.keptAside.join(QLatin1Char('\n'));
    if (!n.dropped.isEmpty())
        parts << QStringLiteral("These damaged entries were dropped:\n") + n.dropped.join(QLatin1Char('\n'));
    if (!n.notFiles.isEmpty())
        parts << QStringLiteral("These are not files and were left as they are; nothing is read from them or saved "
                                "to them until they are moved away:\n")
                     + n.notFiles.join(QLatin1Char('\n'));
    return parts.join(QStringLiteral("\n\n"));
}

bool showPending(QWidget* parent)
{
    const QString message = text();
    if (message.isEmpty())
        return false;
    clear();
    orv::logWarning("LoadNotice::showPending, $", message);
    orv::XBox::warn(parent, TITLE, message);
    return true;
}

void clear()
{
    notes() = Notes();
}

} // namespace LoadNotice

} // namespace troskar
