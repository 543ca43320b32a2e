#ifndef ORV_LUMEX_INTERFACEMESSAGEVIEW_H
#define ORV_LUMEX_INTERFACEMESSAGEVIEW_H

#include <orv/lumex/lumex_export.h>

#include <QString>

namespace orv {

class LogMessage;
class Preview;
class XMemFile;
class XPanel;

// What the one-message window shows beyond the plain fields: its title and a preview of an attached
// memory block. Applications may replace it through the virtual operations.
class ORV_LUMEX_EXPORT InterfaceMessageView
{
public:
    InterfaceMessageView() = default;
    InterfaceMessageView(const InterfaceMessageView&) = delete;
    InterfaceMessageView& operator=(const InterfaceMessageView&) = delete;
    virtual ~InterfaceMessageView();

    // "LogMessage [n]", with ", #counter" of an attached block
    virtual QString createWindowTitle(const LogMessage* msg);
    // the library that logged the message, by the library id of its level word
    virtual QString libNameBeautiful(const LogMessage* msg);
    // a growable sub-panel of parent holding an image, text or hex preview of mem; null when mem is unusable
    virtual XPanel* createViewMemory(XPanel* parent, const XMemFile& mem);

    Preview* getPreview() const { return preview; }

protected:
    Preview* preview = nullptr;
};

} // namespace orv

#endif
