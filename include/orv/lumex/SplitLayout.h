#ifndef ORV_LUMEX_SPLITLAYOUT_H
#define ORV_LUMEX_SPLITLAYOUT_H

#include <orv/lumex/lumex_export.h>

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

namespace orv {

// Lays out one item over the whole parent, or three items: the first component, a bar of fixed
// thickness and the second component, the first taking percent of the extent minus the bar.
class ORV_LUMEX_EXPORT SplitLayout : public QLayout
{
public:
    explicit SplitLayout(bool vertical);
    ~SplitLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& r) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    // the first item's widget, null when empty
    QWidget* widget1() const;
    // the third item's widget when there are exactly three items
    QWidget* widget2() const;
    // exchanges the first and third items when there are exactly three
    void swap();
    // puts wNew in the place of wOld; false when wOld is no item here
    bool replace(QWidget* wOld, QWidget* wNew);
    // takes every item and deletes it with its widget
    void clear();

    float percent() const { return m_percent; }
    void setPercent(float p) { m_percent = p; }
    int thickness() const { return m_thickness; }
    bool isFlagVert() const { return flagVert; }
    void setFlagVert(bool vertical) { flagVert = vertical; }

    // the rectangles of the first component, the bar and the second component in an area of
    // that size; never negative, whatever the size
    struct Rects
    {
        QRect first;
        QRect bar;
        QRect second;
    };
    static Rects compute(const QSize& area, float percent, int thickness, bool vertical);

private:
    void doLayout() const;

    QList<QLayoutItem*> items;
    float m_percent = 50.0f;
    int m_thickness = 8;
    bool flagVert;
};

} // namespace orv

#endif
