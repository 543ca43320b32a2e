#ifndef ORV_LUMEX_DIALOGS_DIAXMLSHOWSIMPLE_H
#define ORV_LUMEX_DIALOGS_DIAXMLSHOWSIMPLE_H

#include <orv/lumex/XDialog.h>
#include <orv/lumex/lumex_export.h>

namespace orv {

class XTextEdit;
struct XNode;

// A node shown as XML text, with a close button.
class ORV_LUMEX_EXPORT DiaXmlShowSimple : public XDialog
{
public:
    DiaXmlShowSimple();
    ~DiaXmlShowSimple() override;

    QString orvType() const override { return QStringLiteral("DiaXmlShowSimple"); }
    void setShowNode(XNode* node);
    XTextEdit* getTextEdit() const { return textEdit; }

private:
    XTextEdit* textEdit = nullptr;
};

} // namespace orv

#endif
