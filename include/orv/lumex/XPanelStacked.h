#ifndef ORV_LUMEX_XPANELSTACKED_H
#define ORV_LUMEX_XPANELSTACKED_H

#include <orv/XEventListener.h>
#include <orv/lumex/XPanel.h>

#include <QPoint>
#include <QStackedLayout>

#include <functional>

namespace orv {

class XLabel;

// All children visible at once; each is placed by its layout item's alignment and by the pixel
// offset kept in its dynamic property "daOffset" (a QPoint).
class ORV_LUMEX_EXPORT specialStackLayout : public QStackedLayout
{
public:
    specialStackLayout();
    ~specialStackLayout() override;

    void setGeometry(const QRect& rect) override;
    // places every child inside the current geometry
    void layoutPass();
};

// A panel whose children lie on top of each other: one shown at a time (QStackedLayout) or, as an
// overlay, all shown and placed by alignment and offset (specialStackLayout).
class ORV_LUMEX_EXPORT XPanelStacked : public XPanel
{
public:
    explicit XPanelStacked(bool overlay = false);
    ~XPanelStacked() override;

    XEventListener<std::function<void(int)>> listenerCurrentChanged;
    XEventListener<std::function<void(int)>> listenerWidgetRemoved;

    QWidget* currentWidget() const;
    bool isCurrentWidget(const QWidget* w) const;
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget* w);
    int currentIndex() const;

    // overlay mode only
    void set_alignment(QWidget* w, Qt::Alignment a);
    void set_offset(QWidget* w, const QPoint& offset);

    QString toString() override;

protected:
    // overlay mode only: appended on top with its alignment and offset
    void addWidget(QWidget* w, Qt::Alignment a, const QPoint& offset);
    // the overlay layout; a null widget or another layout ends the program
    specialStackLayout* overlay(QWidget* w, int line) const;

private:
    QStackedLayout* stacked() const;
};

// An overlay panel that can lay a transparent, expanding glass label over its contents.
class ORV_LUMEX_EXPORT XPanelStackedGlas : public XPanelStacked
{
public:
    XPanelStackedGlas();
    ~XPanelStackedGlas() override;

    XLabel* create_glass_label();
};

} // namespace orv

#endif
