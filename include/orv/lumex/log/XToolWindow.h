#ifndef ORV_LUMEX_XTOOLWINDOW_H
#define ORV_LUMEX_XTOOLWINDOW_H

#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>

#include <QMainWindow>
#include <QString>

#include <functional>

namespace orv {

// Base of the single-instance debugging tool windows. Closing one runs its closing
// callbacks only: it never counts as closing the last main window.
class ORV_LUMEX_EXPORT XToolWindow : public QMainWindow
{
public:
    using Listener = XEventListener<std::function<void()>>;

    explicit XToolWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XToolWindow() override;

    virtual QString orvType() const { return QStringLiteral("XToolWindow"); }
    virtual bool isToolWindow() const { return true; }
    QRect getBounds() const { return geometry(); }
    // a rectangle of width or height 0 is refused
    void setBounds(const QRect& r);

    Listener listenerClosing;
    Listener listenerMoved;
    Listener listenerResized;
    Listener listenerShown;

protected:
    virtual void cleanupBeforeFinalClose();
    virtual void afterShownEvent();
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace orv

#endif
