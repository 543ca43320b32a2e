#ifndef ORV_LUMEX_LOGACTIONS_H
#define ORV_LUMEX_LOGACTIONS_H

#include <orv/lumex/lumex_export.h>

#include <orv/lumex/XAction.h>

#include <QKeySequence>

namespace orv {

// A log-window action: the object name is its identifier for key remapping.
class ORV_LUMEX_EXPORT XLogAction : public XAction
{
public:
    XLogAction(QWidget* parent, const QString& id, const QKeySequence& keys);
    ~XLogAction() override;
};

// Ctrl+K: console output on or off.
class ORV_LUMEX_EXPORT ActionAppenderConsole : public XLogAction
{
public:
    explicit ActionAppenderConsole(QWidget* parent);

protected:
    void doAction() override;
};

// Ctrl+L: shows or hides the log window.
class ORV_LUMEX_EXPORT ActionLog : public XLogAction
{
public:
    explicit ActionLog(QWidget* parent);

protected:
    void doAction() override;
};

// Clears the log window's messages.
class ORV_LUMEX_EXPORT ActionLogClearMessages : public XLogAction
{
public:
    explicit ActionLogClearMessages(QWidget* parent);

protected:
    void doAction() override;
};

// Ctrl+Space: pauses or resumes the log window.
class ORV_LUMEX_EXPORT ActionPauseLogGuiAppender : public XLogAction
{
public:
    explicit ActionPauseLogGuiAppender(QWidget* parent);

protected:
    void doAction() override;
};

} // namespace orv

#endif
