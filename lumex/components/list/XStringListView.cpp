#include <orv/lumex/XStringListView.h>

#include <orv/ErrorHandling.h>

namespace orv {

XStringListView::XStringListView()
{
    QListView::setUniformItemSizes(true);
    QListView::setWordWrap(false);
}

void XStringListView::setModelStringList(XStringListModel* m, bool deleteOld)
{
    QAbstractItemModel* old = model();
    setModel(m);
    // deleted after the view let go of it
    if (deleteOld && old != nullptr && old != m)
        delete old;
}

XStringListModel* XStringListView::modelStringList()
{
    return dynamic_cast<XStringListModel*>(model());
}

const XStringListModel* XStringListView::modelStringList() const
{
    return dynamic_cast<const XStringListModel*>(model());
}

void XStringListView::setItemsWrap(bool on)
{
    QListView::setWordWrap(on);
    QListView::setUniformItemSizes(!on);
}

bool XStringListView::isItemsWrap() const
{
    return wordWrap();
}

void XStringListView::re_paint()
{
    QWidget* vp = viewport();
    if (vp == nullptr)
        ORV_FATAL_NULL(QStringLiteral("viewport() == NULL"));
    vp->repaint();
}

void XStringListView::setUniformItemSizes(bool on)
{
    QListView::setUniformItemSizes(on);
}

void XStringListView::setWordWrap(bool on)
{
    QListView::setWordWrap(on);
}

void XStringListView::setModel(QAbstractItemModel* m)
{
    QListView::setModel(m);
}

} // namespace orv
