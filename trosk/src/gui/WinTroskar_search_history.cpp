// Search history of the main window: the search panel's combo boxes in the window node.
#include "gui/WinTroskar.h"

#include "gui/SearchHistory.h"
#include "gui/config/WinTroskarConfig.h"

#include <orv/Log.h>

namespace troskar {

void WinTroskar::manage_combo_History(QComboBox* combo, const QString& text)
{
    SearchHistory::add(combo, text);
}

} // namespace troskar
