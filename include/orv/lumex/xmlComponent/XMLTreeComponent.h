/*
 * Declares a scrollable tree view that works on a flat list of lines instead of the nested nodes.
 * The model supplies the lines, its count doubles as the row count for the scroll pane, and a line
 * renderer paints them. The selection is kept apart from the lines, as node pointers. An owner
 * supplies configuration, icon and drop callbacks through setters and hears of user actions
 * through public listener lists, whose selection-style members receive an event with its own list
 * of nodes.
 */
#ifndef ORV_LUMEX_XMLCOMPONENT_XMLTREECOMPONENT_H
#define ORV_LUMEX_XMLCOMPONENT_XMLTREECOMPONENT_H

#include <orv/Log.h>
#include <orv/XAtomic.h>
#include <orv/XNode.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/panel/BasicScrollChild.h>
#include <orv/lumex/xmlComponent/ModelXMLFlatNodes.h>
#include <orv/lumex/xmlComponent/XRendererLine.h>

#include <QStack>
#include <QWidget>

#include <functional>
#include <vector>

class QMouseEvent;
class QScrollBar;

namespace orv {

class XMLTreeConfig;
class XMLTreeComponent;

// The event record of the tree's selection-style listeners.
template <typename T>
class XSelectionEvent
{
public:
    XSelectionEvent(QWidget* w, QMouseEvent* e, std::vector<T> sel) : widget(w), event(e), selection(std::move(sel)) {}
    // Not copyable, because two copies with ownsEvent set would both delete the same mouse event.
    // A listener that needs the nodes later copies the selection vector instead.
    XSelectionEvent(const XSelectionEvent&) = delete;
    XSelectionEvent& operator=(const XSelectionEvent&) = delete;
    virtual ~XSelectionEvent()
    {
        if (ownsEvent)
            delete event;
    }
    // An empty selection logs a warning and gives T{}, which is null for XNode*, so callers check
    // the result before using it.
    T getSelectionFirst() const
    {
        if (selection.empty()) {
            logWarning("XSelectionEvent::getSelectionFirst - no selection ???");
            return T{};
        }
        return selection.front();
    }

    QWidget* widget;
    QMouseEvent* event;
    bool consumed = false;
    std::vector<T> selection;
    // Starts false, leaving the mouse event to its creator; whoever sets it hands the event to
    // this object's destructor, so it must then be a heap object.
    bool ownsEvent = false;
};

using XNodeSelectionEvent = XSelectionEvent<XNode*>;

// "Selection $ Nodes {type@name, type}"
ORV_LUMEX_EXPORT QString xNodeSelectionAsString(const XNodeSelectionEvent& ev);

// A custom-painted view of one XML node tree with expand/collapse, selection, hover, drag and
// drop between lines, and listener lists for the owner; it lives in an XScrollPane.
class ORV_LUMEX_EXPORT XMLTreeComponent : public BasicScrollChild
{
public:
    using SelectionListener = XEventListener<std::function<void(const XNodeSelectionEvent&)>>;
    using NodeListener = XEventListener<std::function<void(XNode*)>>;

    explicit XMLTreeComponent(QWidget* parent = nullptr);
    ~XMLTreeComponent() override;

    SelectionListener listenerMouseOver;
    SelectionListener listenerSelection;
    SelectionListener listenerDoubleClickSelection;
    NodeListener listenerShowNode;
    NodeListener listenerMiddleClick;

    // ---- setup ----
    void setCfg(XMLTreeConfig* cfg, bool owned);
    void configFromXML(XNode* node);
    XMLTreeConfig& cfg();
    const XMLTreeConfig& cfg() const;
    void setFont(const QFont& f);
    void setRendererLine(XRendererLine* r);
    XRendererLine* getXRendererLine() const { return m_renderer; }
    void setIconRenderer(const IconRenderer& r);
    void setIconMapper(IconMapper* m);
    IconMapper* getIconMapper() const;
    void setXNodeInfoCollector(XNodeInfoCollector* c) { m_collector = c; }
    XNodeInfoCollector* getXNodeInfoCollector() const { return m_collector; }
    void setDragDropCallback(const std::function<void(XNode*, XNode*)>& f) { m_dragDrop = f; }
    void setFDropAllowed(const std::function<bool(const XNode*, const XNode*)>& f) { m_dropAllowed = f; }
    std::function<bool(const XNode*, const XNode*)> getFDropAllowed() const { return m_dropAllowed; }
    void setInternalDragDropAllowed(bool on) { m_internalDragDrop = on; }
    bool isInternalDragDropAllowed() const { return m_internalDragDrop; }
    void setMultiSelection(bool on) { m_multiSelection = on; }

    // ---- content ----
    void showXMLNode(const XNode* root);
    XNode* rootNode() const { return m_root; }
    const ModelXMLFlatNodes& getModel() const { return *m_model; }
    bool hasContents() const { return m_model->count() > 0; }
    bool hasNode(XNode* n) const;
    bool containsNodeRecursive(const XNode* n) const;

    // ---- opening and closing ----
    void expand(XNode* n, bool open);
    void collapseRoot();

    // ---- selection ----
    void select(XNode* n, bool on, bool fire);
    void selectAll(bool on, bool fire);
    void clearSelection();
    // Returns a copy, so a caller can loop over it while select or clearSelection changes the
    // member.
    std::vector<XNode*> getSelection() const { return m_selection; }
    // Null for several selected nodes as well as for none: with two selected it does not fall back
    // to the first, unlike getSelectionFirst.
    XNode* getSelectedNode() const { return m_selection.size() == 1 ? m_selection.front() : nullptr; }
    void fireSelection(QMouseEvent* e);
    void saveSelectedNode(XNode* n);
    void restoreSelectedNode();
    void scrollTo(XNode* n);
    void moveNode(XNode* n, STACKING how);

    // ---- queries for the scroll pane ----
    int getRows() const override { return m_model->count(); }
    // A fixed width, independent of the text shown; only the row count follows the model.
    int getColumns() const override { return 1000; }
    unsigned int getLinesPerClientRect() const override;
    int get_line_height() const;
    int indexFromMouse(const QPoint& p) const;
    void updateScrollDimension();
    QString toString() override { return QStringLiteral("XMLTreeComponent"); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void expand(XMLFlatNode* line);
    void collapse(XNode* n);
    void doubleClick(int index, bool ctrl);
    void mousePress(const XMouseEvent& e);
    void mouseRelease(const XMouseEvent& e);
    void mouseDrag(const XMouseEvent& e);
    void mouseMove(const XMouseEvent& e);
    void dropInternal(int index);

private:
    bool lineUnder(const QPoint& p, int& index) const;

    bool m_internalDragDrop = true;
    XAtomic<bool> m_multiSelection{true};
    // Has no default here, so the constructor must set it: getModel, hasContents and getRows
    // dereference it without a null check.
    ModelXMLFlatNodes* m_model;
    XRendererLine* m_renderer;
    XMLFlatNode* m_hovered = nullptr;
    XMLFlatNode* m_dragTarget = nullptr;
    XNodeInfoCollector* m_collector;
    std::function<void(XNode*, XNode*)> m_dragDrop;
    // An empty std::function throws std::bad_function_call when called, so test this one before
    // use.
    std::function<bool(const XNode*, const XNode*)> m_dropAllowed;
    // Raw pointers: take a node out of this list before deleting it, or getSelection and
    // getSelectedNode hand out a dangling pointer.
    std::vector<XNode*> m_selection;
    XNode* m_root = nullptr;
    XMLTreeConfig* m_cfg = nullptr;
    bool m_cfgOwned = true;
    // Integers rather than a node pointer, so a saved position holds no reference to a node that
    // may be gone by the time it is restored.
    QStack<int> m_savedPosition;
};

} // namespace orv

#endif
