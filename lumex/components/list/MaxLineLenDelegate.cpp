#include <orv/lumex/MaxLineLenDelegate.h>

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/lumex/XListView.h>

namespace orv {

MaxLineLenDelegate::MaxLineLenDelegate(XListView* view) : QItemDelegate(view), m_view(view) {}

void MaxLineLenDelegate::setMaxLineLen(int width)
{
    m_maxLineLen = width;
}

QSize MaxLineLenDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize sz = QItemDelegate::sizeHint(option, index);
    logDebug("MaxLineLenDelegate::sizeHint, sz:$", qt::toString(sz));
    if (m_view && !m_view->wordWrap())
        sz.setWidth(m_maxLineLen);
    return sz;
}

} // namespace orv
