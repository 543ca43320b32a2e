#ifndef ORV_TESTS_WINDOW_GOES_UNDER_MODAL_H
#define ORV_TESTS_WINDOW_GOES_UNDER_MODAL_H

// A window that goes away while a modal dialog or a popup menu runs over it, as when a key pressed in
// the dialog closes the window below (its statistics window's hot key, a quit).

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace orvtest {

// Once a modal widget (or popup) is up, deletes the window; one still up after that (one the window
// did not own) is closed, so the call that runs it returns either way. Polls while it lives.
class WindowGoesUnderModal
{
public:
    explicit WindowGoesUnderModal(QWidget* w) : window(w)
    {
        QObject::connect(&poll, &QTimer::timeout, [this] { step(); });
        poll.start(10);
    }

    QPointer<QWidget> window;
    // a modal widget or popup came up, and it was a child of the window
    bool sawModal = false;
    bool overWindow = false;

private:
    void step()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            modal = QApplication::activePopupWidget();
        if (!modal)
            return;
        if (window) {
            sawModal = true;
            for (QObject* o = modal->parent(); o && !overWindow; o = o->parent())
                overWindow = o == window;
            delete window.data();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer poll;
};

} // namespace orvtest

#endif
