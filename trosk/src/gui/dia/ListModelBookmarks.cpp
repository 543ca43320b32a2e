/*
 * Holds the pairs of the bookmark editor and serves them to a view as a flat list. The view asks
 * rowCount() and data(); the editor reads and changes rows by number. Changes run between
 * beginResetModel() and endResetModel(), so an attached view reads everything again and loses its
 * selection, which the caller has to set anew.
 */
#include "ListModelBookmarks.h"

#include "ListViewTools.h"

#include <orv/Log.h>
#include <orv/lumex/XTools.h>

#include <QIcon>

namespace troskar {

ListModelBookmarks::ListModelBookmarks(const std::vector<BookmarkPair>& list) : m_list(list) {}

ListModelBookmarks::~ListModelBookmarks() = default;

int ListModelBookmarks::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row, and the rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_list.size());
}

QVariant ListModelBookmarks::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    const BookmarkPair& pair = m_list[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return pair.first;
    case Qt::DecorationRole:
        // The icon is chosen by the path, the second part of the pair, not by the title shown.
        return orv::XTools::get_file_icon_association(pair.second);
    case Qt::BackgroundRole:
        // In the dark style no brush is returned, so the view's own background stays.
        if (!orv::XTools::isOrvStyleDark())
            return ListViewTools::rowBrush(index.row());
        return QVariant();
    default:
        return QVariant();
    }
}

BookmarkPair ListModelBookmarks::bmark_at(int row) const
{
    if (row < 0 || row >= rowCount()) {
        orv::logError("ListModelBookmarks::bmark_at, row:$, range problems 0...$", row, rowCount());
        return BookmarkPair();
    }
    return m_list[size_t(row)];
}

void ListModelBookmarks::set_bmark_at(int row, const BookmarkPair& pair)
{
    if (row < 0 || row >= rowCount()) {
        orv::logError("ListModelBookmarks::set_bmark_at, row:$, range problems 0...$", row, rowCount());
        return;
    }
    beginResetModel();
    m_list[size_t(row)] = pair;
    endResetModel();
}

void ListModelBookmarks::swap(int row1, int row2)
{
    const int n = rowCount();
    // Equal rows leave before the reset, so a swap that would change nothing does not cost the
    // view its selection.
    if (row1 < 0 || row2 < 0 || row1 >= n || row2 >= n || row1 == row2)
        return;
    orv::logDebug("ListModelBookmarks::swap");
    beginResetModel();
    std::swap(m_list[size_t(row1)], m_list[size_t(row2)]);
    endResetModel();
}

void ListModelBookmarks::remove_at(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginResetModel();
    m_list.erase(m_list.begin() + row);
    endResetModel();
}

void ListModelBookmarks::remove_all()
{
    beginResetModel();
    m_list.clear();
    endResetModel();
}

} // namespace troskar
