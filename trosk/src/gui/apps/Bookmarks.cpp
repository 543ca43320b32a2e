#include "Bookmarks.h"

#include "LoadNotice.h"
#include "StoreFiles.h"

#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/XMemDevice.h>
#include <orv/XTypeSupporter.h>
#include <orv/lumex/StoredFile.h>
#include <orv/lumex/XTools.h>

#include <QBuffer>
#include <QFile>

namespace troskar {

namespace Bookmarks {

const QString FILE_NAME = QStringLiteral("trosk-bookmarks.bin");
const QString KEY_BOOKMARKS = QStringLiteral("bookmarks");

namespace {

const QString KEY_TITLE = QStringLiteral("title");
const QString KEY_PATH = QStringLiteral("path");

struct FileState
{
    QFileInfo file;
    bool fileSet = false;
    bool saveRefused = false;
    // the file as it was seen when it could not be read; the state Absent when it was
    orv::StoredFile unread;
    // the written form of the list as stored, or as the user was told it could not be stored
    QByteArray settled;
};

FileState& fileState()
{
    static FileState s;
    return s;
}

// the array under "bookmarks", or null
const orv::XTreeArray* bookmarkArray(const orv::XTree& tree)
{
    if (!tree.containsKey(KEY_BOOKMARKS))
        return nullptr;
    const orv::XTreeArray& array = tree.get_tree_array(KEY_BOOKMARKS);
    return array.size() > 0 ? &array : nullptr;
}

QString textOf(const orv::XTree* element, const QString& key)
{
    return element ? element->get<QString>(key, QString()) : QString();
}

// the first element whose path equals the path, or null
orv::XTree* findElement(const orv::XTree& tree, const QString& path)
{
    const orv::XTreeArray* array = bookmarkArray(tree);
    if (array == nullptr || path.isEmpty())
        return nullptr;
    for (quint64 i = 0; i < array->size(); ++i) {
        orv::XTree* element = array->treeAt(i);
        if (element && textOf(element, KEY_PATH) == path)
            return element;
    }
    return nullptr;
}

// A text the program could have written: no NUL inside.
const QString* cleanText(const orv::XTree& element, const QString& key)
{
    const QString* text = element.getPointer<QString>(key);
    return text && !text->contains(QChar(0)) ? text : nullptr;
}

// The loaded tree holds what save writes: named entries, the list as an array of trees, each
// element only a "title" and a "path" text.
bool isSane(const orv::XTree& tree)
{
    for (const auto& entry : tree.getMap()) {
        if (entry.first.isEmpty())
            return false;
    }
    const orv::XTreeArray* array = tree.getPointer<orv::XTreeArray>(KEY_BOOKMARKS);
    if (array == nullptr || !array->isType(orv::XTree::staticTypeName()))
        return false;
    for (quint64 i = 0; i < array->size(); ++i) {
        const orv::XTree* element = array->treeAt(i);
        if (element == nullptr)
            return false;
        for (const auto& entry : element->getMap()) {
            if ((entry.first != KEY_TITLE && entry.first != KEY_PATH) || !cleanText(*element, entry.first))
                return false;
        }
    }
    return true;
}

bool loadFile(orv::XTree& tree);

// The bytes save writes for a tree; empty when it writes none.
QByteArray writtenForm(const orv::XTree& tree)
{
    const orv::XMem mem = tree.createMem(orv::XTypeSupporter::basicTypes());
    if (mem.size() == 0 || !mem.isOK())
        return QByteArray();
    return QByteArray(static_cast<const char*>(mem.mem()), int(mem.size()));
}

} // namespace

orv::XTree& get_tree()
{
    static orv::XTree tree;
    return tree;
}

void set_file(const QFileInfo& file)
{
    fileState().file = file;
    fileState().fileSet = true;
    fileState().saveRefused = false;
    fileState().unread = orv::StoredFile();
}

QFileInfo file()
{
    if (!fileState().fileSet)
        return orv::XTools::get_absolute_config_file_path(FILE_NAME);
    return fileState().file;
}

bool isSaveRefused()
{
    return fileState().saveRefused;
}

bool ini()
{
    return load(get_tree());
}

bool load(orv::XTree& tree)
{
    const bool loaded = loadFile(tree);
    fileState().settled = writtenForm(tree);
    return loaded;
}

bool isSettled(const orv::XTree& tree)
{
    return writtenForm(tree) == fileState().settled;
}

void settle(const orv::XTree& tree)
{
    fileState().settled = writtenForm(tree);
}

namespace {

bool loadFile(orv::XTree& tree)
{
    orv::logDebug("Bookmarks::load");
    const QString path = file().absoluteFilePath();
    const orv::StoredFile stored = orv::StoredFile::check(path);
    if (stored.isLeftAsItIs()) {
        // it is neither moved nor written over in this run; the list in memory stays
        orv::logError("Bookmarks::load, '$' cannot be read ($): no bookmarks are read from it or saved to it", path,
                      stored.reason());
        fileState().saveRefused = true;
        fileState().unread = stored;
        LoadNotice::addLeftAsItIs(stored);
        return false;
    }
    QFile f(path);
    QString why;
    if (stored.state() == orv::StoredFile::State::Absent || f.size() == 0
        || !orv::openRegularFile(f, QIODevice::ReadOnly, &why)) {
        orv::logDebug("Bookmarks::load - empty ? $", why);
        return false;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    orv::XTree loaded;
    // the format has no digest: a file is sound only when save would write it back byte for byte
    // (nothing left over, no text cut at a NUL) and it holds a bookmark list
    bool ok = loaded.readFromDevice(buffer, orv::XTypeSupporter::basicTypes());
    if (ok && !isSane(loaded)) {
        orv::logError("Bookmarks::load, '$' holds values that are no bookmark list", path);
        ok = false;
    } else if (ok && writtenForm(loaded) != bytes) {
        orv::logError("Bookmarks::load, '$' is not the list it holds (bytes over or changed)", path);
        ok = false;
    }
    if (!ok) {
        orv::logError("Bookmarks::load, '$' cannot be read", path);
        QString keptAs;
        fileState().saveRefused = !StoreFiles::keepAsBad(path, &keptAs);
        fileState().unread = orv::StoredFile();
        LoadNotice::addKeptAside(path, keptAs);
        tree.clear();
        return false;
    }
    tree = std::move(loaded);
    fileState().saveRefused = false;
    fileState().unread = orv::StoredFile();
    orv::logDebug("Bookmarks::load - ok");
    return true;
}

} // namespace

bool save(orv::XTree& tree, QString* why)
{
    orv::logDebug("Bookmarks::save");
    const QFileInfo target = file();
    if (fileState().unread.isLeftAsItIs()
        && orv::StoredFile::check(target.absoluteFilePath()).state() == orv::StoredFile::State::Absent) {
        // what was left there is gone: nothing of the user's is written over
        fileState().saveRefused = false;
        fileState().unread = orv::StoredFile();
    }
    if (fileState().saveRefused) {
        if (fileState().unread.isLeftAsItIs())
            orv::logWarning("Bookmarks::save, '$' could not be read ($): not overwritten in this run",
                            target.absoluteFilePath(), fileState().unread.reason());
        else
            orv::logError("Bookmarks::save, '$' failed to load and was not moved aside: not overwritten",
                          target.absoluteFilePath());
        if (why)
            *why = fileState().unread.isLeftAsItIs()
                       ? fileState().unread.refusal()
                       : QStringLiteral("the file failed to load and was not moved aside");
        return false;
    }
    const QByteArray bytes = writtenForm(tree);
    if (bytes.isEmpty()) {
        orv::logDebug("Bookmarks::save, mem ?");
        return false;
    }
    if (!StoreFiles::writeAtomic(target.absoluteFilePath(), bytes, why)) {
        orv::logDebug("Bookmarks::save <<<$>>>", orv::qt::toString(target));
        return false;
    }
    fileState().settled = bytes;
    return true;
}

bool contains(const orv::XTree& tree, const QString& path)
{
    return findElement(tree, path) != nullptr;
}

std::vector<BookmarkPair> from_tree(const orv::XTree& tree)
{
    std::vector<BookmarkPair> list;
    const orv::XTreeArray* array = bookmarkArray(tree);
    if (array == nullptr) {
        orv::logDebug("Bookmarks::from_tree - empty");
        return list;
    }
    for (quint64 i = 0; i < array->size(); ++i) {
        const orv::XTree* element = array->treeAt(i);
        list.emplace_back(textOf(element, KEY_TITLE), textOf(element, KEY_PATH));
    }
    return list;
}

void to_tree(orv::XTree& tree, const std::vector<BookmarkPair>& list)
{
    tree.erase(KEY_BOOKMARKS);
    orv::XTreeArray array;
    orv::XTree* elements = array.createArray<orv::XTree>(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        elements[i].setString(KEY_TITLE, list[i].first);
        elements[i].setString(KEY_PATH, list[i].second);
    }
    tree.set(KEY_BOOKMARKS, std::move(array));
}

void add_bookmark(orv::XTree& tree, const BookmarkPair& pair)
{
    if (contains(tree, pair.second)) {
        orv::logDebug("Bookmarks::add_bookmark, '$' => '$', already added !", pair.first, pair.second);
        return;
    }
    orv::logDebug("Bookmarks::add_bookmark, '$' => '$'", pair.first, pair.second);
    std::vector<BookmarkPair> list = from_tree(tree);
    list.push_back(pair);
    to_tree(tree, list);
}

BookmarkPair get_bookmark(const orv::XTree& tree, const QString& path)
{
    const orv::XTree* element = findElement(tree, path);
    if (element == nullptr)
        return BookmarkPair();
    return BookmarkPair(textOf(element, KEY_TITLE), path);
}

void set_bookmark(orv::XTree& tree, const BookmarkPair& pair)
{
    orv::XTree* element = findElement(tree, pair.second);
    if (element == nullptr)
        return;
    orv::logDebug("Bookmarks::set_bookmark, got the right tree");
    element->setString(KEY_TITLE, pair.first);
}

void remove_bookmark(orv::XTree& tree, const QString& path)
{
    if (!contains(tree, path)) {
        orv::logDebug("Bookmarks::remove_bookmark, '$' ?", path);
        return;
    }
    std::vector<BookmarkPair> list = from_tree(tree);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->second == path) {
            list.erase(it);
            break;
        }
    }
    to_tree(tree, list);
}

QString toString(const BookmarkPair& pair)
{
    return orv::xprintF("$,$", pair.first, pair.second);
}

} // namespace Bookmarks

} // namespace troskar
