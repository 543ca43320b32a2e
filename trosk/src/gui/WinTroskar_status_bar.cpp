// The status bar of the main window: path and size of the file shown last.
#include "gui/WinTroskar.h"

#include "gui/FileResultSort.h"

#include "gui/config/WinTroskarConfig.h"

#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/ThreadTools.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XStatusBar.h>
#include <orv/lumex/XTools.h>

#include <QPointer>

namespace troskar {

void WinTroskar::setup_status_bar()
{
    if (labelStatus) {
        orv::logDebug("WinTroskar_status_bar::setup_status_bar, already set !");
        return;
    }
    if (!statusBar)
        statusBar = get_status_bar();
    labelStatus = new orv::XLabel(QString(), QString());
    labelStatus->setAlignmentCenterHV();
    labelStatus->setObjectName(QStringLiteral("labelStatus"));
    // a long path is cut in its middle and never widens the window
    labelStatus->setElideMode(Qt::ElideMiddle);
    statusBar->addWidget(labelStatus, 1);
    statusBar->setVisible(cfg.flagStatusBar);
}

QString WinTroskar::status_text(const QFileInfo& fi)
{
    if (fi.isDir())
        return orv::xprintF("[$]", fi.absoluteFilePath());
    return orv::xprintF("$  ( $ )", fi.absoluteFilePath(),
                        orv::formatBytes(static_cast<double>(FileResultSort::sizeOf(fi))));
}

void WinTroskar::set_status_bar_file(QWidget* widget, const QFileInfo& fi)
{
    if (!widget)
        return;
    WinTroskar* win = nullptr;
    for (QWidget* w = widget; w && !win; w = w->parentWidget())
        win = dynamic_cast<WinTroskar*>(w);
    if (!win || !win->labelStatus)
        return;
    QPointer<orv::XLabel> label(win->labelStatus);
    const QString text = status_text(fi);
    orv::qt::run_in_Gui_Thread(
        [label, text]() {
            if (label)
                label->setText(text);
        },
        0);
}

void WinTroskar::show_status_bars()
{
    const bool on = cfg.flagStatusBar;
    for (orv::AbstractWindow* w : orv::XTools::getAbstractWindows(true, false)) {
        if (auto* main = dynamic_cast<WinTroskar*>(w)) {
            if (main->statusBar)
                main->statusBar->setVisible(on);
        }
    }
}

} // namespace troskar
