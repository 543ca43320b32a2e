#ifndef ORV_LUMEX_XSTRINGLISTVIEW_H
#define ORV_LUMEX_XSTRINGLISTVIEW_H

#include <orv/lumex/XListView.h>
#include <orv/lumex/XStringListModel.h>

namespace orv {

// A list view over a one-string-per-row model.
class ORV_LUMEX_EXPORT XStringListView : public XListView
{
public:
    XStringListView();

    // With deleteOld the current model is deleted before the new one is set.
    virtual void setModelStringList(XStringListModel* model, bool deleteOld);
    XStringListModel* modelStringList();
    const XStringListModel* modelStringList() const;

    void setItemsWrap(bool on);
    bool isItemsWrap() const;
    // Repaints the viewport at once.
    void re_paint();

protected:
    void setUniformItemSizes(bool on);
    void setWordWrap(bool on);
    void setModel(QAbstractItemModel* model) override;
};

} // namespace orv

#endif
