#include "LoadNotice.h"

#include <orv/Log.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XTools.h>

namespace troskar {

namespace LoadNotice {

const QString TITLE = QStringLiteral("Damaged files");

namespace {

struct Notes
{
    QStringList keptAside;
    QStringList notMoved;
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

void addKeptAside(const QString& path, const QString& keptAs)
{
    if (keptAs.isEmpty())
        addOnce(notes().notMoved, path);
    else
        addOnce(notes().keptAside, keptAs);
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
    return notes().keptAside + notes().notMoved + notes().dropped + notes().notFiles;
}

QString text()
{
    const Notes& n = notes();
    QStringList parts;
    const auto section = [&parts](const char* head, const QStringList& lines) {
        if (!lines.isEmpty())
            parts << orv::xt(QString::fromLatin1(head)) + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    };
    // the copies are named: they hold the bytes the damaged files had
    section("These files could not be read and were kept aside under these names; defaults are used instead:",
            n.keptAside);
    section("These files could not be read and could not be moved aside; they are left as they are, defaults are "
            "used instead, and nothing is saved to them in this run:",
            n.notMoved);
    section("These damaged entries were dropped:", n.dropped);
    section("These are not files and were left as they are; nothing is read from them or saved to them until they "
            "are moved away:",
            n.notFiles);
    return parts.join(QStringLiteral("\n\n"));
}

bool showPending(QWidget* parent)
{
    const QString message = text();
    if (message.isEmpty())
        return false;
    clear();
    orv::logWarning("LoadNotice::showPending, $", message);
    orv::XBox::warn(parent, orv::xt(TITLE), message);
    return true;
}

void clear()
{
    notes() = Notes();
}

} // namespace LoadNotice

} // namespace troskar
