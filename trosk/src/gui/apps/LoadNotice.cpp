/*
 * Collects what went wrong while stored files were loaded and tells the user in one message. Each
 * add function puts its report into one of four lists shared by the whole process and skips
 * repeats; title and text are built from these lists, and showPending shows the result and empties
 * them. The lists have no lock, so the calls have to come from one thread.
 */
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
    QList<orv::StoredFile> leftAsIs;
};

Notes& notes()
{
    // Built on first use, so notes can be added even while other static objects are being
    // initialised.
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
    // notMoved holds the original path, since the file still stands there; keptAside holds the
    // name of the copy.
    if (keptAs.isEmpty())
        addOnce(notes().notMoved, path);
    else
        addOnce(notes().keptAside, keptAs);
}

void addDropped(const QString& what)
{
    addOnce(notes().dropped, what);
}

void addLeftAsItIs(const orv::StoredFile& file)
{
    // Compared by path alone, so the first report for a path stays, with its reason.
    for (const orv::StoredFile& told : notes().leftAsIs) {
        if (told.path() == file.path())
            return;
    }
    notes().leftAsIs << file;
}

QStringList pending()
{
    QStringList left;
    for (const orv::StoredFile& file : notes().leftAsIs)
        left << file.path();
    return notes().keptAside + notes().notMoved + notes().dropped + left;
}

QString title()
{
    const Notes& n = notes();
    // One entry in any of these three lists is enough for the "Damaged files" title, even beside
    // files that were only not read.
    return n.keptAside.isEmpty() && n.notMoved.isEmpty() && n.dropped.isEmpty()
               ? orv::xt(QStringLiteral("Files not read"))
               : orv::xt(TITLE);
}

QString text()
{
    const Notes& n = notes();
    QStringList parts;
    // An empty list adds no part, so text() is empty when nothing is pending; showPending relies
    // on that.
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
    // each with the system's reason or what stands there instead
    QStringList left;
    for (const orv::StoredFile& file : n.leftAsIs)
        left << file.line();
    section("These files could not be read and are left as they are; defaults are used instead, and nothing is saved "
            "to them in this run:",
            left);
    return parts.join(QStringLiteral("\n\n"));
}

bool showPending(QWidget* parent)
{
    const QString message = text();
    if (message.isEmpty())
        return false;
    // The title reads the same lists and must be taken before clear(). Clearing before the box
    // opens means that a call made while it is open finds nothing to tell again.
    const QString heading = title();
    clear();
    orv::logWarning("LoadNotice::showPending, $", message);
    orv::XBox::warn(parent, heading, message);
    return true;
}

void clear()
{
    notes() = Notes();
}

} // namespace LoadNotice

} // namespace troskar
