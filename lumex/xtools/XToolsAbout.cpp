/*
 * Builds the about box and the window that lists this process's environment variables. The about
 * box can carry a button that leads on to the listing; the box is run and deleted first, and the
 * listing then opens over the same parent. Both text builders take a fresh snapshot of the
 * environment, sort it by name and mask the values before returning them. The listing's position
 * and size are kept in a node under the application node, which the window gets before it runs and
 * which is written afterwards.
 */
#include <orv/lumex/XTools.h>

#include <orv/EnvTools.h>
#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XDialog.h>
#include <orv/lumex/XListBox.h>
#include <orv/lumex/XModal.h>
#include <orv/lumex/XSpacer.h>

#include <QFrame>
#include <QIcon>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {

namespace {

const QString kBounds = QStringLiteral("bounds");

// One text holds x, y, width and height in that order: a window at 50,50 that is 600 wide and 400
// high gives "50,50,600,400".
void boundsToNode(XNode* node, const QRect& r)
{
    node->setString(kBounds, QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
}

} // namespace

QStringList XTools::environmentLines()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList keys = env.keys();
    std::sort(keys.begin(), keys.end());
    QStringList lines;
    for (const QString& key : keys)
        lines << key + QLatin1Char('=') + maskSecretValue(key, env.value(key));
    return lines;
}

// Masking works on the raw value and escaping comes last, so the masking never sees entities, and
// an angle bracket or ampersand in a name or value does not break the table.
QString XTools::environmentHtml()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList keys = env.keys();
    std::sort(keys.begin(), keys.end());
    QString html = QStringLiteral("<table>\n");
    for (const QString& key : keys) {
        html += QStringLiteral("<tr><td>") + key.toHtmlEscaped() + QStringLiteral("</td><td>")
                + maskSecretValue(key, env.value(key)).toHtmlEscaped() + QStringLiteral("</td></tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

void XTools::showAboutOrv(QWidget* parent, const QString& title, const QString& text, const QString& imagePath,
                          bool withEnvButton)
{
    const QPixmap img(imagePath);
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(title);
    box->setText(text);
    if (img.isNull())
        logTest("::aboutOrv, img == nullptr");
    else
        box->setIconPixmap(img);
    if (!withEnvButton) {
        // Without a parent nothing else would delete the box, so it deletes itself on closing;
        // with one it lives until the parent goes. show() returns at once, so this path does not
        // wait for the user.
        if (!parent)
            box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        return;
    }
    box->addButton(QStringLiteral("OK"), QMessageBox::NoRole);
    auto* envButton =
        new XButton(xt(QStringLiteral("Show env")), xt(QStringLiteral("Show Environment Variables of this process")));
    box->addButton(envButton, QMessageBox::AcceptRole);
    // the parent may go while the box runs, and the box with it
    const QPointer<QMessageBox> guard(box);
    box->exec();
    // A given parent takes its child box with it, so a box that is still there also proves that
    // parent may be used below.
    if (!guard)
        return;
    // Read before the delete, because the box owns the button and the record of the click.
    const bool showEnvironment = box->clickedButton() == envButton;
    delete box;
    if (showEnvironment)
        showEnv(parent, QStringLiteral("Orvane Environment"), QStringLiteral(":/res/icons/ov_64x64.png"));
}

void XTools::showEnv(QWidget* parent, const QString& title, const QString& iconPath)
{
    KernelGUI* kernel = KernelGUI::kernelGuiOrNull();
    XNode* app = kernel ? kernel->getNodeApp() : nullptr;
    if (!app)
        return;
    XNode* node = app->getCreateNode(QStringLiteral("WinShowEnvironment"), QString());

    XModal<XDialog> owned(parent);
    XDialog& dialog = *owned;
    dialog.setTitle(title);
    if (!iconPath.isEmpty())
        dialog.setWindowIcon(QIcon(iconPath));
    auto* content = new QVBoxLayout(&dialog);
    content->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame;
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto* list = new XListBox;
    list->setObjectName(QStringLiteral("environmentList"));
    QSizePolicy grow(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    grow.setHorizontalStretch(1);
    grow.setVerticalStretch(1);
    list->setSizePolicy(grow);
    frameLayout->addWidget(list, 1);
    content->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(new XSpacer, 1);
    auto* close = new XButton(xt(QStringLiteral("&Close Window")), QString());
    buttons->addWidget(close);
    content->addLayout(buttons);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);

    // values of secret-looking names are masked; the list shows plain text, no markup
    list->addItems(environmentLines());

    // stored bounds win over the default ones
    dialog.setNodeWin(node);
    dialog.setBounds(50, 50, 600, 400);
    owned.exec();
    // The parent can take the dialog with it while it runs; then there are no bounds to read and
    // the stored ones stay.
    if (owned.alive())
        boundsToNode(node, dialog.getBounds());
}

} // namespace orv
