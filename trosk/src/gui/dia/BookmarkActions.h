#ifndef TROSKAR_BOOKMARKACTIONS_H
#define TROSKAR_BOOKMARKACTIONS_H

#include "gui/apps/Bookmarks.h"

#include <QFileInfo>

class QWidget;

namespace troskar {

// What the main window's bookmark entries do with the process-wide store: its entries run these.
namespace BookmarkActions {

// "Bookmark" dialog on (file name, absolute path); accepted: added and saved. true when added.
bool add_bookmark(QWidget* parent, const QFileInfo& file);
// the same dialog on a stored pair; accepted with a title that is not blank: the bookmark of that
// path is retitled and saved
bool edit_bookmark(QWidget* parent, const BookmarkPair& pair);
// removed from the store and saved at once, as an added one is; false when the save failed
bool remove_bookmark(QWidget* parent, const QFileInfo& file);
// the list editor, modal; true when accepted
bool edit_bookmarks(QWidget* parent);
// Saves the store; when that fails and loses bookmarks the user was not yet told about, a message
// box says so. false when nothing was written.
bool save(QWidget* parent);

} // namespace BookmarkActions

} // namespace troskar

#endif
