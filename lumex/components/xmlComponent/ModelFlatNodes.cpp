#include <orv/lumex/xmlComponent/ModelXMLFlatNodes.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>

namespace orv {

XMLFlatNode::XMLFlatNode(XNode* n) : node(n), state(0)
{
    if (!n)
        nullPointerHandling("XTreeImpl", __LINE__, "n == NULL");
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
    fNode->setCollapsed(false);
    std::vector<XMLFlatNode*> lines;
    lines.reserve(fNode->node->size());
    for (XNode* child : fNode->node->children()) {
        if (!child)
            nullPointerHandling("XTreeImpl", __LINE__, "n == NULL");
        lines.push_back(new XMLFlatNode(child));
    }
    // one range insert: opening a node of many children stays linear
    m_nodes.insert(m_nodes.begin() + i + 1, lines.begin(), lines.end());
}

void ModelXMLFlatNodes::expand(XNode* n)
{
    if (!n) {
        logError("ModelFlatNodes::expand, nExpand == null");
        return;
    }
    QStack<XNode*> chain = n->getStackToRoot();
    // the stack holds n first and the root last: walk from the root down
    for (int i = chain.size() - 1; i >= 0; --i) {
        XMLFlatNode* f = dadi(chain.at(i));
        if (!f)
            return;
        expand(f);
    }
}

void ModelXMLFlatNodes::setSelected(XNode* n, bool on)
{
    if (!n)
        nullPointerHandling("ModelFlatNodes", __LINE__, "n == NULL");
    if (XMLFlatNode* f = dadi(n))
        f->setSelected(on);
}

void ModelXMLFlatNodes::selectAll(bool on)
{
    for (XMLFlatNode* f : m_nodes)
        f->setSelected(on);
}

void ModelXMLFlatNodes::collapseAt(int index)
{
    XMLFlatNode* line = getAt(index);
    if (!line)
        return;
    const unsigned int depth = line->node->getDepth();
    int end = index + 1;
    while (end < count() && m_nodes[static_cast<std::size_t>(end)]->node->getDepth() > depth) {
        delete m_nodes[static_cast<std::size_t>(end)];
        ++end;
    }
    m_nodes.erase(m_nodes.begin() + index + 1, m_nodes.begin() + end);
    line->setCollapsed(true);
}

} // namespace orv
