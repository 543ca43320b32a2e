/*
 * Keeps the history entries in a string list and shows them as rows with alternating backgrounds.
 * Reading or replacing a row outside the list logs an error, while swapping or removing one is
 * silently ignored. A change that goes ahead resets the whole model, so row selections in attached
 * views have to be restored afterwards.
 */
#include "ListModelHistory.h"

#include "ListViewTools.h"

#include <orv/Log.h>

namespace troskar {

ListModelHistory::ListModelHistory(const QStringList& entries) : m_entries(entries) {}

ListModelHistory::~ListModelHistory() = default;

int ListModelHistory::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows; asking for the children of an entry gives 0.
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant ListModelHistory::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_entries.at(index.row());
    if (role == Qt::BackgroundRole)
        return ListViewTools::rowBrush(index.row());
    return QVariant();
}

QString ListModelHistory::hist_at(int row) const
{
    if (row < 0 || row >= m_entries.size()) {
        orv::logError("ListModelHistory::hist_at, row:$, range problems 0...$", row, m_entries.size());
        return QString();
    }
    return m_entries.at(row);
}

void ListModelHistory::set_hist_at(int row, const QString& text)
{
    if (row < 0 || row >= m_entries.size()) {
        orv::logError("ListModelHistory::set_hist_at, row:$, range problems 0...$", row, m_entries.size());
        return;
    }
    beginResetModel();
    m_entries[row] = text;
    endResetModel();
}

void ListModelHistory::swap(int row1, int row2)
{
    const int n = m_entries.size();
    // Checked before beginResetModel(), so a refused swap leaves views undisturbed. With two
    // entries, rows 0 and 1 pass, while 1 and 2 are refused.
    if (row1 < 0 || row2 < 0 || row1 >= n || row2 >= n || row1 == row2)
        return;
    beginResetModel();
    m_entries.swapItemsAt(row1, row2);
    endResetModel();
}

void ListModelHistory::remove_at(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    // The reset has to enclose the removal, or views would keep indexes to a row that is gone.
    beginResetModel();
    m_entries.removeAt(row);
    endResetModel();
}

void ListModelHistory::remove_all()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

} // namespace troskar
