#include "TreeViewRoom_p.h"

#include <QTreeView>
#include <QtGlobal>

// the one source that reaches into the tree view's private part: its list of rows
#include <QtWidgets/private/qtreeview_p.h>

#include <cstring>

namespace orv {

namespace {

// the private part's layout is the one of the Qt built against
const QTreeViewPrivate* privateOf(const QTreeView* view)
{
    static const bool sameQt = std::strcmp(qVersion(), QT_VERSION_STR) == 0;
    if (!sameQt || !view)
        return nullptr;
    return static_cast<const QTreeViewPrivate*>(QObjectPrivate::get(view));
}

} // namespace

int TreeViewRoom::rows(const QTreeView* view)
{
    const QTreeViewPrivate* d = privateOf(view);
    return d ? d->viewItems.size() : 0;
}

int TreeViewRoom::room(const QTreeView* view)
{
    const QTreeViewPrivate* d = privateOf(view);
    return d ? d->viewItems.capacity() : 0;
}

void TreeViewRoom::make(QTreeView* view, int rows)
{
    const QTreeViewPrivate* d = privateOf(view);
    if (d && rows > d->viewItems.capacity())
        d->viewItems.reserve(rows); // the list is mutable: the view lays out in const members too
}

} // namespace orv
