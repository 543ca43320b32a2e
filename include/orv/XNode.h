#ifndef ORV_XNODE_H
#define ORV_XNODE_H

#include <orv/base_export.h>
#include <orv/XAtomic.h>
#include <orv/XRecord.h>

#include <QDir>
#include <QFileInfo>
#include <QStack>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QByteArray;

namespace orv {

class MD5;
class XMem;
class XNevicTypes;
class XStringStream;
class XmlNodeCreator;
struct XNode_Parse_Control;
struct XNodeExtra;

// Where a child moves within its parent's list (index 0 is the front).
enum STACKING { STACK_UP = 0, STACK_DOWN = 1, STACK_TOP = 2, STACK_BOTTOM = 3 };

// How far a parse trusts its document. Foreign documents are read as they stand; OwnFile, only
// where a caller asks for it, adds "$(NAME)" substitution in attribute values and INCLUDE elements.
// The program and the framework read every document as foreign: the configuration and the copy of
// the language table are the user's to edit, and the compiled-in resources use neither.
enum class XmlTrust { Foreign, OwnFile };

// An XML element: an attribute record with a type (tag name), a text, owned children and a parent.
struct ORV_BASE_EXPORT XNode : public XRecord
{
    static XAtomic<bool> atomicFlagDebug;
    static XAtomic<bool> atomicWriteFullEmptyTags;
    // Elements nested deeper than this fail the parse.
    static constexpr int MAX_DEPTH = 1000;
    // Nested INCLUDE levels followed by an own-file parse.
    static constexpr int MAX_INCLUDE_DEPTH = 8;
    // Larger files are refused by parseFile.
    static constexpr qint64 MAX_FILE_BYTES = qint64(512) * 1024 * 1024;
    // Indentation the writer gives deeply nested elements at most.
    static constexpr int MAX_WRITE_INDENT = 32;

    XNode();
    XNode(const XNode&) = delete;
    XNode& operator=(const XNode&) = delete;
    ~XNode() override;

    // ---- record overrides ----
    void showContents(unsigned int indent, unsigned int level, EntryFormatter formatter) const override;
    QString realTypeAsString() const override;
    void clear() override; // empties the child list without deleting the children

    // ---- node slots ----
    virtual void show_pure_console(unsigned int indent) const;
    virtual QString toStringForQTreeView() const;
    virtual bool checkDuplicateNames() const;
    virtual bool initializeContents();
    virtual XNode* createNode(const QString& type, const QString& name, const XmlNodeCreator* creator = nullptr);
    virtual XNode* getCreateNode(const QString& type, const QString& name, const XmlNodeCreator* creator = nullptr);
    virtual bool parseCustomType(const QString& file, const XmlNodeCreator& creator);
    virtual XNevicTypes* getXNevicTypes();

    // ---- type and text ----
    QString getType() const { return m_type; }
    void setType(const QString& type) { m_type = type; }
    bool isType(const QString& type) const { return m_type == type; }
    bool isSameType(const XNode* other) const { return other && other->m_type == m_type; }
    QString getText() const;
    void setText(const QString& text);
    bool hasText() const;
    bool isText(const QString& other) const;
    // A node text as it is compared: carriage returns and the white space that starts a line
    // after a line feed are left out.
    static QString normalizeText(const QString& text);
    bool isTypeName(const QString& typeAndName) const;
    QString getFile() const;

    // ---- navigation ----
    XNode* parent() { return m_parent; }
    const XNode* parent() const { return m_parent; }
    bool isRoot() const { return m_parent == nullptr; }
    // A top-level element of its document that followed the element its parent stands for; it
    // hangs under that element and is written after it, at the same level.
    bool isTopLevelSibling() const;
    void setTopLevelSibling(bool on);
    XNode* root();
    const XNode* root() const;
    unsigned int getDepth() const;
    unsigned int size() const { return static_cast<unsigned int>(m_children.size()); }
    unsigned int countChildren() const { return size(); }
    bool hasChildren() const { return !m_children.empty(); }
    std::vector<XNode*>& children() { return m_children; }
    const std::vector<XNode*>& children() const { return m_children; }
    XNode* nodeAt(unsigned int index);
    const XNode* nodeAt(unsigned int index) const;
    bool checkRangeWithinChildren(int index) const;
    int indexOf(const XNode* child) const;
    static int _indexOf(const std::vector<XNode*>& list, const XNode* node);
    static bool _contains(const std::vector<XNode*>& list, const XNode* node);
    int indexOfParent() const;
    int childNumber() const;
    bool containsNode(const XNode* node) const;
    bool containsNodeRecursive(const XNode* node) const;
    XNode* nodeAfter(XNode* child, bool sameType);
    XNode* nodeBefore(XNode* child, bool sameType);
    unsigned int sizeRecursive(bool includeSelf) const;
    QStack<XNode*> getStackToRoot() const;
    QString getQuery() const;
    void getNodePosition(QStack<int>& position) const;
    XNode* nodeFromStackPos(QStack<int>& position);

    // ---- child list ----
    // Refuses a node that already has a parent, a duplicate type+name, and (checkInside) a node in the list.
    bool addNode(XNode* node, bool checkInside = true);
    void addNodes(const std::vector<XNode*>& nodes);
    bool insertNodeAt(XNode* node, int index);
    bool setNodeAt(XNode* node, int index);
    // Removed nodes lose their parent link (unless deleted).
    bool removeAt(int index, bool deleteNode);
    bool removeNode(const XNode* node, bool deleteNode);
    void removeNodes(const std::vector<XNode*>& nodes, bool deleteNode);
    void deleteChildren();
    bool swap(XNode* a, XNode* b);
    XNode* moveWithinStack(XNode* child, STACKING how);

    // ---- lookup ----
    bool containsNode_Name(const QString& name) const;
    bool hasChildWithName(const QString& name) const { return containsNode_Name(name); }
    bool containsNode_Type_Name(const QString& type, const QString& name) const;
    std::vector<XNode*> children_by_Type(const QString& type) const;
    std::vector<XNode*> getTypedChildren(const QString& type) const { return children_by_Type(type); }
    unsigned int getCountTypedChildren(const QString& type) const;
    bool getChildrenAttribute(const QString& key, std::vector<QString>& values);
    QString getStringBottomUp(const QString& key, const QString& def) const;
    bool getSetBool(const QString& key, bool def);

    // ---- identifiers ("NID", unique among siblings) ----
    long long ID() const;
    bool hasID() const;
    bool isID(long long id) const;
    bool setID(long long id);
    XNode* nodeFromID(long long id) const;
    std::vector<XNode*> nodesFromIDs() const;
    unsigned int nodesFromIDs(std::vector<XNode*>& out) const;

    static XNode* createRoot(const QString& type, const QString& name, const XmlNodeCreator* creator = nullptr);

    // ---- queries: "/"-separated steps "type", "type@name", ".."; null when nothing matches ----
    XNode* query(const QString& path);
    const XNode* query(const QString& path) const;

    // ---- writer ----
    static void appendToStream(XStringStream& stream, const XNode& node, int indent);
    static void appendToString(QString& out, const XNode& node, int indent);
    QString allAsString(unsigned int indent = 0) const;
    // Writes a temporary file beside the target and renames it once all bytes are on disk; a relative
    // path is made absolute. On failure the old file stays as it was and why (when given) gets the reason.
    bool saveNodeToXml(const QString& path, const QString& comment) const;
    bool saveNodeToXml(const QString& path, const QString& comment, QString* why) const;
    static QString saveNodeToString(const XNode& node);
    static void saveNodeToQByteArray(const XNode& node, QByteArray& out); // UTF-8
    static void saveNodeToXMem(const XNode& node, XMem& mem, unsigned int size);

    // ---- resource paths ----
    void setFile(const QString& file);
    QDir getDir() const;
    bool isResourceFile() const;
    QString absolutePath(const QString& path) const;
    QString buildResourcePath(const QString& path) const;
    QString pathResource(const QString& key, const QString& def) const;
    void setPathResource(const QString& key, const QString& path, bool allowParent);
    QString createUniqueName(const QString& base) const;

    // ---- parsing; every result is a new tree owned by the caller, or null ----
    static XNode* parseFile(const QString& file, const XmlNodeCreator* creator = nullptr,
                            std::shared_ptr<XNode_Parse_Control> control = {}, XmlTrust trust = XmlTrust::Foreign);
    static XNode* parseFile(const QFileInfo& info, const XmlNodeCreator* creator = nullptr,
                            std::shared_ptr<XNode_Parse_Control> control = {}, XmlTrust trust = XmlTrust::Foreign);
    static XNode* parseString(const QString& xml, const XmlNodeCreator* creator = nullptr,
                              XmlTrust trust = XmlTrust::Foreign);
    static XNode* parseQByteArray(const QByteArray& bytes, const XmlNodeCreator* creator = nullptr,
                                  XmlTrust trust = XmlTrust::Foreign);
    static XNode* parseXMem(const XMem& block, const XmlNodeCreator* creator = nullptr,
                            XmlTrust trust = XmlTrust::Foreign);

    XNode* deepCopy(const XmlNodeCreator* creator = nullptr) const;
    static void moveAttributes(XNode* dest, XNode* src);
    // Children that dest refuses stay in src.
    static void moveChildren(XNode* dest, XNode* src);

    // A pointer kept beside the node; never written, never read from a file.
    void* pointer() const;
    void set_pointer(const void* p);
    void remove_all_pointer();

    // ---- walks, digests ----
    void iterateTree(const std::function<bool(XNode*, unsigned int)>& visit);
    MD5 getMD5(bool recursive) const;

    // Equal types, texts, attributes and children, recursively.
    bool isEqualTree(const XNode& other) const;

protected:
    void _getMD5(MD5& md5, bool recursive) const;
    static const XNode* appendElement(QString& out, const XNode& node, int indent);
    void setOwnFile(const QString& file);
    void adoptAttributes(std::map<QString, QString>& attributes);

private:
    friend class XNodeBuilder;

    void linkChildren(XNode*& head);
    XNodeExtra* extra() const;
    XNodeExtra& makeExtra();
    const QString& textRef() const;

    std::vector<XNode*> m_children;
    QString m_type;
    XNode* m_parent = nullptr;
    // What few nodes carry (file, text, pointer), owned, made when first needed; the lowest bit
    // marks a top-level sibling.
    std::uintptr_t m_extra = 0;
};

// Index walk over the children of one node.
class ORV_BASE_EXPORT XNodeIterator
{
public:
    XNodeIterator(const XNode* node, int index) : m_index(index), m_node(node) {}
    XNode* operator*() const;
    XNodeIterator& operator++()
    {
        ++m_index;
        return *this;
    }
    bool operator!=(const XNodeIterator& other) const { return m_index != other.m_index; }

private:
    int m_index;
    const XNode* m_node;
};

// Provider of the text a tree view shows for a node.
class ORV_BASE_EXPORT XNodeInfoCollector
{
public:
    virtual ~XNodeInfoCollector();
    virtual void collectXNodeContents();
    virtual QString toString() const = 0;
    virtual void setNode(const XNode* node) = 0;
};

class ORV_BASE_EXPORT XNodeInfoCollectorStandard : public XNodeInfoCollector
{
public:
    static XNodeInfoCollectorStandard collectorStandard;

    XNodeInfoCollectorStandard() = default;
    XNodeInfoCollectorStandard(const XNodeInfoCollectorStandard&) = default;
    QString toString() const override;
    void setNode(const XNode* node) override { m_node = node; }

private:
    const XNode* m_node = nullptr;
};

// Ends the process (exit code 1) when node is null.
ORV_BASE_EXPORT void CHECK_NODE(const QString& before, XNode* node, const QString& after);

} // namespace orv

#endif
