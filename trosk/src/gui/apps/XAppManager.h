#ifndef TROSKAR_XAPPMANAGER_H
#define TROSKAR_XAPPMANAGER_H

#include <orv/XTree.h>

#include <QFileInfo>
#include <QString>

#include <vector>

namespace troskar {

class XApp;
class XType_App;

// The process-wide list of external applications: one tree with the array "programs" of XApp
// records, stored compressed with a digest in "trosk-apps.bin" of the configuration directory.
// GUI thread only.
namespace XAppManager {

extern const QString FILE_NAME;    // "trosk-apps.bin"
extern const QString KEY_PROGRAMS; // "programs"

orv::XTree& apps();
const XType_App& supporter();

// the list file in the configuration directory
void ini_file();
// another list file (tests, other configurations); clears a refusal to save
void set_file(const QFileInfo& file);
QFileInfo file();

// Reads the list. A missing file: false, the tree unchanged. A file that fails to load (digest,
// type, truncation): false, the file is renamed to "<name>.bad" and the default list installed;
// when the rename fails the list is never saved over that file during this run.
bool load();
// Writes the list atomically; false (and the file untouched) on failure or after a refused load,
// the reason in why.
bool save(QString* why = nullptr);
// true while saving is refused because a failed file could not be moved aside
bool isSaveRefused();
void reset();
orv::XTree build_default();
orv::XTree get_copy();
// the records of "programs" in list order; valid until the tree is next assigned
std::vector<XApp*> get_apps();

// The records of a list tree (a tree in the layout above).
std::vector<XApp*> records(const orv::XTree& tree);
// A list tree holding copies of the records.
orv::XTree make_list(const std::vector<XApp>& records);

} // namespace XAppManager

} // namespace troskar

#endif
