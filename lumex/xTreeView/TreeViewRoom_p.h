#ifndef ORV_LUMEX_TREEVIEWROOM_P_H
#define ORV_LUMEX_TREEVIEWROOM_P_H

class QTreeView;

namespace orv {

// The list of rows a tree view lays out. Growing it copies every row to new memory, which the
// system then maps page by page: with a million rows that is most of a layout's time. With a Qt
// other than the one built against, the list is left alone (0 rows, no room).
namespace TreeViewRoom {

// rows laid out
int rows(const QTreeView* view);
// rows the list holds before it grows
int room(const QTreeView* view);
// the list made to hold `rows` rows without growing, the rows laid out kept
void make(QTreeView* view, int rows);

} // namespace TreeViewRoom

} // namespace orv

#endif
