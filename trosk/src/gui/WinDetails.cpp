/*
 * Shows one file in a window with tabs for text, XML, image, hex and statistics. setup must run
 * once before the window is useful: it builds the tabs and the tool bar and reads the text panel's
 * settings from the node. set_file remembers the file, picks a panel and opens the file only
 * there; the other tabs load it when on_tab_changed sees them activated. The member file is thus
 * what each tab is compared against. save_state writes the text panel's settings back to the child
 * node that setup read.
 */
#include "WinDetails.h"

#include "gui/DesktopHandOver.h"
#include "gui/IconPath.h"
#include "gui/panPreview/PanPreviewHex.h"
#include "gui/panPreview/PanStats.h"
#include "gui/panPreview/PanPreviewImg.h"
#include "gui/panPreview/PanPreviewXml.h"
#include "gui/panPreview/asc/PanPreviewAsc.h"

#include <dadi/FileResult.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/XNode.h>
#include <orv/dadi/XContentFilter.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XTabWidget.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/event/XMouseEvent.h>
#include <orv/lumex/viewText/XTextView.h>

#include <QIcon>
#include <QPointer>

#include <vector>

namespace troskar {

namespace {

const QSize kButtonSize(16, 16);

// One hook shared by all windows, created empty on first use, so it can be set before or after a
// window is built.
WinDetails::NewWindowHook& newWindowHook()
{
    static WinDetails::NewWindowHook hook;
    return hook;
}

} // namespace

WinDetails::WinDetails(QWidget* parent) : WindowBase(parent)
{
    set_icon(QStringLiteral(":/tro/icons/dadi3.svg"), QSize(64, 64));
    listenerClosing += [this] { on_close(); };
}

WinDetails::~WinDetails()
{
    orv::logDebug("WinDetails::~WinDetails");
}

void WinDetails::setNewWindowHook(NewWindowHook hook)
{
    newWindowHook() = std::move(hook);
}

QString WinDetails::toString()
{
    return hasName() ? QStringLiteral("WinDetails@%1").arg(getName()) : QStringLiteral("WinDetails");
}

QFileInfo WinDetails::currentFile() const
{
    return file;
}

// The same for each window of this class, whichever file it shows.
QString WinDetails::windowKey() const
{
    return QStringLiteral("Details");
}

// The panel gets its layout and its place in the tab widget before ini runs, so ini can rely on
// both. An empty icon name leaves the tab without an icon.
template <typename T>
T* WinDetails::addTab(const QString& title, const QString& icon)
{
    auto* panel = new T();
    panel->set_vertical_layout();
    tabs->addPanel(title, panel);
    if (!icon.isEmpty())
        tabs->setTabIcon(tabs->indexFromPanel(panel), QIcon(iconPath(icon)));
    panel->ini();
    return panel;
}

// A null node is fatal, and so is a second call, which is recognised by the content panel already
// being there.
void WinDetails::setup(orv::XNode* nView, bool deleteOnClose)
{
    if (nView == nullptr)
        ORV_FATAL_NULL(QStringLiteral("nView == NULL"));
    if (contentPanel() != nullptr)
        ORV_FATAL_EXPRESSION();
    // Only switches deletion on; false leaves the window's present setting alone.
    if (deleteOnClose)
        setDeleteOnClose(true);
    setCloseOnKeyEscape();
    setNodeWin(nView);

    orv::XMainPanel* content = createContentPanel(true);
    content->setMargins(0, 0, 0, 0);
    content->setSpacing(0);
    tabs = content->createTabWidget();
    orv::XPanel::setGrowable(tabs);

    // The order of these calls is the order of the tabs, and set_file asks the panels in that
    // order, apart from XML. All of them must exist before build_tool_bar, which uses panelText.
    panelText = addTab<PanPreviewAsc>(orv::xt(QStringLiteral("Text")), QStringLiteral("text.svg"));
    panelText->from_node(nView->getCreateNode(QStringLiteral("PreviewAsc"), QString()));
    panelXml = addTab<PanPreviewXml>(QStringLiteral("XML"), QStringLiteral("xml.svg"));
    panelImage = addTab<PanPreviewImg>(orv::xt(QStringLiteral("Image")), QStringLiteral("picture.svg"));
    panelHex = addTab<PanPreviewHex>(QStringLiteral("HEX"), QStringLiteral("bin.svg"));
    panelStats = addTab<PanStats>(orv::xt(QStringLiteral("Stats")), QString());

    tabs->listenerPanelActivated += [this](orv::XPanel* panel) { on_tab_changed(panel); };
    // The window takes the icon of the current tab. Stats has none, so going there keeps the icon
    // of the tab before.
    tabs->listenerCurrentChanged = [this](int index) {
        const QIcon icon = tabs->tabIcon(index);
        if (!icon.isNull())
            setWindowIcon(icon);
    };

    orv::XPanel* bar = content->createPanelHorizontal(false);
    build_tool_bar(bar);

    // Return goes to whichever panel is current when the key is pressed, and does nothing when
    // there is none.
    addHotKeyMethod(Qt::Key_Return, [this] {
        if (PanPreview* panel = current_panel())
            panel->on_return();
    });
    listenerFirstShown = [this](unsigned long long) {
        if (PanPreview* panel = current_panel())
            panel->preview().post_first_time_visibilty_action();
    };
    orv::viewText::XTextView* view = panelText->get_text_view();
    // Each new selection in the text view is handed to the text panel as the text to mark.
    view->listenerSelection +=
        [this, view](const orv::dadi::XRam&) { panelText->on_direct_mark_search(view->getSelectedText(0)); };
}

void WinDetails::build_tool_bar(orv::XPanel* bar)
{
    bar->setMargins(0, 0, 0, 0);
    // Page 0 holds the tools of the text panel, page 1 an empty label that stands in for them on
    // the other tabs.
    stackedTools = bar->create<orv::XPanelStacked>();
    orv::XPanel* textTools = new orv::XPanel(Qt::Horizontal);
    textTools->setMargins(0, 0, 0, 0);
    stackedTools->add(textTools, true);
    stackedTools->add(new orv::XLabel(), true);
    panelText->set_panel_from_outside(textTools);
    tabs->listenerPanelActivated += [this, textTools](orv::XPanel* panel) {
        if (panel == panelText)
            stackedTools->setCurrentWidget(textTools);
        else
            stackedTools->setCurrentIndex(1);
    };
    // Sets the starting page to match Text, the first tab, as the listener above acts only on
    // later activations.
    stackedTools->setCurrentWidget(textTools);
    bar->createSpacer();

    orv::XButton* pattern = bar->createButtonImageIcon595(
        iconPath(QStringLiteral("pattern.svg")), orv::xt(QStringLiteral("Pattern Selection Mode")), kButtonSize);
    panelText->patternSelectionMode.registerButton(pattern, true, false);
    // Switching the mode off also removes the marks made through it, which would otherwise stay in
    // the text.
    panelText->patternSelectionMode.listenerChanged += [this](const bool& on) {
        if (!on)
            panelText->clear_direct_marks();
    };

    *bar->createButtonImageIcon(iconPath(QStringLiteral("fileManager1.svg")), orv::xt(QStringLiteral("File Manager")),
                                kButtonSize) = orv::XButton::Clicked([this] { on_fileManager(); });
    *bar->createButtonImageIcon(iconPath(QStringLiteral("minus.svg")), orv::xt(QStringLiteral("Smaller Font")),
                                kButtonSize) = orv::XButton::Clicked([this] { on_zoom(false); });
    *bar->createButtonImageIcon(iconPath(QStringLiteral("plus.svg")), orv::xt(QStringLiteral("Bigger Font")),
                                kButtonSize) = orv::XButton::Clicked([this] { on_zoom(true); });
    *bar->createButtonImageIcon(iconPath(QStringLiteral("window.svg")), orv::xt(QStringLiteral("New Window")),
                                kButtonSize) = orv::XButton::Clicked([this] {
        // The hook and the file are looked up at the click, so the button follows later changes of
        // both. Without a hook it does nothing.
        if (const NewWindowHook& hook = newWindowHook())
            hook(file.absoluteFilePath());
    });

    buttonFullScreen = bar->createButtonImageIcon595(
        iconPath(QStringLiteral("expand.svg")), orv::xt(QStringLiteral("Toggle Full Screen\nRight click close Window")),
        kButtonSize);
    *buttonFullScreen = orv::XButton::Clicked([this] { toggle_full_screen(); });
    buttonFullScreen->listenerMousePress += [this](const orv::XMouseEvent& e) {
        if (e.isRightButton(true))
            close();
    };
    // Follows the window's own state, so the button is also right when full screen was changed by
    // other means than a click on it.
    listenerFullScreen += [this](bool on) {
        orv::logDebug("PanPreviewAsc::ini, fullscreen:$", on ? "true" : "false");
        buttonFullScreen->setChecked(on);
    };

    *bar->createButtonImageIcon(iconPath(QStringLiteral("hide.svg")), orv::xt(QStringLiteral("Hide to Tray Menu")),
                                kButtonSize) = orv::XButton::Clicked([this] { on_hide(); });
}

void WinDetails::on_hide()
{
    hideToTray();
}

void WinDetails::setTitleFromFile(const QFileInfo& fi)
{
    setTitle(fi.absoluteFilePath());
}

// Null before setup, and also when the current tab is not a PanPreview; callers have to test for
// it.
PanPreview* WinDetails::current_panel() const
{
    if (tabs == nullptr)
        return nullptr;
    return dynamic_cast<PanPreview*>(tabs->currentWidget());
}

void WinDetails::set_file(const QFileInfo& fi, bool showStats)
{
    orv::logDebug("WinDetails::set_file");
    // Stored before the tabs are touched, because activating one leads to on_tab_changed, which
    // compares against it. Before setup this is all that happens.
    file = fi;
    if (tabs == nullptr)
        return;
    std::vector<PanPreview*> panels;
    for (int i = 0; i < tabs->count(); ++i) {
        if (auto* p = dynamic_cast<PanPreview*>(tabs->QTabWidget::widget(i)))
            panels.push_back(p);
    }
    PanPreview* chosen = nullptr;
    // XML is asked first although Text comes earlier in the tabs, so a file both can handle opens
    // as XML.
    for (PanPreview* p : panels) {
        if (dynamic_cast<PanPreviewXml*>(p) != nullptr) {
            if (p->preview().can_handle_file(fi))
                chosen = p;
            break;
        }
    }
    if (chosen == nullptr) {
        // Otherwise the first tab that accepts the file wins; fallback panels are passed over
        // here.
        for (PanPreview* p : panels) {
            if (!p->is_fallback() && p->preview().can_handle_file(fi)) {
                chosen = p;
                break;
            }
        }
    }
    // Overrides the choice made above, whatever type the file has.
    if (showStats) {
        orv::logDebug("WinDetails::set_file - STATS");
        for (PanPreview* p : panels) {
            if (dynamic_cast<PanStats*>(p) != nullptr) {
                chosen = p;
                break;
            }
        }
    }
    // Hex takes any file no other panel claimed.
    if (chosen == nullptr)
        chosen = panelHex;
    // Opened before the tab is activated, so that on_tab_changed can find the panel already on
    // this file and need not open it again.
    chosen->preview().open_file(fi);
    tabs->activate_panel(chosen);
}

// Loads the current file into a tab on its first visit, so set_file does not have to open it in
// each panel. Nothing is loaded while no file is set.
void WinDetails::on_tab_changed(orv::XPanel* panel)
{
    auto* p = dynamic_cast<PanPreview*>(panel);
    if (p == nullptr || file.filePath().isEmpty())
        return;
    if (p->preview().file_info() == file)
        return;
    // a file read in the background shows in its tab when it is ready
    if (p->preview().open_file_result(file) == orv::Preview::OpenResult::Failed) {
        orv::logError("WinDetails::on_tab_changed - CANNOT open file with:$", orv::XTools::toString(p));
        // Only a definite failure disables the tab; any other result leaves it usable.
        tabs->enable_panel(p, false);
    }
}

// The hits go to the text panel even when another tab is showing; before setup they are ignored.
void WinDetails::set_file_result(const FileResult& result, const orv::dadi::XContentFilter& filter)
{
    orv::logDebug("WinView::set_file_result, fResult:$, filter:$", result.hits_as_string(), filter.toString());
    if (panelText != nullptr)
        panelText->update_search_results(result, filter, 0);
}

void WinDetails::on_zoom(bool bigger)
{
    orv::logDebug("WinDetails::on_zoom");
    if (PanPreview* panel = current_panel())
        panel->on_zoom(bigger);
}

void WinDetails::on_fileManager()
{
    orv::logDebug("WinDetails::on_fileManager, fi '$'", orv::qt::toString(file));
    DesktopHandOver::showInFileManager(this, file);
}

// Closing needs the node that setup handed over, so a window closed without setup ends in the
// fatal error.
void WinDetails::on_close()
{
    orv::logDebug("WinDetails::on_close");
    if (getNodeWin() == nullptr)
        ORV_FATAL_NULL(QStringLiteral("nWin == NULL"));
    saveStateToXml();
}

// Does nothing without a node or before setup; the child name has to match the one setup reads.
void WinDetails::save_state(orv::XNode* nWin)
{
    if (nWin != nullptr && panelText != nullptr)
        panelText->to_node(nWin->getCreateNode(QStringLiteral("PreviewAsc"), QString()));
}

} // namespace troskar
