#ifndef TROSKAR_SEARCHHISTORY_H
#define TROSKAR_SEARCHHISTORY_H

#include <QString>

#include <vector>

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

// What a window's boxes held when it read its node at set-up, or when it last wrote there: the
// window's own changes are what differs from it, and only those reach a node another window may
// have written since.
struct SearchHistoryBase
{
    static constexpr int LISTS = 3;
    std::vector<QString> lists[LISTS];
    QString current[LISTS];
    int scope = -1;
    bool known = false;
};

// Keeps the search panel's histories in the child "SearchHistory" of a window node: the item texts
// and current indexes of the three pattern boxes and the index of the scope box.
class SearchHistory
{
public:
    // Writes the lists and indexes into the node; a null node is fatal, a null box is skipped. With a
    // known base the stored lists keep what other windows wrote since: the entries the boxes added
    // are appended, those they dropped are taken out, and the current entries and the scope are
    // written only where the boxes changed them; base becomes what the boxes hold, so that every
    // later save keeps what the others added.
    static void save(orv::XNode* nWin, const SearchHistoryCombos& combos, SearchHistoryBase* base = nullptr);
    // Replaces the items of the boxes by the stored lists and restores their indexes (with signals);
    // an index out of range is ignored; the scope box gets defaultScope when nothing is stored. base,
    // when given, takes what the boxes now show.
    static void restore(orv::XNode* nWin, const SearchHistoryCombos& combos, unsigned int defaultScope,
                        SearchHistoryBase* base = nullptr);
    // Appends text unless it is empty or an item with exactly that text (case-sensitive) exists;
    // true when it was appended. A null box is fatal.
    static bool add(QComboBox* combo, const QString& text);
    // The text a search ran with: joins the history as add does, and its entry becomes the box's
    // current one, so that a save stores it as the entry in use; the typed text stays as it is. A
    // null box is fatal.
    static void markSearched(QComboBox* combo, const QString& text);
};

} // namespace troskar

#endif
