/*
 * Implements a keyed container whose values may be plain data, subtrees, arrays or links, so that
 * nested trees form one addressable structure. Children hold a raw pointer to their parent, so
 * code that changes a tree's address or places an object in it has to set that pointer again;
 * set_parent_recursive() does so for a whole branch. Paths are resolved step by step through
 * objectByKey(), climbing with parent(). Links keep urls beside pointers, and URL_to_pointer() and
 * pointer_to_URL() convert them in bulk. The text functions group entries by category, and
 * treeView() hands a similar grouping to callers.
 */
#include <orv/XTree.h>

#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/XDataStream.h>
#include <orv/StringTools.h>
#include <orv/XStringStream.h>
#include <orv/XTypeSupporter.h>

#include <QStringList>

#include <cstring>

namespace orv {

const QString XTree::str_XTree = QStringLiteral("XTree");
XAtomic<bool> XTree::flagDebug{false};

namespace xtree_detail {

void logWrongType(int which, const QString& key, const QString& type, const QString& wanted)
{
    logWarning("XTree::getPointer, $-WRONG TYPE, key:'$', type:'$', want type:'$',", which, key, type, wanted);
}

} // namespace xtree_detail

using xtree_detail::objectOf;

XTree::XTree()
{
    if (XObject::is_debug())
        logDebug("XTree::XTree");
}

XTree::XTree(XTree&& other) noexcept
{
    if (XObject::is_debug())
        logDebug("XTree::XTree()  MOVE");
    _swap(std::move(other));
    // The children taken over still name the old tree as parent; without this, path() and
    // rootObject() would walk through the moved-from address.
    set_parent_recursive();
}

XTree& XTree::operator=(XTree&& other) noexcept
{
    if (flagDebug)
        logDebug("XTree::operator=  MOVE");
    if (this != &other) {
        _swap(std::move(other));
        set_parent_recursive();
    }
    return *this;
}

XTree::~XTree()
{
    if (XObject::is_debug())
        logDebug("XTree::~XTree");
}

void XTree::_swap(XTree&& other)
{
    _swapObject(std::move(other));
    m_entries.swap(other.m_entries);
    m_filename.swap(other.m_filename);
}

// Takes over the entries alone, leaving parent and filename of both trees as they are. The
// children keep their old parent pointer, so set_parent_recursive() has to follow. Without the
// self check, clear() would empty the tree before the swap.
void XTree::_move(XTree& other)
{
    if (&other == this)
        return;
    m_entries.clear();
    m_entries.swap(other.m_entries);
}

QString XTree::getTypeAsString() const
{
    return str_XTree;
}

QString XTree::getType() const
{
    return str_XTree;
}

// ---- access -----------------------------------------------------------------------------------------

XVal& XTree::getVal(const QString& key, bool* found)
{
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        if (found)
            *found = true;
        return it->second;
    }
    logError("XTree::get, key '$' ???", key);
    if (found)
        *found = false;
    else
        logError("XTree::getVal, key '$' not found - attention !", key);
    // operator[] inserts an empty value under the missing key, so the caller gets a writable
    // reference and the key exists from then on, even though found reports false.
    return m_entries[key];
}

// Unlike the non-const overload, this lookup adds no entry: a missing key yields one static empty
// value shared by all such calls. Pass found to tell it from a stored empty value and to avoid the
// error message.
const XVal& XTree::getVal(const QString& key, bool* found) const
{
    auto it = m_entries.find(key);
    if (found)
        *found = it != m_entries.end();
    if (it != m_entries.end())
        return it->second;
    if (!found)
        logError("XTree::getVal, key '$' not found - attention !", key);
    static const XVal empty;
    return empty;
}

XTree* XTree::getTree(const QString& key)
{
    return getPointer<XTree>(key);
}

// Finds only entries that hold an object; a key with a plain value gives nullptr like a missing
// one, so a path cannot lead through it.
XObject* XTree::objectByKey(const QString& key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        if (XObject::is_debug())
            logDebug("XTree::objectByKey, key:'$',not found !", key);
        return nullptr;
    }
    if (XObject* o = objectOf(it->second))
        return o;
    logDebug("XTree::objectByKey, key:'$', unexpected type<$>", key, it->second.getType());
    return nullptr;
}

// Reverse of objectByKey(): compares the addresses of direct children, so an equal but distinct
// object is not found and gives an empty key. The scan is linear, and path() runs it at each
// level.
QString XTree::keyOf(const XObject* child) const
{
    if (child == nullptr)
        ORV_FATAL_NULL(QStringLiteral("pChild == NULL"));
    for (const auto& entry : m_entries) {
        if (!entry.second.isSimpleType() && objectOf(entry.second) == child)
            return entry.first;
    }
    return QString();
}

const XTreeArray& XTree::get_tree_array(const QString& key) const
{
    static const XTreeArray empty;
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        logError("XTree::get_tree_array, <$> not found !", key);
        return empty;
    }
    // A mismatch ends in the same static empty array as a missing key, so callers can iterate the
    // result without a check, but only the log tells why it is empty.
    const auto* array = it->second.isArray() ? dynamic_cast<const XTreeArray*>(it->second.object()) : nullptr;
    if (array == nullptr) {
        logError("XTree::get_tree_array, <$> found, but not a XTreeArray !, type is <<$>>", key,
                 XVal::categoryToString(it->second.getCategory()));
        return empty;
    }
    return *array;
}

XByteArray XTree::get_XByteArray(const QString& key) const
{
    // Tested first so that an absent key quietly gives empty bytes, where get_tree_array() would
    // log an error.
    if (!containsKey(key))
        return XByteArray();
    const XTreeArray& array = get_tree_array(key);
    if (array.size() == 0 || array.getArray() == nullptr)
        return XByteArray();
    // Only one-byte element types may pass, as the element count is used below as the byte length.
    if (!array.isCategorySimple() || (array.type() != XTypeSet::str_int8 && array.type() != XTypeSet::str_uint8)) {
        logError("XTree::get_XByteArray, <$> holds <$>, not bytes", key, array.type());
        return XByteArray();
    }
    return XByteArray(static_cast<const char*>(array.getArray()), int(array.size()));
}

bool XTree::isFlag(const QString& key, bool defaultValue) const
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        if (XObject::is_debug())
            logDebug("XTree::isFlag, key:'$' does not exist !", key);
        return defaultValue;
    }
    // A value of another type falls back to defaultValue just as a missing key does; only the log
    // message differs.
    if (const bool* b = xtree_detail::valueAs<bool>(it->second))
        return *b;
    logDebug("XTree::isFlag, key:'$', wrong type:'$'", key, it->second.getType());
    return defaultValue;
}

bool XTree::isBoundToFile(bool checkExists) const
{
    if (!checkExists)
        return !m_filename.isEmpty();
    return fileExists(m_filename);
}

// ---- changes ----------------------------------------------------------------------------------------

XTree* XTree::moveTree(const QString& key, XTree& tree)
{
    // a tree cannot hold itself or a tree above it
    for (const XObject* o = this; o != nullptr; o = o->parent()) {
        // Checks this tree and all its ancestors. With root holding a, a.moveTree("x", root) stops
        // when the walk reaches root; otherwise a would own its own ancestor and walks toward the
        // root would never end.
        if (o == &tree) {
            logError("XTree::moveTree, a tree cannot be moved into itself, key:'$'", key);
            return nullptr;
        }
    }
    set(key, std::move(tree));
    // Looked up again because the argument has been moved from; callers should go on with the
    // returned pointer, which refers to the stored tree.
    const XVal& v = m_entries[key];
    if (flagDebug)
        logDebug("XTree::moveTree, type: <$>", v.getType());
    return static_cast<XTree*>(objectOf(v));
}

void XTree::setString(const QString& key, const QString& text)
{
    m_entries[key].setObject(text);
}

void XTree::set_XByteArray(const QString& key, const XByteArray& bytes)
{
    const quint64 n = quint64(bytes.size());
    // The bytes go into a heap block of their own that the array adopts, so later changes to the
    // argument do not reach the tree. For n == 0 the allocation is still valid and the copy is
    // skipped.
    auto* storage = new qint8[n];
    if (n)
        std::memcpy(storage, bytes.constData(), n);
    auto* array = new XTreeArray;
    array->adoptArray<qint8>(storage, n);
    array->setParent(this);
    m_entries[key].adopt<XTreeArray>(array, false);
}

bool XTree::setLink(const QString& key, const QString& path)
{
    // Resolving first means that a bad path leaves an existing entry under key unchanged.
    XTree* target = pointerFromPath<XTree>(path);
    if (target == nullptr) {
        logError("XTree::setLink, path '$' not found", path);
        return false;
    }
    auto* link = new XLink(static_cast<XObject*>(target));
    link->setURL(path);
    link->setParent(this);
    m_entries[key].adopt<XLink>(link, false);
    return true;
}

void XTree::setLink(const QString& key, XTree* tree)
{
    if (tree == nullptr)
        ORV_FATAL_NULL(QStringLiteral("pTree == NULL"));
    auto* link = new XLink;
    // setObject() records the url from the tree's present position, so attach the tree first: one
    // without a parent would get "/", which stands for the root.
    link->setObject(tree);
    link->setParent(this);
    m_entries[key].adopt<XLink>(link, false);
}

bool XTree::erase(const QString& key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        logWarning("XTree::erase, key <$> not found", key);
        return false;
    }
    m_entries.erase(it);
    return true;
}

void XTree::clear()
{
    if (XObject::is_debug())
        logDebug("XTree::clear");
    m_entries.clear();
}

// Restores the parent pointers below this tree, for instance after a move. Subtrees recurse,
// arrays pass the call on to their elements, and links get a parent but are not followed, since
// their target has its own place in the tree.
void XTree::set_parent_recursive()
{
    for (auto& entry : m_entries) {
        XVal& v = entry.second;
        XObject* o = objectOf(v);
        if (o == nullptr)
            continue;
        o->setParent(this);
        if (auto* tree = dynamic_cast<XTree*>(o)) {
            tree->set_parent_recursive();
        } else if (auto* array = dynamic_cast<XTreeArray*>(o)) {
            // setParentToChildren() uses tree elements without a null check, so a count without
            // storage has to be caught here.
            if (array->size() > 0 && array->getArray() == nullptr)
                ORV_FATAL_NULL(QStringLiteral("ar == NULL"));
            array->setParentToChildren();
        }
    }
}

void XTree::URL_to_pointer()
{
    for (XLink* link : get_by_type<XLink>(true, true))
        link->URL_to_pointer(this);
}

void XTree::pointer_to_URL()
{
    for (XLink* link : get_by_type<XLink>(true, true))
        link->pointer_to_URL();
}

// Resolves all steps but the last key and leaves that one to the caller: "/a/b" splits into "/",
// "a", "/", "b", starts at the root, steps into a, and returns a with lastToken "b" and lastIsKey
// true. If the path ends in "/" or "..", the object reached is returned and lastIsKey stays false.
// An empty path or a missing step gives nullptr.
XObject* XTree::objectFromPath(const QString& path, QString& lastToken, bool& lastIsKey)
{
    lastIsKey = false;
    // tokens: "/" separators and the names between them, no empty names
    QStringList tokens;
    int start = 0;
    // Runs one position past the end so that the last name is closed without a trailing slash.
    for (int i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path.at(i) == QLatin1Char('/')) {
            if (i > start)
                tokens << path.mid(start, i - start);
            if (i < path.size())
                tokens << QStringLiteral("/");
            start = i + 1;
        }
    }
    if (tokens.isEmpty())
        return nullptr;
    XObject* current = this;
    int i = 0;
    if (tokens.first() == QLatin1String("/")) {
        current = rootObject();
        if (tokens.size() == 1)
            return current;
        i = 1;
    }
    for (; i < tokens.size() && current; ++i) {
        const QString& t = tokens.at(i);
        const bool last = i == tokens.size() - 1;
        if (t == QLatin1String("/")) {
            if (last)
                return current;
            continue;
        }
        if (t == QLatin1String("..")) {
            // Above the root parent() is null, which ends the loop and gives nullptr. From an
            // array element the step leads to the array, not to the tree holding it.
            current = current->parent();
            if (last)
                return current;
            continue;
        }
        if (last) {
            lastToken = t;
            lastIsKey = true;
            return current;
        }
        current = current->objectByKey(t);
    }
    return nullptr;
}

// ---- text forms -------------------------------------------------------------------------------------

QString XTree::toString(const XTypeSupporter& supporter) const
{
    // Summarises one level: subtrees are only counted and plain values listed, while arrays and
    // links do not appear. A class reporting type Foo with two subtrees starts
    // "Foo(XTree)(SubTrees:2)".
    QString s = getTypeAsString();
    if (s != str_XTree)
        s += QStringLiteral("(XTree)");
    int trees = 0;
    QStringList values;
    for (const auto& entry : m_entries) {
        if (entry.second.isTree())
            ++trees;
        else if (entry.second.isSimpleType())
            values << QLatin1Char('{') + entry.first + QLatin1Char(':') + entry.second.toStringExtended(supporter)
                          + QLatin1Char('}');
    }
    if (trees)
        s += xprintF("(SubTrees:$)", trees);
    if (!values.isEmpty())
        s += QStringLiteral(", ") + values.join(QStringLiteral(", "));
    return s;
}

QString XTree::toStringExtended(const XTypeSupporter& supporter) const
{
    QString s;
    for (const auto& entry : m_entries) {
        const XVal& v = entry.second;
        QString text;
        XObject* o = objectOf(v);
        // A subtree is rendered by its toString(), which for an XTree does not descend, so the
        // text stays short.
        if (o && supporter.isTreeType(v.getType()))
            text = o->toString(XTypeSupporter::basicTypes());
        else
            text = v.toStringExtended(supporter);
        s += QLatin1Char('{') + entry.first + QStringLiteral(": '") + text + QStringLiteral("'} ");
    }
    return s;
}

// Appends to line rather than replacing it. An unnamed array element with index 7 begins "[007] +
// XTree"; a negative index leaves the number out.
void XTree::showLine(QString& line, const XTypeSupporter& supporter, const QString& name, bool flagLink,
                     qint64 index) const
{
    if (!name.isEmpty())
        line += name + QLatin1Char(' ');
    if (index >= 0)
        line += prf("[%03lld] ", (long long)index);
    line += flagLink ? QStringLiteral("->") : QStringLiteral("+");
    line += QLatin1Char(' ');
    line += getTypeAsString();
    if (getTypeAsString() != str_XTree)
        line += QStringLiteral("(XTree)");
    bool first = true;
    for (const auto& entry : m_entries) {
        if (!entry.second.isSimpleType())
            continue;
        if (!first)
            line += QStringLiteral(", ");
        first = false;
        line += QLatin1Char('{') + entry.first + QLatin1Char(':') + entry.second.toStringExtended(supporter)
                + QLatin1Char('}');
    }
}

void XTree::show(const XTypeSupporter& supporter, unsigned int indent, const QString& name, bool flagLink,
                 qint64 index) const
{
    QString line;
    showLine(line, supporter, name, flagLink, index);
    logDebug(indent, line);
    // Separate passes print trees, then links, then arrays; the plain values are already in the
    // line above.
    for (const auto& entry : m_entries) {
        if (entry.second.isTree()) {
            if (XObject* o = objectOf(entry.second))
                o->show(supporter, indent + 4, entry.first, false, -1);
        }
    }
    // links show their url; following them could run into an ancestor
    for (const auto& entry : m_entries) {
        if (entry.second.isLink()) {
            if (auto* link = dynamic_cast<XLink*>(objectOf(entry.second)))
                logDebug(indent + 4, "$ -> $", entry.first, link->url());
        }
    }
    for (const auto& entry : m_entries) {
        if (!entry.second.isArray())
            continue;
        auto* array = dynamic_cast<XTreeArray*>(objectOf(entry.second));
        if (array == nullptr)
            continue;
        if (supporter.isTreeType(array->type())) {
            array->showTrees(indent + 4, entry.first, array->size(), supporter);
        } else if (array->isCategoryLink()) {
            logDebug(indent + 4, "$ [$] XLinks =>>>", entry.first, array->size());
            for (quint64 i = 0; i < array->size(); ++i)
                logDebug(indent + 8, "[$] -> $", i, array->linkAt(i)->url());
        } else {
            array->showExtended(indent + 4, entry.first, supporter);
        }
    }
}

// Follows the layout of show(), but writes no single links and only the heading of a link array.
void XTree::toStream(XStringStream& stream, const XTypeSupporter& supporter, unsigned int indent, const QString& name,
                     bool flagLink, qint64 index) const
{
    QString line;
    showLine(line, supporter, name, flagLink, index);
    stream << xspace(indent) << line << "\n";
    for (const auto& entry : m_entries) {
        if (entry.second.isTree()) {
            if (XObject* o = objectOf(entry.second))
                o->toStream(stream, supporter, indent + 4, entry.first, false, -1);
        }
    }
    for (const auto& entry : m_entries) {
        if (!entry.second.isArray())
            continue;
        auto* array = dynamic_cast<XTreeArray*>(objectOf(entry.second));
        if (array == nullptr)
            continue;
        if (supporter.isTreeType(array->type()))
            array->toStreamTrees(stream, indent + 4, entry.first, array->size(), supporter);
        else if (array->isCategoryLink())
            stream << xspace(indent + 4) << xprintF("$ [$] XLinks =>>>\n", entry.first, array->size());
        else
            array->toStream_Extended(stream, indent + 4, entry.first, supporter);
    }
}

void XTree::showLinks(unsigned int indent) const
{
    const std::vector<XLink*> links = const_cast<XTree*>(this)->get_by_type<XLink>(true, true);
    logDebug(indent, "XTree::showLinks, link's:$", (unsigned long long)links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        XObject* target = links[i]->object();
        if (target == nullptr)
            logDebug(indent + 4, "XTree::showLinks, ln[$], object() == nullptr!", (unsigned long long)i);
        else
            logDebug(indent + 4, "XTree::showLinks, ln[$], path: '$'", (unsigned long long)i, target->path());
    }
}

// The entries point at keys and values inside this tree instead of copying them, so a view must
// not outlive the tree or be used after erase() or clear().
XTree_View XTree::treeView() const
{
    XTree_View view;
    for (const auto& entry : m_entries) {
        const XTree_View::Entry e{&entry.first, &entry.second};
        switch (entry.second.getCategory()) {
        case XCategory::TREE:
            view.trees.push_back(e);
            break;
        case XCategory::ARRAY:
            view.arrays.push_back(e);
            break;
        case XCategory::LINK:
            view.links.push_back(e);
            break;
        default:
            view.values.push_back(e);
            break;
        }
    }
    return view;
}

XDataStream& operator<<(XDataStream& stream, const XTree& tree)
{
    tree.writeToStream(stream);
    return stream;
}

XDataStream& operator>>(XDataStream& stream, XTree& tree)
{
    tree.readFromStream(stream);
    return stream;
}

} // namespace orv
