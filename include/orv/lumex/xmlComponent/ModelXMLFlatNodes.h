#ifndef ORV_LUMEX_XMLCOMPONENT_MODELXMLFLATNODES_H
#define ORV_LUMEX_XMLCOMPONENT_MODELXMLFLATNODES_H

#include <orv/AtomicBits.h>
#include <orv/XNode.h>
#include <orv/lumex/lumex_export.h>

#include <vector>

namespace orv {

// The state bits of one visible line.
enum FLAT_NODE_STATE : unsigned int {
    FLAT_NODE_COLLAPSED = 2,
    FLAT_NODE_MOUSE_OVER = 4,
    FLAT_NODE_DRAG_OVER = 8,
    FLAT_NODE_SELECTED = 16
};

// One visible line of the XML tree.
class ORV_LUMEX_EXPORT XMLFlatNode
{
public:
    // a null node is fatal
    explicit XMLFlatNode(XNode* n);
    virtual ~XMLFlatNode();
    virtual bool isCollapsed() const { return state.isFlag(FLAT_NODE_COLLAPSED); }
    virtual void setCollapsed(bool on) { state.setFlag(FLAT_NODE_COLLAPSED, on); }
    virtual bool isMouseOver() const { return state.isFlag(FLAT_NODE_MOUSE_OVER); }
    virtual bool isDragOver() const { return state.isFlag(FLAT_NODE_DRAG_OVER); }
    virtual void setDragOver(bool on) { state.setFlag(FLAT_NODE_DRAG_OVER, on); }
    virtual void setMouseOver(bool on) { state.setFlag(FLAT_NODE_MOUSE_OVER, on); }
    virtual bool isSelected() const { return state.isFlag(FLAT_NODE_SELECTED); }
    virtual void setSelected(bool on) { state.setFlag(FLAT_NODE_SELECTED, on); }

    XNode* node;
    AtomicBits state;
};

// The lines of the tree that are visible at the moment, in display order.
class ORV_LUMEX_EXPORT ModelXMLFlatNodes
{
public:
    ModelXMLFlatNodes();
    ModelXMLFlatNodes(const ModelXMLFlatNodes&) = delete;
    ModelXMLFlatNodes& operator=(const ModelXMLFlatNodes&) = delete;
    virtual ~ModelXMLFlatNodes();

    int count() const { return static_cast<int>(m_nodes.size()); }
    XMLFlatNode* getAt(int index) const;
    int indexOf(const XMLFlatNode* fNode) const;
    // the line that shows n, null when n is not visible
    XMLFlatNode* dadi(const XNode* n) const;
    int indexOfNode(const XNode* n) const;
    void append(XNode* n);
    void clear();
    // opens one line: its direct children follow it, collapsed
    void expand(XMLFlatNode* fNode);
    // opens the path from the root down to n (n included)
    void expand(XNode* n);
    void setSelected(XNode* n, bool on);
    void selectAll(bool on);
    // closes a line: deletes the following deeper lines (the component's double click)
    void collapseAt(int index);

private:
    void expandAt(int index);

    std::vector<XMLFlatNode*> m_nodes;
};

} // namespace orv

#endif
