#ifndef ORV_LUMEX_HELP_XBROWSERWINDOW_H
#define ORV_LUMEX_HELP_XBROWSERWINDOW_H

#include <orv/XAtomic.h>
#include <orv/lumex/XTestWindow.h>
#include <orv/lumex/help/XSurfHistory.h>
#include <orv/lumex/lumex_export.h>

#include <QPoint>
#include <QPointer>
#include <QString>

class QContextMenuEvent;

namespace orv {

class XBrowser;
class XButton;
class XMenu;
class XMouseEvent;
class XPanel;

// The help window: resource pages in a browser with a history of followed links, navigation
// buttons or a single OK button, and a context menu for the selection and for web links.
class ORV_LUMEX_EXPORT XBrowserWindow : public XTestWindow
{
public:
    enum BUTTONS_CONFIG { BUTTONS_NONE = 0, BUTTONS_OK = 1, BUTTONS_NAV_TOP = 2, BUTTONS_NAV_BOTTOM_CLOSE = 3 };

    explicit XBrowserWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XBrowserWindow() override;

    QString orvType() const override { return QStringLiteral("XBrowserWindow"); }

    // a self-deleting window on a resource page (":..."); null for any other path
    static XBrowserWindow* showHelp(QWidget* parent, const QString& page, const QString& home, const QString& title,
                                    BUTTONS_CONFIG buttons, bool visible);

    void setupGui(BUTTONS_CONFIG buttons);
    void setStartHTML(const QString& path);
    void setResourceHTML(const QString& path);
    void setHomeHTML(const QString& path) { homePage = path; }
    void setBase(const QString& path);
    void histBack();
    void histForward();
    void histHome();
    void checkHistButtons();
    QString currentHtmlTitle() const;
    void context_menu(const QContextMenuEvent* e);
    // the context menu for a point of the page view (viewport coordinates), a child of the window
    XMenu* createContextMenu(const QPoint& pos);

    XBrowser* getBrowser() const { return browser; }
    XPanel* getPanelButtons() const { return panelButtons; }
    XButton* getBackward() const { return btBack; }
    XButton* getForward() const { return btForward; }
    XButton* getHome() const { return btHome; }
    XButton* getClose() const { return btClose; }
    XButton* getOk() const { return btOk; }
    const XSurfHistory& history() const { return hist; }

    static void setClickOnAboutArea(bool on) { flagClickOnAboutArea = on; }
    // the web search of selected text: an http or https URL in which "$" stands for the phrase;
    // false (and unchanged) for any other template
    static bool setWebSearchTemplate(const QString& pattern);
    static QString webSearchTemplate();

    static bool flagClickOnAboutArea;
    static XAtomic<bool> atomicFlagDebug;

private:
    void onLink(const QString& path);
    void onPointerMove(const XMouseEvent& e);
    void showPage(const QString& path);

    XBrowser* browser = nullptr;
    XPanel* panelButtons = nullptr;
    XButton* btBack = nullptr;
    XButton* btForward = nullptr;
    XButton* btHome = nullptr;
    XButton* btClose = nullptr;
    XButton* btOk = nullptr;
    XSurfHistory hist;
    QString homePage;
    bool pointerInAboutArea = false;
    QPointer<XMenu> lastMenu;
};

} // namespace orv

#endif
