#include "SearchHistory.h"

#include "gui/apps/LoadNotice.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XMem.h>
#include <orv/XNode.h>

#include <QComboBox>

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

} // namespace

void SearchHistory::save(orv::XNode* nWin, const SearchHistoryCombos& combos)
{
    orv::XNode* nHistory = historyNode(nWin);
    for (const Entry& e : kEntries) {
        const QComboBox* combo = combos.*e.combo;
        if (!combo)
            continue;
        orv::XNode* n = child(nHistory, e.type);
        n->set_string_array(kPattern, itemTexts(combo));
        n->setInt(kCurrIndex, combo->currentIndex());
    }
    if (combos.scope)
        child(nHistory, "Content")->setInt(kScopeIndex, combos.scope->currentIndex());
}

void SearchHistory::restore(orv::XNode* nWin, const SearchHistoryCombos& combos, unsigned int defaultScope)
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
        setIndex(combo, n->getInt(kCurrIndex, 0));
    }
    if (combos.scope)
        setIndex(combos.scope, child(nHistory, "Content")->getInt(kScopeIndex, static_cast<int>(defaultScope)));
}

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

} // namespace troskar
