/*
 * Fills a test window with the shared result layout and logs the selected row and each file or
 * search result for which a context menu is requested.
 */
#include "WinResultFull.h"

#include "ResultWindowLayout_p.h"

#include "dadi/FileResult.h"
#include "gui/PanelResults.h"

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/lumex/table/XTableViewClassic.h>

namespace testTroskar {
namespace pd {

WinResult::WinResult() : orv::XTestWindow(nullptr, Qt::WindowFlags()) {}

WinResult::~WinResult() = default;

void WinResult::setup()
{
    // Has to come first: both pointers are null until this call sets them, and the listeners below
    // are attached through m_panel.
    buildResultLayout(*this, m_panel, m_status);
    m_panel->table()->listenerSelectedRow += [](int row) {
        orv::logDebug("ROW SEL - RESULT");
        orv::logDebug("WinResult::setup, row $ selected", row);
    };
    m_panel->listenerContextFileInfo = [](const QFileInfo& fi) {
        orv::logDebug("WinResult::setup, context menu for <$>", orv::qt::toString(fi));
    };
    m_panel->listenerContextResult = [](const troskar::FileResult& result) {
        orv::logDebug("WinResult::setup, context menu for <$>", result.hits_as_string());
    };
}

} // namespace pd
} // namespace testTroskar
