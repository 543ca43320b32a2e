#ifndef ORV_LUMEX_XACTION_H
#define ORV_LUMEX_XACTION_H

#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>

#include <QAction>
#include <QFileInfo>
#include <QString>

#include <functional>

namespace orv {

// The framework's action: runs its function, or doAction and then its listeners; with a delay
// the work runs later in the GUI thread. The id text is the object name.
class ORV_LUMEX_EXPORT XAction : public QAction
{
public:
    XAction(int key, std::function<void()> fn);
    explicit XAction(QObject* parent = nullptr, const QString& text = QString(), std::function<void()> fn = {});
    ~XAction() override;

    unsigned int operator+=(std::function<void()> fn);
    bool operator-=(unsigned int id);

    int ID() const { return id; }
    void setID(int value) { id = value; }
    XAction* setHotKey(const QString& text);
    XAction* setHotKey(int key);
    // the action's text, safe from any thread
    void setString(const QString& text);
    void setWaitAsync_Milliseconds(unsigned long long ms) { waitAsync_Milliseconds = ms; }
    unsigned long long getWaitAsync_Milliseconds() const { return waitAsync_Milliseconds; }
    void set_icon_file(const QFileInfo& info);
    void set_icon_file(const QString& path);
    // the parent when it is a widget
    QWidget* getActionWidgetOwner() const;
    // "id" or "id {key}"
    QString toString(bool withKey) const;

    XEventListener<std::function<void()>> listener;

protected:
    virtual void _doAction(bool checked);
    virtual void doAction();

private:
    void connectTrigger();
    void runListenersDelayed();

    std::function<void()> fnAction;
    unsigned long long waitAsync_Milliseconds = 0;
    int id = -1;
};

} // namespace orv

#endif
