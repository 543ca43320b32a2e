/*
 * Shows an XML tree as rows of text and turns mouse, wheel and resize events into selection,
 * folding, zooming and drag-and-drop. The rows live in m_model; painting and hit testing both
 * start from the scroll position and turn rows into pixels or pixels into rows. Selection is held
 * twice, as a flag on each line for drawing and events, and as nodes in m_selection for dragging.
 * m_hovered and m_dragTarget point at lines of the model, so showXMLNode and doubleClick reset
 * them before lines are deleted. A change in the number of rows is followed by
 * updateScrollDimension and a repaint.
 */
#include <orv/lumex/xmlComponent/XMLTreeComponent.h>

#include <orv/lumex/panel/XScrollPane.h>

#include <orv/ErrorHandling.h>
#include <orv/StringTools.h>
#include <orv/XPrint.h>
#include <orv/lumex/XPainter.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/xmlComponent/XMLTreeConfig.h>

#include <QClipboard>
#include <algorithm>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>

namespace orv {

// An unnamed node is written as its type alone, a named one as type@name. Two nodes, one of type T
// named x and one unnamed of type U, give "Selection 2 Nodes {T@x, U}".
QString xNodeSelectionAsString(const XNodeSelectionEvent& ev)
{
    QStringList parts;
    for (const XNode* n : ev.selection) {
        if (!n)
            continue;
        parts << (n->getName().isEmpty() ? n->getType() : n->getType() + QLatin1Char('@') + n->getName());
    }
    return QStringLiteral("Selection %1 Nodes {").arg(ev.selection.size()) + parts.join(QStringLiteral(", "))
           + QLatin1Char('}');
}

// ---- component ----

XMLTreeComponent::XMLTreeComponent(QWidget* parent)
    : m_model(new ModelXMLFlatNodes),
      m_renderer(new XRendererLine(this)),
      m_collector(&XNodeInfoCollectorStandard::collectorStandard)
{
    if (parent)
        setParent(parent);
    setFocusPolicy(Qt::StrongFocus);
    // The base class version is called because the component's own setFont would also refresh the
    // scroll range and repaint.
    QWidget::setFont(XTools::getMonoFont(14));
    listenerMousePress.add([this](const XMouseEvent& e) { mousePress(e); });
    listenerMouseDoubleClick.add([this](const XMouseEvent& e) {
        int i = -1;
        if (lineUnder(e.pos(), i))
            doubleClick(i, e.event()->modifiers() & Qt::ControlModifier);
    });
    listenerMouseRelease.add([this](const XMouseEvent& e) { mouseRelease(e); });
    listenerMouseDrag.add([this](const XMouseEvent& e) { mouseDrag(e); });
    listenerMouseMove.add([this](const XMouseEvent& e) { mouseMove(e); });
    // A plain wheel turn scrolls by one step, and with Ctrl held it changes the font size instead.
    // Other modifiers on their own do nothing.
    listenerWheel.add([this](const XWheelEvent& e) {
        const Qt::KeyboardModifiers mods = e.event()->modifiers();
        if (mods == Qt::NoModifier) {
            if (scrollPane)
                scrollPane->scrollRelative(e.isNegative() ? 1 : -1);
        } else if (mods & Qt::ControlModifier) {
            // The limits are tested before the step, so the wheel can take the size up to 65 and
            // down to 5. At 64 one more step gives 65, and there the test size <= 64 stops it.
            const int size = XTools::fontSize(this, 14);
            if (!e.isNegative() && size <= 64)
                setFont(XTools::getMonoFont(size + 1));
            else if (e.isNegative() && size > 5)
                setFont(XTools::getMonoFont(size - 1));
        }
    });
    // When the pointer leaves, no further move event would clear the highlight, so it is taken off
    // here.
    listenerEnterLeave.add([this](const XEnterEvent& e) {
        if (e.isEnteredComponent())
            return;
        if (m_hovered)
            m_hovered->setMouseOver(false);
        m_hovered = nullptr;
        update();
    });
    listenerResize.add([this](const XResizeEvent&) { updateScrollDimension(); });
}

// The model and the line renderer belong to the component and go with it. The configuration is
// deleted only if it was handed over as owned.
XMLTreeComponent::~XMLTreeComponent()
{
    delete m_model;
    delete m_renderer;
    if (XTools::isDebug())
        logDebug("XTreeComponent::~XTreeComponent");
    if (m_cfgOwned && m_cfg) {
        logDebug("XTreeComponent::~XTreeComponent, _cfg");
        delete m_cfg;
    }
}

// With owned set, the component takes over deletion of cfg. Passing the pointer already held does
// not delete it, so a call can be used just to change ownership.
void XMLTreeComponent::setCfg(XMLTreeConfig* cfg, bool owned)
{
    if (cfg && m_cfgOwned && cfg != m_cfg)
        delete m_cfg;
    m_cfg = cfg;
    m_cfgOwned = owned;
}

// A null node still installs a fresh configuration, holding whatever XMLTreeConfig sets up by
// itself. The old one is deleted only if it was owned, and the new one is always owned.
void XMLTreeComponent::configFromXML(XNode* node)
{
    auto* cfg = new XMLTreeConfig;
    if (node)
        cfg->fromXML(node);
    if (m_cfgOwned)
        delete m_cfg;
    m_cfg = cfg;
    m_cfgOwned = true;
}

XMLTreeConfig& XMLTreeComponent::cfg()
{
    if (!m_cfg)
        ORV_FATAL_NULL("cfg == NULL");
    return *m_cfg;
}

const XMLTreeConfig& XMLTreeComponent::cfg() const
{
    if (!m_cfg)
        ORV_FATAL_NULL("cfg == NULL");
    return *m_cfg;
}

// Row height is derived from the font size, so a new font changes how many rows fit and the scroll
// range has to be worked out again.
void XMLTreeComponent::setFont(const QFont& f)
{
    if (XTools::isDebug())
        logDebug("XMLTreeComponent::setFont");
    QWidget::setFont(f);
    updateScrollDimension();
    update();
}

// Takes ownership of r and deletes the renderer used before, unless it is the same object. An icon
// renderer or mapper set earlier is not carried over to r here.
void XMLTreeComponent::setRendererLine(XRendererLine* r)
{
    if (!r)
        ORV_FATAL_NULL("r == NULL");
    if (r != m_renderer)
        delete m_renderer;
    m_renderer = r;
}

void XMLTreeComponent::setIconRenderer(const IconRenderer& r)
{
    m_renderer->setIconRenderer(r);
}

void XMLTreeComponent::setIconMapper(IconMapper* m)
{
    m_renderer->setIconMapper(m);
}

IconMapper* XMLTreeComponent::getIconMapper() const
{
    return m_renderer ? m_renderer->getIconMapper() : nullptr;
}

// Null empties the view. Otherwise the root appears as a single folded line, and its children get
// lines once it is expanded.
void XMLTreeComponent::showXMLNode(const XNode* root)
{
    m_root = const_cast<XNode*>(root);
    // Both pointers refer to lines that clear() deletes, so they are dropped first.
    m_hovered = nullptr;
    m_dragTarget = nullptr;
    m_model->clear();
    m_selection.clear();
    if (m_root)
        m_model->append(m_root);
    updateScrollDimension();
    update();
    // Fired last, so listeners find the model already filled with the new root.
    if (m_root)
        listenerShowNode.fire(m_root);
}

// Starts from n and asks for its root, whereas containsNodeRecursive searches downwards from the
// shown root.
bool XMLTreeComponent::hasNode(XNode* n) const
{
    if (!n) {
        logWarning("XTreeComponent::hasNode, nSel == nullptr");
        return false;
    }
    if (!m_root) {
        logWarning("XTreeComponent::hasNode, nRoot == nullptr");
        return false;
    }
    return n->root() == m_root;
}

bool XMLTreeComponent::containsNodeRecursive(const XNode* n) const
{
    return n && m_root && (n == m_root || m_root->containsNodeRecursive(n));
}

// Opening also opens the folded ancestors of n, so a deeply nested node can be revealed in one
// call. Closing goes through collapse, which logs a warning if n has no line or is folded already.
void XMLTreeComponent::expand(XNode* n, bool open)
{
    m_hovered = nullptr;
    if (open)
        m_model->expand(n);
    else if (n)
        collapse(n);
    updateScrollDimension();
    update();
}

void XMLTreeComponent::expand(XMLFlatNode* line)
{
    m_model->expand(line);
    updateScrollDimension();
    update();
}

void XMLTreeComponent::collapse(XNode* n)
{
    if (!n)
        ORV_FATAL_NULL("n == NULL");
    m_hovered = nullptr;
    const int i = m_model->indexOfNode(n);
    if (i < 0) {
        logWarning("XTreeComponent::collapse, n not found");
        return;
    }
    if (m_model->getAt(i)->isCollapsed()) {
        logWarning("XTreeComponent::collapse, n already collapsed");
        return;
    }
    // The line is known to be open here, so without Ctrl the double click takes its folding
    // branch, which also clears the pointers to lines.
    doubleClick(i, false);
}

void XMLTreeComponent::collapseRoot()
{
    if (m_root)
        collapse(m_root);
}

// With Ctrl the line becomes the only highlighted one and listenerDoubleClickSelection fires,
// leaving the folding as it is. Without Ctrl a node with children is opened or folded, and a leaf
// is ignored.
void XMLTreeComponent::doubleClick(int index, bool ctrl)
{
    if (index >= m_model->count() || index < 0) {
        logError("XTreeComponent::doubleClick, index:$ ?", index);
        return;
    }
    XMLFlatNode* line = m_model->getAt(index);
    if (!line)
        ORV_FATAL_NULL("fNode == NULL");
    if (ctrl) {
        m_model->selectAll(false);
        update();
        m_selection.clear();
        line->setSelected(true);
        const XNodeSelectionEvent ev(this, nullptr, {line->node});
        listenerDoubleClickSelection.fire(ev);
        return;
    }
    if (!line->node->hasChildren())
        return;
    if (line->isCollapsed()) {
        expand(line);
        return;
    }
    // collapseAt deletes the lines below this one, and either pointer could refer to one of them.
    m_hovered = nullptr;
    m_dragTarget = nullptr;
    m_model->collapseAt(index);
    updateScrollDimension();
    update();
}

// Updates the line flag and m_selection together, and adds a node to m_selection at most once. A
// node hidden in a folded branch has no line to flag, so it enters m_selection but is absent from
// the event that fireSelection builds.
void XMLTreeComponent::select(XNode* n, bool on, bool fire)
{
    if (!n)
        ORV_FATAL_NULL("n == NULL");
    m_model->setSelected(n, on);
    update();
    logTest("XTreeComponent::select");
    const auto it = std::find(m_selection.begin(), m_selection.end(), n);
    if (on && it == m_selection.end())
        m_selection.push_back(n);
    else if (!on && it != m_selection.end())
        m_selection.erase(it);
    if (fire)
        fireSelection(nullptr);
}

// Covers the lines currently listed; nodes inside folded branches are not selected.
void XMLTreeComponent::selectAll(bool on, bool fire)
{
    m_model->selectAll(on);
    update();
    if (fire)
        fireSelection(nullptr);
    m_selection.clear();
    if (on) {
        for (int i = 0; i < m_model->count(); ++i)
            m_selection.push_back(m_model->getAt(i)->node);
    }
}

void XMLTreeComponent::clearSelection()
{
    logDebug("XTreeComponent::clearSelection");
    m_selection.clear();
}

// Collects the nodes from the line flags, not from m_selection, so they arrive in row order and
// not in the order of clicking. The event pointer is null when the selection was changed by code.
void XMLTreeComponent::fireSelection(QMouseEvent* e)
{
    std::vector<XNode*> selected;
    for (int i = 0; i < m_model->count(); ++i) {
        XMLFlatNode* f = m_model->getAt(i);
        if (f->isSelected())
            selected.push_back(f->node);
    }
    const XNodeSelectionEvent ev(this, e, std::move(selected));
    listenerSelection.fire(ev);
}

// Stores a position in the tree and not a pointer, so restoreSelectedNode can look the place up
// again in whatever tree is shown by then. Without n the current selection is used, and with no
// target the saved position stays empty, which makes a restore do nothing.
void XMLTreeComponent::saveSelectedNode(XNode* n)
{
    if (!m_root)
        return;
    m_savedPosition.clear();
    XNode* target = n ? n : getSelectedNode();
    if (target)
        target->getNodePosition(m_savedPosition);
}

void XMLTreeComponent::restoreSelectedNode()
{
    if (!m_root || m_savedPosition.isEmpty())
        return;
    // The lookup gets a copy, so the saved position stays intact for another restore.
    QStack<int> position = m_savedPosition;
    XNode* n = m_root->nodeFromStackPos(position);
    if (!n)
        return;
    m_hovered = nullptr;
    // The lines must exist before select runs, because it can flag only a node that has one.
    m_model->expand(n);
    updateScrollDimension();
    update();
    select(n, true, true);
}

// Scrolls only if the line lies outside the rows in view, and then puts it at the top. With top 10
// and 8 lines, rows 10 to 17 stay where they are, while row 18 scrolls to position 18, or to the
// scroll bar's maximum if that is smaller.
void XMLTreeComponent::scrollTo(XNode* n)
{
    if (!n)
        ORV_FATAL_NULL("n == NULL");
    const int i = m_model->indexOfNode(n);
    if (i < 0)
        return;
    const int rows = getRows();
    const int lines = static_cast<int>(getLinesPerClientRect());
    const int top = getPosV();
    update();
    if ((i < top || i >= qMin(rows, top + lines)) && scrollPane)
        scrollPane->scrollToPosV(qMin(i, scrollPane->scrollBarV()->maximum()));
}

// Reorders n among its siblings, then rebuilds the rows. A root has no siblings and is refused
// with a warning.
void XMLTreeComponent::moveNode(XNode* n, STACKING how)
{
    if (!n) {
        logWarning("XTreeComponent::moveNode, nSel == nullptr");
        return;
    }
    if (!hasNode(n)) {
        logWarning("XTreeComponent::moveNode, nSel not within this object");
        return;
    }
    XNode* parent = n->parent();
    if (!parent) {
        logWarning("XTreeComponent::moveNode, nParent == nullptr");
        return;
    }
    parent->moveWithinStack(n, how);
    m_hovered = nullptr;
    // The lines still show the old order of the children. Folding the root throws them away, and
    // expanding the parent afterwards creates new ones in the new order; other branches that were
    // open stay folded.
    collapse(m_root);
    updateScrollDimension();
    update();
    m_hovered = nullptr;
    m_model->expand(parent);
    updateScrollDimension();
    update();
    // The rebuilt lines start unselected, so n has to be flagged again after the expansion.
    select(n, true, true);
    update();
}

// Counts the row cut off at the bottom edge too. With a usable height of 190 and a pitch of 20,
// 190 / 20 + 1 gives 10: nine full rows and a partial one.
unsigned int XMLTreeComponent::getLinesPerClientRect() const
{
    if (!m_cfg)
        return 1;
    const int pitch = qMax(1, get_line_height() + m_cfg->lineDist);
    const int h = height() - m_cfg->borderBottom - m_cfg->borderTop;
    return static_cast<unsigned int>(qMax(0, h / pitch + 1));
}

// Four pixels are added to the font size, so size 14 gives rows 18 pixels high.
int XMLTreeComponent::get_line_height() const
{
    return XTools::fontSize(this, 14) + 4;
}

int XMLTreeComponent::indexFromMouse(const QPoint& p) const
{
    if (!scrollPane)
        ORV_FATAL_NULL("scrollPane == NULL");
    const int top = m_cfg ? m_cfg->borderTop : 0;
    return scrollPane->getPosV() + (p.y() - top) / qMax(1, get_line_height());
}

// Index is written even when it lies past the last line, so callers may use it as a row only if
// the result is true. It also checks for the scroll pane first, which indexFromMouse requires.
bool XMLTreeComponent::lineUnder(const QPoint& p, int& index) const
{
    // a position above the first line hits nothing (integer division would round it to line 0)
    if (!scrollPane || !m_cfg || p.y() < m_cfg->borderTop)
        return false;
    index = indexFromMouse(p);
    return index >= 0 && index < m_model->count();
}

void XMLTreeComponent::updateScrollDimension()
{
    if (scrollPane)
        scrollPane->updateScrollDimension();
}

// Draws just the rows in view, from the scroll position down. Without a configuration there are no
// colours or borders to use, so nothing is painted.
void XMLTreeComponent::paintEvent(QPaintEvent* e)
{
    if (!m_cfg)
        return;
    XPainter painter(this);
    QRect rect = e->rect();
    // One pixel is taken off each dimension before the rectangle is filled and handed to the
    // renderer.
    rect.setWidth(rect.width() - 1);
    rect.setHeight(rect.height() - 1);
    painter.setFont(font());
    painter.fillRect(rect, m_cfg->bg);
    if (m_model->count() > 0) {
        // Clipping keeps a partly visible last row, or text moved sideways by scrolling, from
        // running over the borders.
        painter.setClipRect(QRect(rect.x() + m_cfg->borderLeft, rect.y() + m_cfg->borderTop,
                                  rect.width() - m_cfg->borderRight - m_cfg->borderLeft,
                                  rect.height() - m_cfg->borderBottom - m_cfg->borderTop));
        painter.setPen(m_cfg->vg);
        const int first = getPosV();
        const int last = qMin(getRows(), first + static_cast<int>(getLinesPerClientRect()));
        // Horizontal scrolling moves the start of the line left: a border of 5 and a position of
        // 30 give x = -25.
        const int x = m_cfg->borderLeft - getPosH();
        int y = m_cfg->borderTop;
        const int lh = get_line_height();
        const QPoint mouse = mapFromGlobal(QCursor::pos());
        for (int i = first; i < last; ++i) {
            const QRect line(x, y, rect.width() - m_cfg->borderRight - m_cfg->borderLeft, lh);
            m_renderer->drawLine(painter, rect, line, mouse, i == 0 ? LINE_POS_FIRST : LINE_POS_OTHER, i);
            y += lh + m_cfg->lineDist;
        }
    }
    if (m_dragTarget) {
        // The clip is lifted so that the faint red tint shown during a drag covers the borders as
        // well.
        painter.setClipping(false);
        painter.fillRect(rect, QColor(255, 0, 0, 20));
    }
}

// A plain left or right click selects one line, Ctrl toggles a line if multiple selection is on,
// and Ctrl with Shift copies the node's query to the clipboard without changing the selection. A
// click beside the lines clears the selection.
void XMLTreeComponent::mousePress(const XMouseEvent& e)
{
    if (m_model->count() == 0)
        return;
    const QMouseEvent* qe = e.event();
    auto* mutableEvent = const_cast<QMouseEvent*>(qe);
    const Qt::MouseButton button = qe->button();
    int i = -1;
    const bool hit = lineUnder(e.pos(), i);
    if (button == Qt::LeftButton || button == Qt::RightButton) {
        const bool ctrl = qe->modifiers() & Qt::ControlModifier;
        const bool shift = qe->modifiers() & Qt::ShiftModifier;
        if (!hit) {
            m_model->selectAll(false);
            m_selection.clear();
        } else {
            XMLFlatNode* line = m_model->getAt(i);
            XNode* n = line->node;
            if (!ctrl || !m_multiSelection) {
                m_model->selectAll(false);
                line->setSelected(true);
                m_selection.assign(1, n);
            } else if (shift) {
                const QString path = n->getQuery();
                QGuiApplication::clipboard()->setText(path);
                logInfo("Copied to clipboard: '$'", path);
                logInfo("Address of selected XNode: $", prf("%p", static_cast<const void*>(n)));
            } else {
                // The flag is switched first, and m_selection is then brought into line with its
                // new value.
                line->setSelected(!line->isSelected());
                const auto it = std::find(m_selection.begin(), m_selection.end(), n);
                if (line->isSelected() && it == m_selection.end())
                    m_selection.push_back(n);
                else if (!line->isSelected() && it != m_selection.end())
                    m_selection.erase(it);
            }
        }
        update();
        // Fires after each left or right press, even if the selection is the same as before.
        fireSelection(mutableEvent);
    } else if (button == Qt::MiddleButton) {
        if (hit) {
            if (XNode* n = m_model->getAt(i)->node)
                listenerMiddleClick.fire(n);
        } else if (i >= m_model->count()) {
            logWarning("index:$ out of range:0-$", i, m_model->count() - 1);
        }
    }
}

// Works only when the pointer reaches a different line, so moving within one row causes no repaint
// and no further event.
void XMLTreeComponent::mouseMove(const XMouseEvent& e)
{
    int i = -1;
    if (!lineUnder(e.pos(), i))
        return;
    XMLFlatNode* line = m_model->getAt(i);
    if (line == m_hovered)
        return;
    if (m_hovered)
        m_hovered->setMouseOver(false);
    line->setMouseOver(true);
    m_hovered = line;
    update();
    const XNodeSelectionEvent ev(this, const_cast<QMouseEvent*>(e.event()), {line->node});
    listenerMouseOver.fire(ev);
}

// Marks the line under the pointer as the drop target. The dragged node is not recorded here: it
// is the one that mousePress put into m_selection.
void XMLTreeComponent::mouseDrag(const XMouseEvent& e)
{
    int i = -1;
    if (!lineUnder(e.pos(), i))
        return;
    XMLFlatNode* line = m_model->getAt(i);
    if (line == m_dragTarget)
        return;
    if (m_dragTarget)
        m_dragTarget->setDragOver(false);
    line->setDragOver(true);
    m_dragTarget = line;
    update();
}

// Hover and drag marks are removed before the drop, because the drop handler may change the tree
// and so delete the marked lines.
void XMLTreeComponent::mouseRelease(const XMouseEvent& e)
{
    if (m_hovered)
        m_hovered->setMouseOver(false);
    m_hovered = nullptr;
    if (m_dragTarget) {
        m_dragTarget->setDragOver(false);
        m_dragTarget = nullptr;
        update();
    }
    int i = -1;
    if (lineUnder(e.pos(), i))
        dropInternal(i);
}

// Needs exactly one selected node, which is taken as the one being dragged. An ordinary click also
// ends here, but its press and release hit the same node, so it returns without a drop.
void XMLTreeComponent::dropInternal(int index)
{
    if (m_selection.size() != 1) {
        logDebug("XTreeComponent::dropInternal, index:$, vSelection.size() == $", index,
                 static_cast<unsigned long long>(m_selection.size()));
        return;
    }
    XMLFlatNode* line = m_model->getAt(index);
    if (!line)
        ORV_FATAL_NULL("fNode == NULL");
    XNode* dragged = m_selection.front();
    if (line->node == dragged)
        return;
    // The handler receives the target first and the dragged node second. The tree itself is not
    // changed here.
    if (m_dragDrop)
        m_dragDrop(line->node, dragged);
}

} // namespace orv
