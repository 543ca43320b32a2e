/*
 * Owns the program's single list of applications and moves it between memory and its file. A file
 * must be set before loading or saving, as both give up on an empty path. Loading decides whether
 * the file may later be written over: one that can neither be read nor moved aside blocks saving,
 * and the save step consults that decision before it touches the disk. The remaining functions
 * build lists, copy them, or hand out pointers to the records inside one.
 */
#include "XAppManager.h"

#include "LoadNotice.h"
#include "StoreFiles.h"
#include "XApp.h"
#include "XType_App.h"

#include <orv/Log.h>
#include <orv/lumex/StoredFile.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTranslate.h>

namespace troskar {

namespace XAppManager {

const QString FILE_NAME = QStringLiteral("trosk-apps.bin");
const QString KEY_PROGRAMS = QStringLiteral("programs");

namespace {

// saveRefused and unread are read together. With the flag set, an unread file that is left as it
// is means it could not be read; an unread in its default state means the file could not be moved
// aside.
struct State
{
    orv::XTree apps;
    QFileInfo file;
    bool saveRefused = false;
    // the file as it was seen when it could not be read; the state Absent when it was
    orv::StoredFile unread;
    XType_App supporter;
};

State& state()
{
    static State* s = new State;
    return *s;
}

// What save writes: "programs", an array of application records.
bool isList(const orv::XTree& tree)
{
    const orv::XTreeArray* array = tree.getPointer<orv::XTreeArray>(KEY_PROGRAMS);
    if (array == nullptr || !array->isType(XApp::staticTypeName()))
        return false;
    // An array without records passes, so a list the user has emptied loads as it is and is not
    // replaced by the default.
    for (quint64 i = 0; i < array->size(); ++i) {
        if (dynamic_cast<XApp*>(array->treeAt(i)) == nullptr)
            return false;
    }
    return true;
}

} // namespace

orv::XTree& apps()
{
    return state().apps;
}

const XType_App& supporter()
{
    return state().supporter;
}

void ini_file()
{
    set_file(orv::XTools::get_absolute_config_file_path(FILE_NAME));
}

// Only changes the target; the list in memory stays until load() or reset(). A refusal concerned
// the former file, so it is dropped.
void set_file(const QFileInfo& file)
{
    state().file = file;
    state().saveRefused = false;
    state().unread = orv::StoredFile();
}

QFileInfo file()
{
    return state().file;
}

bool isSaveRefused()
{
    return state().saveRefused;
}

// Returns true only when the file's own list was taken over. A file that fails brings in the
// default list, but a missing file does not: a caller that wants the default then has to call
// reset().
bool load()
{
    State& s = state();
    const QString path = s.file.absoluteFilePath();
    if (s.file.filePath().isEmpty()) {
        orv::logDebug("XAppManager::load, no list file");
        return false;
    }
    const orv::StoredFile stored = orv::StoredFile::check(path);
    if (stored.state() == orv::StoredFile::State::Absent) {
        orv::logDebug("XAppManager::load, no list file '$'", path);
        return false;
    }
    if (stored.isLeftAsItIs()) {
        // it is neither moved nor written over in this run
        orv::logError("XAppManager::load, '$' cannot be read ($), the default list is used", path, stored.reason());
        // save() needs both: the flag blocks writing, and unread supplies the reason and lets the
        // block be lifted once the file is gone.
        s.saveRefused = true;
        s.unread = stored;
        LoadNotice::addLeftAsItIs(stored);
        reset();
        return false;
    }
    // Read into a local tree, so a load that breaks off or holds something else never disturbs the
    // current list.
    orv::XTree tree;
    if (tree.load_from_compressed_file(path, s.supporter)) {
        if (isList(tree)) {
            s.apps = std::move(tree);
            s.saveRefused = false;
            s.unread = orv::StoredFile();
            return true;
        }
        orv::logError("XAppManager::load, '$' holds no list of applications under \"$\"", path, KEY_PROGRAMS);
    }
    // Also reached when the file was readable but its contents failed isList(); such a file is
    // moved aside as well.
    orv::logError("XAppManager::load, '$' cannot be read, the default list is used", path);
    QString keptAs;
    // Once the file has been renamed, its path is free and saving stays allowed. If the rename
    // fails, the original is still there and must not be replaced.
    s.saveRefused = !StoreFiles::keepAsBad(path, &keptAs);
    s.unread = orv::StoredFile();
    LoadNotice::addKeptAside(path, keptAs);
    reset();
    return false;
}

bool save(QString* why)
{
    State& s = state();
    const QString path = s.file.absoluteFilePath();
    // Returns false so that callers can write "return fail(...)"; why may be null.
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (s.file.filePath().isEmpty()) {
        orv::logError("XAppManager::save, no list file");
        return fail(orv::xt(QStringLiteral("No file is set for the application list.")));
    }
    // This lifts only the block of an unreadable file. A file that could not be moved aside stays
    // blocked until set_file() or a successful load().
    if (s.unread.isLeftAsItIs() && orv::StoredFile::check(path).state() == orv::StoredFile::State::Absent) {
        // what was left there is gone: nothing of the user's is written over
        s.saveRefused = false;
        s.unread = orv::StoredFile();
    }
    if (s.saveRefused) {
        if (s.unread.isLeftAsItIs()) {
            orv::logWarning("XAppManager::save, '$' could not be read ($): not overwritten in this run", path,
                            s.unread.reason());
            return fail(s.unread.refusal());
        }
        orv::logError("XAppManager::save, '$' failed to load and was not moved aside: not overwritten", path);
        return fail(
            orv::xt(QStringLiteral("'%1' could not be read and could not be moved aside, so it is not written over."))
                .arg(path));
    }
    // The whole content is built in memory first, so a failure here leaves the existing file
    // untouched.
    const orv::XByteArray bytes = s.apps.write_to_compressed_bytes(s.supporter);
    if (bytes.isEmpty()) {
        orv::logError("XTree::save_as_compressed_file, problems");
        return fail(orv::xt(QStringLiteral("The list could not be put into its file format.")));
    }
    QString reason;
    if (!StoreFiles::writeAtomic(path, bytes, &reason)) {
        orv::logError("XTree::save_as_compressed_file, problems: $", reason);
        return fail(reason);
    }
    return true;
}

orv::XTree build_default()
{
    XApp app;
    app.setName(QStringLiteral("xdg-open"));
    app.setPath(QStringLiteral("xdg-open"));
    app.setTitle(QStringLiteral("Default application"));
    app.setFlagTerminal(false);
    // Stored as a template: the variable is filled in at each start with the file then chosen.
    app.setArguments(QStringLiteral("\"$(G_PATH)\""));
    app.setToolTip(QStringLiteral("Opens the file with the desktop's default application"));
    std::vector<XApp> list;
    list.push_back(std::move(app));
    orv::XTree tree = make_list(list);
    tree.show(orv::XTypeSupporter::basicTypes(), 0, QString(), false, -1);
    return tree;
}

void reset()
{
    state().apps = build_default();
}

orv::XTree get_copy()
{
    return apps().create_copy(supporter());
}

// The pointers lead into the tree, which keeps ownership, so changes made through them alter its
// records even though it is passed as const. A missing or differently typed array gives an empty
// result.
std::vector<XApp*> records(const orv::XTree& tree)
{
    std::vector<XApp*> out;
    if (!tree.containsKey(KEY_PROGRAMS))
        return out;
    const orv::XTreeArray& array = tree.get_tree_array(KEY_PROGRAMS);
    if (!array.isType(XApp::staticTypeName()))
        return out;
    for (quint64 i = 0; i < array.size(); ++i) {
        if (auto* app = dynamic_cast<XApp*>(array.treeAt(i)))
            out.push_back(app);
    }
    return out;
}

std::vector<XApp*> get_apps()
{
    return records(apps());
}

orv::XTree make_list(const std::vector<XApp>& list)
{
    orv::XTree tree;
    orv::XTreeArray array;
    // The array owns this storage, so nothing is freed here. Each assignment copies a whole
    // record, and the order of the list is kept.
    XApp* storage = array.createArray<XApp>(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        storage[i] = list[i];
    tree.set(KEY_PROGRAMS, std::move(array));
    return tree;
}

} // namespace XAppManager

} // namespace troskar
