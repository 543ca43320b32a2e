#include <orv/lumex/XAction.h>

#include <orv/FileTools.h>
#include <orv/ThreadTools.h>

#include <QIcon>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace orv {

XAction::XAction(int key, std::function<void()> fn) : QAction(nullptr), fnAction(std::move(fn))
{
    setShortcut(QKeySequence(key));
    connectTrigger();
}

XAction::XAction(QObject* parent, const QString& text, std::function<void()> fn)
    : QAction(text, parent), fnAction(std::move(fn))
{
    connectTrigger();
}

XAction::~XAction() = default;

void XAction::connectTrigger()
{
    QObject::connect(this, &QAction::triggered, this, [this](bool checked) { _doAction(checked); });
}

unsigned int XAction::operator+=(std::function<void()> fn)
{
    return listener.add(std::move(fn));
}

bool XAction::operator-=(unsigned int listenerId)
{
    return listener.remove(listenerId);
}

XAction* XAction::setHotKey(const QString& text)
{
    setShortcut(QKeySequence(text, QKeySequence::NativeText));
    return this;
}

XAction* XAction::setHotKey(int key)
{
    setShortcut(QKeySequence(key));
    return this;
}

void XAction::setString(const QString& text)
{
    QPointer<XAction> guard(this);
    qt::run_in_Gui_Thread(
        [guard, copy = QString(text)]() {
            if (guard)
                guard->setText(copy);
        },
        0);
}

void XAction::set_icon_file(const QFileInfo& info)
{
    const QString path = info.absoluteFilePath();
    if (!fileExists(path) || !QFileInfo(path).isFile())
        return;
    const QIcon icon(path);
    if (!icon.isNull())
        setIcon(icon);
}

void XAction::set_icon_file(const QString& path)
{
    set_icon_file(QFileInfo(path));
}

QWidget* XAction::getActionWidgetOwner() const
{
    return qobject_cast<QWidget*>(parent());
}

QString XAction::toString(bool withKey) const
{
    const QString name = objectName();
    if (!withKey)
        return name;
    return QStringLiteral("%1 {%2}").arg(name, shortcut().toString(QKeySequence::PortableText));
}

void XAction::_doAction(bool)
{
    if (waitAsync_Milliseconds != 0) {
        // the work is bound to the action: dropped when the action is gone before the delay ran out
        auto fn = fnAction;
        QTimer::singleShot(static_cast<int>(std::min<unsigned long long>(waitAsync_Milliseconds, INT_MAX)), this,
                           [this, fn]() {
                               if (fn)
                                   fn();
                               else
                                   runListenersDelayed();
                           });
        return;
    }
    if (fnAction) {
        // the function may free the action (a dialog it runs outlives the action's window): a copy runs
        const std::function<void()> fn = fnAction;
        fn();
        return;
    }
    const QPointer<XAction> self(this);
    doAction();
    // a dialog run by doAction or by a listener may have freed the action with its window
    listener.fireWhile([&self] { return !self.isNull(); });
}

void XAction::doAction() {}

void XAction::runListenersDelayed()
{
    // the delayed path runs the listeners whatever the list's enabled state
    const bool wasEnabled = listener.isEnabled();
    const QPointer<XAction> self(this);
    listener.enable(true);
    listener.fireWhile([&self] { return !self.isNull(); });
    if (self)
        listener.enable(wasEnabled);
}

} // namespace orv
