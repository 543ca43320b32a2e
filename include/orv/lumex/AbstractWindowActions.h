#ifndef ORV_LUMEX_ABSTRACTWINDOWACTIONS_H
#define ORV_LUMEX_ABSTRACTWINDOWACTIONS_H

#include <orv/lumex/XAction.h>

namespace orv {

class AbstractWindow;

// The window actions every framework window carries; each acts on the window that owns it.
class ORV_LUMEX_EXPORT AbstractWindowAction : public XAction
{
public:
    AbstractWindowAction(QWidget* parent, const QString& id, int key);

protected:
    AbstractWindow* ownerWindow() const;
};

// Alt+A: the window's about box.
class ORV_LUMEX_EXPORT ActionAbout : public AbstractWindowAction
{
public:
    explicit ActionAbout(QWidget* parent);

protected:
    void doAction() override;
};

// Ctrl+Alt+E: the environment window.
class ORV_LUMEX_EXPORT ActionOrvEnv : public AbstractWindowAction
{
public:
    explicit ActionOrvEnv(QWidget* parent);

protected:
    void doAction() override;
};

// F1: the window's help page.
class ORV_LUMEX_EXPORT ActionHelp : public AbstractWindowAction
{
public:
    explicit ActionHelp(QWidget* parent);

protected:
    void doAction() override;
};

// Ctrl+F1: the framework control dialog.
class ORV_LUMEX_EXPORT ActionMenuOrvControl : public AbstractWindowAction
{
public:
    explicit ActionMenuOrvControl(QWidget* parent);

protected:
    void doAction() override;
};

// Ctrl+Shift+D: the GUI library's debug switch inverted.
class ORV_LUMEX_EXPORT ActionWindowDebug : public AbstractWindowAction
{
public:
    explicit ActionWindowDebug(QWidget* parent);

protected:
    void doAction() override;
};

} // namespace orv

#endif
