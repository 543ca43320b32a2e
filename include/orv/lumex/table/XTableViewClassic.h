#ifndef ORV_LUMEX_TABLE_XTABLEVIEWCLASSIC_H
#define ORV_LUMEX_TABLE_XTABLEVIEWCLASSIC_H

#include <orv/XEventListener.h>
#include <orv/lumex/XGrowable.h>
#include <orv/lumex/table/XHeaderView.h>
#include <orv/lumex/table/XTableView.h>

#include <QModelIndex>

#include <functional>
#include <vector>

namespace orv {

// The model-based table: fixed row height, no editing by double click, its own header with
// sort arrows, and listener lists instead of signals. It sorts nothing itself.
class ORV_LUMEX_EXPORT XTableViewClassic : public XTableView
{
public:
    XTableViewClassic();
    ~XTableViewClassic() override;

    // growable: expanding in both directions
    XTableViewClassic* set_args(bool rowSelection, XGrowable growable);
    void setModel(QAbstractItemModel* model) override;
    void setHeaderLabelsExt(const std::vector<XHeaderView::Label>& labels);
    XHeaderView* header();
    const XHeaderView* header() const;
    void setSortColum(int column, XHeaderView::SORT::Sorting sorting);

    unsigned int rowHeight() const { return heightRow; }
    void setRowHeight(unsigned int h) { heightRow = h; }

    XEventListener<std::function<void(int)>> listenerHeaderClicked;
    XEventListener<std::function<void(int)>> listenerSelectedRow;
    XEventListener<std::function<void(int)>> listenerEnteredRow;
    XEventListener<std::function<void(int)>> listenerContextMenu;
    XEventListener<std::function<void(const QModelIndex&)>> listenerEntered;
    XEventListener<std::function<void(const QModelIndex&)>> listenerDoubleClicked;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void connectSelectionModel();

    unsigned int heightRow = 20;
    QItemSelectionModel* connectedSelection = nullptr;
};

} // namespace orv

#endif
