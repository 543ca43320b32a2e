#ifndef ORV_LUMEX_XCOLORMENU_H
#define ORV_LUMEX_XCOLORMENU_H

#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QMenu>
#include <QWidgetAction>

#include <functional>

class QFrame;
class QMenuBar;

namespace orv {

// One entry of the colour menu: a swatch and the colour's name.
class ORV_LUMEX_EXPORT ColorAction : public QWidgetAction
{
public:
    ColorAction(const QString& label, const QColor& color);
    ~ColorAction() override;

    QColor getColor() const { return color; }
    QFrame* getPanel() const { return panel; }
    void setMenu(QWidget* m) { menu = m; }

    // tasks run when the entry is chosen
    XEventListener<std::function<void()>> listener;

private:
    void highlight(bool entered);
    void choose();

    QWidget* menu = nullptr;
    QFrame* panel;
    QColor color;
};

// A submenu of Qt's seventeen named colours; choosing one fires listener with the colour.
class ORV_LUMEX_EXPORT XColorMenu : public QMenu
{
public:
    explicit XColorMenu(const QString& title);
    ~XColorMenu() override;

    // a transient submenu under a (context) menu: it is gone once control returns to the event loop
    static XColorMenu* createColorMenu(QMenu* parent, const QString& title, const QColor& color);
    static XColorMenu* createColorMenu(QMenuBar* bar, const QString& title, const QColor& color);
    // the label of a colour: its Qt name, or its hexadecimal name
    static QString colorLabel(const QColor& color);

    XEventListener<std::function<void(const QColor&)>> listener;

private:
    void addColorEntries(QMenu* parentToClose);
};

} // namespace orv

#endif
