/*
 * Walks finished trees to dump them, hash them, check them for duplicate names and clear their
 * pointers. Two loops with explicit stacks carry most of this: walkChildren visits everything
 * below a node, while followSiblingChain takes a node and the top-level siblings hanging under it
 * as equals. The dumps and the name check recurse into real children and leave the siblings to
 * that loop, so their recursion is as deep as the nesting and not as long as the sibling chain.
 */
#include <orv/XNode.h>

#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/MD5.h>
#include <orv/StringTools.h>

#include <QSet>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <thread>
#include <vector>

namespace orv {

namespace {

// The ending of the key alone decides that a value is shown base64-decoded. The value stored in
// the node is not changed.
bool endsIn64(const QString& key)
{
    return key.endsWith(QLatin1String("64"));
}

QString plainEntry(const QString& key, const QString& value)
{
    return key + QLatin1String(": '") + (endsIn64(key) ? base64_decode(value) : value) + QLatin1Char('\'');
}

// The dump line of one element, without its children.
QString contentsLine(const XNode& node, const XNode::EntryFormatter& formatter)
{
    QString line = QLatin1Char('<') + node.getType() + QLatin1Char('>') + QStringLiteral(" [%1]").arg(node.size());
    if (node.hasAttributes()) {
        QStringList entries;
        // Gives lines such as <item> [2] {a: 'x', b: 'y'} "text". Keys ending in 64 bypass the
        // formatter, and an empty formatter means plain entries.
        for (const auto& kv : node.getAttributes()) {
            if (endsIn64(kv.first) || !formatter)
                entries << plainEntry(kv.first, kv.second);
            else
                entries << formatter(kv.first, kv.second);
        }
        line += QLatin1String(" {") + entries.join(QLatin1String(", ")) + QLatin1Char('}');
    }
    if (node.hasText())
        line += QLatin1String(" \"") + node.getText() + QLatin1Char('"');
    return line;
}

// The console line of one element, without its children.
QString consoleLine(const XNode& node, unsigned int indent)
{
    QString line = QString(static_cast<int>(indent), QLatin1Char(' ')) + QLatin1Char('<') + node.getType()
                   + QLatin1Char('>') + QStringLiteral(" [%1]").arg(node.size());
    QStringList entries;
    for (const auto& kv : node.getAttributes())
        entries << plainEntry(kv.first, kv.second);
    // The braces are written even without attributes, unlike in contentsLine.
    line += QLatin1String(" {") + entries.join(QLatin1String(", ")) + QLatin1Char('}');
    if (node.hasText())
        line += QLatin1String(" \"") + node.getText() + QLatin1Char('"');
    return line;
}

// Depth first without recursion: a chain of top-level siblings is as deep as it is long.
void walkChildren(XNode* node, const std::function<bool(XNode*, unsigned int)>& visit)
{
    struct Level
    {
        XNode* node;
        std::size_t next;
    };
    std::vector<Level> levels{{node, 0}};
    while (!levels.empty()) {
        // This reference is invalid after the push_back below, so nothing may use level beyond
        // that point.
        Level& level = levels.back();
        if (level.next >= level.node->children().size()) {
            levels.pop_back();
            continue;
        }
        XNode* child = level.node->children()[level.next++];
        // The number passed is 0 for direct children of the start node, which is itself not
        // visited. After false the walk goes on with the next sibling of the parent. After true
        // the child is read again, so visit must not have deleted it.
        if (!visit(child, static_cast<unsigned int>(levels.size() - 1))) {
            levels.pop_back(); // the later siblings are skipped too
            continue;
        }
        if (child->hasChildren())
            levels.push_back({child, 0});
    }
}

// The elements a dump or check of node takes in turn: node, then the top-level siblings that hang
// under it (and under them), in document order. Real children are not part of it.
template <typename Node, typename Visit>
void followSiblingChain(Node* node, Visit visit)
{
    std::vector<Node*> chain{node};
    while (!chain.empty()) {
        Node* n = chain.back();
        chain.pop_back();
        // Siblings pushed during the visit are turned round, so the first one pushed is taken
        // first. If n pushes a and b, the end of the chain becomes b, a; then a is taken, with its
        // own siblings, before b.
        const std::size_t mark = chain.size();
        if (!visit(n, [&chain](Node* sibling) { chain.push_back(sibling); }))
            return;
        std::reverse(chain.begin() + static_cast<std::ptrdiff_t>(mark), chain.end());
    }
}

} // namespace

XNode* XNodeIterator::operator*() const
{
    return m_node ? const_cast<XNode*>(m_node)->nodeAt(static_cast<unsigned int>(m_index)) : nullptr;
}

void XNode::iterateTree(const std::function<bool(XNode*, unsigned int)>& visit)
{
    walkChildren(this, visit);
}

MD5 XNode::getMD5(bool recursive) const
{
    MD5 md5;
    _getMD5(md5, recursive);
    md5.finalize();
    return md5;
}

// Text goes in first, then each key with its value. Another order would give another digest for
// the same node.
void XNode::_getMD5(MD5& md5, bool recursive) const
{
    if (hasText())
        md5.updateString(textRef());
    for (const auto& kv : getAttributes()) {
        md5.updateString(kv.first);
        md5.updateString(kv.second);
    }
    if (!recursive)
        return;
    // depth first in child order, without recursion
    std::vector<const XNode*> todo(m_children.rbegin(), m_children.rend());
    // Lists are pushed in reverse so that the first child lies at the back. With children a and b,
    // and a1 below a, the nodes are hashed as a, a1, b.
    while (!todo.empty()) {
        const XNode* n = todo.back();
        todo.pop_back();
        n->_getMD5(md5, false);
        todo.insert(todo.end(), n->m_children.rbegin(), n->m_children.rend());
    }
}

bool XNode::checkDuplicateNames() const
{
    bool found = false;
    followSiblingChain(this, [&found](const XNode* n, auto follow) {
        QSet<QString> keys;
        for (const XNode* child : n->children()) {
            QString key;
            if (child->hasName()) {
                key = child->getType() + QLatin1Char('@') + child->getName();
                if (keys.contains(key)) {
                    logWarning("XNode::checkDuplicateNames - '$' already exists !", key);
                    found = true;
                    return false;
                }
            }
            // Children without a name enter an empty key, which is never looked up, so they do not
            // count as duplicates. The set is new for each element, and the search ends at the
            // first duplicate.
            keys.insert(key);
            if (child->isTopLevelSibling()) {
                follow(child);
            } else if (child->hasChildren() && child->checkDuplicateNames()) {
                found = true;
                return false;
            }
        }
        return true;
    });
    return found;
}

void XNode::showContents(unsigned int indent, unsigned int level, EntryFormatter formatter) const
{
    // top-level siblings are shown after their element, at its indent
    followSiblingChain(this, [&](const XNode* n, auto follow) {
        logAtLevel(level, indent, contentsLine(*n, formatter));
        // Real children are printed during this loop, while siblings just queue up, so they come
        // after the whole content of their element.
        for (const XNode* child : n->children()) {
            if (child->isTopLevelSibling())
                follow(child);
            else
                child->showContents(indent + 4, level, formatter);
        }
        return true;
    });
}

void XNode::show_pure_console(unsigned int indent) const
{
    followSiblingChain(this, [indent](const XNode* n, auto follow) {
        Logger::printToCout(consoleLine(*n, indent));
        for (const XNode* child : n->children()) {
            if (child->isTopLevelSibling())
                follow(child);
            else
                child->show_pure_console(indent + 4);
        }
        return true;
    });
}

// A one-line summary without children. Values are shown as stored, also under keys ending in 64.
QString XNode::toStringForQTreeView() const
{
    QString out = m_type;
    for (const auto& kv : getAttributes())
        out += QLatin1String(", ") + kv.first + QLatin1String("='") + kv.second + QLatin1Char('\'');
    if (hasText())
        out += QLatin1String(", {") + textRef().trimmed() + QLatin1Char('}');
    return out;
}

// Clears the whole tree, whichever node it is called on. The root is done separately because
// iterateTree starts with its children.
void XNode::remove_all_pointer()
{
    XNode* r = root();
    r->set_pointer(nullptr);
    r->iterateTree([](XNode* n, unsigned int) {
        n->set_pointer(nullptr);
        return true;
    });
}

// ---- collectors ----

XNodeInfoCollector::~XNodeInfoCollector() = default;

void XNodeInfoCollector::collectXNodeContents() {}

XNodeInfoCollectorStandard XNodeInfoCollectorStandard::collectorStandard;

QString XNodeInfoCollectorStandard::toString() const
{
    return m_node ? m_node->toStringForQTreeView() : QString();
}

// A null node ends the process with exit code 1, after the logger has been told to quit and 200 ms
// have passed. Callers can rely on a node that is not null once this returns.
void CHECK_NODE(const QString&, XNode* node, const QString&)
{
    if (node)
        return;
    Logger::quit();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::exit(1);
}

} // namespace orv
