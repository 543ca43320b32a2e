/*
 * Edits typed values in a dialog whose fields are generated from a description node and filled
 * from a values node. OK closes the dialog only if the fields parse and writes nothing itself, so
 * the caller fetches the values with contentsToNode. Accept makes the same check but writes into
 * the values node at once and leaves the dialog open.
 */
#include <orv/lumex/dialogs/XTypeDialog.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/LogLevel.h>
#include <orv/XNode.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/editors/XPanelTypeEditors.h>

#include <QPalette>
#include <QPointer>

namespace orv {

// Both nodes are kept as plain pointers, and Accept writes through nValues, so values has to live
// as long as the dialog is in use.
XTypeDialog::XTypeDialog(const XNode* description, XNode* values, bool withAccept, bool withCancel)
    : XDialog(nullptr), nDescription(description), nValues(values)
{
    XMainPanel* content = createContentPanel(true);
    panelEditors = content->createPanelTypeEditors(true, false, XPanel::QMARGINS_INVALID);
    panelEditors->fromXML(description, nullptr);
    panelEditors->updateContents(description, values);
    content->createSpacer();
    content->createLineHorizontal(2, Qt::darkGreen);

    XPanel* row = content->createPanelHorizontal(false);
    btOk = row->createButton(xt(QStringLiteral("OK")), QString());
    btOk->listenerClicked.add([this] {
        logTest("OK");
        accept();
    });
    // Accept needs a values node, because contentsToNode treats null as fatal.
    if (withAccept) {
        btAccept = row->createButton(xt(QStringLiteral("Accept")), QString());
        btAccept->listenerClicked.add([this] {
            logTest("Accept");
            if (!checkParse())
                return;
            contentsToNode(nValues, true);
            if (nValues)
                nValues->showContents(4, LOG_DEBUG, AbstractXRecord::kvAsString);
        });
    }
    if (withCancel) {
        btCancel = row->createButton(xt(QStringLiteral("Cancel")), QString());
        btCancel->listenerClicked.add([this] {
            logTest("Cancel");
            reject();
        });
    }
    row->createSpacer();
}

XTypeDialog::~XTypeDialog() = default;

void XTypeDialog::accept()
{
    if (checkParse())
        XDialog::accept();
}

bool XTypeDialog::checkParse() const
{
    logDebug("XTypeDialog::checkParse");
    return panelEditors->parseAll();
}

// Colours the editor red for ms milliseconds. The Window colour is painted only with auto-fill on,
// so that flag is switched on and later restored together with the palette.
void XTypeDialog::flashRed(AbstractEditor* editor, int ms)
{
    const QPalette before = editor->palette();
    const bool fillBefore = editor->autoFillBackground();
    QPalette red = before;
    red.setColor(QPalette::Window, Qt::red);
    editor->setAutoFillBackground(true);
    editor->setPalette(red);
    // The editor may be deleted before the time is up; the guard is then null and nothing is
    // restored.
    QPointer<AbstractEditor> guard(editor);
    XTools::run_in_gui_thread(
        [guard, before, fillBefore] {
            if (!guard)
                return;
            guard->setPalette(before);
            guard->setAutoFillBackground(fillBefore);
        },
        static_cast<unsigned int>(ms));
}

// Writes the parsed fields into node. A field that fails is skipped, flashes and takes the focus,
// while the others are still written, so the node can end up with new and old values side by side.
// If several fail, the last one keeps the focus.
void XTypeDialog::contentsToNode(XNode* node, bool create)
{
    if (!node)
        ORV_FATAL_NULL(QStringLiteral("node == NULL"));
    for (AbstractEditor* editor : panelEditors->getEditors()) {
        const QString name = editor->objectName();
        if (!editor->parseField()) {
            logWarning(4, "'$': PARSE PROBLEM", name);
            flashRed(editor, 1000);
            editor->setFocus();
            continue;
        }
        // Without create only existing attributes are overwritten: if the node has a but not b, a
        // is set and b is merely logged.
        if (create || node->hasAttribute(name)) {
            node->setString(name, editor->valueCurrentAsXMLString());
            continue;
        }
        logWarning("XTypeDialog::contentsToNode, field '$' does not exist within:$", name,
                   nValues ? nValues->toString() : QString());
    }
}

EditorUserDefined* XTypeDialog::getUserDefinedEditor(const QString& name) const
{
    // The result is null as well if the editor found under that name has another type, so callers
    // have to check it.
    return dynamic_cast<EditorUserDefined*>(panelEditors->getEditorByName(name));
}

} // namespace orv
