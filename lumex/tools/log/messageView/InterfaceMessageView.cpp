/*
 * Supplies what a message view needs: a window title, a readable name for the library a message
 * came from, and a panel that previews an attachment. createViewMemory picks an image, text or hex
 * preview by MIME type and keeps it in preview, which the next successful call or the destructor
 * deletes.
 */
#include <orv/lumex/log/InterfaceMessageView.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/LogAttachment.h>
#include <orv/LogMessage.h>
#include <orv/OrvLibraries.h>
#include <orv/XMemFile.h>
#include <orv/lumex/Preview.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/PreviewHex.h>
#include <orv/lumex/PreviewImage.h>
#include <orv/lumex/XPanel.h>

namespace orv {

InterfaceMessageView::~InterfaceMessageView()
{
    logDebug("InterfaceMessageView::~InterfaceMessageView");
    // Deleting null does nothing, so this also holds when no preview was made.
    delete preview;
}

// Message 42 with attachment block 7 gives "LogMessage [42], #7"; without an attachment the part
// after the bracket is left out.
QString InterfaceMessageView::createWindowTitle(const LogMessage* msg)
{
    if (!msg)
        return QStringLiteral("LogMessage - nullptr!");
    QString title = xprintF("LogMessage [$]", msg->getNumber());
    if (const LogAttachment* mem = msg->getAttachment())
        title += QStringLiteral(", #") + QString::number(mem->getCounterMemBlock());
    return title;
}

QString InterfaceMessageView::libNameBeautiful(const LogMessage* msg)
{
    if (!msg)
        return QStringLiteral("location-0-?");
    // The library is derived from the log level value alone; an id not listed ends up as "unknown
    // location".
    switch (getLibraryID(msg->getLogLevel())) {
    case 100:
        return QStringLiteral("base - runtime, logging, files, data tree and XML");
    case 200:
        return QStringLiteral("lumex - GUI framework, windows, widgets and tool windows");
    case 300:
        return QStringLiteral("lib-300 - further framework library (3-D scenes)");
    case 400:
        return QStringLiteral("lib-400 - further framework library (devices)");
    case 500:
        return QStringLiteral("lib-500 - further framework library (network services)");
    case 1000:
        return QStringLiteral("app - the application");
    default:
        return QStringLiteral("unknown location");
    }
}

XPanel* InterfaceMessageView::createViewMemory(XPanel* parent, const XMemFile& mem)
{
    if (!parent)
        ORV_FATAL_NULL(QStringLiteral("panelParent == NULL"));
    // Checked before the old preview is deleted, so a failed call leaves it in place.
    if (mem.size() == 0 || !mem.isOK()) {
        logError("InterfaceMessageView::createViewMemory, !mem");
        return nullptr;
    }
    delete preview;
    const XMimeType& mime = mem.getMimeType();
    // Order matters: images first, then text, and hex takes the rest, so preview is set on each
    // path.
    if (mime.isQtImage())
        preview = new PreviewImage();
    else if (mime.isText())
        preview = new PreviewAscii();
    else
        preview = new PreviewHex();
    preview->ini();
    preview->set_mem_file(mem);
    XPanel* panel = parent->createPanelVertical(true);
    panel->setMargins(2, 2, 2, 2);
    panel->add(preview->widget_preview(), true);
    return panel;
}

} // namespace orv
