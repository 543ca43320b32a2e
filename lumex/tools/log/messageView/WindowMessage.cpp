/*
 * Shows a single log message in a window of its own. setLogMessage() builds the content once, from
 * top to bottom: the rows of fields, then either a panel for the attachment or a spacer, then the
 * OK button. The rows come from addRow(), while the view member supplies the window title and the
 * display of the attachment's bytes.
 */
#include <orv/lumex/log/WindowMessage.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/LogAttachment.h>
#include <orv/LogLevel.h>
#include <orv/LogMessage.h>
#include <orv/MD5.h>
#include <orv/OrvTime.h>
#include <orv/StringTools.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/log/XLogWindow.h>
#include <orv/lumex/XTools.h>

namespace orv {

namespace {

// a row of a right-aligned label and a read-only field; the field's object name is the label text
void addRow(XPanel* parent, const QString& label, const QString& value)
{
    XPanel* row = parent->createPanelHorizontal(false);
    row->setMargins(0, 0, 0, 0);
    XLabel* l = row->createLabel(label, false);
    l->setMinimumWidth(100);
    l->setAlignmentRightV();
    XLineEdit* edit = row->createLineEdit(value, true);
    edit->setReadOnly(true);
    edit->setObjectName(label);
    // Qt leaves the cursor behind the last character, so a value longer than the field would show
    // its end; at 0 the start is visible.
    edit->setCursorPosition(0);
}

} // namespace

WindowMessage::WindowMessage(XLogWindow* parent, Qt::WindowFlags flags) : XTestWindow(parent, flags)
{
    setCloseOnKeyEscape();
    setDeleteOnClose(true);
}

WindowMessage::~WindowMessage()
{
    logDebug("WindowMessage::~WindowMessage");
}

// Takes one message for the window's whole life: a null pointer is fatal, and a second call
// returns before it touches the content, so no rows are added twice. Of the two colours only the
// background is used.
void WindowMessage::setLogMessage(const LogMessage* msg, const QColor&, const QColor& background)
{
    if (!msg)
        ORV_FATAL_NULL(QStringLiteral("lm == NULL"));
    if (logMessage)
        return;
    logMessage = msg;
    setTitle(view.createWindowTitle(msg));

    XMainPanel* content = createContentPanel(true);
    content->setMargins(5, 0, 5, 0);
    XPanel* fields = content->createPanelVertical(false);
    fields->setMargins(0, 0, 0, 0);
    fields->setSpacing(2);
    addRow(fields, QStringLiteral("Number"), formatFillZero(6, msg->getNumber()));
    addRow(fields, QStringLiteral("Log Level"), QString::fromLatin1(logLevelToString(msg->getLogLevel())));
    addRow(fields, QStringLiteral("Time"), msg->getTimeStamp().getTimeString(0x170));
    QString thread = QString::number(msg->getThreadID());
    if (msg->isMainThread())
        thread += QStringLiteral(" (MAIN-THREAD)");
    addRow(fields, QStringLiteral("Thread ID"), thread);
    addRow(fields, QStringLiteral("Message"), msg->toString());
    fields->setBackground(background);

    if (const LogAttachment* mem = msg->getAttachment()) {
        XPanel* memPanel = content->createPanelVertical(true);
        memPanel->setSpacing(2);
        memPanel->setMargins(0, 0, 0, 0);
        addRow(memPanel, QStringLiteral("XMem"),
               format1000(static_cast<long long>(mem->size())) + QStringLiteral(" bytes"));
        addRow(memPanel, QStringLiteral("MimeType"), mem->getMimeType().toString());
        MD5 md5;
        // An attachment of size 0 skips update(), so mem() is not read; finalize() still runs and
        // the row shows the digest of empty input.
        if (mem->size() > 0)
            md5.update(mem->mem(), static_cast<unsigned int>(mem->size()));
        md5.finalize();
        addRow(memPanel, QStringLiteral("MD5"), md5.hexdigest(true, true));
        if (mem->getMimeType().hasURL())
            addRow(memPanel, QStringLiteral("File (URL)"), mem->getMimeType().url());
        // When no view is made for the bytes, the spacer takes its place below the rows.
        if (!view.createViewMemory(memPanel, *mem)) {
            logDebug("WindowMessage::setLogMessage, no view memory?");
            memPanel->createSpacer();
        }
    } else {
        content->createSpacer();
    }

    XPanel* bottom = content->createPanelHorizontal(false);
    XButton* ok = bottom->createButton(xt(QStringLiteral("OK")), QString());
    ok->setObjectName(QStringLiteral("OK"));
    *ok += [this]() { close(); };
    bottom->createSpacer();
}

} // namespace orv
