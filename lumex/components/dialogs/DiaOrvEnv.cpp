/*
 * Modal dialog that shows the program's start path and command above an HTML table of the
 * environment variables. The table is built once, in the constructor, so it is a snapshot of the
 * moment the dialog was opened. Each value is masked by its key first and HTML-escaped afterwards,
 * on its way into the page.
 */
#include <orv/lumex/dialogs/DiaOrvEnv.h>

#include <orv/EnvTools.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XModal.h>

#include <QProcessEnvironment>

#include <algorithm>

namespace orv {

namespace {

// Selects the variables printed in bold: PATH gets font weight 800, LANG gets 400. The comparison
// is exact and case-sensitive, so Path would not match.
bool isFrameworkKey(const QString& key)
{
    static const QStringList bold = {
        QStringLiteral("PATH"),  QStringLiteral("ORVPATH"), QStringLiteral("ORVTESTING"), QStringLiteral("USERNAME"),
        QStringLiteral("QTDIR"), QStringLiteral("HOME"),    QStringLiteral("HOMEPATH"),   QStringLiteral("HOMEDRIVE")};
    return bold.contains(key);
}

} // namespace

QString DiaOrvEnv::environmentPage()
{
    QStringList keys = QProcessEnvironment::systemEnvironment().keys();
    // The order is by character code, so capitals come before lower-case letters: ZONE stands
    // before editor.
    std::sort(keys.begin(), keys.end());
    QString html = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n<html>\n<body>\n");
    html += QStringLiteral("<table>");
    for (const QString& key : keys) {
        // The quotation marks are part of the string because it is inserted directly after style=
        // in the cells below.
        const QString style = QStringLiteral("\"font-size:12px;font-weight:%1;\"")
                                  .arg(isFrameworkKey(key) ? QStringLiteral("800") : QStringLiteral("400"));
        // outside text: escaped, and secret-looking values never shown
        const QString value = maskSecretValue(key, getEnv(key));
        html += QStringLiteral("<tr>");
        html += QStringLiteral("<td style=%1>%2</td>").arg(style, key.toHtmlEscaped());
        // The two-argument form of arg fills both markers in one pass, so a %1 or %2 that happens
        // to be in a variable's value stays as plain text.
        html += QStringLiteral("<td style=%1>%2</td>").arg(style, value.toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

DiaOrvEnv::DiaOrvEnv(QWidget* parent) : XDialog(parent)
{
    XMainPanel* content = createContentPanel(true);
    // Without a kernel the default-constructed parameters supply the two fields, so the dialog
    // also opens when no kernel is running.
    StartTestParameter start;
    if (KernelGUI* kernel = KernelGUI::kernelGuiOrNull())
        start = kernel->getStartTestParameter();
    content->createLabelLineEdit(QStringLiteral("path"), 100, start.program, true);
    content->createLabelLineEdit(QStringLiteral("cmd"), 100, start.command, true);
    browser = content->createBrowser(true);
    browser->setHtml(environmentPage());
    XPanel* row = content->createPanelHorizontal(false);
    row->createSpacer();
    XButton* ok = row->createButtonIcon(QStringLiteral("OK"), QStringLiteral(":/res/icons/ok-apply.png"), QString());
    ok->setDefault(true);
    ok->listenerClicked.add([this] { accept(); });
    row->createSpacer();
    listenerShown.add([ok] { ok->setFocus(Qt::OtherFocusReason); });
}

DiaOrvEnv::~DiaOrvEnv() = default;

void DiaOrvEnv::show(QWidget* parent)
{
    XModal<DiaOrvEnv> dia(parent);
    dia->setTitle(QStringLiteral("Orvane / Environment"));
    dia->setMinimumSize(500, 680);
    dia.exec();
}

} // namespace orv
