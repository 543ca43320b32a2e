#ifndef TROSKAR_WINTROSKAR_H
#define TROSKAR_WINTROSKAR_H

#include "dadi/FileResult.h"
#include "dadi/Trosk.h"
#include "dir/ContextPreviews.h"
#include "gui/History.h"
#include "gui/SearchFlow.h"
#include "gui/SearchHistory.h"
#include "gui/WindowBase.h"

#include <orv/lumex/XAction.h>

#include <orv/AtomicBits.h>
#include <orv/XTimer.h>
#include <orv/dadi/XFilter.h>
#include <orv/lumex/XProp.h>

#include <QColor>
#include <QFileInfo>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QMenu;

namespace orv {
class Preview;
class XButton;
class XComboBox;
class XDateEdit;
class XLabel;
class XLineEdit;
class XMenu;
class XPanel;
class XPanelStacked;
class XProgressBar;
class XSplitter;
class XStatusBar;
class XTreeViewFiles;
struct XNode;
template <typename T>
class XTypedComboBox;
} // namespace orv

namespace troskar {

class AbstractPreviewDir;
class PanelResults;
class PreviewDir;
class WinTray;
class WinTroskarConfig;
class XContainerPreviews;

// The program's main window: the folder tree on the left, on the right a stack of the previews and
// the search results, the navigation bar above and the status bar below.
class WinTroskar : public WindowBase, public DadiTerms
{
public:
    struct NavigationBar;

    // Scans the folder of the current search and keeps the files that pass its file filter.
    using ThreadScanDir = ScanDirThread;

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
    // the window's parts and search history into its node; the window goes on
    void save_state(orv::XNode* nWin) override;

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
    // Stops every window's work, writes their state and the configuration, then closes them and ends
    // the run; false when the user cancelled on a failed save (the program goes on).
    static bool quit_the_app();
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
    // the child of "GUI" below the application node, made when missing
    static orv::XNode* gui_node(const QString& child);
    static orv::XNode* node_apps();
    static orv::XNode* node_lang();

    // ---- hot keys ----
    void setup_hotkeys();
    static const std::vector<HotKey>& hotkey_table();
    // the first-start page of the chosen language, which F3 shows
    static QString first_message_page();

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

    // ---- search panel ----
    enum TreeMode : unsigned int { TREE_NORMAL = 0, TREE_DETAILS = 1, TREE_NONE = 2 };

    void setup_panel_dadi();
    void setup_panel_scanDir();
    void setup_panel_scanDir_result();
    void setup_panel_dadiContents();
    void setup_panel_dadiContents_result();
    // sizeRefused: why a size text cannot be read, empty when it can
    orv::dadi::XFilter filter_from_GUI(QString* sizeRefused = nullptr);
    // shows why the content expression cannot be searched beside its field; empty hides it
    void show_content_problem(const QString& reason);
    // the reason beside the size fields, red, until their texts or area change; empty clears it
    void show_size_problem(const QString& reason);
    // the content field's tool tip: the expression language, or the regular expressions
    static QString content_tool_tip(bool regularExpression);
    // what the search form holds, for the search flow
    SearchFlow::Form form_from_GUI() const;
    void on_tree_views();
    static unsigned int next_tree_mode(unsigned int mode);

    // ---- search flow ----
    // the search's states, filter, progress and results, without widgets
    SearchFlow& searchFlow() { return flow; }
    const SearchFlow& searchFlow() const { return flow; }
    static std::vector<DadiMode> dadi_modes();
    unsigned int dadiState() const { return flow.state(); }
    const orv::dadi::XFilter& filterCurrent() const { return flow.filter(); }
    void on_dadi();
    void on_dadi_dir_scanned();
    void on_dadi_done();
    void on_escape_key();
    void setup_thread_scan_dir();
    void show_scan_progress();
    void on_filter_menu();
    // the dadi-mode entries and "Set to favorite filter", without showing the menu
    void fill_filter_menu(orv::XMenu& menu);
    // the content-search field takes the text ("Copy \u2192 Content Search")
    void set_search_content(const QString& text);
    // "Copy \u2192 Content Search" of a selection: the field takes an expression that finds exactly
    // the selected text, or the reason beside it why none can
    void search_content_for_selection(const QString& selected);
    void on_filter_flags_changed(orv::AtomicBits& flags);
    // the folder scan or the content search is still at work
    bool isDadiBusy() const;
    // adds what the running content search found since the last call to the result table
    void show_live_results();
    // hands every result of the ended search to the result table, in place of the rows shown
    // while it ran
    void show_all_results();
    // the status line's files, bytes and hits of the running or last content search
    void update_dadi_counters();
    // shows a page of stackDadi: 0 the form, 1 scan, 2 files found, 3 content search, 4 its end
    void show_dadi_page(int page);
    // the files of a search without content expression go to the result table
    void show_listed_results();

    // ---- configuration ----
    // the search panel's configuration button runs on_config
    void connect_config_commands();
    // runs the configuration dialog and applies an accepted record; asks about a restart when a
    // setting that takes effect only at the next start changed
    void on_config();
    // whether the change from before to after is one a window takes only when it is set up: the
    // style, the tree's date and size columns, the root folder, the regular-expression button
    static bool needs_restart(const WinTroskarConfig& before, const WinTroskarConfig& after);
    // the text of the restart question asked after an accepted dialog
    static QString restart_question();
    // what a restart does: restart_the_app (replaceable for tests)
    static std::function<void()>& restart_action();
    // the reboot request, then the quit path: the program starts again once its state is saved
    static void restart_the_app();
    // opens the language editor, one at a time
    static void on_lang_editor();
    // the search panel's histories in the window node
    void saveSearchHistory();
    void restoreSearchHistory();
    static void manage_combo_History(QComboBox* combo, const QString& text);

    // ---- menus ----
    // Each on_… menu is built on the heap (the window its parent), shown at the cursor and deleted
    // once the chosen entry's delayed work has run; the fill_… functions build without showing.
    void on_bookmarks();
    bool fill_bookmarks_menu(orv::XMenu& menu);
    void on_edit_bookmarks();
    void on_contextMenu_treeView(const QFileInfo& fi);
    void fill_contextMenu_treeView(orv::XMenu& menu, const QFileInfo& fi);
    void on_contextMenu_rightSide(const QFileInfo& fi, AbstractPreviewDir* previewDir);
    void fill_contextMenu_rightSide(orv::XMenu& menu, const QFileInfo& fi, AbstractPreviewDir* previewDir);
    // the context menu of a result row with hits
    void onContextMenu_rightSide_FileResults(const FileResult& result);
    void fill_contextMenu_rightSide_FileResults(orv::XMenu& menu, const FileResult& result);
    void context_menu_bookmark(orv::XMenu& menu, const QFileInfo& fi);
    void context_menu_fi_path_to_clipboard(orv::XMenu& menu, const QFileInfo& fi);
    void context_menu_fi_name_to_clipboard(orv::XMenu& menu, const QFileInfo& fi);
    void context_menu_webSearchFile(orv::XMenu& menu, const QFileInfo& fi);
    void on_add_bookmark(const QFileInfo& fi);
    // (title, path)
    void on_edit_bookmark(const std::pair<QString, QString>& bookmark);
    void on_remove_bookmark(const QFileInfo& fi);
    void on_config_menu();
    void fill_config_menu(orv::XMenu& menu);
    QAction* on_context_menu_combo(QComboBox* combo);
    // the standard entries of the combo's editor when it has one, "Edit History" and, while regEx
    // is on, the presets that fill content (when not null)
    void fill_context_menu_combo(QMenu& menu, QComboBox* combo, QComboBox* content);
    void edit_combo_history(QComboBox* combo);
    // the search panel's bookmarks, applications and configuration buttons and its combo menus
    void connect_search_panel_menus();
    // shows a menu made by new_menu at the cursor; the chosen action, null when none
    QAction* show_menu(orv::XMenu* menu);
    orv::XMenu* new_menu();
    // rename and delete
    void create_rename_delete(QMenu* menu, const QFileInfo& fi);
    void rename(const QFileInfo& fi);
    void on_delete(const QFileInfo& fi);
    void on_rename();
    // in read-only mode: says so in a message titled title and answers true
    bool refused_read_only(const QString& title);
    static QString read_only_text();
    // the path that renaming fi to name gives, in fi's own folder; empty when the name is refused
    static QString rename_target(const QFileInfo& fi, const QString& name);
    // open with
    void create_open_with_app(QMenu* menu, const QFileInfo& fi);
    static void open_editor_apps();

    // ---- members ----
    unsigned int treeMode = 0;
    orv::AtomicBits viewFlags{0};
    orv::AtomicBits filterFlags{0};
    NavigationBar* navigationBar = nullptr;
    orv::XTreeViewFiles* treeView = nullptr;
    orv::XSplitter* splitter = nullptr;
    orv::XPanelStacked* stacked = nullptr;
    XContainerPreviews* containerPreview = nullptr;
    PanelResults* panelResults = nullptr;
    ContextPreviews contextMain;
    std::vector<ContextPreviews*> contexts;
    orv::XPanelStacked* stackDadi = nullptr;
    orv::XPanel* panelDadi = nullptr;
    orv::XPanel* panelScanDir = nullptr;
    orv::XPanel* panelScanDir_result = nullptr;
    orv::XPanel* panelDadiContents = nullptr;
    orv::XPanel* panelDadiContents_result = nullptr;
    orv::XButton* buttonFilter = nullptr;
    orv::XComboBox* comboPattern = nullptr;
    orv::XComboBox* comboNotPattern = nullptr;
    orv::XPanel* panelTime = nullptr;
    orv::XTypedComboBox<unsigned int>* comboTimeArea = nullptr;
    orv::XDateEdit* dateTime1 = nullptr;
    orv::XDateEdit* dateTime2 = nullptr;
    orv::XPanel* panelSize = nullptr;
    orv::XTypedComboBox<unsigned int>* comboSizeArea = nullptr;
    orv::XLineEdit* editSize1 = nullptr;
    orv::XLineEdit* editSize2 = nullptr;
    orv::XLabel* labelSizeProblem = nullptr;
    orv::XPanel* panelContent = nullptr;
    orv::XComboBox* comboContent = nullptr;
    orv::XButton* buttonRegEx = nullptr;
    orv::XTypedComboBox<unsigned int>* comboScope = nullptr;
    orv::XLabel* labelContentProblem = nullptr;
    orv::XButton* buttonDadi = nullptr;
    orv::XButton* buttonBookmarks = nullptr;
    orv::XButton* buttonCollapse = nullptr;
    orv::XButton* buttonFullScreen = nullptr;
    orv::XButton* buttonCancelScan = nullptr;
    orv::XLabel* labelScanDir = nullptr;
    orv::XLabel* labelScanDir_result = nullptr;
    orv::XLabel* labelScanDir_resultRight = nullptr;
    orv::XLabel* labelDadiContents = nullptr;
    orv::XLabel* labelDadiContents_result = nullptr;
    orv::XButton* buttonScope = nullptr;
    orv::XLineEdit* editPattern = nullptr;
    orv::XButton* buttonResults = nullptr;
    orv::XLabel* labelDadiCounters = nullptr;
    orv::XStatusBar* statusBar = nullptr;
    orv::XLabel* labelStatus = nullptr;
    orv::XProgressBar* progressDadiContents = nullptr;
    std::array<int, 2> kernelListenerIds{{-1, -1}};
    orv::XPropBool regEx{false};
    orv::XTimer timer;
    // polls the running content search for new results: rows appear while it runs
    orv::XTimer timerLive;
    QFileInfo currentFileInfo;
    QColor colorTree{Qt::white};
    QColor colorTreeRoot{Qt::yellow};
    orv::XPropBool useFilter{false};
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
    // a folder the tree showed is gone: the window leaves it for the nearest folder there is
    void on_tree_folder_gone(const QString& path);
    void setup_window_appear_first_time(unsigned long long mc, const QString& path);
    void save_states();
    void remove_kernel_listeners();
    // takes back what the window gave its parts and the kernel: listeners, timers
    void detach_listeners();
    // the parts of the search panel that setup_panel_dadi builds
    void setup_content_row(orv::XPanel* rows);
    void setup_pattern_rows(orv::XPanel* filterRow);
    void setup_hidden_files(orv::XNode* nWin);
    void setup_time_row(orv::XPanel* filterRow);
    void setup_size_row(orv::XPanel* filterRow);
    void setup_tool_strip(orv::XPanel* filterRow);

    bool centreFirstSelection = false;
    // What the window took from the shared window node: all main windows share it, so a window writes
    // back only what it changed, never a copy of what another one wrote since.
    SearchHistoryBase historyBase;
    bool filterFlagsKnown = false;
    unsigned int filterFlagsBase = 0;
    bool splitterChanged = false;
    bool headerChanged = false;
    // the selection handled now is the shown folder read again: the result table stays in front
    bool keepResults = false;
    SearchFlow flow;
};

} // namespace troskar

#endif
