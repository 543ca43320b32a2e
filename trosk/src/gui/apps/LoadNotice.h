#ifndef TROSKAR_LOADNOTICE_H
#define TROSKAR_LOADNOTICE_H

#include <QString>
#include <QStringList>

class QWidget;

namespace troskar {

// What the start lost while loading the stored lists: files that did not load and were kept
// aside, entries that were dropped. The user is told once, in one message.
namespace LoadNotice {

extern const QString TITLE;

// A stored file that failed to load; defaults are used instead. keptAs names the copy that now holds
// its bytes; empty when it could not be moved aside: then it is left as it is and not saved to.
void addKeptAside(const QString& path, const QString& keptAs);
// A stored entry that was damaged and dropped, named for the user.
void addDropped(const QString& what);
// A stored file whose place something else takes (a folder): left as it is, nothing read or saved.
void addNotAFile(const QString& path);

QStringList pending();
// The message text of the pending notes; empty when there is none.
QString text();
// Shows the pending notes in one message box and forgets them; false when there was nothing to tell.
bool showPending(QWidget* parent);
void clear();

} // namespace LoadNotice

} // namespace troskar

#endif
