#ifndef ORV_LUMEX_MAXLINELENDELEGATE_H
#define ORV_LUMEX_MAXLINELENDELEGATE_H

#include <orv/lumex/lumex_export.h>

#include <QItemDelegate>

namespace orv {

class XListView;

// Gives every row of a non-wrapping list the width of the longest line.
class ORV_LUMEX_EXPORT MaxLineLenDelegate : public QItemDelegate
{
public:
    explicit MaxLineLenDelegate(XListView* view);

    void setMaxLineLen(int width);
    int maxLineLen() const { return m_maxLineLen; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    XListView* m_view;
    int m_maxLineLen = 0;
};

} // namespace orv

#endif
