#ifndef ORV_LUMEX_XMENU_H
#define ORV_LUMEX_XMENU_H

#include <orv/lumex/lumex_export.h>

#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QString>

class QMenuPrivate;

namespace orv {

class XAction;

// A popup menu that shows the tool tip of the highlighted action, with factories for actions
// and sub-menus.
class ORV_LUMEX_EXPORT XMenu : public QMenu
{
public:
    XMenu(const QString& title, QWidget* parent);
    explicit XMenu(QWidget* parent);
    XMenu();

    void enable_tool_tips(bool on) { toolTips = on; }
    bool is_enabled_tool_tips() const { return toolTips; }

    XAction* createAction(const QIcon& icon, const QString& text, bool checkable, bool checked, bool enabled,
                          unsigned long long asyncWaitMs);
    XAction* createAction(const QString& text, bool checkable, bool checked, bool enabled,
                          unsigned long long asyncWaitMs);
    static XAction* createAction(QMenu* menu, const QString& text, bool checkable, bool checked, bool enabled,
                                 unsigned long long asyncWaitMs);
    static XAction* createAction(QMenu* menu, const QIcon& icon, const QString& text, bool checkable, bool checked,
                                 bool enabled, unsigned long long asyncWaitMs);
    XAction* createActionTT(const QString& text, bool checkable, bool checked, bool enabled, const QString& toolTip,
                            unsigned long long asyncWaitMs);

    XMenu* createSubMenu(const QIcon& icon, const QString& title);
    XMenu* createSubMenu(const QString& title);
    static XMenu* createSubMenu(QMenu* menu, const QIcon& icon, const QString& title);
    static XMenu* createSubMenu(QMenu* menu, const QString& title);

    // modal at the cursor: the chosen action when it is an XAction, else null
    XAction* exec_at_mouse_Pos();

    // shows the active action's tool tip for a tool-tip event when it differs from its text
    static void showActionToolTip(QAction* active, QEvent* e);

protected:
    XMenu(QMenuPrivate& dd, QWidget* parent);
    bool event(QEvent* e) override;

private:
    bool toolTips = true;
};

// A menu bar that shows the tool tip of the highlighted action.
class ORV_LUMEX_EXPORT XMenuBar : public QMenuBar
{
public:
    explicit XMenuBar(QWidget* parent);
    XMenuBar();

    void enable_tool_tips(bool on) { toolTips = on; }
    bool is_enabled_tool_tips() const { return toolTips; }

    XMenu* createMenu(const QString& title);

protected:
    bool event(QEvent* e) override;

private:
    bool toolTips = true;
};

} // namespace orv

#endif
