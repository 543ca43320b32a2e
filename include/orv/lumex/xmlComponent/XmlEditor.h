#ifndef ORV_LUMEX_XMLCOMPONENT_XMLEDITOR_H
#define ORV_LUMEX_XMLCOMPONENT_XMLEDITOR_H

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/XNode.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/lumex_export.h>
#include <orv/lumex/xmlComponent/XMLTreeComponent.h>

#include <QStack>

#include <functional>

class QMenu;

namespace orv {

class Scheme;
class XMLTreeConfig;
class XPanelTypeEditors;
class XScrollPane;
class XSplitter;
class XVScrollPanel;
class XmlNodeCreator;

// One recorded state: a deep copy of the document and the path of the selected element.
struct UndoItem
{
    XNode* root = nullptr;
    QStack<int> selection;
};

// The recorded states, last on top.
class Undo : public QStack<UndoItem>
{};

// Edits one XML document through the tree (left) and a panel of typed editors for the
// attributes of the selected element (right), with undo of every change.
class ORV_LUMEX_EXPORT XmlEditor : public XPanel
{
public:
    XmlEditor(QWidget* parent = nullptr);
    ~XmlEditor() override;

    XEventListener<std::function<void()>> listenerUndoAdded;
    XEventListener<std::function<void()>> listenerUndoEmpty;
    // told the file and the reason when writing a document failed
    XEventListener<std::function<void(const QString&)>> listenerSaveFailed;

    // builds the panel; a null configuration or one without type description is fatal
    void ini(XMLTreeConfig* cfg);
    void setXmlNode(XNode* root, const QString& fileName);
    // the file dialogs
    void load();
    void save();
    void saveAs();
    // the work behind them, without dialogs: the parsed document replaces the shown one only
    // when the parse succeeds; a failed write keeps the history and answers false
    bool loadFile(const QString& file);
    bool saveToFile(const QString& file);

    XNode* rootNode() const;
    XNode* getSelectedNode() const;
    void clearSelection();
    QString fileNameCurrent() const { return strFileNameCurrent; }
    bool isDirty() const { return !undoStack.isEmpty(); }
    int countUndoItems() const { return undoStack.size(); }

    void onPrepareUndo();
    void onUndo();
    void onUndoReset();
    void onSelectionTree(const XNodeSelectionEvent& ev);
    void onConfirmation(XNode* element, XPanelTypeEditors* panel);
    void onOK();
    XPanelTypeEditors* panelTypeEditors() const;

    // the editing operations of the context menu
    XNode* addChild(XNode* element, const QString& type);
    void removeElement(XNode* element);
    void duplicateNode(XNode* element);
    // a drop onto the dragged element itself or onto one of its descendants is refused
    void dragDrop(XNode* dragged, XNode* target);
    void onMoveNode(XNode* element, STACKING how);
    // the context menu of the selected element (null when none is offered); owned by the caller
    QMenu* buildContextMenu();

    void setNodeCreator(XmlNodeCreator* c) { nodeCreator = c; }
    XmlNodeCreator* getNodeCreator() const { return nodeCreator; }
    void setEditor_header(const std::function<void(const Scheme&, const XNode*, XPanelTypeEditors*)>& f)
    {
        editorHeader = f;
    }
    std::function<void(const Scheme&, const XNode*, XPanelTypeEditors*)> getEditor_header() const
    {
        return editorHeader;
    }
    void setEditor_extension(const std::function<void(const XNode*, XPanelTypeEditors*)>& f) { editorExtension = f; }
    std::function<void(const XNode*, XPanelTypeEditors*)> getEditor_extension() const { return editorExtension; }
    void setOnEditNodeAttribute(const std::function<QString(const QString&, XNode*)>& f) { onEditAttribute = f; }
    std::function<QString(const QString&, XNode*)> getOnEditNodeAttribute() const { return onEditAttribute; }
    virtual void setDebug(bool on) { debug = on; }
    bool isDebug() const { return debug; }
    void setSplitterOrientation(bool vertical);
    bool isSplitterOrientationVertical() const;
    int deviderPos() const;
    void moveDeviderIni(int pos);
    void showRootOnConsole(unsigned int indent);
    XMLTreeComponent* treeComponent() const { return m_tree; }
    QString toString() override { return QStringLiteral("XmlEditor"); }

protected:
    void onContextMenu(const XMouseEvent& e);
    QMenu* onContextMenuMoveUpDown(QMenu& menu, XNode* element, XNode* parent);

private:
    void reshowAndSelect(XNode* deselect, XNode* open, XNode* select);

    XMLTreeConfig* cfgTree = nullptr;
    XNode* nTheRoot = nullptr;
    QString strFileNameCurrent;
    Undo undoStack;
    std::function<void(const Scheme&, const XNode*, XPanelTypeEditors*)> editorHeader;
    std::function<void(const XNode*, XPanelTypeEditors*)> editorExtension;
    std::function<QString(const QString&, XNode*)> onEditAttribute;
    XmlNodeCreator* nodeCreator = nullptr;
    XAtomic<bool> debug{false};
    XMLTreeComponent* m_tree = nullptr;
    XScrollPane* m_treePane = nullptr;
    XVScrollPanel* m_editorPane = nullptr;
    XSplitter* m_splitter = nullptr;
    int m_deviderPos = -1;
};

} // namespace orv

#endif
