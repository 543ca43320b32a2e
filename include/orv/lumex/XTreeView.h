#ifndef ORV_LUMEX_XTREEVIEW_H
#define ORV_LUMEX_XTREEVIEW_H

#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>

#include <QModelIndex>
#include <QTreeView>

#include <functional>
#include <initializer_list>

namespace orv {

// A tree view whose item-view signals reach listener lists.
class ORV_LUMEX_EXPORT XTreeView : public QTreeView
{
public:
    explicit XTreeView(QAbstractItemModel* model = nullptr);
    ~XTreeView() override;

    using IndexListener = XEventListener<std::function<void(const QModelIndex&)>>;

    IndexListener listenerClicked;
    IndexListener listenerDoubleClicked;
    IndexListener listenerEntered;
    IndexListener listenerPressed;
    IndexListener listenerActivated;
    IndexListener listenerExpanded;
    IndexListener listenerCollapsed;
    // a right-button release, with the index of the last press
    IndexListener listenerContextMenu;
    // 200 ms after the first expansion of the view
    XEventListener<std::function<void()>> listenerFirstExpanded;
    // true when the mouse enters the view, false when it leaves
    XEventListener<std::function<void(bool)>> listenerMouseInside;

    void expandRoot();
    void collapse_all_except_root();
    QModelIndex currentSelection() const;
    QModelIndex indexAt(int row, int column) const;
    using QTreeView::indexAt;
    void showHeader(bool show);
    void hideHeaderFields(std::initializer_list<int> sections);
    void showHeaderFields(std::initializer_list<int> sections);
    void setBackground(const QColor& c);

    // Lays the rows out; a large list of rows that a next layout would grow is grown in a turn of
    // its own, not in the layout's.
    void doItemsLayout() override;

protected:
    bool event(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    QModelIndex pressedIndex;

private:
    void setHeaderFields(std::initializer_list<int> sections, bool hidden, const char* what);

    void growRowsAhead();

    bool firstExpansionSeen = false;
    bool growthPending = false;
};

} // namespace orv

#endif
