#ifndef ORV_LUMEX_XSTANDARDACTIONS_H
#define ORV_LUMEX_XSTANDARDACTIONS_H

#include <orv/lumex/XAction.h>

#include <QKeySequence>

#include <atomic>

namespace orv {

// Escape closes the owner widget.
class ORV_LUMEX_EXPORT ActionEscapeClose : public XAction
{
public:
    explicit ActionEscapeClose(QWidget* parent);

protected:
    void doAction() override;
};

// Ctrl+W closes the owner widget.
class ORV_LUMEX_EXPORT ActionWindowClose : public XAction
{
public:
    explicit ActionWindowClose(QWidget* parent);

protected:
    void doAction() override;
};

// Full screen on and off: through the framework window when there is one.
class ORV_LUMEX_EXPORT ActionFullScreen : public XAction
{
public:
    ActionFullScreen(QWidget* parent, const QKeySequence& keys);

protected:
    void doAction() override;

private:
    QWidget* widget;
};

// Ctrl+Alt+Q ends the process after a countdown, without saving anything.
class ORV_LUMEX_EXPORT ActionHardQuitApplication : public XAction
{
public:
    explicit ActionHardQuitApplication(QWidget* parent);
    // the end of the process; tests replace it
    static std::function<void(int)>& terminator();

protected:
    void doAction() override;
};

// Ctrl+D: a numbered marker line at CMD level.
class ORV_LUMEX_EXPORT ActionLineDebug : public XAction
{
public:
    explicit ActionLineDebug(QWidget* parent);
    static std::atomic<int> counter;

protected:
    void doAction() override;
};

// Ctrl+I: a numbered marker line at INFO level.
class ORV_LUMEX_EXPORT ActionLineInfo : public XAction
{
public:
    explicit ActionLineInfo(QWidget* parent);
    static std::atomic<int> counter;

protected:
    void doAction() override;
};

// Closes every visible framework window.
class ORV_LUMEX_EXPORT ActionQuitApplication : public XAction
{
public:
    explicit ActionQuitApplication(QWidget* parent);

protected:
    void doAction() override;
};

// Ctrl+Alt+P: the debug frames of all panels on and off.
class ORV_LUMEX_EXPORT ActionShowPanelDebugLines : public XAction
{
public:
    explicit ActionShowPanelDebugLines(QWidget* parent);
    // inverts the panels' debug frames and answers the new state; registered by the panel library
    static std::function<bool()>& panelDebugToggle();

protected:
    void doAction() override;
};

// Ctrl+P: the time-statistics window shown or hidden.
class ORV_LUMEX_EXPORT ActionShowStats : public XAction
{
public:
    explicit ActionShowStats(QWidget* parent);
    // the statistics window's toggle; registered by the tool windows
    static std::function<void()>& statsToggle();

protected:
    void doAction() override;
};

} // namespace orv

#endif
