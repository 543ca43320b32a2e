// The main window's hot keys.
#include "gui/WinTroskar.h"

#include "gui/NavigationBar.h"

#include <orv/Log.h>
#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTreeViewFiles.h>

#include <QFileInfo>

namespace troskar {

namespace {

// Binds the main window's keys to its commands through one static table of key code, description
// and function. The table belongs to no window: each function gets the window as its argument, and
// the setup step ties the entries to the window it runs for. Return starts a search unless the
// path field has the focus, and Escape stops one.
constexpr int CTRL = 0x4000000;
constexpr int ALT = 0x8000000;
// Qt reports the Enter key of the number pad as Key_Enter with the keypad modifier, apart from the
// main Return key, so each needs its own table entry.
constexpr int KEYPAD = 0x20000000;

} // namespace

// With the language "de" this looks for :/tro/html/FirstMessage.de.html among the built-in
// resources. The language is read at each call, so nothing is kept from an earlier one.
QString WinTroskar::first_message_page()
{
    // the page of the chosen language; English when there is none in that language
    const QString page = QStringLiteral(":/tro/html/FirstMessage.%1.html").arg(orv::XTools::lang);
    return QFileInfo::exists(page) ? page : QStringLiteral(":/tro/html/FirstMessage.en.html");
}

// Built once, at the first call, and shared by all windows; an entry must therefore reach its
// window through the argument and never hold one itself.
const std::vector<WinTroskar::HotKey>& WinTroskar::hotkey_table()
{
    // Alt+B (bookmarks) and F2 (rename) are bound with the window's menus in setUp
    static const auto onReturn = [](WinTroskar& w) {
        // The path field goes first: without this test, Return in a typed path would start a
        // search instead of going to the navigation bar.
        if (w.navigationBar && w.navigationBar->is_edit_path_focused()) {
            orv::logDebug("WinTroskar::setup_hotkeys - FOCUS ON EDIT PATH");
            w.navigationBar->on_key_return();
            return;
        }
        w.on_dadi();
    };
    // A key code is the Qt key with the modifier bits or-ed in: Ctrl+1 is 0x4000000 | 0x31 =
    // 0x4000031. The modifiers lie above the bits of the key values, so neither disturbs the
    // other. The toggle_flag numbers are single bits of the filter flags, not positions in the
    // menu.
    static const std::vector<HotKey> table = {
        {CTRL | Qt::Key_1, "thumbnail view", [](WinTroskar& w) { w.on_view_mode(2); }},
        {CTRL | Qt::Key_2, "table view", [](WinTroskar& w) { w.on_view_mode(0); }},
        {CTRL | Qt::Key_N, "new window here",
         [](WinTroskar& w) {
             orv::logDebug("WinTroskar::on_open_new_win");
             w.on_open_new_win_here(w.treeView->selectedFile());
         }},
        {ALT | Qt::Key_R, "root", [](WinTroskar& w) { w.on_navi_root(); }},
        {Qt::Key_F5, "refresh", [](WinTroskar& w) { w.on_refresh(); }},
        {Qt::Key_F3, "first-start page",
         [](WinTroskar& w) {
             orv::logDebug("WinTroskar::setup_hotkeys - F3");
             // The help window is a hook that may be unset; F3 then does nothing more than log.
             if (const auto& help = orv::AbstractWindow::helpWindow())
                 help(&w, first_message_page(), QString());
         }},
        {Qt::Key_Return, "search (or the path field)", onReturn},
        {Qt::Key_Enter | KEYPAD, "search (or the path field, keypad)", onReturn},
        {Qt::Key_Escape, "stop the search", [](WinTroskar& w) { w.on_escape_key(); }},
        {ALT | Qt::Key_F, "dadi-mode menu", [](WinTroskar& w) { w.on_filter_menu(); }},
        {ALT | Qt::Key_H, "hide to the tray (minimise without one)", [](WinTroskar& w) { w.hide_window(); }},
        {ALT | Qt::Key_Left, "back",
         [](WinTroskar& w) {
             orv::logDebug("WinTroskar::setup_hotkeys - LEFT");
             w.on_navi_back();
         }},
        {ALT | Qt::Key_Right, "forward",
         [](WinTroskar& w) {
             orv::logDebug("WinTroskar::setup_hotkeys - RIGHT");
             w.on_navi_forward();
         }},
        {ALT | Qt::Key_Up, "up",
         [](WinTroskar& w) {
             orv::logDebug("WinTroskar::setup_hotkeys - UP");
             w.on_navi_up();
         }},
        {ALT | Qt::Key_Down, "down", [](WinTroskar&) { orv::logDebug("WinTroskar::setup_hotkeys - DOWN"); }},
        {ALT | Qt::Key_P, "dadi mode: name pattern", [](WinTroskar& w) { w.filterFlags.toggle_flag(2, true); }},
        {ALT | Qt::Key_N, "dadi mode: name NOT pattern", [](WinTroskar& w) { w.filterFlags.toggle_flag(4, true); }},
        {ALT | Qt::Key_T, "dadi mode: time stamp", [](WinTroskar& w) { w.filterFlags.toggle_flag(8, true); }},
        {ALT | Qt::Key_S, "dadi mode: size", [](WinTroskar& w) { w.filterFlags.toggle_flag(16, true); }},
        {ALT | Qt::Key_C, "dadi mode: content", [](WinTroskar& w) { w.filterFlags.toggle_flag(128, true); }},
        {ALT | Qt::Key_E, "dadi mode: text files only",
         [](WinTroskar& w) { w.filterFlags.toggle_flag(WinTroskar::FLAG_TEXT_FILES, true); }},
        {ALT | Qt::Key_0, "dadi modes off", [](WinTroskar& w) { w.filterFlags.reset_flags(true); }},
        {CTRL | Qt::Key_Q, "quit", [](WinTroskar&) { quit_application(); }},
    };
    return table;
}

void WinTroskar::setup_hotkeys()
{
    for (const HotKey& k : hotkey_table()) {
        // A copy of the function goes into the lambda, so the binding does not refer to the loop
        // variable. The captured window is the one the key acts on.
        auto run = k.run;
        addHotKeyMethod(k.key, [this, run]() { run(*this); });
    }
}

} // namespace troskar
