#ifndef TROSKAR_SEARCHHISTORY_H
#define TROSKAR_SEARCHHISTORY_H

#include <QString>

class QComboBox;

namespace orv {
struct XNode;
}

namespace troskar {

// The combo boxes of a search panel whose item lists are kept as search history.
struct SearchHistoryCombos
{
    QComboBox* pattern = nullptr;
    QComboBox* notPattern = nullptr;
    QComboBox* content = nullptr;
    QComboBox* scope = nullptr;
};

// Keeps the search panel's histories in the child "SearchHistory" of a window node: the item texts
// and current indexes of the three pattern boxes and the index of the scope box.
class SearchHistory
{
public:
    // Writes the lists and indexes into the node; a null node is fatal, a null box is skipped.
    static void save(orv::XNode* nWin, const SearchHistoryCombos& combos);
    // Replaces the items of the boxes by the stored lists and restores their indexes (with signals);
    // an index out of range is ignored; the scope box gets defaultScope when nothing is stored.
    static void restore(orv::XNode* nWin, const SearchHistoryCombos& combos, unsigned int defaultScope);
    // Appends text unless it is empty or an item with exactly that text (case-sensitive) exists;
    // true when it was appended. A null box is fatal.
    static bool add(QComboBox* combo, const QString& text);
};

} // namespace troskar

#endif
