#ifndef TROSKAR_LISTEDITORROWS_H
#define TROSKAR_LISTEDITORROWS_H

#include <functional>

class QListView;

namespace troskar {

// The row steps of a list editor: its model swaps and removes rows, the view's selection
// follows. Row counts are asked of the view's model at each step.
class ListEditorRows
{
public:
    using Swap = std::function<void(int row1, int row2)>;
    using Remove = std::function<void(int row)>;

    void attach(QListView* view, Swap swap, Remove remove);

    int rowCount() const;
    // Swaps the row with the one `by` places away and selects that one; false, with nothing
    // done, for fewer than two rows or a row outside the list.
    bool move(int row, int by) const;
    // The current row, -1 when there is none or it is outside the list.
    int current() const;
    // Removes the row and selects the one that takes its place (the one before, for the last).
    void removeAt(int row) const;

private:
    QListView* m_view = nullptr;
    Swap m_swap;
    Remove m_remove;
};

} // namespace troskar

#endif
