#include <orv/lumex/XTools.h>

#include <orv/EnvTools.h>
#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>

#include <QDialog>
#include <QFrame>
#include <QIcon>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {

namespace {

const QString kBounds = QStringLiteral("bounds");

QRect boundsFromNode(const XNode* node, const QRect& def)
{
    const QStringList parts = node->getString(kBounds).split(QLatin1Char(','));
    if (parts.size() != 4)
        return def;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return def;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return def;
    return QRect(v[0], v[1], v[2], v[3]);
}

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
        if (!parent)
            box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        return;
    }
    box->addButton(QStringLiteral("OK"), QMessageBox::NoRole);
    QPushButton* envButton = box->addButton(xt(QStringLiteral("Show env")), QMessageBox::AcceptRole);
    envButton->setToolTip(xt(QStringLiteral("Show Environment Variables of this process")));
    box->exec();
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

    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    if (!iconPath.isEmpty())
        dialog.setWindowIcon(QIcon(iconPath));
    auto* content = new QVBoxLayout(&dialog);
    content->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame;
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("environmentList"));
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    frameLayout->addWidget(list, 1);
    content->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    auto* close = new QPushButton(xt(QStringLiteral("&Close Window")));
    buttons->addWidget(close);
    content->addLayout(buttons);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);

    // values of secret-looking names are masked; the list shows plain text, no markup
    list->addItems(environmentLines());

    dialog.setGeometry(boundsFromNode(node, QRect(50, 50, 600, 400)));
    dialog.exec();
    boundsToNode(node, dialog.geometry());
}

} // namespace orv
