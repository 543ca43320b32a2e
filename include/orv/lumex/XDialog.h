#ifndef ORV_LUMEX_XDIALOG_H
#define ORV_LUMEX_XDIALOG_H

#include <orv/XAtomic.h>
#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QDialog>

#include <functional>

namespace orv {

// The framework's dialog: result listener lists, a margin-free content panel and its bounds stored
// in the window node when it finishes.
class ORV_LUMEX_EXPORT XDialog : public QDialog, public AbstractWindow, public XEventPropagation<XDialog>
{
public:
    explicit XDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XDialog() override;

    // Qt's meaning on the dialog itself; the framework's through AbstractWindow
    using QDialog::isWindow;
    using QDialog::update;

    QString toString() override;
    QString orvType() const override { return QStringLiteral("XDialog"); }
    XMainPanel* create_main_panel(Qt::Orientation orientation) override;
    void refreshGUI() override;
    void re_Layout() override;
    void cleanupBeforeFinalClose() override {}

    // runs the dialog modally: true when it finished with that code
    bool isExecOK(int code);

    void done(int r) override;
    void accept() override;
    void reject() override;

    XEventListener<std::function<void(int)>> listenerFinished;
    XEventListener<std::function<void()>> listenerAccepted;
    XEventListener<std::function<void()>> listenerRejected;

    static XAtomic<bool> atomicFlagDebug;

protected:
    bool event(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    virtual void afterShownEvent();
};

} // namespace orv

#endif
