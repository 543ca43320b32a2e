#ifndef TROSKAR_BOOKMARKS_H
#define TROSKAR_BOOKMARKS_H

#include <orv/XTree.h>

#include <QFileInfo>
#include <QString>

#include <utility>
#include <vector>

namespace troskar {

// (title, path); the path identifies a bookmark
using BookmarkPair = std::pair<QString, QString>;

// The user's bookmarks: an array "bookmarks" of trees {"title", "path"} in one process-wide typed
// tree, stored uncompressed in "trosk-bookmarks.bin" of the configuration directory. The functions
// work on the tree they are given; the program passes get_tree. GUI thread only.
namespace Bookmarks {

extern const QString FILE_NAME;     // "trosk-bookmarks.bin"
extern const QString KEY_BOOKMARKS; // "bookmarks"

orv::XTree& get_tree();

// the store file: set_file overrides the configuration directory (and clears a refusal to save)
void set_file(const QFileInfo& file);
QFileInfo file();

// load of the process-wide store
bool ini();
// A missing or empty file: false, the tree unchanged. A folder (anything but a file) in its place:
// false, the tree unchanged, noted for the start's message. A file that cannot be read as a tree:
// false, the file is kept aside as "<name>.bad" (or "<name>.bad.N") and the tree emptied; when that
// fails the store is never saved over that file during this run.
bool load(orv::XTree& tree);
// Writes the tree atomically; an empty tree is never written. false when nothing was written, and why
// (when given) gets the reason.
bool save(orv::XTree& tree, QString* why = nullptr);
bool isSaveRefused();
// Whether the tree is the list last loaded, saved or settled: a failed save of it loses nothing
// the user was not told about.
bool isSettled(const orv::XTree& tree);
// The user was told that the tree could not be saved.
void settle(const orv::XTree& tree);

bool contains(const orv::XTree& tree, const QString& path);
std::vector<BookmarkPair> from_tree(const orv::XTree& tree);
void to_tree(orv::XTree& tree, const std::vector<BookmarkPair>& list);
void add_bookmark(orv::XTree& tree, const BookmarkPair& pair);
BookmarkPair get_bookmark(const orv::XTree& tree, const QString& path);
void set_bookmark(orv::XTree& tree, const BookmarkPair& pair);
void remove_bookmark(orv::XTree& tree, const QString& path);
QString toString(const BookmarkPair& pair);

} // namespace Bookmarks

} // namespace troskar

#endif
