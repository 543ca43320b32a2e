/*
 * Shows the text form of an XML node in a dialog with a close button. The constructor creates the
 * text field and setShowNode fills it, replacing the earlier text on each call. The text is a
 * snapshot and does not follow later changes to the node.
 */
#include <orv/lumex/dialogs/DiaXmlShowSimple.h>

#include <orv/XNode.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTextEdit.h>
#include <orv/lumex/XTools.h>

namespace orv {

DiaXmlShowSimple::DiaXmlShowSimple() : XDialog(nullptr)
{
    XMainPanel* content = createContentPanel(true);
    content->setMargins(0, 0, 0, 0);
    textEdit = content->createTextEdit(QString());
    XPanel::setGrowable(textEdit);
    XPanel* row = content->createPanelHorizontal(false);
    row->setMargins(0, 0, 0, 0);
    row->createSpacer();
    XButton* close = row->createButton(xt(QStringLiteral("&close")), QString());
    close->listenerClicked.add([this] { this->close(); });
}

DiaXmlShowSimple::~DiaXmlShowSimple() = default;

void DiaXmlShowSimple::setShowNode(XNode* node)
{
    // Set as plain text so that tags appear literally instead of being taken as markup; a null
    // node empties the field.
    textEdit->setPlainText(node ? node->allAsString(0) : QString());
}

} // namespace orv
