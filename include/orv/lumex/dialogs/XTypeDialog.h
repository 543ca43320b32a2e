#ifndef ORV_LUMEX_DIALOGS_XTYPEDIALOG_H
#define ORV_LUMEX_DIALOGS_XTYPEDIALOG_H

#include <orv/lumex/XDialog.h>
#include <orv/lumex/lumex_export.h>

namespace orv {

class AbstractEditor;
class EditorUserDefined;
class XButton;
class XPanelTypeEditors;
struct XNode;

// Edits the attributes of a node through typed editors built from a description node. OK closes
// only when every editor's text parses; "Accept" writes into the value node and stays open.
class ORV_LUMEX_EXPORT XTypeDialog : public XDialog
{
public:
    XTypeDialog(const XNode* description, XNode* values, bool withAccept, bool withCancel);
    ~XTypeDialog() override;

    QString orvType() const override { return QStringLiteral("XTypeDialog"); }
    void accept() override;

    bool checkParse() const;
    // writes the value of every editor that parses; missing attributes only with create
    void contentsToNode(XNode* node, bool create);
    XPanelTypeEditors* getPanelEditors() const { return panelEditors; }
    EditorUserDefined* getUserDefinedEditor(const QString& name) const;

    XButton* getOk() const { return btOk; }
    XButton* getAccept() const { return btAccept; }
    XButton* getCancel() const { return btCancel; }

private:
    static void flashRed(AbstractEditor* editor, int ms);

    const XNode* nDescription;
    XNode* nValues;
    XPanelTypeEditors* panelEditors = nullptr;
    XButton* btOk = nullptr;
    XButton* btAccept = nullptr;
    XButton* btCancel = nullptr;
};

} // namespace orv

#endif
