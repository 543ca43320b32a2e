#ifndef ORV_XNODEDIR_H
#define ORV_XNODEDIR_H

#include <orv/base_export.h>
#include <orv/AtomicBits.h>
#include <orv/XNode.h>

#include <QList>
#include <QSet>
#include <QString>

#include <vector>

namespace orv {

class SearchFilter;
class XDirFileCreator;

// A file or folder as a node: name, "path" and flags for a tree display.
class ORV_BASE_EXPORT AbstractFile : public XNode
{
public:
    static constexpr unsigned int FLAG_DIR = 2;
    static constexpr unsigned int FLAG_DIR_READ = 4;
    static constexpr unsigned int FLAG_COLLAPSED = 8;
    static constexpr unsigned int FLAG_MOUSE_HOOVER = 16;

    ~AbstractFile() override;
    QString toString() const override;

    virtual bool isDir() const { return m_flags.isFlag(FLAG_DIR); }
    virtual bool isCollapsed() const { return m_flags.isFlag(FLAG_COLLAPSED); }
    virtual void setCollapsed(bool collapsed, bool recursive);
    virtual bool isDirRead() const { return m_flags.isFlag(FLAG_DIR_READ); }
    virtual void setDirRead(bool read) { m_flags.setFlag(FLAG_DIR_READ, read); }
    virtual bool isMouseHoover() const { return m_flags.isFlag(FLAG_MOUSE_HOOVER); }
    virtual void setMouseHoover(bool on) { m_flags.setFlag(FLAG_MOUSE_HOOVER, on); }

    // relative empty: the node's own path; ":/..." unchanged; "/..." absolute; else beside the node.
    QString path(const QString& relative) const;
    QString fileName() const;
    void setPath(const QString& path);

protected:
    AtomicBits m_flags;
};

class ORV_BASE_EXPORT XNodeFile : public AbstractFile
{
public:
    QString toString() const override;
    // "size" in bytes; a missing or unreadable one is set to "0".
    unsigned long long getSize();
    void show(unsigned int indent);
};

// Scan settings: lower-case suffixes (empty: all files), counts written by the scan.
struct ORV_BASE_EXPORT XDirScanParameter
{
    explicit XDirScanParameter(XDirFileCreator* creator = nullptr);

    QSet<QString> extensions;
    unsigned int directories = 0;
    unsigned int files = 0;
    unsigned int maxDepth = 1000000;
    bool directoriesOnly = false;
    XDirFileCreator* creator = nullptr;
};

class ORV_BASE_EXPORT XNodeDir : public AbstractFile
{
public:
    XNodeDir();
    QString toString() const override;
    bool isDir() const override { return true; }

    // A folder tree; links back to a folder on the way down and FIFOs, sockets and devices are skipped.
    static XNodeDir* scanDir(const QString& path, XDirScanParameter& parameter);
    static XNodeDir* scanDir(const QString& path, unsigned long* directories, unsigned long* files, int* maximumDepth,
                             bool withFiles, const QSet<QString>& extensions);
    // Reads one more level below an existing folder node.
    static void scanDirSpecial(XNodeDir* folder);

    void fillVector(QList<AbstractFile*>& list) const;
    void search(SearchFilter& filter);
    QString mapToFile(const QString& file);
    void show(unsigned int indent) const;
};

// Node factory of a scan; one process-wide default.
class ORV_BASE_EXPORT XDirFileCreator
{
public:
    static XDirFileCreator& standard();
    virtual ~XDirFileCreator();
    virtual XNodeDir* createNodeDir(const QString& name);
    virtual XNodeFile* createNodeFile(const QString& name);
};

class ORV_BASE_EXPORT SearchFilter
{
public:
    SearchFilter() = default;
    SearchFilter(const SearchFilter&) = default;
    SearchFilter(SearchFilter&&) = default;
    SearchFilter& operator=(const SearchFilter&) = default;
    SearchFilter& operator=(SearchFilter&&) = default;
    virtual ~SearchFilter();

    virtual bool match(AbstractFile* node) = 0;
    virtual void show(unsigned int indent);
    bool hasResult() const { return !results.empty(); }

    std::vector<AbstractFile*> results;
    bool firstOnly = false;
};

// Matches the end of a node's path (or any part with contains).
class ORV_BASE_EXPORT SearchFileName : public SearchFilter
{
public:
    bool match(AbstractFile* node) override;

    QString name;
    bool ignoreCase = false;
    bool contains = false;
};

} // namespace orv

#endif
