#ifndef ORV_LUMEX_XUNIFORMROWVIEW_H
#define ORV_LUMEX_XUNIFORMROWVIEW_H

#include <orv/lumex/XStringListView.h>

namespace orv {

// A string list view whose rows all have one height: rows are placed by arithmetic instead of
// a layout pass over every row, so a model of 10^8 rows is shown as fast as one of ten. The
// vertical scroll bar counts rows; the horizontal one counts pixels.
class ORV_LUMEX_EXPORT XUniformRowView : public XStringListView
{
public:
    XUniformRowView();

    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;

    // The row at the top of the viewport.
    int topRow() const;
    // Rows that fit into the viewport whole (at least 1).
    int visibleRows() const;
    int rowHeight() const { return m_rowHeight; }

protected:
    void updateGeometries() override;
    void paintEvent(QPaintEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

private:
    int rows() const;
    void measureRows();
    void updateVerticalRange();

    int m_rowHeight = 1;
    int m_contentWidth = 0;
};

} // namespace orv

#endif
