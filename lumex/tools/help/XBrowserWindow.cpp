/*
 * Shows HTML pages from Qt resources in a help window with back, forward and home buttons and a
 * context menu for copying, web search and web links. showHelp creates the window, lets setupGui
 * build the browser and buttons, and then loads the first page. Followed paths arrive in onLink
 * and are added to hist; the buttons move the position in hist and show the page it returns. The
 * window deletes itself on close, so callbacks that can outlast it hold a QPointer.
 */
#include <orv/lumex/help/XBrowserWindow.h>

#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XButtonGroup.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XSearchMachines.h>
#include <orv/lumex/WebOpener.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTranslate.h>
#include <orv/lumex/event/XMouseEvent.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <mutex>

namespace orv {

// Shared by all help windows: switching it on affects those already open as well.
bool XBrowserWindow::flagClickOnAboutArea = false;
XAtomic<bool> XBrowserWindow::atomicFlagDebug(false);

namespace {

const QSize kIconSize(16, 16);
// the page's distance from the browser's edges, in pixels
constexpr int kHelpPageMargin = 12;

std::mutex& templateMutex()
{
    // A local static is created on first use, so the mutex is ready even when another file's
    // static initialiser calls in.
    static std::mutex m;
    return m;
}

QString& templateText()
{
    // Read or write this only while holding templateMutex. The dollar sign marks where the
    // searched text goes.
    static QString text = QStringLiteral("https://duckduckgo.com/?q=$");
    return text;
}

QString iconPath(const QString& file)
{
    // With the dark style, left.svg becomes :/res/icons/dark/left.svg; otherwise it is
    // :/res/icons/left.svg.
    return QStringLiteral(":/res/icons/") + (XTools::isOrvStyleDark() ? QStringLiteral("dark/") : QString()) + file;
}

// The caller passes its own __LINE__, so the report points to the method that needed the browser
// and not to this helper.
void requireBrowser(const XBrowser* b, int line)
{
    if (!b)
        nullPointerHandling(__FILE__, line, QStringLiteral("browser == NULL"));
}

// A failure to open an address, shown beside the help window while it is open.
OpenFailure showOpenFailure(const QPointer<XBrowserWindow>& window, const QString& what)
{
    return [window, what](const QString& reason) {
        if (window)
            XBox::showFailure(window, xt(QStringLiteral("Error")), what + QLatin1Char('\n') + reason);
    };
}

} // namespace

bool XBrowserWindow::setWebSearchTemplate(const QString& pattern)
{
    // A rejected pattern leaves the earlier template in force, and the caller learns of it through
    // the false result.
    if (!pattern.contains(QLatin1Char('$')) || !XSearchMachine::isWebTemplate(pattern)) {
        logError("XHelpWindow::setWebSearchTemplate, not an http or https template: '$'", pattern);
        return false;
    }
    std::lock_guard<std::mutex> lock(templateMutex());
    templateText() = pattern;
    return true;
}

QString XBrowserWindow::webSearchTemplate()
{
    // The text is returned by value, so the caller can use it after the lock is released.
    std::lock_guard<std::mutex> lock(templateMutex());
    return templateText();
}

XBrowserWindow::XBrowserWindow(QWidget* parent, Qt::WindowFlags flags) : XTestWindow(parent, flags)
{
    // Closing destroys the object, so a pointer obtained from showHelp must not be used after
    // that; keep it in a QPointer if it is needed for longer.
    setAttribute(Qt::WA_DeleteOnClose);
    setCloseOnKeyEscape();
    // The window also works without a kernel or an application node; it then gets no node of its
    // own.
    if (KernelGUI* kernel = KernelGUI::kernelGuiOrNull(); kernel && kernel->getNodeApp()) {
        if (XNode* test = kernel->getCreateNodeTest(QString()))
            setNodeWin(test->getCreateNode(QStringLiteral("HelpWindow"), QString()));
    }
    set_icon(QStringLiteral(":/res/icons/help_button.svg"), QSize(64, 64));
}

XBrowserWindow::~XBrowserWindow()
{
    if (atomicFlagDebug.load())
        logDebug("XHelpWindow::~XHelpWindow");
}

XBrowserWindow* XBrowserWindow::showHelp(QWidget* parent, const QString& page, const QString& home,
                                         const QString& title, BUTTONS_CONFIG buttons, bool visible)
{
    // This is the one case that yields nullptr. A resource path that does not exist still opens a
    // window, which shows the not-found page instead.
    if (!page.startsWith(QLatin1Char(':'))) {
        logError("XHelpWindow::showHelp, html - file mut be a Qt resource and start_global with ':', '$' does not "
                 "exist as Qt Resource",
                 page);
        return nullptr;
    }
    const bool exists = fileExists(page);
    if (!exists)
        logError("XHelpWindow::showHelp, html '$' does not exist", page);
    if (XTools::isDebug())
        logDebug("XHelpWindow::showHelp, html '$'", page);
    auto* w = new XBrowserWindow(parent, Qt::WindowFlags());
    // a window with a parent stays a window of its own
    if (parent)
        w->setWindowFlags(w->windowFlags() | Qt::Window);
    w->setHomeHTML(home);
    // Must run before the page is loaded: it creates the browser that both branches below use.
    w->setupGui(buttons);
    if (exists)
        w->setStartHTML(page);
    else
        w->browser->showFileNotFound(page);
    // Set after loading, because showPage takes the title from the document. The title given here
    // lasts until the next navigation replaces it.
    if (!title.isEmpty())
        w->setTitle(title);
    XTools::centerOnScreen(w, QSize(960, 600));
    w->setVisible(visible);
    return w;
}

void XBrowserWindow::setupGui(BUTTONS_CONFIG buttons)
{
    // A second call would build another browser and button row, so an existing content panel ends
    // it.
    if (contentPanel()) {
        logError("XHelpWindow::setupGui, CALLED ALREADY");
        return;
    }
    XMainPanel* content = createContentPanel(true);
    content->setMargins(0, 0, 0, 0);
    content->setSpacing(0);
    // The row is created before the browser to sit above it; the bottom variants create theirs
    // afterwards.
    if (buttons == BUTTONS_NAV_TOP)
        panelButtons = content->createPanelHorizontal(false);

    browser = content->createBrowser(true);
    // With both switches off, QTextBrowser does not follow a clicked link by itself.
    browser->setOpenExternalLinks(false);
    browser->setOpenLinks(false);
    // the text keeps off the window's edges
    browser->setDocMargin(kHelpPageMargin);

    // This variant returns early, so it has no navigation buttons and none of the path, context
    // menu and mouse listeners added at the end. Setup that both variants need, such as the
    // variable replacement, must appear in both places.
    if (buttons == BUTTONS_OK) {
        panelButtons = content->createPanelHorizontal(false);
        panelButtons->createSpacer();
        btOk = panelButtons->createButton(xt(QStringLiteral("OK")), QString());
        btOk->listenerClicked.add([this] { close(); });
        panelButtons->createSpacer();
        browser->setReplaceVar(&XBrowser::standardVariableReplacement);
        // The focus call runs later, and the user may have closed the window by then; the QPointer
        // is null in that case and the call does nothing.
        QPointer<XButton> ok(btOk);
        XTools::run_in_gui_thread(
            [ok] {
                if (ok)
                    ok->setFocus(Qt::OtherFocusReason);
            },
            500);
        return;
    }
    if (buttons == BUTTONS_NAV_BOTTOM_CLOSE)
        panelButtons = content->createPanelHorizontal(false);

    // Without a button row the button pointers stay unset, which is why checkHistButtons tests
    // each one.
    if (panelButtons) {
        btBack = panelButtons->createButtonImageIcon(iconPath(QStringLiteral("left.svg")),
                                                     xt(QStringLiteral("Go back one page")), kIconSize);
        btForward = panelButtons->createButtonImageIcon(iconPath(QStringLiteral("right.svg")),
                                                        xt(QStringLiteral("Go forward one page")), kIconSize);
        btHome = panelButtons->createButtonImageIcon(iconPath(QStringLiteral("home.svg")),
                                                     xt(QStringLiteral("Go Home Page and delete history*")), kIconSize);
        btBack->listenerClicked.add([this] { histBack(); });
        btHome->listenerClicked.add([this] { histHome(); });
        btForward->listenerClicked.add([this] { histForward(); });
        panelButtons->createSpacer();
        if (buttons == BUTTONS_NAV_BOTTOM_CLOSE) {
            btClose = panelButtons->createButtonImageIcon(iconPath(QStringLiteral("x.svg")), QString(), kIconSize);
            btClose->listenerClicked.add([this] { close(); });
        }
    }
    browser->listenerPath.add([this](const QString& path) { onLink(path); });
    browser->listenerContextMenu.add([this](QContextMenuEvent* e) { context_menu(e); });
    browser->listenerMouseMove.add([this](const XMouseEvent& e) { onPointerMove(e); });
    browser->setReplaceVar(&XBrowser::standardVariableReplacement);
}

void XBrowserWindow::showPage(const QString& path)
{
    browser->setResourceHTML(path, true);
    // The title belongs to the loaded document, so it can be read only after the page is set.
    setTitle(browser->currentHtmlTitle());
}

void XBrowserWindow::setStartHTML(const QString& path)
{
    if (!browser) {
        logError("XHelpWindow::setStartHTML, browser == nullptr");
        return;
    }
    logInfo("XHelpWindow::setStartHTML, strResHTML: '$'", path);
    showPage(path);
    // The first page is recorded explicitly, so that Back can return to it once a link has been
    // followed.
    hist.addSurfLink(path);
    if (atomicFlagDebug.load())
        hist.show(0);
    checkHistButtons();
}

void XBrowserWindow::setResourceHTML(const QString& path)
{
    if (!browser) {
        logError("XHelpWindow::setResourceHTML, browser == nullptr");
        return;
    }
    logDebug("XHelpWindow::setResourceHTML, strResHTML: '$'", path);
    // Unlike setStartHTML, this adds no entry to hist itself and leaves the buttons as they are.
    showPage(path);
}

void XBrowserWindow::setBase(const QString& path)
{
    if (!browser) {
        logError("XHelpWindow::setBase, browser == nullptr");
        return;
    }
    browser->setBase(path);
}

void XBrowserWindow::onLink(const QString& path)
{
    if (atomicFlagDebug.load())
        logDebug("XHelpWindow::setupGui, add link!");
    // Only records the step and does not load anything; the title below comes from whatever
    // document the browser holds now.
    hist.addSurfLink(path);
    if (atomicFlagDebug.load())
        hist.show(8);
    checkHistButtons();
    setTitle(browser->currentHtmlTitle());
}

void XBrowserWindow::checkHistButtons()
{
    requireBrowser(browser, __LINE__);
    // Index 0 is the oldest page, with nothing before it.
    if (btBack)
        btBack->setEnabled(hist.indexHist > 0);
    // Enabled unless the position is on the last entry: with three pages, index 1 gives 3 != 2 and
    // enables it, index 2 gives 3 != 3 and disables it.
    if (btForward)
        btForward->setEnabled(hist.stack.size() != hist.indexHist + 1);
}

void XBrowserWindow::histBack()
{
    requireBrowser(browser, __LINE__);
    if (atomicFlagDebug.load())
        logDebug("XHelpWindow::histBack");
    // The position moves inside hist first, and the page follows. An empty link means there is
    // nothing to show, so the current page stays.
    const QString link = hist.moveBack();
    if (atomicFlagDebug.load())
        hist.show(8);
    if (!link.isEmpty())
        showPage(link);
    checkHistButtons();
}

void XBrowserWindow::histForward()
{
    requireBrowser(browser, __LINE__);
    if (atomicFlagDebug.load())
        logDebug("XHelpWindow::histForward");
    // Mirrors histBack: the page is shown through showPage and not through onLink, so stepping
    // forward does not add the page as a new link.
    const QString link = hist.moveForward();
    if (atomicFlagDebug.load())
        hist.show(8);
    if (!link.isEmpty())
        showPage(link);
    checkHistButtons();
}

void XBrowserWindow::histHome()
{
    requireBrowser(browser, __LINE__);
    const QString link = hist.moveHome(homePage);
    // The home path is checked here because showHelp takes it over without testing that it exists.
    if (!link.isEmpty() && fileExists(link)) {
        if (atomicFlagDebug.load())
            hist.show(8);
        showPage(link);
        checkHistButtons();
        return;
    }
    browser->showFileNotFound(link);
}

QString XBrowserWindow::currentHtmlTitle() const
{
    // Can be called before setupGui; the title is then empty.
    return browser ? browser->currentHtmlTitle() : QString();
}

XMenu* XBrowserWindow::createContextMenu(const QPoint& pos)
{
    requireBrowser(browser, __LINE__);
    QTextDocument* doc = browser->document();
    if (!doc)
        ORV_FATAL_NULL(QStringLiteral("doc == NULL"));
    if (atomicFlagDebug.load())
        logDebug("XHelpWindow::context_menu, title: '$'", doc->metaInformation(QTextDocument::DocumentTitle));
    // Copied now, because the entries run later, when the selection in the browser may have
    // changed. Without a selection both entries are still listed but disabled.
    const QString selection = browser->textCursor().selectedText();

    auto* menu = new XMenu(this);
    XAction* copy = menu->createAction(QStringLiteral("Copy Selected Text"), false, false, !selection.isEmpty(), 200);
    *copy += [selection] { XClipboard::setText(selection); };
    XAction* search =
        menu->createAction(QStringLiteral("Search Selected Text"), false, false, !selection.isEmpty(), 200);
    // An opening failure may be reported after this window has closed; the pointer is then null
    // and no message box is shown.
    const QPointer<XBrowserWindow> window(this);
    *search += [selection, window] {
        XSearchMachine machine;
        machine.title = QStringLiteral("help");
        // Fetched when the entry is chosen, so a template changed while the menu was open already
        // applies.
        machine.url = webSearchTemplate();
        if (atomicFlagDebug.load())
            logDebug("XHelpWindow::context_menu, strURL:'$'", machine.createURL(selection).toString());
        const OpenFailure failed = showOpenFailure(window, xt(QStringLiteral("The web search could not be opened.")));
        // One callback covers both kinds of failure: the search machine receives it for its own
        // reports, and a false result is reported here with the address as the reason.
        if (!machine.trigger_search_machine(selection, failed))
            failed(xt(QStringLiteral("its address is not a valid web address")));
    };

    // The link under the pointer is asked for first; if that gives nothing usable, the anchor in
    // the text at this position is parsed. Tolerant mode accepts small errors, such as a space,
    // which becomes %20.
    QUrl url = browser->get_url_roll_over(pos);
    if (!url.isValid() || url.isEmpty())
        url = QUrl(browser->anchorAt(pos), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // Only web addresses get the two URL entries; a mailto link or a path to a help page adds
    // none.
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        XAction* open = menu->createAction(QStringLiteral("Open URL"), false, false, true, 200);
        *open += [url, window] {
            if (atomicFlagDebug.load())
                logDebug("XHelpWindow::context_menu, open url:'$'", url.toString());
            openWebUrl(url, showOpenFailure(window, xt(QStringLiteral("The address could not be opened."))));
        };
        XAction* copyUrl = menu->createAction(QStringLiteral("Copy URL"), false, false, true, 200);
        *copyUrl += [url] {
            if (atomicFlagDebug.load())
                logDebug("XHelpWindow::context_menu, copy url:'$'", url.toString());
            XClipboard::setText(url.toString());
        };
    }
    return menu;
}

void XBrowserWindow::context_menu(const QContextMenuEvent* e)
{
    if (atomicFlagDebug.load())
        logDebug("XHelpWindow::context_menu");
    // the entries run after the menu closed: it lives on until the next menu or the window goes
    delete lastMenu;
    // The lookup of the link needs the position relative to the widget, whereas exec places the
    // menu by screen coordinates.
    lastMenu = createContextMenu(e->pos());
    lastMenu->exec(e->globalPos());
}

void XBrowserWindow::onPointerMove(const XMouseEvent& e)
{
    if (!flagClickOnAboutArea)
        return;
    // The area is the top 64 pixels: y = 63 is inside, y = 64 is not.
    const bool inside = e.pos().y() < 64;
    // Mouse moves arrive in quick succession, so the cursor is set only when the pointer crosses
    // the edge of the area.
    if (inside == pointerInAboutArea)
        return;
    pointerInAboutArea = inside;
    browser->viewport()->setCursor(inside ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace orv
