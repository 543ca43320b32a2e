#ifndef ORV_XTREE_H
#define ORV_XTREE_H

#include <orv/MD5.h>
#include <orv/XByteArray.h>
#include <orv/XMem.h>
#include <orv/XMemDevice.h>
#include <orv/XObject.h>
#include <orv/XTreeArray.h>
#include <orv/XVal.h>
#include <orv/base_export.h>

#include <QFileInfo>
#include <QString>

#include <map>
#include <utility>
#include <vector>

class QIODevice;

namespace orv {

class XDataStream;
class XTypeSupporter;

// A flattened view of one tree level, in key order; valid while the tree is unchanged.
struct ORV_BASE_EXPORT XTree_View
{
    using Entry = std::pair<const QString*, const XVal*>;
    std::vector<Entry> trees;
    std::vector<Entry> arrays;
    std::vector<Entry> links;
    std::vector<Entry> values;
};

// An ordered map from text keys to typed values; values may be trees, arrays or links.
class ORV_BASE_EXPORT XTree : public XObject
{
public:
    using Map = std::map<QString, XVal>;

    static const QString str_XTree;
    static XAtomic<bool> flagDebug;
    static QString staticTypeName() { return str_XTree; }
    static constexpr unsigned char staticCategory = XCategory::TREE;
    // Nested trees deeper than this fail a read.
    static constexpr unsigned int MAX_READ_DEPTH = 1000;

    XTree();
    XTree(XTree&& other) noexcept;
    XTree& operator=(XTree&& other) noexcept;
    XTree(const XTree&) = delete;
    XTree& operator=(const XTree&) = delete;
    ~XTree() override;

    // slots of XObject
    QString toString(const XTypeSupporter& supporter) const override;
    unsigned char category() const override { return XCategory::TREE; }
    XTree* getTree(const QString& key) override;
    XObject* objectByKey(const QString& key) override;
    QString keyOf(const XObject* child) const override;
    void show(const XTypeSupporter& supporter, unsigned int indent, const QString& name, bool flagLink,
              qint64 index) const override;
    void toStream(XStringStream& stream, const XTypeSupporter& supporter, unsigned int indent, const QString& name,
                  bool flagLink, qint64 index) const override;
    // The name the binary form starts with; a reader accepts only its own name.
    virtual QString getTypeAsString() const;
    virtual QString getType() const;

    // access
    Map& getMap() { return m_entries; }
    const Map& getMap() const { return m_entries; }
    bool containsKey(const QString& key) const { return m_entries.count(key) != 0; }
    bool isEmpty() const { return m_entries.empty(); }
    bool isValid() const { return !m_entries.empty(); }
    explicit operator bool() const { return isValid(); }
    unsigned int countChildren() const { return m_entries.empty() ? 0u : 1u; }
    quint64 countEntries() const { return m_entries.size(); }
    // Inserts an empty value on a miss.
    XVal& getVal(const QString& key, bool* found = nullptr);
    // Never inserts: a miss gives a shared empty value.
    const XVal& getVal(const QString& key, bool* found = nullptr) const;

    // Null when absent or when the value's category or type differs from T.
    template <typename T>
    T* getPointer(const QString& key);
    template <typename T>
    const T* getPointer(const QString& key) const;
    template <typename T>
    T get(const QString& key, const T& defaultValue) const;
    // A function-local default (found false) when absent or of another type.
    template <typename T>
    T& getRef(const QString& key, bool* found);
    template <typename T>
    T* pointerFromPath(const QString& path);
    template <typename T>
    std::vector<T*> get_by_type(bool recursive, bool includeArrayElements);

    const XTreeArray& get_tree_array(const QString& key) const;
    XByteArray get_XByteArray(const QString& key) const;
    bool isFlag(const QString& key, bool defaultValue) const;
    bool isPureXTree() const { return getTypeAsString() == str_XTree; }
    QString getFilename() const { return m_filename; }
    void setFilename(const QString& name) { m_filename = name; }
    bool isBoundToFile(bool checkExists) const;

    // changes
    void setString(const QString& key, const QString& text);
    void set_XByteArray(const QString& key, const XByteArray& bytes);
    bool setLink(const QString& key, const QString& path);
    void setLink(const QString& key, XTree* tree);
    template <typename T>
    void set(const QString& key, T&& value);
    // Moves the tree's entries into a new tree held under the key (an earlier value is destroyed);
    // the given tree is left empty. Returns the held tree, its parents set; null (and nothing
    // moved) when the given tree is this tree or one above it.
    XTree* moveTree(const QString& key, XTree& tree);
    template <typename T>
    void setValue(const QString& key, const T& value);
    bool erase(const QString& key);
    void clear();
    void set_parent_recursive();
    void URL_to_pointer();
    void pointer_to_URL();

    // copies, sizes and digests
    void copy(XTree* target, const XTypeSupporter& supporter) const;
    XTree create_copy(const XTypeSupporter& supporter) const;
    XMem createMem(const XTypeSupporter& supporter) const;
    XByteArray createByteArray(const XTypeSupporter& supporter) const;
    XRamInfo createRamInfo(const XTypeSupporter& supporter, bool withMD5) const;
    quint64 calc_mem_size(const XTypeSupporter& supporter) const;
    MD5 calc_MD5(const XTypeSupporter& supporter) const;
    QString calc_MD5Sum(const XTypeSupporter& supporter) const;

    // binary form; every reader returns false and leaves the tree empty on any failure
    bool writeToDevice(QIODevice& device, const XTypeSupporter& supporter) const;
    bool writeToStream(XDataStream& stream) const;
    bool readFromDevice(QIODevice& device, const XTypeSupporter& supporter);
    bool readFromStream(XDataStream& stream);

    // files: a save replaces the file through a temporary file; a failed load binds nothing
    bool saveAsFile(const QString& path, const XTypeSupporter& supporter);
    bool save(const XTypeSupporter& supporter);
    bool loadFromFile(const QString& path, const XTypeSupporter& supporter);
    static XTree load(const QString& path, const XTypeSupporter& supporter, bool* ok = nullptr);
    static XTree load(XMem& mem, const XTypeSupporter& supporter, bool* ok = nullptr);
    bool save_as_compressed_file(const QString& path, const XTypeSupporter& supporter);
    bool save_as_compressed_file(const QFileInfo& info, const XTypeSupporter& supporter);
    bool load_from_compressed_file(const QString& path, const XTypeSupporter& supporter);
    bool load_from_compressed_file(const QFileInfo& info, const XTypeSupporter& supporter);
    XByteArray write_to_compressed_bytes(const XTypeSupporter& supporter) const;
    bool read_from_compressed_bytes(const XByteArray& bytes, const XTypeSupporter& supporter);
    QString create_string_base64(const XTypeSupporter& supporter) const;
    bool read_from_base64(const QString& text, const XTypeSupporter& supporter);
    static XTree create_tree_from_base64(const QString& text, const XTypeSupporter& supporter, bool* ok = nullptr);

    // text forms
    QString toStringExtended(const XTypeSupporter& supporter) const;
    void showLinks(unsigned int indent) const;
    XTree_View treeView() const;

protected:
    void _swap(XTree&& other);
    virtual void _move(XTree& other);

private:
    template <typename T>
    void collect(std::vector<T*>& out, bool recursive, bool includeArrayElements);
    XObject* objectFromPath(const QString& path, QString& lastToken, bool& lastIsSeparator);
    // the whole-tree form, also for a tree without entries
    XByteArray wholeForm(const XTypeSupporter& supporter, bool* ok) const;
    void showLine(QString& line, const XTypeSupporter& supporter, const QString& name, bool flagLink,
                  qint64 index) const;

    Map m_entries;
    QString m_filename;
};

ORV_BASE_EXPORT XDataStream& operator<<(XDataStream& stream, const XTree& tree);
ORV_BASE_EXPORT XDataStream& operator>>(XDataStream& stream, XTree& tree);

} // namespace orv

#include <orv/inline/XTree_inline.h>

#endif
