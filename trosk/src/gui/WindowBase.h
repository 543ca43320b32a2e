#ifndef TROSKAR_WINDOWBASE_H
#define TROSKAR_WINDOWBASE_H

#include <orv/lumex/XAction.h>
#include <orv/lumex/XMainWindow.h>

#include <QFileInfo>
#include <QPointer>
#include <QString>

namespace troskar {

// Base of every top-level window of the program: deletes itself when closed, opens the program page
// as about and help page, and may own one show/hide entry in the tray menu.
class WindowBase : public orv::XMainWindow
{
public:
    explicit WindowBase(QWidget* parent = nullptr);
    ~WindowBase() override;

    // the file the window shows; empty in the base
    virtual QFileInfo currentFile() const;
    // the window's short key in the tray entry ("TRO", "Details", ...)
    virtual QString windowKey() const = 0;

    // adds the window's show/hide entry to the tray menu; once per window
    void setupTray();
    // hides the window, to be shown again from its tray entry; minimises it where the desktop has
    // no tray or the window no entry (hidden, it would be out of reach)
    void hideToTray();
    // the window's tray entry, null before setupTray and after the window closed
    orv::XAction* trayAction() const { return actionShow.data(); }
    // "<key> <absolute path of currentFile>"
    QString trayText() const;

    void aboutProgram() override;
    void helpProgram() override;

    // ":/tro/html/index.<language>.html", the English page for a language without one
    static QString programPage();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // no other window but the tool windows, shown or hidden: its close ends the program
    bool isLastWindow() const;
    void removeTrayEntry();
    void toggleFromTray();

    QPointer<orv::XAction> actionShow;
};

} // namespace troskar

#endif
