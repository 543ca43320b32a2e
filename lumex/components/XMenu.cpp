/*
 * Builds menus and menu bars from XAction entries and shows tool tips for the active entry. The
 * createAction overloads lead to makeAction, which creates, sets up and adds the action in one
 * place. A submenu is a child of the menu it is added to. Menus and menu bars share
 * showActionToolTip and then let Qt handle the event too.
 */
#include <orv/lumex/XMenu.h>

#include <orv/lumex/XAction.h>

#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>

namespace orv {

namespace {

// The menu's parent widget owns the action; a menu without one owns it itself.
QObject* actionOwner(QMenu* menu)
{
    // For a submenu the parent widget is the outer menu, so its actions belong to that one and
    // stay alive if the submenu alone is deleted.
    if (QWidget* p = menu->parentWidget())
        return p;
    return menu;
}

XAction* makeAction(QMenu* menu, const QIcon* icon, const QString& text, bool checkable, bool checked, bool enabled,
                    unsigned long long asyncWaitMs)
{
    auto* action = new XAction(actionOwner(menu), text, std::function<void()>());
    if (icon)
        action->setIcon(*icon);
    // The checked argument counts only for a checkable action; with checkable false it is ignored.
    if (checkable) {
        action->setCheckable(true);
        if (checked)
            action->setChecked(true);
    }
    action->setWaitAsync_Milliseconds(asyncWaitMs);
    menu->addAction(action);
    action->setEnabled(enabled);
    return action;
}

} // namespace

XMenu::XMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

XMenu::XMenu(QWidget* parent) : QMenu(parent) {}

XMenu::XMenu() : QMenu(nullptr) {}

XMenu::XMenu(QMenuPrivate& dd, QWidget* parent) : QMenu(dd, parent) {}

XAction* XMenu::createAction(const QIcon& icon, const QString& text, bool checkable, bool checked, bool enabled,
                             unsigned long long asyncWaitMs)
{
    return makeAction(this, &icon, text, checkable, checked, enabled, asyncWaitMs);
}

XAction* XMenu::createAction(const QString& text, bool checkable, bool checked, bool enabled,
                             unsigned long long asyncWaitMs)
{
    return makeAction(this, nullptr, text, checkable, checked, enabled, asyncWaitMs);
}

XAction* XMenu::createAction(QMenu* menu, const QString& text, bool checkable, bool checked, bool enabled,
                             unsigned long long asyncWaitMs)
{
    return makeAction(menu, nullptr, text, checkable, checked, enabled, asyncWaitMs);
}

XAction* XMenu::createAction(QMenu* menu, const QIcon& icon, const QString& text, bool checkable, bool checked,
                             bool enabled, unsigned long long asyncWaitMs)
{
    return makeAction(menu, &icon, text, checkable, checked, enabled, asyncWaitMs);
}

XAction* XMenu::createActionTT(const QString& text, bool checkable, bool checked, bool enabled, const QString& toolTip,
                               unsigned long long asyncWaitMs)
{
    XAction* action = createAction(text, checkable, checked, enabled, asyncWaitMs);
    if (!toolTip.isEmpty())
        action->setToolTip(toolTip);
    return action;
}

XMenu* XMenu::createSubMenu(const QIcon& icon, const QString& title)
{
    return createSubMenu(this, icon, title);
}

XMenu* XMenu::createSubMenu(const QString& title)
{
    auto* sub = new XMenu(title, this);
    addMenu(sub);
    return sub;
}

XMenu* XMenu::createSubMenu(QMenu* menu, const QIcon& icon, const QString& title)
{
    auto* sub = new XMenu(title, menu);
    sub->setIcon(icon);
    menu->addMenu(sub);
    return sub;
}

XMenu* XMenu::createSubMenu(QMenu* menu, const QString& title)
{
    auto* sub = new XMenu(title, menu);
    // Adding the menu's own action is what makes the submenu appear. It passes no ownership: the
    // submenu is deleted through its parent, set in the line above.
    menu->addAction(sub->menuAction());
    return sub;
}

XAction* XMenu::exec_at_mouse_Pos()
{
    // Blocks until the menu closes. The result is null when nothing was chosen, and also when the
    // chosen entry is not an XAction.
    return dynamic_cast<XAction*>(exec(QCursor::pos()));
}

void XMenu::showActionToolTip(QAction* active, QEvent* e)
{
    // The type check must come first, because only help events such as ToolTip may be cast to
    // QHelpEvent below.
    if (!active || e->type() != QEvent::ToolTip)
        return;
    // QAction answers with its text when no tool tip was set, so a tip equal to the text counts as
    // none. An action "Save" without its own tip gives "Save" for both, and nothing is shown.
    const QString tip = active->toolTip();
    if (!tip.isEmpty() && tip != active->text())
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), tip);
}

bool XMenu::event(QEvent* e)
{
    if (toolTips && e->type() == QEvent::ToolTip)
        showActionToolTip(activeAction(), e);
    return QMenu::event(e);
}

XMenuBar::XMenuBar(QWidget* parent) : QMenuBar(parent) {}

XMenuBar::XMenuBar() : QMenuBar(nullptr) {}

XMenu* XMenuBar::createMenu(const QString& title)
{
    auto* menu = new XMenu(title, this);
    // The bar is the menu's parent widget, so actions created in this menu are owned by the bar.
    addAction(menu->menuAction());
    return menu;
}

bool XMenuBar::event(QEvent* e)
{
    if (toolTips && e->type() == QEvent::ToolTip)
        XMenu::showActionToolTip(activeAction(), e);
    return QMenuBar::event(e);
}

} // namespace orv
