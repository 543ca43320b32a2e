/*
 * Turns editor commands into row steps: work out the target, change the model through a callback,
 * then select. attach() has to come first, since the steps need the view and both callbacks.
 */
#include "ListEditorRows.h"

#include "ListViewTools.h"

#include <orv/ErrorHandling.h>

#include <QListView>

#include <utility>

namespace troskar {

void ListEditorRows::attach(QListView* view, Swap swap, Remove remove)
{
    m_view = view;
    m_swap = std::move(swap);
    m_remove = std::move(remove);
}

int ListEditorRows::rowCount() const
{
    return m_view && m_view->model() ? m_view->model()->rowCount() : 0;
}

bool ListEditorRows::move(int row, int by) const
{
    const int count = rowCount();
    const int to = row + by;
    // Of three rows, moving row 2 by 1 aims at row 3 and is refused.
    if (count < 2 || row < 0 || row >= count || to < 0 || to >= count)
        return false;
    m_swap(row, to);
    ListViewTools::selectRow(m_view, to);
    return true;
}

int ListEditorRows::current() const
{
    if (m_view == nullptr || m_view->selectionModel() == nullptr)
        ORV_FATAL_NULL(QStringLiteral("selModel == NULL"));
    const int r = ListViewTools::currentRow(m_view);
    return r < rowCount() ? r : -1;
}

void ListEditorRows::removeAt(int row) const
{
    const int count = rowCount();
    // Worked out from the count before the removal. Of three rows, removing row 2 selects row 1,
    // and so does removing row 1; removing an only row gives -1, which selectRow() ignores.
    const int next = row == count - 1 ? count - 2 : row;
    m_remove(row);
    ListViewTools::selectRow(m_view, next);
}

} // namespace troskar
