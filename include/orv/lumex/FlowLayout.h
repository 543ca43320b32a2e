#ifndef ORV_LUMEX_FLOWLAYOUT_H
#define ORV_LUMEX_FLOWLAYOUT_H

#include <orv/lumex/lumex_export.h>

#include <QLayout>
#include <QList>
#include <QStyle>

namespace orv {

// Places its items left to right in rows and wraps to a new row at the right edge.
// A negative margin or spacing is taken from the style.
class ORV_LUMEX_EXPORT FlowLayout : public QLayout
{
public:
    explicit FlowLayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

    int horizontalSpacing() const;
    int verticalSpacing() const;

private:
    int doLayout(const QRect& rect, bool testOnly) const;
    int smartSpacing(QStyle::PixelMetric pm) const;
    int itemSpacing(const QLayoutItem* item, int spacing, Qt::Orientation o) const;

    QList<QLayoutItem*> items;
    int hSpace;
    int vSpace;
};

} // namespace orv

#endif
