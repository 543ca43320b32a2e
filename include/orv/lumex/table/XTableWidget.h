#ifndef ORV_LUMEX_TABLE_XTABLEWIDGET_H
#define ORV_LUMEX_TABLE_XTABLEWIDGET_H

#include <orv/XEventListener.h>
#include <orv/lumex/event/XMouseEvent.h>
#include <orv/lumex/lumex_export.h>

#include <QTableWidget>

#include <functional>

namespace orv {

// The item-based table with header operations, caller-set sort arrows and listener lists.
class ORV_LUMEX_EXPORT XTableWidget : public QTableWidget
{
public:
    struct RowCol
    {
        int row;
        int column;
    };

    XTableWidget();
    ~XTableWidget() override;

    QTableWidgetItem* setHeader(int column, const QString& title);
    QString getHeader(int column) const;
    void set_rows_columns(int rows, int columns);
    void set_row_height_fixed(int height);
    void stretchLastColum(bool on);
    void setStyle_black_white();
    // the down (descending) or up arrow on the column, no arrow elsewhere
    void set_sort_column(int column, bool descending);
    int rowUnderMouse() const { return rowMouse; }

    XEventListener<std::function<void(int)>> listenerHeaderClicked;
    XEventListener<std::function<void(const RowCol&)>> listenerCellClicked;
    XEventListener<std::function<void(int)>> listenerContextMenu;
    XEventListener<std::function<void(const XMouseEvent&)>> listenerMousePressed;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    int rowMouse = -1;
};

} // namespace orv

#endif
