#ifndef ORV_LUMEX_XMAINWINDOW_H
#define ORV_LUMEX_XMAINWINDOW_H

#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QMainWindow>

#include <functional>

namespace orv {

class XMenuBar;
class XStatusBar;

// The framework's main window: Qt's window events go to the listener lists, the state is saved into
// the window node at the final close, and an owner may veto the close.
class ORV_LUMEX_EXPORT XMainWindow : public QMainWindow, public AbstractWindow, public XEventPropagation<XMainWindow>
{
public:
    explicit XMainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XMainWindow() override;

    // Qt's meaning on the window itself; the framework's through AbstractWindow
    using QMainWindow::isWindow;
    using QMainWindow::update;

    QString toString() override;
    QString orvType() const override { return QStringLiteral("XMainWindow"); }
    XMainPanel* create_main_panel(Qt::Orientation orientation) override;
    // the window's menu bar and status bar of the framework's classes, created and set when missing
    XMenuBar* getCreateMenuBar();
    XStatusBar* get_status_bar();
    void refreshGUI() override;
    void re_Layout() override;
    void checkKillToolWindows() override;
    void cleanupBeforeFinalClose() override;

    // the question asked before closing; false keeps the window open
    void setCloseDialog(std::function<bool(QWidget*)> fn) { closeQuestion = std::move(fn); }
    void setCloseOnKeyEscape();
    bool isGoingToBeDeleted() const { return flagGoingToBeDeleted; }

    static void refreshAllWindows();

protected:
    bool event(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    virtual void afterShownEvent();

private:
    std::function<bool(QWidget*)> closeQuestion;
    bool flagGoingToBeDeleted = false;
};

} // namespace orv

#endif
