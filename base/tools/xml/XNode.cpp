/*
 * Keeps a tree of typed nodes with attributes, optional text and an ordered child list. A node
 * owns its children: deleting it deletes the subtree, while clear() and removal without deletion
 * hand nodes back to the caller. Nodes are attached through addNode(), insertNodeAt() or
 * setNodeAt(), which refuse a node that has a parent or would close a cycle. Searching, counting
 * and comparing whole trees use a work list instead of recursion, since chains of top-level
 * siblings can be very deep.
 */
#include <orv/XNode.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/Tokenizer.h>
#include <orv/XmlNodeCreator.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace orv {

XAtomic<bool> XNode::atomicFlagDebug(false);
XAtomic<bool> XNode::atomicWriteFullEmptyTags(false);

namespace {
const QString KEY_NID = QStringLiteral("NID");
} // namespace

// What few nodes carry: kept out of every node's own size.
struct XNodeExtra
{
    QString file;
    QString text;
    // Only stored for the caller: nothing here reads through it or frees it, so its target must be
    // managed elsewhere.
    void* pointer = nullptr;
};

namespace {
// The lowest bit of m_extra is free for this flag because an XNodeExtra from new is aligned to
// more than one byte. Code that needs the address has to mask the bit off first, as extra() does.
constexpr std::uintptr_t TOP_SIBLING_BIT = 1;
// textRef() returns a reference, so nodes without an XNodeExtra need an empty string that outlives
// the call.
const QString NO_TEXT;
} // namespace

// ---- construction ----

XNode::XNode() : m_type(QStringLiteral("XNode"))
{
    if (atomicFlagDebug)
        logTest("XNode::XNode()");
}

namespace {
// Head of the nodes waiting for deletion while a tree is deleted on this thread (linked through
// their parent pointers); null outside a deletion.
thread_local XNode** t_pendingDeletes = nullptr;
} // namespace

// Puts the children in front of the list at head, first child first (deletion in document order).
void XNode::linkChildren(XNode*& head)
{
    // Each child is pushed in front of the list, so walking backwards leaves the first child at
    // the head. Children A and B in front of a list starting at X give A, B, X.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        (*it)->m_parent = head;
        head = *it;
    }
}

// The first destructor on a thread runs the loop; the ones it triggers only queue their children
// and return. For a root with children A and B, where A has the child A1, the list goes A, B, then
// A1, B, then B. The node is not taken out of its parent's list here, so it must be detached
// before it is deleted.
XNode::~XNode()
{
    if (atomicFlagDebug)
        logTest("XNode::~XNode()");
    delete extra();
    // iterative and without allocating: a chain of any length is deleted without growing the
    // stack, and so is a tree whose parse ran out of memory. The waiting nodes are linked
    // through their parent pointers, which nothing reads any more.
    if (t_pendingDeletes) {
        linkChildren(*t_pendingDeletes);
        return;
    }
    XNode* head = nullptr;
    linkChildren(head);
    t_pendingDeletes = &head;
    while (head) {
        XNode* node = head;
        // The link has to be read before the delete: the node's memory is gone afterwards, and its
        // destructor puts its own children in front of head.
        head = node->m_parent;
        delete node;
    }
    // head is a local variable, so leaving its address here would make the next deletion on this
    // thread write into a dead stack frame.
    t_pendingDeletes = nullptr;
}

XNodeExtra* XNode::extra() const
{
    return reinterpret_cast<XNodeExtra*>(m_extra & ~TOP_SIBLING_BIT);
}

XNodeExtra& XNode::makeExtra()
{
    if (XNodeExtra* e = extra())
        return *e;
    auto* e = new XNodeExtra;
    // Only the address part is replaced; the sibling flag may have been set before the extra data
    // existed and has to survive.
    m_extra = reinterpret_cast<std::uintptr_t>(e) | (m_extra & TOP_SIBLING_BIT);
    return *e;
}

const QString& XNode::textRef() const
{
    const XNodeExtra* e = extra();
    return e ? e->text : NO_TEXT;
}

QString XNode::getText() const
{
    return textRef();
}

void XNode::setText(const QString& text)
{
    // Clearing text that was never set must not allocate, as textRef() already reports it as
    // empty. If extra data exists, the assignment still has to run to drop the old text.
    if (text.isEmpty() && !extra())
        return;
    makeExtra().text = text;
}

bool XNode::hasText() const
{
    return !textRef().isEmpty();
}

void* XNode::pointer() const
{
    const XNodeExtra* e = extra();
    return e ? e->pointer : nullptr;
}

void XNode::set_pointer(const void* p)
{
    if (!p && !extra())
        return;
    makeExtra().pointer = const_cast<void*>(p);
}

QString XNode::getFile() const
{
    const XNodeExtra* e = extra();
    return e ? e->file : QString();
}

void XNode::setOwnFile(const QString& file)
{
    if (file.isEmpty() && !extra())
        return;
    makeExtra().file = file;
}

bool XNode::isTopLevelSibling() const
{
    return (m_extra & TOP_SIBLING_BIT) != 0;
}

void XNode::setTopLevelSibling(bool on)
{
    m_extra = on ? (m_extra | TOP_SIBLING_BIT) : (m_extra & ~TOP_SIBLING_BIT);
}

QString XNode::realTypeAsString() const
{
    return QStringLiteral("XNode");
}

// Empties the list without deleting: the children become parentless and the caller has to keep or
// delete them. A child whose parent link points elsewhere keeps that link.
void XNode::clear()
{
    for (XNode* child : m_children)
        if (child->m_parent == this)
            child->m_parent = nullptr;
    m_children.clear();
}

bool XNode::initializeContents()
{
    // top-level siblings hang under the element before them: their chain is followed here, only
    // the real children are asked in turn
    std::vector<XNode*> chain{this};
    while (!chain.empty()) {
        XNode* n = chain.back();
        chain.pop_back();
        const std::size_t mark = chain.size();
        for (XNode* child : n->m_children) {
            if (child->isTopLevelSibling())
                chain.push_back(child);
            else if (!child->initializeContents())
                return false;
        }
        // Only the siblings added in this round are reversed, so that the first of them is popped
        // first. S1, S2 become S2, S1, and S1 is taken next, which keeps document order.
        std::reverse(chain.begin() + static_cast<std::ptrdiff_t>(mark), chain.end());
    }
    return true;
}

void XNode::adoptAttributes(std::map<QString, QString>& attributes)
{
    swapAttributes(attributes);
}

// ---- text and type ----

bool XNode::isText(const QString& other) const
{
    const QString& text = textRef();
    if (text.isEmpty() || other.isEmpty())
        return false;
    if (!other.contains(QLatin1Char('\n')))
        return text == other;
    // Only the node's own text is normalised, so other must already be free of carriage returns
    // and of white space after line feeds. The text "a\r\n  b" matches "a\nb".
    return normalizeText(text) == other;
}

QString XNode::normalizeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool afterLineFeed = false;
    for (QChar c : text) {
        if (c == QLatin1Char('\r'))
            continue;
        // The flag stays set while white space is skipped, so indentation and blank lines after a
        // line feed vanish together: "a\n\n  b" becomes "a\nb".
        if (afterLineFeed && c.isSpace())
            continue;
        afterLineFeed = c == QLatin1Char('\n');
        out += c;
    }
    return out;
}

// Accepts a plain type or the form type@name: Row@first holds for a node of type Row named first.
// A text with an @ that does not split into exactly two tokens matches nothing.
bool XNode::isTypeName(const QString& typeAndName) const
{
    if (!typeAndName.contains(QLatin1Char('@')))
        return isType(typeAndName);
    const Tokenizer toks(typeAndName, QStringLiteral("@"));
    if (toks.size() != 2) {
        logDebug("XNode::isTypeName, toks.size() != 2");
        return false;
    }
    return toks.tokenAt(0) == m_type && isName(toks.tokenAt(1));
}

// ---- navigation ----

XNode* XNode::root()
{
    XNode* n = this;
    while (n->m_parent)
        n = n->m_parent;
    return n;
}

const XNode* XNode::root() const
{
    const XNode* n = this;
    while (n->m_parent)
        n = n->m_parent;
    return n;
}

unsigned int XNode::getDepth() const
{
    unsigned int depth = 0;
    for (const XNode* n = m_parent; n; n = n->m_parent)
        ++depth;
    return depth;
}

XNode* XNode::nodeAt(unsigned int index)
{
    if (index >= m_children.size()) {
        logDebug("XNode::nodeAt, $ out of range 0-$", index, size());
        return nullptr;
    }
    return m_children[index];
}

const XNode* XNode::nodeAt(unsigned int index) const
{
    return const_cast<XNode*>(this)->nodeAt(index);
}

bool XNode::checkRangeWithinChildren(int index) const
{
    return index >= 0 && static_cast<unsigned int>(index) < size();
}

int XNode::_indexOf(const std::vector<XNode*>& list, const XNode* node)
{
    const auto it = std::find(list.begin(), list.end(), node);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool XNode::_contains(const std::vector<XNode*>& list, const XNode* node)
{
    return _indexOf(list, node) >= 0;
}

int XNode::indexOf(const XNode* child) const
{
    return _indexOf(m_children, child);
}

int XNode::indexOfParent() const
{
    return m_parent ? m_parent->indexOf(this) : -1;
}

// A node without a parent yields 0, the same as a first child. indexOfParent() yields -1 for it
// and so tells the two apart.
int XNode::childNumber() const
{
    const int i = indexOfParent();
    return i < 0 ? 0 : i;
}

bool XNode::containsNode(const XNode* node) const
{
    return _contains(m_children, node);
}

// Looks below this node only, so asking a node whether it contains itself yields false.
bool XNode::containsNodeRecursive(const XNode* node) const
{
    // without recursion: a chain of top-level siblings is as deep as it is long
    std::vector<const XNode*> todo{this};
    while (!todo.empty()) {
        const XNode* n = todo.back();
        todo.pop_back();
        for (const XNode* child : n->m_children) {
            if (child == node)
                return true;
            if (child->hasChildren())
                todo.push_back(child);
        }
    }
    return false;
}

XNode* XNode::nodeAfter(XNode* child, bool sameType)
{
    if (!child)
        ORV_FATAL_NULL(QStringLiteral("nChild == NULL"));
    const int i = indexOf(child);
    if (i < 0)
        return nullptr;
    for (std::size_t k = static_cast<std::size_t>(i) + 1; k < m_children.size(); ++k)
        if (!sameType || m_children[k]->m_type == child->m_type)
            return m_children[k];
    return nullptr;
}

XNode* XNode::nodeBefore(XNode* child, bool sameType)
{
    if (!child)
        ORV_FATAL_NULL(QStringLiteral("nChild == NULL"));
    const int i = indexOf(child);
    // For a node that is not a child i is -1, so k starts at -2, the loop is skipped and the
    // result is nullptr.
    for (int k = i - 1; k >= 0; --k)
        if (!sameType || m_children[static_cast<std::size_t>(k)]->m_type == child->m_type)
            return m_children[static_cast<std::size_t>(k)];
    return nullptr;
}

unsigned int XNode::sizeRecursive(bool includeSelf) const
{
    std::size_t count = 0;
    std::vector<const XNode*> todo{this};
    while (!todo.empty()) {
        const XNode* n = todo.back();
        todo.pop_back();
        // Each node is counted through its parent's list, so leaves need no visit of their own and
        // this node is added only on request.
        count += n->m_children.size();
        for (const XNode* child : n->m_children)
            if (child->hasChildren())
                todo.push_back(child);
    }
    return static_cast<unsigned int>(count + (includeSelf ? 1 : 0));
}

QStack<XNode*> XNode::getStackToRoot() const
{
    QStack<XNode*> stack;
    for (const XNode* n = this; n; n = n->m_parent)
        stack.push(const_cast<XNode*>(n));
    return stack;
}

// Records the way up as child indexes, deepest first. For the third child of the root's second
// child it pushes 2, then 1, so nodeFromStackPos() called on the root pops 1, then 2. The root
// itself gives an empty stack.
void XNode::getNodePosition(QStack<int>& position) const
{
    position.clear();
    for (const XNode* n = this; n->m_parent; n = n->m_parent)
        position.push(n->indexOfParent());
}

// Uses up the stack: it is empty afterwards, on success and on failure. An empty stack returns
// this node.
XNode* XNode::nodeFromStackPos(QStack<int>& position)
{
    XNode* n = this;
    while (!position.isEmpty()) {
        const int i = position.pop();
        if (!n->checkRangeWithinChildren(i)) {
            position.clear();
            return nullptr;
        }
        n = n->m_children[static_cast<std::size_t>(i)];
    }
    return n;
}

// ---- child list ----

bool XNode::addNode(XNode* node, bool checkInside)
{
    if (!node)
        ORV_FATAL_NULL(QStringLiteral("node == NULL"));
    // Unnamed nodes may repeat, but a named one must be the only child with its type and name.
    // Children of different types may share a name.
    if (node->hasName() && containsNode_Type_Name(node->m_type, node->getName())) {
        logError("XNode::addNode, nodes name must be unique, name is '$'", node->getName());
        return false;
    }
    if (checkInside && containsNode(node)) {
        logError("XNode::addNode, node already inside container !");
        return false;
    }
    // Refuses a second parent, a node inside itself, and hanging the root of this tree under its
    // own descendant. root() climbs to the top, so it is asked only for a node with children; a
    // leaf cannot be above this one.
    if (node->m_parent || node == this || (node->hasChildren() && root() == node)) {
        logError("XNode::addNode, node has a parent already !");
        return false;
    }
    m_children.push_back(node);
    node->m_parent = this;
    // The flag may be left from an earlier place in a tree. A node attached here starts as a real
    // child, which initializeContents() treats differently from a sibling.
    node->setTopLevelSibling(false);
    return true;
}

void XNode::addNodes(const std::vector<XNode*>& nodes)
{
    // A node that addNode() refuses is logged there and skipped; the remaining ones are still
    // added.
    for (XNode* node : nodes)
        addNode(node, false);
}

// index must name an existing child, which moves one place back together with those after it.
// size() is refused, so appending, or adding to an empty list, goes through addNode().
bool XNode::insertNodeAt(XNode* node, int index)
{
    if (!node) {
        logError("XNode::insertNodeAt - node == nullptr");
        return false;
    }
    if (!checkRangeWithinChildren(index)) {
        logError("XNode::insertNodeAt - index:$ not valid - must be >= 0 && <= $", index, static_cast<int>(size()) - 1);
        return false;
    }
    if (containsNode(node)) {
        logError("XNode::insertNodeAt - node already inside !");
        return false;
    }
    if (node->m_parent || node == this || (node->hasChildren() && root() == node)) {
        logError("XNode::insertNodeAt - node has a parent already !");
        return false;
    }
    m_children.insert(m_children.begin() + index, node);
    node->m_parent = this;
    node->setTopLevelSibling(false);
    return true;
}

bool XNode::setNodeAt(XNode* node, int index)
{
    if (!node) {
        logError("XNode::setNodeAt - node == nullptr");
        return false;
    }
    if (!checkRangeWithinChildren(index)) {
        logError("XNode::setNodeAt - index:$ not valid - must be >= 0 && <= $", index, static_cast<int>(size()) - 1);
        return false;
    }
    XNode*& slot = m_children[static_cast<std::size_t>(index)];
    // Checked before the parent test, which would refuse a node that already sits in this very
    // slot.
    if (slot == node)
        return true;
    if (node->m_parent || node == this || (node->hasChildren() && root() == node)) {
        logError("XNode::setNodeAt - node has a parent already !");
        return false;
    }
    slot->m_parent = nullptr; // handed to the caller
    slot = node;
    node->m_parent = this;
    node->setTopLevelSibling(false);
    return true;
}

bool XNode::removeAt(int index, bool deleteNode)
{
    if (!checkRangeWithinChildren(index)) {
        logError("XNode::removeAt, index:$ out of range 0-$", index, static_cast<int>(size()) - 1);
        return false;
    }
    XNode* node = m_children[static_cast<std::size_t>(index)];
    m_children.erase(m_children.begin() + index);
    // With the parent link empty the node can be attached again. Unless deleteNode is set, it now
    // belongs to the caller.
    node->m_parent = nullptr;
    if (deleteNode)
        delete node;
    return true;
}

bool XNode::removeNode(const XNode* node, bool deleteNode)
{
    if (!node)
        ORV_FATAL_NULL(QStringLiteral("node == NULL"));
    const int i = indexOf(node);
    return i >= 0 && removeAt(i, deleteNode);
}

void XNode::removeNodes(const std::vector<XNode*>& nodes, bool deleteNode)
{
    for (XNode* n : nodes) {
        if (!n) {
            logWarning("XNode::removeNodes - n == nullptr");
            continue;
        }
        // Looked up afresh each time because a removal shifts the later indexes. A node listed
        // twice fails the second lookup, which compares pointers without reading the node.
        const int i = indexOf(n);
        if (i < 0) {
            logWarning("XNode::removeNodes - does not contain node");
            continue;
        }
        removeAt(i, deleteNode);
    }
}

void XNode::deleteChildren()
{
    std::vector<XNode*> gone;
    // The list is emptied first, so this node shows no children while they are being deleted.
    gone.swap(m_children);
    for (XNode* child : gone)
        delete child;
    clear();
}

bool XNode::swap(XNode* a, XNode* b)
{
    const int ia = indexOf(a);
    const int ib = indexOf(b);
    if (ia < 0 || ib < 0)
        return false;
    std::swap(m_children[static_cast<std::size_t>(ia)], m_children[static_cast<std::size_t>(ib)]);
    return true;
}

// STACK_UP and STACK_DOWN trade places with the neighbour at the lower or higher index and return
// that neighbour. STACK_TOP and STACK_BOTTOM move the child to the front or back and return
// nullptr, so nullptr does not mean that nothing moved.
XNode* XNode::moveWithinStack(XNode* child, STACKING how)
{
    if (m_children.size() < 2)
        return nullptr;
    if (!child)
        ORV_FATAL_NULL(QStringLiteral("nChild == NULL"));
    const int i = indexOf(child);
    if (i < 0)
        return nullptr;
    switch (how) {
    case STACK_UP:
    case STACK_DOWN: {
        const int target = how == STACK_UP ? i - 1 : i + 1;
        if (!checkRangeWithinChildren(target))
            return nullptr;
        XNode* other = m_children[static_cast<std::size_t>(target)];
        std::swap(m_children[static_cast<std::size_t>(i)], m_children[static_cast<std::size_t>(target)]);
        return other;
    }
    case STACK_TOP:
        m_children.erase(m_children.begin() + i);
        m_children.insert(m_children.begin(), child);
        return nullptr;
    case STACK_BOTTOM:
        m_children.erase(m_children.begin() + i);
        m_children.push_back(child);
        return nullptr;
    }
    return nullptr;
}

// ---- lookup ----

bool XNode::containsNode_Name(const QString& name) const
{
    for (const XNode* child : m_children)
        if (child->isName(name))
            return true;
    return false;
}

bool XNode::containsNode_Type_Name(const QString& type, const QString& name) const
{
    for (const XNode* child : m_children)
        if (child->m_type == type && child->isName(name))
            return true;
    return false;
}

std::vector<XNode*> XNode::children_by_Type(const QString& type) const
{
    std::vector<XNode*> out;
    for (XNode* child : m_children)
        if (child->m_type == type)
            out.push_back(child);
    return out;
}

unsigned int XNode::getCountTypedChildren(const QString& type) const
{
    unsigned int n = 0;
    for (const XNode* child : m_children)
        if (child->m_type == type)
            ++n;
    return n;
}

// Appends to values without clearing it, so the results of several nodes can be collected. The
// return value covers this call only.
bool XNode::getChildrenAttribute(const QString& key, std::vector<QString>& values)
{
    bool found = false;
    for (const XNode* child : m_children) {
        if (child->hasAttribute(key)) {
            values.push_back(child->getString(key, QString()));
            found = true;
        }
    }
    return found;
}

// The search begins at this node and climbs, so the nearest value wins; def is returned only if no
// node up to the root has the key.
QString XNode::getStringBottomUp(const QString& key, const QString& def) const
{
    for (const XNode* n = this; n; n = n->m_parent)
        if (n->hasKey(key))
            return n->getString(key, QString());
    return def;
}

// Reading has a side effect: a missing attribute is written with def, so later calls find a stored
// value and no longer depend on the def they pass.
bool XNode::getSetBool(const QString& key, bool def)
{
    if (!hasAttribute(key)) {
        setBool(key, def);
        return def;
    }
    return isBool(key, false);
}

// ---- identifiers ----

long long XNode::ID() const
{
    return getLong(KEY_NID, -1);
}

bool XNode::hasID() const
{
    return hasAttribute(KEY_NID);
}

// hasID() is needed because ID() reports a missing identifier as -1; without it, isID(-1) would
// hold for a node that has none.
bool XNode::isID(long long id) const
{
    return hasID() && ID() == id;
}

// An id has to be unique among siblings only, and a node without a parent is not checked at all.
// The node skips itself, so setting its own id again is no clash.
bool XNode::setID(long long id)
{
    if (m_parent) {
        for (const XNode* sibling : m_parent->m_children) {
            if (sibling != this && sibling->isID(id)) {
                logWarning("XNode::setID, id:$ already present !", id);
                return false;
            }
        }
    }
    setLong(KEY_NID, id);
    return true;
}

XNode* XNode::nodeFromID(long long id) const
{
    for (XNode* child : m_children)
        if (child->isID(id))
            return child;
    return nullptr;
}

std::vector<XNode*> XNode::nodesFromIDs() const
{
    std::vector<XNode*> out;
    nodesFromIDs(out);
    return out;
}

// Appends to out and returns how many nodes this call added, not the size of out.
unsigned int XNode::nodesFromIDs(std::vector<XNode*>& out) const
{
    unsigned int n = 0;
    for (XNode* child : m_children) {
        if (child->hasID()) {
            out.push_back(child);
            ++n;
        }
    }
    return n;
}

// ---- creation ----

XNode* XNode::createRoot(const QString& type, const QString& name, const XmlNodeCreator* creator)
{
    // The new node has no parent, so the caller owns it until it is attached.
    XNode* node = creator ? creator->create(type) : new XNode();
    node->setType(type);
    if (!name.isEmpty())
        node->setName(name);
    return node;
}

XNode* XNode::createNode(const QString& type, const QString& name, const XmlNodeCreator* creator)
{
    if (type.isEmpty()) {
        logDebug("XNode::createNode - type == '' not allowed, return nullptr");
        return nullptr;
    }
    if (containsNode_Type_Name(type, name)) {
        logDebug("XNode::createNode - name must be unique, return nullptr");
        return nullptr;
    }
    XNode* node = createRoot(type, name, creator);
    // addNode() can still refuse, and then the new node has no other owner, so it is deleted here.
    if (!addNode(node, false)) {
        delete node;
        return nullptr;
    }
    return node;
}

XNode* XNode::getCreateNode(const QString& type, const QString& name, const XmlNodeCreator* creator)
{
    // The search step is the type alone or type@name: Row and first give Row@first.
    const QString step = name.isEmpty() ? type : type + QLatin1Char('@') + name;
    if (XNode* found = query(step))
        return found;
    return createNode(type, name, creator);
}

// ---- comparison ----

bool XNode::isEqualTree(const XNode& other) const
{
    // Holds pairs of nodes at the same position in both trees, so the order of children counts.
    // File, pointer and the sibling flag play no part in the comparison.
    std::vector<std::pair<const XNode*, const XNode*>> todo{{this, &other}};
    while (!todo.empty()) {
        const auto [a, b] = todo.back();
        todo.pop_back();
        // The child counts must be found equal before the loop below, which reads both lists with
        // one index.
        if (a->m_type != b->m_type || a->textRef() != b->textRef() || a->getAttributes() != b->getAttributes()
            || a->m_children.size() != b->m_children.size())
            return false;
        for (std::size_t i = 0; i < a->m_children.size(); ++i)
            todo.emplace_back(a->m_children[i], b->m_children[i]);
    }
    return true;
}

// ---- factory ----

XmlNodeCreator::~XmlNodeCreator() = default;

XNode* XmlNodeCreator::create(const QString& type) const
{
    XNode* node = new XNode();
    node->setType(type);
    return node;
}

void XmlNodeCreator::show(unsigned int indent) const
{
    logDebug(indent, toString());
}

QString XmlNodeCreator::toString() const
{
    return QStringLiteral("XmlNodeCreator");
}

} // namespace orv
