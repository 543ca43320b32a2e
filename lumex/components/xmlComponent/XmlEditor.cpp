/*
 * Shows an XML document as a tree beside editors for the attributes of the selected element. ini
 * builds the widgets and has to come before a document is shown. A selection rebuilds the editors
 * from the element's type description, and the OK button writes their values back. Edits of
 * existing elements first call onPrepareUndo, which stacks a copy of the whole document; onUndo
 * makes such a copy the live document. Replacing the document ends the life of its nodes, so the
 * editors are cleared before the old tree is deleted.
 */
#include <orv/lumex/xmlComponent/XmlEditor.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XNevicTypes.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XSplitter.h>
#include <orv/lumex/XVScrollPanel.h>
#include <orv/lumex/panel/XScrollPane.h>
#include <orv/lumex/editors/XPanelTypeEditors.h>
#include <orv/lumex/xmlComponent/XMLTreeConfig.h>
#include <orv/lumex/XTools.h>

#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace orv {

namespace {
// The action runs 200 ms after it was chosen, in the GUI thread.
QAction* delayedAction(QMenu* menu, const QString& text, QObject* context, std::function<void()> work)
{
    QAction* a = menu->addAction(text);
    // With context as receiver, both the connection and the timer end with it, so work does not
    // run on a destroyed editor. The lambda holds its own copy of work, which may run after the
    // menu has been deleted.
    QObject::connect(a, &QAction::triggered, context, [context, work] { QTimer::singleShot(200, context, work); });
    return a;
}
} // namespace

XmlEditor::XmlEditor(QWidget* parent) : XPanel(true)
{
    if (parent)
        setParent(parent);
    setMargins(0, 0, 0, 0);
}

XmlEditor::~XmlEditor()
{
    // the recorded copies belong to the editor; the shown document belongs to the caller
    while (!undoStack.isEmpty())
        delete undoStack.pop().root;
}

// Needs a config whose type descriptions are loaded. The pointer is kept and not copied, so cfg
// must outlive the editor.
void XmlEditor::ini(XMLTreeConfig* cfg)
{
    if (!cfg)
        ORV_FATAL_NULL("cfg == NULL");
    if (!cfg->orvTypesXML)
        ORV_FATAL_NULL("cfg->orvTypesXML == NULL");
    debug = true;
    logDebug("XmlEditor::ini");
    cfgTree = cfg;
    m_tree = new XMLTreeComponent;
    m_treePane = new XScrollPane(m_tree);
    m_tree->setCfg(cfg, false);
    auto* editors = new XPanelTypeEditors(true);
    // the editors keep the size of their contents; the scroll panel scrolls them
    editors->listenerChanged += [editors] { editors->adaptMinimumMaximumSize(); };
    m_editorPane = new XVScrollPanel(editors);
    m_splitter = createSplitter(true, m_treePane, m_editorPane, true);
    m_splitter->listenerSplitterMoved.add([this](int pos, int) { m_deviderPos = pos; });
    // the editors keep room for a label and a field beside the tree
    m_editorPane->setMinimumWidth(280);
    // Extra width is shared 3 to 2, the same ratio as the starting sizes 480 and 320.
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 2);
    m_splitter->setSizes({480, 320});

    m_tree->listenerMousePress.add([this](const XMouseEvent& e) {
        if (e.event()->button() == Qt::RightButton) {
            logTest("XmlEditor::ini, right mouse button press ev:$", m_tree->getSelection().size());
            onContextMenu(e);
        }
    });
    m_tree->listenerSelection.add([this](const XNodeSelectionEvent& ev) { onSelectionTree(ev); });
    // The callback delivers the target first, while dragDrop expects the dragged node first, so
    // the arguments change places.
    m_tree->setDragDropCallback([this](XNode* target, XNode* dragged) { dragDrop(dragged, target); });
}

void XmlEditor::setXmlNode(XNode* root, const QString& fileName)
{
    if (debug)
        logDebug("XmlEditor::setXmlNode");
    // The recorded copies belong to the previous document. The previous root itself is not deleted
    // here; loadFile does that for itself.
    onUndoReset();
    nTheRoot = root;
    if (!m_tree)
        ORV_FATAL_NULL("treeComponent == NULL");
    m_tree->showXMLNode(root);
    strFileNameCurrent = fileName;
}

XNode* XmlEditor::rootNode() const
{
    return m_tree ? m_tree->rootNode() : nullptr;
}

XNode* XmlEditor::getSelectedNode() const
{
    return m_tree ? m_tree->getSelectedNode() : nullptr;
}

void XmlEditor::clearSelection()
{
    if (m_tree)
        m_tree->clearSelection();
}

// ---- undo ----

void XmlEditor::onPrepareUndo()
{
    // Has to run before the change, while the document still has the state to return to.
    if (debug)
        logTest("XmlEditor::onPrepareUndo");
    if (!nTheRoot) {
        logWarning("XmlEditor1::onPrepareUndo, nTheRoot == nullptr");
        return;
    }
    // An undo step also stores the place of the selection; without a selection nothing is
    // recorded.
    XNode* selected = getSelectedNode();
    if (!selected)
        return;
    UndoItem item;
    item.root = nTheRoot->deepCopy(nullptr);
    // The place is stored as a position and not as a pointer, because a pointer would lead into
    // the live tree and not into the copy.
    selected->getNodePosition(item.selection);
    undoStack.push(item);
    listenerUndoAdded.fire();
}

void XmlEditor::onUndo()
{
    if (debug) {
        logTest("XmlEditor1::onUndo");
        logTest("undoStack.size():$", undoStack.size());
    }
    if (undoStack.isEmpty()) {
        logTest(4, "UNDO - nothing to do");
        return;
    }
    logTest(4, "UNDO - undoStack stack size:$", undoStack.size());
    // The copy leaves the stack and becomes the live document, so its ownership moves on to
    // nTheRoot. The state being left is not recorded.
    UndoItem item = undoStack.pop();
    XNode* before = nTheRoot;
    panelTypeEditors()->removeAll(true); // its OK button refers to an element of the old document
    m_tree->showXMLNode(item.root);
    nTheRoot = item.root;
    QStack<int> position = item.selection;
    if (XNode* n = item.root->nodeFromStackPos(position)) {
        m_tree->expand(n, true);
        m_tree->select(n, true, true);
    }
    // Deleted last, when editors, tree and selection no longer use its nodes.
    delete before;
    // With two steps stored, the first undo leaves one and stays silent; the second empties the
    // stack and fires.
    if (undoStack.isEmpty())
        listenerUndoEmpty.fire();
}

void XmlEditor::onUndoReset()
{
    if (debug)
        logDebug("XmlEditor::onUndoReset");
    while (!undoStack.isEmpty())
        delete undoStack.pop().root;
    // Fires even if the stack was already empty, so listeners must cope with repeated calls.
    listenerUndoEmpty.fire();
}

// ---- the attribute editors ----

XPanelTypeEditors* XmlEditor::panelTypeEditors() const
{
    // The pane exists only after ini; before that this ends in the fatal check.
    XPanelTypeEditors* p = m_editorPane ? dynamic_cast<XPanelTypeEditors*>(m_editorPane->panelChildren()) : nullptr;
    if (!p)
        ORV_FATAL_NULL("panEdit == NULL");
    return p;
}

void XmlEditor::onSelectionTree(const XNodeSelectionEvent& ev)
{
    if (debug)
        logDebug("XmlEditor::onSelectionTree,  ev '$'", xNodeSelectionAsString(ev));
    // An empty or multiple selection leaves the present editors in place, so code that deletes an
    // element has to clear the panel itself.
    if (ev.selection.size() != 1)
        return;
    XNode* element = ev.selection.front();
    XPanelTypeEditors* panel = panelTypeEditors();
    // Cleared before the type is checked, so an unsupported element shows an empty panel and not
    // the fields of the previous one.
    panel->removeAll(true);
    const QString type = element->getType();
    if (!cfgTree->orvTypesXML->hasChildType(type)) {
        logWarning("XmlEditor1::onContextMenu, type '$' not supported", type);
        return;
    }
    const XNode* description = cfgTree->orvTypesXML->query(type);
    if (!description)
        ORV_FATAL_NULL("nType == NULL");
    Scheme scheme;
    scheme.fromNode(description);
    // The order of calls is the order in the panel: header, generated fields, extension, spacer,
    // OK button.
    if (editorHeader)
        editorHeader(scheme, element, panel);
    panel->setFlagAutoLabel(false);
    panel->fromXML(description, element);
    if (editorExtension)
        editorExtension(element, panel);
    panel->createSpacer();
    XButton* ok = panel->createButton(xt(QStringLiteral("OK")), QString());
    ok->setMinimumHeight(50);
    // The handler keeps the raw element pointer. The panel must therefore be cleared before that
    // element is deleted, as onUndo, removeElement and loadFile do.
    ok->listenerClicked.add([this, element, panel] { onConfirmation(element, panel); });
}

// Stores each editor's value under the attribute named by its objectName. Fields are handled one
// by one: one that does not parse is flashed red and keeps its old attribute, while the others are
// still written.
void XmlEditor::onConfirmation(XNode* element, XPanelTypeEditors* panel)
{
    if (debug)
        logDebug("XmlEditor::onConfirmation");
    if (!element || !element->root())
        ORV_FATAL_NULL("nRoot == NULL");
    // One step covers all fields of this confirmation, so a single undo takes them back together.
    onPrepareUndo();
    for (AbstractEditor* editor : panel->getEditors()) {
        const QString key = editor->objectName();
        if (!editor->parseField()) {
            logWarning(4, "XmlEditor::onConfirmation, '$': PARSE PROBLEM", key);
            editor->flickerBackround(Qt::red, 1000);
            editor->setFocus();
            continue;
        }
        // the XML form: a Base64 text stays Base64 in the document
        const QString value = editor->valueCurrentAsXMLString();
        if (debug)
            logDebug("XmlEditor::onConfirmation, parsed, '$': '$'", key, value);
        element->setString(key, value);
        // The callback runs after the attribute is stored. A non-empty answer replaces the text in
        // the editor, while this code leaves the element as it is.
        if (onEditAttribute) {
            const QString answer = onEditAttribute(key, element);
            if (!answer.isEmpty())
                editor->setStringCurrent(answer);
        }
    }
    m_tree->update();
}

// Does the work of the OK button for the element selected in the tree; without a selection nothing
// happens.
void XmlEditor::onOK()
{
    if (debug)
        logDebug("XmlEditor::onOK");
    if (XNode* n = getSelectedNode())
        onConfirmation(n, panelTypeEditors());
}

// ---- editing operations ----

void XmlEditor::reshowAndSelect(XNode* deselect, XNode* open, XNode* select)
{
    // Rebuilds the tree view, then brings back the selection that the caller must have kept with
    // saveSelectedNode. Each of the three nodes may be null, which skips its step.
    m_tree->showXMLNode(nTheRoot);
    m_tree->restoreSelectedNode();
    if (deselect)
        m_tree->select(deselect, false, true);
    if (open)
        m_tree->expand(open, true);
    if (select)
        m_tree->select(select, true, true);
}

XNode* XmlEditor::addChild(XNode* element, const QString& type)
{
    if (!element)
        ORV_FATAL_NULL("nSel == NULL");
    onPrepareUndo();
    m_tree->saveSelectedNode(element);
    XNode* child = element->createNode(type, QString(), nodeCreator);
    // The restored selection is element itself; deselecting it leaves the new child as the only
    // selected node.
    reshowAndSelect(element, element, child);
    return child;
}

void XmlEditor::removeElement(XNode* element)
{
    if (!element)
        ORV_FATAL_NULL("nSel == NULL");
    onPrepareUndo();
    XNode* parent = element->parent();
    if (!parent)
        ORV_FATAL_NULL("nParent == NULL");
    // The parent is remembered because the element will not exist when the selection is restored.
    m_tree->saveSelectedNode(parent);
    // Must come before the removal, since the OK button still holds the element.
    panelTypeEditors()->removeAll(true);
    parent->removeNode(element, true);
    m_tree->showXMLNode(nTheRoot);
    m_tree->restoreSelectedNode();
    panelTypeEditors()->update();
}

void XmlEditor::duplicateNode(XNode* element)
{
    if (!element)
        ORV_FATAL_NULL("nSel == NULL");
    onPrepareUndo();
    XNode* parent = element->parent();
    if (!parent)
        ORV_FATAL_NULL("nParent == NULL");
    m_tree->saveSelectedNode(parent);
    XNode* copy = element->deepCopy(nodeCreator);
    // The copy carries the name of its original, so it gets one that is unique under the parent
    // before it is added.
    const QString name = parent->createUniqueName(element->getName());
    logDebug("XmlEditor::onContextMenu, duplicate '$' => '$'", element->getName(), name);
    copy->setName(name);
    if (!parent->addNode(copy)) {
        // A refused copy has no owner in the document and must be freed here.
        delete copy;
        return;
    }
    reshowAndSelect(parent, parent, copy);
}

void XmlEditor::dragDrop(XNode* dragged, XNode* target)
{
    if (!dragged)
        ORV_FATAL_NULL("nDrag == NULL");
    if (!target)
        ORV_FATAL_NULL("nTarget == NULL");
    logTest("XmlEditor::dragDrop '$' -> '$'", dragged->getType(), target->getType());
    // A target inside the dragged subtree would be detached together with it. Dragging the root
    // ends here as well, since it contains the other nodes.
    if (target == dragged || dragged->containsNodeRecursive(target)) {
        logWarning("XmlEditor::dragDrop, a node cannot move into itself");
        return;
    }
    // Asked before the undo step is recorded, so a refused drop leaves no entry on the stack.
    if (!cfgTree->checkTypeRelation(target->getType(), dragged->getType()))
        return;
    XNode* parent = dragged->parent();
    if (!dragged->root())
        ORV_FATAL_NULL("nRoot == NULL");
    if (!parent)
        ORV_FATAL_NULL("nParentDrag == NULL");
    onPrepareUndo();
    // With false the node is only detached, not deleted, because it is added again right after.
    parent->removeNode(dragged, false);
    if (!target->addNode(dragged)) {
        parent->addNode(dragged); // a name the target already holds: the element goes back
        return;
    }
    m_tree->expand(nTheRoot, false);
    m_tree->expand(target, true);
    m_tree->select(dragged, true, true);
    panelTypeEditors()->update();
}

void XmlEditor::onMoveNode(XNode* element, STACKING how)
{
    onPrepareUndo();
    m_tree->moveNode(element, how);
}

// ---- context menu ----

QMenu* XmlEditor::buildContextMenu()
{
    // Returns null when there is nothing to offer: no root type for an empty editor, no single
    // selection, or an unsupported type. Otherwise the caller has to delete the menu.
    if (!cfgTree || !cfgTree->orvTypesXML)
        ORV_FATAL_NULL("cfgTree->orvTypesXML == NULL");
    if (debug)
        logDebug("XmlEditor::onContextMenu");
    XNevicTypes* types = cfgTree->orvTypesXML;
    // Without a document the only action is to create a root of the type the descriptions name for
    // it.
    if (!nTheRoot) {
        XNode* first = types->getTheRootNode();
        if (!first)
            return nullptr;
        auto* menu = new QMenu(this);
        const QString type = first->getType();
        delayedAction(menu, QStringLiteral("create_growable <%1> Node").arg(type), this, [this, type] {
            nTheRoot = XNode::createRoot(type, QString(), nodeCreator);
            m_tree->showXMLNode(nTheRoot);
        });
        return menu;
    }
    const std::vector<XNode*> selection = m_tree->getSelection();
    if (selection.size() > 1) {
        if (debug)
            logDebug("XmlEditor::onContextMenu, multiSel");
        return nullptr;
    }
    if (selection.empty())
        return nullptr;
    XNode* element = selection.front();
    if (!element)
        ORV_FATAL_NULL("nSel == NULL");
    if (!types->hasChildType(element->getType())) {
        logWarning("XmlEditor1::onContextMenu, type '$' not supported", element->getType());
        return nullptr;
    }
    auto* menu = new QMenu(this);
    QMenu* add = menu->addMenu(xt(QStringLiteral("add")));
    const Scheme scheme = types->getScheme(element->getType());
    for (const Child* rule : scheme.children()) {
        const QString childType = rule->getTheType();
        // A type is offered while its limit is not reached: with a maximum of 3, two present
        // children still allow one more, and three do not.
        if (element->getCountTypedChildren(childType) >= rule->countMax())
            continue;
        QAction* a = delayedAction(add, childType, this, [this, element, childType] {
            // The document may have changed during the delay, so the pointer is looked up in the
            // tree before it is used. The remove and duplicate actions do the same.
            if (m_tree->containsNodeRecursive(element))
                addChild(element, childType);
        });
        if (const XNode* d = types->query(childType)) {
            const QString icon = d->getString(QStringLiteral("icon"), QString());
            if (!icon.isEmpty())
                a->setIcon(QIcon(cfgTree->dir + QLatin1Char('/') + icon));
        }
    }
    add->setEnabled(!add->actions().isEmpty());
    menu->addSeparator();
    QAction* remove = delayedAction(menu, QStringLiteral("remove"), this, [this, element] {
        if (m_tree->containsNodeRecursive(element))
            removeElement(element);
    });
    // Removing needs a parent, which the root lacks; the same holds for duplicating.
    remove->setEnabled(!element->isRoot());
    menu->addSeparator();
    QAction* dup = delayedAction(menu, QStringLiteral("duplicate"), this, [this, element] {
        if (m_tree->containsNodeRecursive(element))
            duplicateNode(element);
    });
    dup->setEnabled(!element->isRoot());
    menu->addSeparator();
    QMenu* move = onContextMenuMoveUpDown(*menu, element, element->parent());
    // Moving changes the order among siblings, so an only child has nowhere to go.
    move->setEnabled(element->parent() && element->parent()->size() > 1);
    return menu;
}

QMenu* XmlEditor::onContextMenuMoveUpDown(QMenu& menu, XNode* element, XNode* parent)
{
    QMenu* move = menu.addMenu(xt(QStringLiteral("move")));
    // For the root the submenu stays empty, and buildContextMenu disables it.
    if (!parent)
        return move;
    if (!element)
        ORV_FATAL_NULL("nSel == NULL");
    const int i = parent->indexOf(element);
    if (i < 0) {
        logWarning("XmlEditor::onContextMenuMoveUpDown, index < 0");
        return move;
    }
    const int last = static_cast<int>(parent->size()) - 1;
    struct Entry
    {
        const char* text;
        STACKING how;
        bool enabled;
    };
    // At index 0 of three children, last is 2: top and up are off, down and bottom are on. A
    // middle child has all four.
    const Entry entries[] = {{"top", STACK_TOP, i != 0},
                             {"up", STACK_UP, i != 0},
                             {"down", STACK_DOWN, i < last},
                             {"bottom", STACK_BOTTOM, i < last}};
    for (const Entry& e : entries) {
        QAction* a = move->addAction(QString::fromLatin1(e.text));
        a->setEnabled(e.enabled);
        // Copied for the lambda, because the entries array is gone when the action is triggered.
        const STACKING how = e.how;
        connect(a, &QAction::triggered, this, [this, element, how] { onMoveNode(element, how); });
    }
    return move;
}

void XmlEditor::onContextMenu(const XMouseEvent& e)
{
    // a child of the editor: when the window goes while the menu runs, the menu goes with it
    const QPointer<QMenu> menu(buildContextMenu());
    if (!menu)
        return;
    menu->exec(e.posGlobal());
    // If the menu was destroyed while it ran, the QPointer is null and this delete does nothing.
    delete menu.data();
}

// ---- files ----

bool XmlEditor::loadFile(const QString& file)
{
    if (debug)
        logDebug("XmlEditor::load");
    // Parsed before anything is touched, so an unreadable file leaves the present document and its
    // undo steps as they were.
    XNode* root = XNode::parseFile(file, nodeCreator);
    if (!root) {
        logError("XmlEditor::load, problems parsing '$'", file);
        return false;
    }
    XNode* before = nTheRoot;
    panelTypeEditors()->removeAll(true);
    setXmlNode(root, file);
    // Freed only after setXmlNode has moved the tree to the new root and removeAll has dropped the
    // editors of the old one.
    delete before;
    return true;
}

bool XmlEditor::saveToFile(const QString& file)
{
    XNode* root = rootNode();
    if (!root) {
        logTest("XmlEditor1::save, nRoot == nullptr");
        return false;
    }
    // A failed write keeps the file name and the undo steps. After a successful one, file becomes
    // the target of the next save and the undo history is dropped.
    if (!root->saveNodeToXml(file, QString())) {
        logError("XmlEditor::save, cannot write '$'", file);
        listenerSaveFailed.fire(file);
        return false;
    }
    strFileNameCurrent = file;
    onUndoReset();
    return true;
}

void XmlEditor::load()
{
    const QString file = XBoxFile::open_file(this, QStringLiteral("Load File"), QStringLiteral("/tmp/a.xml"),
                                             QStringLiteral("XML (*.xml)"));
    if (!file.isEmpty())
        loadFile(file);
}

void XmlEditor::save()
{
    if (debug)
        logDebug("XmlEditor::save");
    // Without a known file name nothing is written and no dialog opens; saveAs is the way to
    // choose one.
    if (strFileNameCurrent.isEmpty())
        return;
    logTest("XmlEditor1::save, strFileNameCurrent: '$'", strFileNameCurrent);
    if (rootNode() && !saveToFile(strFileNameCurrent))
        XBox::warn(this, xt(QStringLiteral("Save")),
                   xt(QStringLiteral("Cannot write the file '%1'.")).arg(strFileNameCurrent));
}

void XmlEditor::saveAs()
{
    if (debug)
        logDebug("XmlEditor::saveAs");
    if (!rootNode()) {
        logTest("XmlEditor1::saveAs, nRoot == nullptr");
        return;
    }
    const QString file = XBoxFile::save_file(this, QStringLiteral("Save File"), QStringLiteral("/tmp/a.xml"),
                                             QStringLiteral("XML (*.xml)"));
    // A cancelled dialog gives an empty name and leaves the document unsaved.
    if (file.isEmpty())
        return;
    logTest("XmlEditor1::saveAs, fileName: '$'", file);
    if (!saveToFile(file))
        XBox::warn(this, xt(QStringLiteral("Save")), xt(QStringLiteral("Cannot write the file '%1'.")).arg(file));
}

// ---- layout ----

void XmlEditor::setSplitterOrientation(bool vertical)
{
    // The flag describes the divider, Qt the direction of the panes: an upright divider belongs to
    // panes side by side, which is Qt::Horizontal.
    if (m_splitter)
        m_splitter->setOrientation(vertical ? Qt::Horizontal : Qt::Vertical);
}

bool XmlEditor::isSplitterOrientationVertical() const
{
    return m_splitter && m_splitter->orientation() != Qt::Vertical;
}

int XmlEditor::deviderPos() const
{
    return m_deviderPos;
}

void XmlEditor::moveDeviderIni(int pos)
{
    if (!m_splitter || m_splitter->count() < 2)
        return;
    // Measured along the axis on which the panes lie, as pos is too.
    const int total = m_splitter->orientation() == Qt::Horizontal ? m_splitter->width() : m_splitter->height();
    // With a total of 800, pos 300 gives 300 and 500; pos 900 would make the second size negative,
    // so it is held at 0.
    m_splitter->setSizes({pos, qMax(0, total - pos)});
    // Stored by hand, since QSplitter does not report setSizes as a splitter move.
    m_deviderPos = pos;
}

void XmlEditor::showRootOnConsole(unsigned int indent)
{
    if (XNode* root = rootNode())
        root->showContents(indent, 32, XRecord::kvAsString);
}

} // namespace orv
