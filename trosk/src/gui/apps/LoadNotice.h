#ifndef TROSKAR_LOADNOTICE_H
#define TROSKAR_LOADNOTICE_H

#include <orv/lumex/StoredFile.h>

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
// A stored file that could not be opened or is no file (a folder, FIFO, dangling link, link loop): left as
// it is, defaults are used and nothing is saved to it in this run.
void addLeftAsItIs(const orv::StoredFile& file);

// The stored files and entries told about, by name.
QStringList pending();
// The title of the message: damaged files, or files only not read.
QString title();
// The message text of the pending notes; empty when there is none.
QString text();
// Shows the pending notes in one message box and forgets them; false when there was nothing to tell.
bool showPending(QWidget* parent);
void clear();

} // namespace LoadNotice

} // namespace troskar

#endif
