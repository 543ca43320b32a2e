#ifndef ORV_LUMEX_WINDOWMESSAGE_H
#define ORV_LUMEX_WINDOWMESSAGE_H

#include <orv/lumex/XTestWindow.h>
#include <orv/lumex/log/InterfaceMessageView.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>

namespace orv {

class LogMessage;
class XLogWindow;

// Shows one log message in full; deletes itself when closed. The message belongs to the log model.
class ORV_LUMEX_EXPORT WindowMessage : public XTestWindow
{
public:
    WindowMessage(XLogWindow* parent, Qt::WindowFlags flags);
    ~WindowMessage() override;

    QString orvType() const override { return QStringLiteral("WindowMessage"); }

    // fills the window once; later calls change nothing
    void setLogMessage(const LogMessage* msg, const QColor& text, const QColor& background);
    const LogMessage* getLogMessage() const { return logMessage; }
    InterfaceMessageView& getView() { return view; }

private:
    const LogMessage* logMessage = nullptr;
    InterfaceMessageView view;
};

} // namespace orv

#endif
