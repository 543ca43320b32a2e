#include <orv/lumex/table/XHeaderView.h>

#include <orv/Log.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/table/WatchPainter.h>

#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>

namespace orv {

struct XHeaderView::Section
{
    QString text;
    QRect rectText;
    bool sortable = false;
    SORT::Sorting sorting = SORT::UP;
};

XHeaderView::XHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent),
      // the dark style's arrows are light: the standard ones vanish on its dark header
      iconSortDown(KernelGUI::isOrvStyleDark() ? QStringLiteral(":/res/style/qdarkstyle/sort_down.svg")
                                               : QStringLiteral(":/res/icons/arrow-down.png")),
      iconSortUp(KernelGUI::isOrvStyleDark() ? QStringLiteral(":/res/style/qdarkstyle/sort_up.svg")
                                             : QStringLiteral(":/res/icons/arrow-up.png"))
{}

XHeaderView::~XHeaderView() = default;

void XHeaderView::setHeaderLabelsExt(const std::vector<Label>& labels)
{
    sections.clear();
    for (const Label& l : labels) {
        auto s = std::make_unique<Section>();
        s->text = l.text;
        s->sortable = l.sortable;
        sections.push_back(std::move(s));
    }
}

void XHeaderView::setSorting(SORT::Sorting sorting)
{
    if (active.column >= 0 && active.column < int(sections.size()))
        sections[size_t(active.column)]->sorting = sorting;
}

void XHeaderView::forceRepaint()
{
    doItemsLayout();
    viewport()->update();
}

QRect XHeaderView::textRect(int section) const
{
    return section >= 0 && section < int(sections.size()) ? sections[size_t(section)]->rectText : QRect();
}

XHeaderView::SORT::Sorting XHeaderView::sectionSorting(int section) const
{
    return section >= 0 && section < int(sections.size()) ? sections[size_t(section)]->sorting : SORT::UP;
}

QString XHeaderView::sectionText(int section) const
{
    return section >= 0 && section < int(sections.size()) ? sections[size_t(section)]->text : QString();
}

int XHeaderView::indexFromMouseEvent(const QMouseEvent* e) const
{
    for (size_t i = 0; i < sections.size(); ++i) {
        if (sections[i]->rectText.contains(e->pos()))
            return int(i);
    }
    return -1;
}

void XHeaderView::mousePressEvent(QMouseEvent* e)
{
    pressed = indexFromMouseEvent(e);
    QHeaderView::mousePressEvent(e);
}

void XHeaderView::mouseMoveEvent(QMouseEvent* e)
{
    QHeaderView::mouseMoveEvent(e);
}

void XHeaderView::mouseReleaseEvent(QMouseEvent* e)
{
    const int under = indexFromMouseEvent(e);
    QHeaderView::mouseReleaseEvent(e);
    if (pressed >= 0 && pressed == under) {
        logDebug("XHeaderView::mouseReleaseEvent, Section clicked:$", under);
        if (under < int(sections.size()) && sections[size_t(under)]->sortable) {
            active.column = under;
            active.sorting = sections[size_t(under)]->sorting;
            listenerSortClicked.fire(under);
        }
    }
    pressed = -1;
}

void XHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (logicalIndex < 0 || logicalIndex >= int(sections.size()))
        return;
    Section& s = *sections[size_t(logicalIndex)];
    painter->save();
    WatchPainter guard(painter);
    s.rectText = QRect(rect.x() + 10, rect.y(), rect.width() - 20, rect.height());

    painter->setPen(Qt::gray);
    painter->drawLine(rect.x(), rect.height() - 1, rect.x() + rect.width(), rect.height() - 1);
    painter->drawLine(rect.x() + rect.width() - 1, 0, rect.x() + rect.width() - 1, rect.height());

    painter->setPen(KernelGUI::isOrvStyleDark() ? Qt::white : Qt::black);
    painter->translate(5, 0);
    painter->drawText(QRectF(rect), s.text, QTextOption());

    if (s.sortable && active.column == logicalIndex) {
        painter->translate(rect.x() + rect.width() - 26, 0);
        const QIcon& icon = active.sorting == SORT::UP ? iconSortUp : iconSortDown;
        icon.paint(painter, QRect(0, 2, 16, 16), Qt::AlignHCenter | Qt::AlignVCenter, QIcon::Normal, QIcon::Off);
    }
    painter->resetTransform();
}

} // namespace orv
