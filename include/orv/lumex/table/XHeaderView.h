#ifndef ORV_LUMEX_TABLE_XHEADERVIEW_H
#define ORV_LUMEX_TABLE_XHEADERVIEW_H

#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>

#include <QHeaderView>
#include <QIcon>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace orv {

// A horizontal header that paints its titles itself and shows an arrow on the active sortable
// column. A click counts only when press and release hit the same section's text area.
class ORV_LUMEX_EXPORT XHeaderView : public QHeaderView
{
public:
    struct Label
    {
        QString text;
        bool sortable = false;
    };
    struct SORT
    {
        // UP shows the up arrow, DOWN the down arrow
        enum Sorting { UP = 0, DOWN = 1 };
    };
    struct Column
    {
        int column = -1;
        SORT::Sorting sorting = SORT::UP;
    };

    explicit XHeaderView(QWidget* parent);
    ~XHeaderView() override;

    Column& activeColumn() { return active; }
    const Column& activeColumn() const { return active; }
    void forceRepaint();
    void setIconSortDown(const QIcon& icon) { iconSortDown = icon; }
    void setIconSortUp(const QIcon& icon) { iconSortUp = icon; }

    int sectionCountExt() const { return int(sections.size()); }
    // the text area recorded by the last paint of the section (empty before)
    QRect textRect(int section) const;
    SORT::Sorting sectionSorting(int section) const;
    QString sectionText(int section) const;

    XEventListener<std::function<void(int)>> listenerSortClicked;

protected:
    friend class XTableViewClassic;

    void setHeaderLabelsExt(const std::vector<Label>& labels);
    void setSorting(SORT::Sorting sorting);
    int indexFromMouseEvent(const QMouseEvent* e) const;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    struct Section;

    int pressed = -1;
    QIcon iconSortDown;
    QIcon iconSortUp;
    Column active;
    std::vector<std::unique_ptr<Section>> sections;
};

} // namespace orv

#endif
