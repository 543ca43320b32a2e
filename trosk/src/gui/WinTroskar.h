#ifndef TROSKAR_WINTROSKAR_H
#define TROSKAR_WINTROSKAR_H

#include "dadi/FileResult.h"
#include "dadi/Trosk.h"
#include "gui/ContextPreviews.h"
#include "gui/History.h"
#include "gui/WindowBase.h"

#include <orv/lumex/XAction.h>

#include <orv/AtomicBits.h>
#include <orv/XDadiStats.h>
#include <orv/XDirInfo.h>
#include <orv/XLightweightThread.h>
#include <orv/XTimer.h>
#include <orv/dadi/XFilter.h>
#include <orv/lumex/XProp.h>

#include <QColor>
#include <QFileInfo>
#include <QString>

#include <array>
#include <functional>
#include <atomic>
#include <vector>

class QComboBox;
class QMenu;

namespace orv {
class Preview;
class XLabel;
class XPanelStacked;
class XProgressBar;
class XSplitter;
class XStatusBar;
class XTreeViewFiles;
struct XNode;
} // namespace orv

namespace troskar {

class PanelResults;
class PreviewDir;
class WinTray;
class XContainerPreviews;

// The program's main window: the folder tree on the left, on the right a stack of the previews and
// the search results, the navigation bar above and the status bar below.
class WinTroskar : public WindowBase
{
public:
    struct NavigationBar;

    // Scans the folder of the current search and keeps the files that pass its file filter.
    struct ThreadScanDir : public orv::XLightweightThread
    {
        orv::XDirInfo dirInfo;
        orv::XDadiStats stats;
        const orv::XFileFilter* pFilterCurrent = nullptr;
        unsigned long long startTime = 0;

        // starts the scan on the global pool; wait_done waits at most ms (-1: no limit)
        void launch();
        bool wait_done(int ms);
        bool isActive() const;

    protected:
        void runCustom() override;

    private:
        std::atomic<bool> launched{false};
    };

    // One hot key of the window: the Qt key code and what it does, for the log and the tests.
    struct HotKey
    {
        int key;
        const char* name;
        std::function<void(WinTroskar&)> run;
    };

    WinTroskar();
    ~WinTroskar() override;

    QString toString() override;
    QFileInfo currentFile() const override;
    QString windowKey() const override;

    void ini(orv::XNode* n);
    void setUp(const QString& sSelectFile);
    void set_title(const QFileInfo& fi);
    void update_tree_background();
    static QString tree_style_sheet(const QColor& c);
    static QString file_tool_tip(const QFileInfo& fi);

    // ---- commands ----
    void on_treeView_selectFile(const QFileInfo& fi);
    static WinTroskar* new_win(const QString& path);
    WinTroskar* on_open_new_win_here(const QFileInfo& fi);
    static void open_stand_alone_preview(const QFileInfo& fi, const FileResult& fResult,
                                         const orv::dadi::XContentFilter& filter);
    static void open_stand_alone_preview(const QFileInfo& fi);
    void on_open_stand_alone_preview(const QFileInfo& fi, const FileResult& fResult);
    void on_open_stand_alone_preview(const QFileInfo& fi);
    void key_cycle_previews(QWidget* widget);
    void select_preview(QWidget* widget, const QString& type);
    void on_refresh();
    void on_hidden_files(bool show);
    void on_navi_back();
    void on_navi_forward();
    void on_navi_up();
    void on_navi_root();
    void on_view_mode(int flags);
    void on_progress_timer();
    void hide_window();
    static void quit_application();
    static void quit_the_app();
    // stops what runs in the background of this window: the folder scan and the content search
    void cancel_background_work();
    PreviewDir* get_preview_dir();
    static WinTray* get_tray();
    static bool has_tray();
    static void delete_tray();
    // the tray's Quit, its window check and its New Window reach the main windows through these
    static void connect_tray_commands();
    static WinTroskar* get_active_win();

    // ---- output of started applications ----
    static void connect_program_output();
    static void on_app_output(const QString& text);
    void show_app_output(const QString& text);
    // the existing file named after "$OUTPUT" and "=" up to the line end, quotes left out; else empty
    static QString output_marker_path(const QString& text);
    static orv::XNode* node_apps();
    static orv::XNode* node_lang();

    // ---- hot keys ----
    void setup_hotkeys();
    static const std::vector<HotKey>& hotkey_table();

    // ---- navigation bar ----
    void on_hist_state_change();
    void show_history_menu();
    void fill_history_menu(QMenu& menu);
    void on_thumb_size(bool flagBigger);
    static unsigned int next_thumb_size(unsigned int sz, bool flagBigger);

    // ---- status bar and shift control ----
    void setup_status_bar();
    static void set_status_bar_file(QWidget* widget, const QFileInfo& fi);
    static QString status_text(const QFileInfo& fi);
    static void show_status_bars();
    void setUp_shift_control();
    void on_shift_control_key();
    void on_treeView_selectFile_tree_forceView(const QFileInfo& fi);

    // ---- configuration ----
    // runs the configuration dialog and applies an accepted record; asks about a restart
    void on_config();
    // the text of the restart question asked after an accepted dialog
    static QString restart_question();
    // what a restart does: the reboot request and the end of the event loop (replaceable for tests)
    static std::function<void()>& restart_action();
    // opens the language editor, one at a time
    static void on_lang_editor();
    // the search panel's histories in the window node
    void saveSearchHistory();
    void restoreSearchHistory();
    static void manage_combo_History(QComboBox* combo, const QString& text);

    // ---- members ----
    unsigned int treeMode = 0;
    orv::AtomicBits viewFlags{0};
    orv::AtomicBits filterFlags{0};
    unsigned int dadiState = 0;
    NavigationBar* navigationBar = nullptr;
    orv::XTreeViewFiles* treeView = nullptr;
    orv::XSplitter* splitter = nullptr;
    orv::XPanelStacked* stacked = nullptr;
    XContainerPreviews* containerPreview = nullptr;
    PanelResults* panelResults = nullptr;
    ContextPreviews contextMain;
    std::vector<ContextPreviews*> contexts;
    // the search panel's widgets join here with the search panel
    orv::XStatusBar* statusBar = nullptr;
    orv::XLabel* labelStatus = nullptr;
    orv::XProgressBar* progressDadiContents = nullptr;
    std::array<int, 2> kernelListenerIds{{-1, -1}};
    orv::XPropBool regEx{false};
    orv::XTimer timer;
    Trosk engine;
    unsigned long long dadiStartTime = 0;
    QFileInfo currentFileInfo;
    QColor colorTree{Qt::white};
    QColor colorTreeRoot{Qt::yellow};
    orv::XPropBool useFilter{false};
    ThreadScanDir threadScanDir;
    orv::dadi::XFilter filterCurrent;
    bool recordHistory = true;
    History history;

private:
    void connect_tree_listeners();
    void connect_preview_dir_listeners();
    void connect_result_listeners();
    void configure_preview(orv::Preview* p);
    void on_double_click_file(const QFileInfo& fi);
    void on_tree_entered(const QFileInfo& fi);
    void on_root_changed(const QString& path);
    void setup_window_appear_first_time(unsigned long long mc, const QString& path);
    void save_states();

    bool centreFirstSelection = false;

};

} // namespace troskar

#endif
