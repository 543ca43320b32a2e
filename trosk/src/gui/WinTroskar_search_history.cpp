// Search history of the main window: the search panel's combo boxes in the window node.
#include "gui/WinTroskar.h"

#include "gui/SearchHistory.h"
#include "gui/config/WinTroskarConfig.h"

#include <orv/Log.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XTypedComboBox.h>

namespace troskar {

namespace {

SearchHistoryCombos searchCombos(WinTroskar& w)
{
    return {w.comboPattern, w.comboNotPattern, w.comboContent, w.comboScope};
}

} // namespace

void WinTroskar::saveSearchHistory()
{
    orv::logDebug("WinTroskar::saveSearchHistory");
    SearchHistory::save(getNodeWin(), searchCombos(*this), &historyBase);
}

void WinTroskar::restoreSearchHistory()
{
    orv::logDebug("WinTroskar::restoreSearchHistory");
    SearchHistory::restore(getNodeWin(), searchCombos(*this), cfg.scope, &historyBase);
}

void WinTroskar::manage_combo_History(QComboBox* combo, const QString& text)
{
    SearchHistory::add(combo, text);
}

} // namespace troskar
