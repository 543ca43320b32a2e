/*
 * Reads folders from disk into a tree of folder and file nodes, and lists, searches and prints
 * that tree. Both scanDir() overloads go through scan(), which creates the root and lets
 * readFolder() descend until the depth is used up. scanDirSpecial() fills in one level of a folder
 * that is already in a tree. Nodes come from an XDirFileCreator, so a caller can supply its own
 * classes; path and size are kept as node attributes.
 */
#include <orv/XNodeDir.h>

#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/SystemTools.h>
#include <orv/XDirInfo.h>

#include <QDir>
#include <QFileInfo>

#include <typeinfo>

namespace orv {

namespace {

const QString KEY_PATH = QStringLiteral("path");
const QString KEY_SIZE = QStringLiteral("size");

// The folders from the root down to the one being read, for the link-loop rule.
struct Chain
{
    XDirStamp stamp;
    // Points into the stack frame of the calling readFolder() or into the vector in
    // scanDirSpecial(), so a link must not be kept after the scan returns.
    const Chain* parent;
};

bool onChain(const Chain* c, const XDirStamp& s)
{
    // Device and inode together identify a folder whatever path led to it, so a symbolic link to a
    // folder above is recognised. A stamp that does not exist matches nothing.
    for (; c; c = c->parent)
        if (c->stamp.exists() && c->stamp.device == s.device && c->stamp.inode == s.inode)
            return true;
    return false;
}

struct ScanState
{
    XDirFileCreator& creator;
    const QSet<QString>& extensions;
    bool withFiles;
    // Starts at 1 for the root, which scan() creates itself; readFolder() counts only what it
    // finds below.
    unsigned int directories = 1;
    unsigned int files = 0;
};

void readFolder(XNodeDir* node, const QString& path, unsigned int depth, ScanState& st, const Chain* chain)
{
    // Returns before setDirRead(), so a folder at the depth limit stays unread. With depth 1 the
    // entries of the first folder are read and its subfolders are left unread.
    if (depth == 0)
        return;
    node->setDirRead(true);
    const Chain here{XDirStamp::of(path), chain};
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
    // Hidden is added together with Files, so a scan for folders alone leaves out hidden folders
    // too.
    if (st.withFiles)
        filters |= QDir::Files | QDir::Hidden;
    const QFileInfoList entries = QDir(path).entryInfoList(filters, QDir::Name | QDir::DirsFirst | QDir::IgnoreCase);
    for (const QFileInfo& fi : entries) {
        const QString abs = fi.absoluteFilePath();
        if (fi.isDir()) {
            const XDirStamp stamp = XDirStamp::of(abs);
            // If /a/b/up links to /a, the stamp of /a is found on the chain and the link is
            // skipped; following it would repeat /a/b until the depth ran out. A link to a folder
            // that is not above is read like a normal folder.
            if (onChain(&here, stamp)) {
                logDebug("XDir::scanDir, link loop '$' skipped", abs);
                continue;
            }
            XNodeDir* dir = st.creator.createNodeDir(fi.fileName());
            // A refused node still belongs to this function and is deleted, so the counter and the
            // path are touched only after the tree has taken it.
            if (!node->addNode(dir)) {
                delete dir;
                continue;
            }
            ++st.directories;
            dir->setPath(abs);
            readFolder(dir, abs, depth - 1, st, &here);
        } else {
            if (!isRegularFile(abs))
                continue; // FIFOs, sockets, devices, dangling links
            // An empty set of extensions lets every regular file through.
            if (!st.extensions.isEmpty() && !st.extensions.contains(getFileExtension(fi, true)))
                continue;
            XNodeFile* file = st.creator.createNodeFile(fi.fileName());
            if (!node->addNode(file)) {
                delete file;
                continue;
            }
            ++st.files;
            file->setPath(abs);
            file->setULong(KEY_SIZE, static_cast<unsigned long long>(fi.size()));
        }
    }
}

XNodeDir* scan(const QString& given, unsigned int depth, bool withFiles, const QSet<QString>& extensions,
               XDirFileCreator& creator, unsigned int& directories, unsigned int& files, const Chain* above = nullptr)
{
    QString path = given;
    // QFileInfo gives an empty file name for a path ending in a slash, so /data/in/ is cut to
    // /data/in and the root is named "in". The size test keeps / itself.
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    XNodeDir* root = creator.createNodeDir(QFileInfo(path).fileName());
    if (!root)
        ORV_FATAL_NULL(QStringLiteral("nDir == NULL"));
    root->setPath(path);
    ScanState st{creator, extensions, withFiles};
    readFolder(root, given, depth, st, above);
    directories = st.directories;
    files = st.files;
    return root;
}

} // namespace

// ---- AbstractFile ----

AbstractFile::~AbstractFile() = default;

QString AbstractFile::toString() const
{
    return XRecord::toString();
}

// The recursion follows folders only; files below keep their flag as it is.
void AbstractFile::setCollapsed(bool collapsed, bool recursive)
{
    m_flags.setFlag(FLAG_COLLAPSED, collapsed);
    if (!recursive)
        return;
    for (XNode* child : children())
        if (auto* f = dynamic_cast<AbstractFile*>(child))
            if (f->isDir())
                f->setCollapsed(collapsed, true);
}

// An empty argument gives the stored path. A Qt resource path starting with :/ is returned
// untouched, one starting with / does not depend on this node, and others are resolved against
// what getDirPath() yields for the stored path.
QString AbstractFile::path(const QString& relative) const
{
    const QString base = getString(KEY_PATH);
    if (relative.isEmpty())
        return base;
    if (relative.startsWith(QLatin1String(":/")))
        return relative;
    if (relative.startsWith(QLatin1Char('/')))
        return QFileInfo(relative).absoluteFilePath();
    return QFileInfo(getDirPath(base) + QLatin1Char('/') + relative).absoluteFilePath();
}

QString AbstractFile::fileName() const
{
    return getPureFilename(path(QString()));
}

void AbstractFile::setPath(const QString& path)
{
    setString(KEY_PATH, path);
}

// ---- XNodeFile ----

QString XNodeFile::toString() const
{
    bool ok = false;
    const long long size = getString(KEY_SIZE).toLongLong(&ok, 10);
    return getName() + QLatin1String(", ") + format1000(ok ? size : 0);
}

// Changes the node when the size text does not parse: the attribute is replaced with "0".
// toString() falls back to 0 as well but leaves the attribute alone.
unsigned long long XNodeFile::getSize()
{
    bool ok = false;
    const unsigned long long size = getString(KEY_SIZE).toULongLong(&ok, 10);
    if (!ok) {
        setString(KEY_SIZE, QStringLiteral("0"));
        return 0;
    }
    return size;
}

void XNodeFile::show(unsigned int indent)
{
    logDebug(indent, "$", toString());
}

// ---- XNodeDir ----

XNodeDir::XNodeDir()
{
    m_flags.setFlag(FLAG_DIR, true);
}

// An unread folder shows only its name, since its entries are not known yet. A read one shows +
// when collapsed or - when open, plus its child count.
QString XNodeDir::toString() const
{
    if (!isDirRead())
        return xprintF("[ $]", getName());
    return xprintF(isCollapsed() ? "[+$]:$" : "[-$]:$", getName(), countChildren());
}

// The counts are written back into parameter, and the returned tree belongs to the caller.
XNodeDir* XNodeDir::scanDir(const QString& path, XDirScanParameter& parameter)
{
    XDirFileCreator& creator = parameter.creator ? *parameter.creator : XDirFileCreator::standard();
    XNodeDir* root = scan(path, parameter.maxDepth, !parameter.directoriesOnly, parameter.extensions, creator,
                          parameter.directories, parameter.files);
    logDebug("XDir::scanDir, directories:$, files:$", parameter.directories, parameter.files);
    return root;
}

XNodeDir* XNodeDir::scanDir(const QString& path, unsigned long* directories, unsigned long* files, int* maximumDepth,
                            bool withFiles, const QSet<QString>& extensions)
{
    unsigned int d = 0;
    unsigned int f = 0;
    // No pointer means 1000 levels. A negative value counts as 0, which gives just the root, left
    // unread.
    const unsigned int depth = maximumDepth ? static_cast<unsigned int>(std::max(0, *maximumDepth)) : 1000u;
    XNodeDir* root = scan(path, depth, withFiles, extensions, XDirFileCreator::standard(), d, f);
    if (directories)
        *directories = d;
    if (files)
        *files = f;
    return root;
}

// Reads one level into a temporary root and then moves the entries over. An entry whose type and
// name the folder already has is deleted again, so existing nodes stay with whatever was read
// below them.
void XNodeDir::scanDirSpecial(XNodeDir* folder)
{
    if (!folder)
        return;
    const QString dir = folder->path(QString());
    // the folders above count for the link-loop rule too
    std::vector<XNodeDir*> ancestors;
    for (XNode* n = folder->parent(); n; n = n->parent())
        if (auto* d = dynamic_cast<XNodeDir*>(n))
            ancestors.push_back(d);
    // Sized once up front because the links point at its elements; growing it would move them.
    std::vector<Chain> chain(ancestors.size());
    const Chain* above = nullptr;
    // ancestors runs from the nearest folder upwards, so it is walked backwards: each link finds
    // the one above it already filled, and above ends at the nearest folder.
    for (std::size_t i = ancestors.size(); i-- > 0;) {
        chain[i] = Chain{XDirStamp::of(ancestors[i]->path(QString())), above};
        above = &chain[i];
    }
    unsigned int d = 0;
    unsigned int f = 0;
    XNodeDir* temp = scan(dir, 1, true, QSet<QString>(), XDirFileCreator::standard(), d, f, above);
    logDebug("XDir::scanDirSpecial, read '$', dirs:$, files:$, total:$", dir, d, f, d + f);
    std::vector<XNode*> entries = temp->children();
    // Detaches the entries, which is why they were copied first. Otherwise addNode() would refuse
    // them for having a parent, and deleting temp would delete them too.
    temp->clear();
    for (XNode* entry : entries)
        if (!folder->addNode(entry))
            delete entry;
    folder->setDirRead(true);
    delete temp;
}

// Each folder is followed directly by its contents. A collapsed folder is listed by its parent but
// adds nothing itself, and the folder the call starts from is not in the list.
void XNodeDir::fillVector(QList<AbstractFile*>& list) const
{
    if (isCollapsed())
        return;
    for (XNode* child : children()) {
        auto* f = dynamic_cast<AbstractFile*>(child);
        if (!f)
            continue;
        list.append(f);
        if (auto* d = dynamic_cast<XNodeDir*>(f))
            d->fillVector(list);
    }
}

void XNodeDir::search(SearchFilter& filter)
{
    // Also ends the descent at once when match(d) in the calling search() has just hit this
    // folder.
    if (filter.firstOnly && filter.hasResult())
        return;
    for (XNode* child : children()) {
        if (filter.firstOnly && filter.hasResult())
            return;
        if (auto* d = dynamic_cast<XNodeDir*>(child)) {
            filter.match(d);
            d->search(filter);
        } else if (auto* f = dynamic_cast<XNodeFile*>(child)) {
            filter.match(f);
        }
    }
}

// An absolute path, or one with a colon, comes back unchanged. Otherwise the tree is searched for
// what getPureFilename() yields, without reading the disk; no hit gives an empty string.
QString XNodeDir::mapToFile(const QString& file)
{
    if (file.startsWith(QLatin1Char('/')))
        return file;
    if (file.contains(QLatin1Char(':'))) {
        logWarning("XDir::mapToFile, strFile contains drive Letter:, strFile '$'", file);
        return file;
    }
    SearchFileName filter;
    filter.firstOnly = true;
    filter.name = getPureFilename(file);
    search(filter);
    if (filter.hasResult())
        if (auto* f = dynamic_cast<XNodeFile*>(filter.results.front()))
            return f->path(QString());
    return QString();
}

void XNodeDir::show(unsigned int indent) const
{
    if (!isDirRead()) {
        logDebug(indent, "[ $]", getName());
        return;
    }
    if (isCollapsed()) {
        logDebug(indent, "[+$]", getName());
        return;
    }
    logDebug(indent, "[-$]", getName());
    const EntryFormatter sizeText = [](const QString& key, const QString& value) {
        bool ok = false;
        const long long v = value.toLongLong(&ok, 10);
        // A size that does not parse falls through to the quoted form used for the other
        // attributes.
        if (key == KEY_SIZE && ok)
            return xprintF("$: $ bytes", key, format1000(v));
        return xprintF("$: '$'", key, value);
    };
    for (const XNode* child : children())
        child->showContents(indent + 4, 0x10u, sizeText);
}

// ---- factory and filters ----

XDirScanParameter::XDirScanParameter(XDirFileCreator* c) : creator(c ? c : &XDirFileCreator::standard()) {}

XDirFileCreator& XDirFileCreator::standard()
{
    // Built on the first call and shared by the scans that bring no creator of their own. It is
    // not on the heap, so it must not be deleted.
    static XDirFileCreator instance;
    return instance;
}

XDirFileCreator::~XDirFileCreator() = default;

XNodeDir* XDirFileCreator::createNodeDir(const QString& name)
{
    auto* n = new XNodeDir();
    n->setType(deMangle(typeid(*n).name()));
    // The name is empty when / is scanned; the node then stays unnamed.
    if (!name.isEmpty())
        n->setName(name);
    return n;
}

XNodeFile* XDirFileCreator::createNodeFile(const QString& name)
{
    auto* n = new XNodeFile();
    n->setType(deMangle(typeid(*n).name()));
    if (!name.isEmpty())
        n->setName(name);
    return n;
}

SearchFilter::~SearchFilter() = default;

void SearchFilter::show(unsigned int indent)
{
    if (results.empty()) {
        logDebug(indent + 4, "NO RESULT");
        return;
    }
    logDebug(indent + 4, "results:$", results.size());
    for (const AbstractFile* f : results) {
        logDebug(indent + 4, "$", f->path(QString()));
        logDebug(indent + 4, "$", f->fileName());
    }
    logDebug("");
}

// Tests the full path, so the name b/c.txt hits /a/b/c.txt. Hits are kept as plain pointers into
// the tree and are valid only as long as those nodes live.
bool SearchFileName::match(AbstractFile* node)
{
    if (!node)
        return false;
    const QString full = node->path(QString());
    bool hit;
    if (contains) {
        hit = ignoreCase ? full.toUpper().contains(name.toUpper()) : full.contains(name);
    } else {
        hit = ignoreCase ? full.toUpper().endsWith(name.toUpper()) : false;
        hit = hit || full.endsWith(name);
    }
    if (hit)
        results.push_back(node);
    return hit;
}

} // namespace orv
