/*
 * Connects keyboard shortcuts to the services of an AbstractWindow. Each action here has a fixed
 * id, under which the window can find it and change its key, and a default shortcut. Its doAction
 * asks ownerWindow for the window and hands the work on to it or to a dialog.
 */
#include <orv/lumex/AbstractWindowActions.h>

#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/dialogs/DiaOrvEnv.h>

#include <QKeySequence>
#include <QWidget>

namespace orv {

AbstractWindowAction::AbstractWindowAction(QWidget* parent, const QString& id, int key) : XAction(parent)
{
    setObjectName(id);
    setShortcut(QKeySequence(key));
}

// The owning widget need not be an AbstractWindow; the cast then gives null, which callers have to
// expect.
AbstractWindow* AbstractWindowAction::ownerWindow() const
{
    return dynamic_cast<AbstractWindow*>(getActionWidgetOwner());
}

ActionAbout::ActionAbout(QWidget* parent)
    : AbstractWindowAction(parent, QStringLiteral("orv.win.about"), Qt::ALT + Qt::Key_A)
{}

void ActionAbout::doAction()
{
    if (AbstractWindow* w = ownerWindow())
        w->aboutProgram();
}

ActionOrvEnv::ActionOrvEnv(QWidget* parent)
    : AbstractWindowAction(parent, QStringLiteral("orv.win.env"), Qt::CTRL + Qt::ALT + Qt::Key_E)
{}

void ActionOrvEnv::doAction()
{
    AbstractWindow* w = ownerWindow();
    // Works without an owning window too; the dialog then gets a null parent.
    DiaOrvEnv::show(w ? w->mainWidget() : nullptr);
}

ActionHelp::ActionHelp(QWidget* parent) : AbstractWindowAction(parent, QStringLiteral("orv.win.help"), Qt::Key_F1) {}

void ActionHelp::doAction()
{
    if (AbstractWindow* w = ownerWindow())
        w->helpProgram();
}

ActionMenuOrvControl::ActionMenuOrvControl(QWidget* parent)
    : AbstractWindowAction(parent, QStringLiteral("orv.win.control"), Qt::CTRL + Qt::Key_F1)
{}

void ActionMenuOrvControl::doAction()
{
    AbstractWindow* w = ownerWindow();
    if (!w)
        return;
    if (const auto& show = AbstractWindow::controlDialog())
        show(w->mainWidget());
}

ActionWindowDebug::ActionWindowDebug(QWidget* parent)
    : AbstractWindowAction(parent, QStringLiteral("orv.win.debug"), Qt::CTRL + Qt::SHIFT + Qt::Key_D)
{}

void ActionWindowDebug::doAction()
{
    // The switch is held by XTools and not by the window, so it affects all windows.
    if (ownerWindow())
        XTools::setDebug(!XTools::isDebug());
}

} // namespace orv
