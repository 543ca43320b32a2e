#ifndef ORV_TESTS_LUMEX_PANEL_HINTWIDGET_H
#define ORV_TESTS_LUMEX_PANEL_HINTWIDGET_H

#include <QSize>
#include <QWidget>

// a widget of a known size hint
class HintWidget : public QWidget
{
public:
    explicit HintWidget(QSize hint) : hint(hint) {}
    QSize sizeHint() const override { return hint; }

private:
    QSize hint;
};

#endif
