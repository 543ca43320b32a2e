#ifndef ORV_XPROCESS_H
#define ORV_XPROCESS_H

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/base_export.h>

#include <QMetaObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace orv {

struct XArgs;
struct XRecord;

// A QProcess whose state changes, errors and exit reach listener lists instead of signals.
// Arguments and environment are set on the child only; no shell is involved.
class ORV_BASE_EXPORT XProcess : public QProcess
{
public:
    XProcess();
    ~XProcess() override;

    XProcess(const XProcess&) = delete;
    XProcess& operator=(const XProcess&) = delete;

    // The text split at blanks, tabs and newlines (no quoting rules) becomes the arguments.
    void setArgs(const QString& text);

    // The template is split at blanks, tabs and newlines first; then "$(NAME)" is replaced
    // inside each piece from the values, so one value always stays one argument.
    static QStringList argumentsFromTemplate(const QString& argTemplate, const XArgs& values);
    void setArgsFromTemplate(const QString& argTemplate, const XArgs& values);

    // "--NAME value" pairs added to the child's environment (the system environment at first).
    void addEnv(const QString& text);
    // Every entry of the record added to the child's environment, values taken as they are.
    void addEnv(const XRecord& record);
    // Puts the folder in front of the child's PATH; the calling process's PATH stays.
    void addToPath(const QString& dir);

    // Windows: the child gets a console window of its own. Elsewhere the child keeps its own pipes.
    void setWindowsConsoleWin();

    bool isNotRunning() const { return state() == QProcess::NotRunning; }
    bool isStarting() const { return state() == QProcess::Starting; }
    bool isRunning() const { return state() == QProcess::Running; }

    qint64 processId() const { return QProcess::processId(); }
    // The id stored when the process reached the running state; kept after it ended.
    qint64 processId_past() const { return m_processIdPast; }

    static QString processStateToString(QProcess::ProcessState state);
    QString processStateAsString() const;
    static QString processErrorToString(QProcess::ProcessError error);
    QString processErrorAsString() const;
    QString toString() const;

    // "NAME=value" lines of the child's environment, sorted, secret values masked.
    QStringList environmentLines() const;
    void showEnv(unsigned int indent) const;

    XEventListener<std::function<void()>> listenerStateChanged;
    XEventListener<std::function<void()>> listenerError;
    // true when the process crashed; exitCode() holds the code of a normal exit
    XEventListener<std::function<void(bool)>> listenerExit;

    static XAtomic<bool> atomicFlagDebug;

private:
    QProcessEnvironment childEnvironment() const;
    void onStateChanged(QProcess::ProcessState newState);
    void onErrorOccurred(QProcess::ProcessError error);
    void onFinished(int exitCode, QProcess::ExitStatus status);

    qint64 m_processIdPast = 0;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_errorConnection;
    QMetaObject::Connection m_finishedConnection;
};

} // namespace orv

#endif
