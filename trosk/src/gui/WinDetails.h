#ifndef TROSKAR_WINDETAILS_H
#define TROSKAR_WINDETAILS_H

#include "gui/WindowBase.h"

#include <orv/lumex/XAction.h> // WindowBase::trayAction needs the complete type

#include <QFileInfo>
#include <QString>

#include <functional>

namespace orv {
class XButton;
class XPanel;
class XPanelStacked;
class XTabWidget;
struct XNode;
namespace dadi {
class XContentFilter;
}
} // namespace orv

namespace troskar {

struct FileResult;
class PanPreview;
class PanPreviewAsc;
class PanPreviewHex;
class PanPreviewImg;
class PanPreviewXml;
class PanStats;

// One file in five tabs: text with search layers, XML tree, image, hex and text statistics.
// Opened for a search result it is the view window: the hits arrive as the first search layer.
class WinDetails : public WindowBase
{
public:
    // opens a main window on a path ("New Window"); set by the main window
    using NewWindowHook = std::function<void(const QString& path)>;

    explicit WinDetails(QWidget* parent = nullptr);
    ~WinDetails() override;

    QString toString() override;
    QFileInfo currentFile() const override;
    QString windowKey() const override;
    // the text view's settings into the window node; the window goes on
    void save_state(orv::XNode* nWin) override;

    // builds the window; the node keeps its state ("View" below "GUI"); once per window
    void setup(orv::XNode* nView, bool deleteOnClose);
    void setTitleFromFile(const QFileInfo& fi);
    // shows the file in the tab that fits it best; the other tabs load when chosen
    void set_file(const QFileInfo& fi, bool showStats);
    // the result's hits and its filter go to the first search bar of the text tab
    void set_file_result(const FileResult& result, const orv::dadi::XContentFilter& filter);
    void on_zoom(bool bigger);
    void on_fileManager();

    orv::XTabWidget* get_tabs() const { return tabs; }
    PanPreviewAsc* get_panel_text() const { return panelText; }
    PanPreviewXml* get_panel_xml() const { return panelXml; }
    PanPreviewImg* get_panel_image() const { return panelImage; }
    PanPreviewHex* get_panel_hex() const { return panelHex; }
    PanStats* get_panel_stats() const { return panelStats; }
    // the panel of the current tab, or null
    PanPreview* current_panel() const;
    orv::XPanelStacked* get_stacked_tools() const { return stackedTools; }
    orv::XButton* get_full_screen_button() const { return buttonFullScreen; }

    static void setNewWindowHook(NewWindowHook hook);

private:
    template <typename T>
    T* addTab(const QString& title, const QString& icon);
    void build_tool_bar(orv::XPanel* bar);
    void on_tab_changed(orv::XPanel* panel);
    void on_close();
    void on_hide();

    orv::XTabWidget* tabs = nullptr;
    PanPreviewHex* panelHex = nullptr;
    PanPreviewAsc* panelText = nullptr;
    PanPreviewImg* panelImage = nullptr;
    PanPreviewXml* panelXml = nullptr;
    PanStats* panelStats = nullptr;
    QFileInfo file;
    orv::XPanelStacked* stackedTools = nullptr;
    orv::XButton* buttonFullScreen = nullptr;
};

} // namespace troskar

#endif
