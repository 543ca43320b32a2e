/*
 * Moves the items and current entries of three combo boxes, and the index of a scope box, between
 * the widgets and a settings node. restore fills the boxes and records in a base what they then
 * hold; a later save compares stored list, base and box, so that windows sharing a node keep each
 * other's entries. Without a known base, save replaces the stored lists outright. In between,
 * markSearched puts a text into a box through add and makes its entry current, and save stores the
 * index of that entry.
 */
#include "SearchHistory.h"

#include "gui/apps/LoadNotice.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XMem.h>
#include <orv/XNode.h>

#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>
#include <cstring>
#include <vector>

namespace troskar {

namespace {

const QString kHistory = QStringLiteral("SearchHistory");
const QString kPattern = QStringLiteral("pattern");
const QString kPatternDamaged = QStringLiteral("patternDamaged");
const QString kCurrIndex = QStringLiteral("currIndex");
const QString kScopeIndex = QStringLiteral("scopeIndex");

struct Entry
{
    const char* type;
    QComboBox* SearchHistoryCombos::*combo;
};

// A row's position is also its slot in SearchHistoryBase::lists and current, so the table may hold
// at most LISTS rows. The type text names the child node: under a changed text, lists stored
// earlier are no longer found.
const Entry kEntries[] = {
    {"PatternFile", &SearchHistoryCombos::pattern},
    {"NPatternFile", &SearchHistoryCombos::notPattern},
    {"Content", &SearchHistoryCombos::content},
};

orv::XNode* child(orv::XNode* nHistory, const char* type)
{
    return nHistory->getCreateNode(QString::fromLatin1(type), QString());
}

std::vector<QString> itemTexts(const QComboBox* combo)
{
    std::vector<QString> texts;
    texts.reserve(static_cast<size_t>(combo->count()));
    for (int i = 0; i < combo->count(); ++i)
        texts.push_back(combo->itemText(i));
    return texts;
}

// Leaves the box alone for an index outside 0 to count - 1: with 3 items, both -1 and 3 are only
// logged. A stored -1 therefore keeps whatever entry filling the box selected.
void setIndex(QComboBox* combo, int index)
{
    if (index < 0 || index >= combo->count()) {
        orv::logDebug("WinTroskar::restoreSearchHistory, index:$, but $ items", index, combo->count());
        return;
    }
    combo->setCurrentIndex(index);
}

// A list that does not decode, or does not use its whole block, reads as empty; an empty list is
// stored as its zero count alone.
bool isDamagedList(const orv::XNode* n, const std::vector<QString>& texts)
{
    if (!texts.empty() || !n->hasAttribute(kPattern))
        return false;
    const orv::XMem block = n->get_mem(kPattern);
    if (block.size() == 0)
        return false;
    // Starts at -1 so that a block of any size other than 8 bytes counts as damaged: 5 bytes leave
    // it at -1, while 8 zero bytes make it 0, a list that really is empty.
    qint64 count = -1;
    if (block.size() == sizeof(count))
        std::memcpy(&count, block.mem(), sizeof(count));
    return count != 0;
}

orv::XNode* historyNode(orv::XNode* nWin)
{
    if (!nWin)
        ORV_FATAL_NULL(QStringLiteral("nWin == NULL"));
    return nWin->getCreateNode(kHistory, QString());
}

// The text of the selected item, not of the edit field, which can differ in an editable box. Empty
// when nothing is selected.
QString currentItem(const QComboBox* combo)
{
    const int index = combo->currentIndex();
    return index >= 0 ? combo->itemText(index) : QString();
}

bool contains(const std::vector<QString>& list, const QString& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

// The stored list with what the window changed against its base: the entries it dropped taken out,
// those it added appended in its order. A list nobody else wrote since is the window's as it stands.
std::vector<QString> merged(const std::vector<QString>& stored, const std::vector<QString>& base,
                            const std::vector<QString>& mine)
{
    if (stored == base)
        return mine;
    // With stored {a, b, c}, base {a, b} and mine {b, d}, a goes because this window dropped it, c
    // stays because base never had it, and d is appended: {b, c, d}.
    std::vector<QString> result;
    for (const QString& text : stored) {
        const bool dropped = contains(base, text) && !contains(mine, text);
        if (!dropped && !contains(result, text))
            result.push_back(text);
    }
    for (const QString& text : mine) {
        // An entry in both base and mine but no longer in stored was removed by another window, so
        // it is not brought back.
        if (!contains(base, text) && !contains(result, text))
            result.push_back(text);
    }
    return result;
}

// The first match, or -1, which save then stores as the index when the current entry is not in the
// merged list.
int indexOf(const std::vector<QString>& list, const QString& text)
{
    const auto it = std::find(list.begin(), list.end(), text);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace

void SearchHistory::save(orv::XNode* nWin, const SearchHistoryCombos& combos, SearchHistoryBase* base)
{
    orv::XNode* nHistory = historyNode(nWin);
    const bool merge = base && base->known;
    int i = 0;
    for (const Entry& e : kEntries) {
        // Counted before the null check, so that an absent box does not shift the slots of the
        // boxes after it.
        const int slot = i++;
        const QComboBox* combo = combos.*e.combo;
        if (!combo)
            continue;
        orv::XNode* n = child(nHistory, e.type);
        const std::vector<QString> mine = itemTexts(combo);
        if (!merge) {
            n->set_string_array(kPattern, mine);
            n->setInt(kCurrIndex, combo->currentIndex());
            if (base) {
                base->lists[slot] = mine;
                base->current[slot] = currentItem(combo);
            }
            continue;
        }
        // The stored list and index have to be read before the writes below replace them.
        const std::vector<QString> stored = n->get_string_array(kPattern);
        const std::vector<QString> list = merged(stored, base->lists[slot], mine);
        // the window's current entry where it chose another one, else the one stored
        const int storedIndex = n->getInt(kCurrIndex, -1);
        // Carried as text because merging moves positions: index 1 in {a, b} means b, which sits
        // at 0 once a is dropped.
        const QString storedCurrent =
            storedIndex >= 0 && storedIndex < static_cast<int>(stored.size()) ? stored[storedIndex] : QString();
        // With base at a and stored at c, a box still on a keeps c, while a box moved to b writes
        // b. A negative or absent stored index gives way to the box's own entry.
        const QString own = currentItem(combo);
        const QString current = own != base->current[slot] || storedIndex < 0 ? own : storedCurrent;
        n->set_string_array(kPattern, list);
        n->setInt(kCurrIndex, indexOf(list, current));
        // the box keeps its own list: what it holds now is what a later save compares against, so
        // the entries the others added are not taken for ones this window dropped
        base->lists[slot] = mine;
        base->current[slot] = own;
    }
    if (combos.scope) {
        const int scope = combos.scope->currentIndex();
        orv::XNode* content = child(nHistory, "Content");
        // An unchanged scope is still written when the node has none yet.
        if (!merge || scope != base->scope || !content->hasAttribute(kScopeIndex))
            content->setInt(kScopeIndex, scope);
        if (base)
            base->scope = scope;
    }
    if (base)
        base->known = true;
}

void SearchHistory::restore(orv::XNode* nWin, const SearchHistoryCombos& combos, unsigned int defaultScope,
                            SearchHistoryBase* base)
{
    orv::XNode* nHistory = historyNode(nWin);
    for (const Entry& e : kEntries) {
        orv::XNode* n = child(nHistory, e.type);
        QComboBox* combo = combos.*e.combo;
        if (!combo)
            continue;
        combo->clear();
        const std::vector<QString> texts = n->get_string_array(kPattern);
        if (isDamagedList(n, texts)) {
            orv::logError("SearchHistory::restore, the stored list of '$' is damaged, dropped", e.type);
            // the next save writes the list anew: the stored text stays beside it
            n->setString(kPatternDamaged, n->getString(kPattern, QString()));
            LoadNotice::addDropped(QStringLiteral("search history \"%1\"").arg(QString::fromLatin1(e.type)));
        }
        for (const QString& text : texts)
            combo->addItem(text);
        // Without a stored index the first entry is selected; an empty list has none, so the call
        // is then only logged.
        setIndex(combo, n->getInt(kCurrIndex, 0));
    }
    if (combos.scope)
        setIndex(combos.scope, child(nHistory, "Content")->getInt(kScopeIndex, static_cast<int>(defaultScope)));
    if (!base)
        return;
    int i = 0;
    // Read back from the boxes rather than taken from the node, since setIndex may have ignored a
    // stored index; otherwise the next save would see a change the user never made. The slot of a
    // null box keeps its former content.
    for (const Entry& e : kEntries) {
        const int slot = i++;
        if (const QComboBox* combo = combos.*e.combo) {
            base->lists[slot] = itemTexts(combo);
            base->current[slot] = currentItem(combo);
        }
    }
    base->scope = combos.scope ? combos.scope->currentIndex() : -1;
    base->known = true;
}

// An empty text returns before the box is looked at, so the null check applies only to a text that
// could be added.
bool SearchHistory::add(QComboBox* combo, const QString& text)
{
    if (text.isEmpty())
        return false;
    if (!combo)
        ORV_FATAL_NULL(QStringLiteral("comboBox == NULL"));
    if (combo->findData(text, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return false;
    orv::logDebug("WinTroskar::manage_combo_History, add:$", text);
    combo->insertItem(combo->count(), text);
    return true;
}

void SearchHistory::markSearched(QComboBox* combo, const QString& text)
{
    if (!combo)
        ORV_FATAL_NULL(QStringLiteral("comboBox == NULL"));
    add(combo, text);
    // Looked up again because add returns false for an entry that already exists, and that one
    // must become current too.
    const int index = combo->findData(text, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 || index == combo->currentIndex())
        return;
    // Selecting an item overwrites the edit field of an editable box, so the typed text is taken
    // first and put back afterwards.
    const QString typed = combo->currentText();
    // Holds back the box's signals until the return, so its listeners do not take the index change
    // for a choice by the user.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index);
    if (combo->isEditable() && combo->currentText() != typed)
        combo->setEditText(typed);
}

} // namespace troskar
