/*
 * Fills a test window with the shared result layout and logs selected rows, context menu requests
 * for files and double clicks with their row and column.
 */
#include "WinResultScan.h"

#include "ResultWindowLayout_p.h"

#include "gui/PanelResults.h"

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/lumex/table/XTableViewClassic.h>

#include <QModelIndex>

namespace testTroskar {
namespace pdScan {

WinResult::WinResult() : orv::XTestWindow(nullptr, Qt::WindowFlags()) {}

WinResult::~WinResult() = default;

void WinResult::setup()
{
    // Sets m_panel and m_status, which are null before, so it must precede the listeners.
    buildResultLayout(*this, m_panel, m_status);
    m_panel->table()->listenerSelectedRow += [](int row) { orv::logDebug("WinResult::setup, row $ selected", row); };
    m_panel->listenerContextFileInfo = [](const QFileInfo& fi) {
        orv::logDebug("WinResult::setup, context menu for <$>", orv::qt::toString(fi));
    };
    // Assigned with "=", unlike the selection listener, which is added with "+=" beside those
    // already there.
    m_panel->table()->listenerDoubleClicked = [](const QModelIndex& index) {
        // An invalid index has no cell, so a fixed text is logged in its place.
        const QString where = index.isValid() ? QStringLiteral("row:%1, column:%2").arg(index.row()).arg(index.column())
                                              : QStringLiteral("QModelIndex-not-valid");
        orv::logDebug("WinResult::setup, double click <$>", where);
    };
}

} // namespace pdScan
} // namespace testTroskar
