/*
 * Keeps the visible rows of an XML tree as one flat, ordered list, so a row index is enough to
 * reach a line. Opening a node inserts lines for its children directly below it, and folding a
 * node deletes the run of lines beneath it. The XMLFlatNode objects are created and deleted here,
 * while the XNode objects they point to are not freed.
 */
#include <orv/lumex/xmlComponent/ModelXMLFlatNodes.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>

#include <QSet>

namespace orv {

XMLFlatNode::XMLFlatNode(XNode* n) : node(n), state(0)
{
    if (!n)
        ORV_FATAL_NULL("n == NULL");
    // A new line starts folded with no other flag set, so a branch that is folded and opened again
    // comes back unselected, with its children closed.
    state.setFlag(FLAT_NODE_COLLAPSED, true);
}

XMLFlatNode::~XMLFlatNode() = default;

ModelXMLFlatNodes::ModelXMLFlatNodes() = default;

ModelXMLFlatNodes::~ModelXMLFlatNodes()
{
    clear();
}

XMLFlatNode* ModelXMLFlatNodes::getAt(int index) const
{
    if (index < 0 || index >= count()) {
        logError("ModelFlatNodes::getAt, index problem:$", index);
        return nullptr;
    }
    return m_nodes[static_cast<std::size_t>(index)];
}

int ModelXMLFlatNodes::indexOf(const XMLFlatNode* fNode) const
{
    if (!fNode) {
        logWarning("ModelFlatNodes::indexOf, fNode == nullptr");
        return -1;
    }
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i] == fNode)
            return static_cast<int>(i);
    }
    logWarning("ModelFlatNodes::indexOf, index == $", -1);
    return -1;
}

XMLFlatNode* ModelXMLFlatNodes::dadi(const XNode* n) const
{
    for (XMLFlatNode* f : m_nodes) {
        if (f->node == n)
            return f;
    }
    return nullptr;
}

int ModelXMLFlatNodes::indexOfNode(const XNode* n) const
{
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i]->node == n)
            return static_cast<int>(i);
    }
    return -1;
}

void ModelXMLFlatNodes::append(XNode* n)
{
    m_nodes.push_back(new XMLFlatNode(n));
}

void ModelXMLFlatNodes::clear()
{
    for (XMLFlatNode* f : m_nodes)
        delete f;
    m_nodes.clear();
}

void ModelXMLFlatNodes::expand(XMLFlatNode* fNode)
{
    if (!fNode) {
        logError("ModelFlatNodes::expand - fNode == nullptr");
        return;
    }
    if (!fNode->isCollapsed())
        return;
    const int i = indexOf(fNode);
    if (i < 0)
        return;
    expandAt(i);
}

// The index must be valid and the line folded: neither is checked here, and a second call on an
// open line would insert its children twice.
void ModelXMLFlatNodes::expandAt(int i)
{
    XMLFlatNode* fNode = m_nodes[static_cast<std::size_t>(i)];
    fNode->setCollapsed(false);
    // Null children are looked for before the insert, while the list still holds no placeholders.
    const std::vector<XNode*>& children = fNode->node->children();
    for (XNode* child : children)
        if (!child)
            ORV_FATAL_NULL("n == NULL");
    // one range insert, filled in place: opening a node of many children stays linear
    const std::size_t first = static_cast<std::size_t>(i) + 1;
    m_nodes.insert(m_nodes.begin() + static_cast<std::ptrdiff_t>(first), children.size(), nullptr);
    for (std::size_t k = 0; k < children.size(); ++k)
        m_nodes[first + k] = new XMLFlatNode(children[k]);
}

// Opens the folded nodes on the path to n, then n itself. A node on the path without a line ends
// the walk.
void ModelXMLFlatNodes::expand(XNode* n)
{
    if (!n) {
        logError("ModelFlatNodes::expand, nExpand == null");
        return;
    }
    QStack<XNode*> chain = n->getStackToRoot();
    // the stack holds n first and the root last: walk from the root down; each line lies after
    // its parent's, so the search goes on from there (a chain of any depth opens in linear time)
    int from = 0;
    for (int i = chain.size() - 1; i >= 0; --i) {
        const XNode* wanted = chain.at(i);
        int at = -1;
        for (std::size_t k = static_cast<std::size_t>(from); k < m_nodes.size(); ++k) {
            if (m_nodes[k]->node == wanted) {
                at = static_cast<int>(k);
                break;
            }
        }
        if (at < 0)
            return;
        if (m_nodes[static_cast<std::size_t>(at)]->isCollapsed())
            expandAt(at);
        from = at + 1;
    }
}

void ModelXMLFlatNodes::setSelected(XNode* n, bool on)
{
    if (!n)
        ORV_FATAL_NULL("n == NULL");
    if (XMLFlatNode* f = dadi(n))
        f->setSelected(on);
}

void ModelXMLFlatNodes::selectAll(bool on)
{
    for (XMLFlatNode* f : m_nodes)
        f->setSelected(on);
}

// Take rows R, A, a1, B with R and A open. Folding R accepts A through R, a1 through A and B
// through R, so end reaches 4 and rows 1 to 3 go.
void ModelXMLFlatNodes::collapseAt(int index)
{
    XMLFlatNode* line = getAt(index);
    if (!line)
        return;
    // the lines below form one run: each one's parent is the line or a line of the run already
    QSet<const XNode*> inside{line->node};
    int end = index + 1;
    while (end < count()) {
        XMLFlatNode* f = m_nodes[static_cast<std::size_t>(end)];
        if (!inside.contains(f->node->parent()))
            break;
        // Only an open line can have children listed below it, so leaves and folded lines need not
        // join the set.
        if (f->node->hasChildren() && !f->isCollapsed())
            inside.insert(f->node);
        delete f;
        ++end;
    }
    // These slots hold deleted pointers by now, so they must go before the list is read again.
    m_nodes.erase(m_nodes.begin() + index + 1, m_nodes.begin() + end);
    line->setCollapsed(true);
}

} // namespace orv
