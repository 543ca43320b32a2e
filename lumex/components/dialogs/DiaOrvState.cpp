/*
 * Reports how a program start went: program, command, parameters, log messages and errors with the
 * exit code. setInfos builds the dialog from its arguments and leaves out the sections that are
 * empty. The Copy button runs reportText on the same arguments, so the clipboard text is made from
 * the data and not read back from the widgets.
 */
#include <orv/lumex/dialogs/DiaOrvState.h>

#include <orv/ErrorHandling.h>
#include <orv/XPrint.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XButtonGroup.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XListBox.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTools.h>

namespace orv {

namespace {

const QString kSeparator = QStringLiteral("--------------------------");

// The monospaced font keeps columns inside the log rows aligned. The list is returned so that the
// caller can adjust it, as the error section does with height and colours.
XListBox* addList(XPanel* panel, const QStringList& rows)
{
    XListBox* list = panel->createListBox(QString());
    list->setFont(XTools::getMonoFont(12));
    list->addItems(rows);
    XPanel::setGrowable(list);
    return list;
}

} // namespace

DiaOrvState::DiaOrvState() : XDialog(nullptr) {}

DiaOrvState::~DiaOrvState() = default;

void DiaOrvState::setInfos(const StartTestParameter& params, const QStringList& messages, const QStringList& errors,
                           int exitCode)
{
    XMainPanel* content = createContentPanel(true);
    XLineEdit* program = content->createLabelLineEdit(QStringLiteral("Program:"), 80, params.program, true);
    program->setMinimumWidth(400);
    content->createLabelLineEdit(QStringLiteral("Command:"), 80, params.command, true);
    if (!params.items.empty()) {
        // All parameters share one line: the items a=1 and b=2 become "--a 1 --b 2 " with a
        // trailing blank. reportText gives each parameter a line of its own instead.
        QString line;
        for (const auto& item : params.items)
            line += QStringLiteral("--") + item.first + QLatin1Char(' ') + item.second + QLatin1Char(' ');
        content->createLabelLineEdit(QStringLiteral("Parameter:"), 80, line, false);
    }
    if (!messages.isEmpty()) {
        content->createLineHorizontal(2, Qt::darkGreen);
        content->createLabel(QStringLiteral("Log Messages:"), false);
        addList(content, messages);
    }
    if (!errors.isEmpty()) {
        content->createLineHorizontal(2, Qt::darkGreen);
        XPanel* row = content->createPanelHorizontal(false);
        row->setSpacing(0);
        row->setMargins(0, 0, 0, 0);
        row->createLabel(xprintF("Log Error Messages - Error Code:$ - $", exitCode, exitOrvErrorCodeToString(exitCode)),
                         false);
        row->createSpacer();
        XListBox* list = addList(content, errors);
        // The height limit leaves the room to the message list when both lists are present; longer
        // error lists scroll.
        list->setMaximumHeight(70);
        list->setStyleSheet(QStringLiteral(
            "QListWidget::item {background-color: #F78181;}QListWidget::item:selected {background-color: red;}"));
    }
    // Without a list nothing in the dialog takes up the spare height, so a spacer does it and
    // keeps the buttons at the bottom.
    if (messages.isEmpty() && errors.isEmpty())
        content->createSpacer();
    content->createLineHorizontal(2, Qt::darkGreen);
    XPanel* buttons = content->createPanelHorizontal(false);
    buttons->createSpacer();
    XButton* copy =
        buttons->createButtonIcon(QStringLiteral("Copy"), QStringLiteral(":/res/icons/clipboard.png"), QString());
    // The click handler holds pointers to the caller's objects, not copies, and reads them only
    // when Copy is pressed. params, messages and errors must therefore stay alive and unmoved as
    // long as the dialog can be clicked; temporaries must not be passed. exitCode is captured by
    // value and has no such limit.
    const StartTestParameter* p = &params;
    const QStringList* m = &messages;
    const QStringList* e = &errors;
    copy->listenerClicked.add([this, p, m, e, exitCode] { copyToClipboard(*p, *m, *e, exitCode); });
    XButton* ok =
        buttons->createButtonIcon(QStringLiteral("OK"), QStringLiteral(":/res/icons/ok-apply.png"), QString());
    ok->listenerClicked.add([this] { accept(); });
    setWidgetFirstFocus(ok);
}

// Builds the report as plain text from its arguments alone. With no items and no messages, one
// error and exit code 3, the result has five lines: program, command, separator, the error heading
// with the number 3 and its text, and the error itself.
QString DiaOrvState::reportText(const StartTestParameter& params, const QStringList& messages,
                                const QStringList& errors, int exitCode)
{
    QStringList lines;
    lines << QStringLiteral("Program:") + params.program << QStringLiteral("Command:") + params.command;
    if (!params.items.empty()) {
        lines << QStringLiteral("Parameter:");
        for (const auto& item : params.items)
            lines << QStringLiteral("  --") + item.first + QLatin1Char(' ') + item.second;
    }
    if (!messages.isEmpty())
        lines << kSeparator << QStringLiteral("Log Messages:") << messages;
    if (!errors.isEmpty()) {
        lines << kSeparator
              << QStringLiteral("Log Error Messages - Error Code:") + QString::number(exitCode) + QStringLiteral(" - ")
                     + exitOrvErrorCodeToString(exitCode)
              << errors;
    }
    QString text;
    // A newline follows every line, the last one included, so the report ends with a line break.
    for (const QString& l : lines)
        text += l + QLatin1Char('\n');
    return text;
}

void DiaOrvState::copyToClipboard(const StartTestParameter& params, const QStringList& messages,
                                  const QStringList& errors, int exitCode)
{
    XClipboard::setText(reportText(params, messages, errors, exitCode));
}

} // namespace orv
