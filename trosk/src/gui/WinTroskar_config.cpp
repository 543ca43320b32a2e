// Configuration and language-editor commands of the main window.
#include "gui/WinTroskar.h"

#include "dir/PreviewDir.h"
#include "gui/config/DiaTroskarConfig.h"
#include "gui/config/WinTroskarConfig.h"
#include "gui/lang/WinLang.h"

#include <orv/Kernel.h>
#include <orv/Log.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XModal.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTreeViewFiles.h>

#include <QPointer>
#include <QTimer>

namespace troskar {

QString WinTroskar::restart_question()
{
    return orv::xt(QStringLiteral("Some options will work only after restart!\nDo you want to restart Troskar ?"));
}

std::function<void()>& WinTroskar::restart_action()
{
    static std::function<void()> action = [] { restart_the_app(); };
    return action;
}

void WinTroskar::restart_the_app()
{
    // the quit path: windows write their state, the exit saver the record, the runner the file;
    // the runner then starts the program again
    orv::Kernel::setRebootProgram(true);
    quit_the_app();
}

bool WinTroskar::needs_restart(const WinTroskarConfig& before, const WinTroskarConfig& after)
{
    return before.flagDarkTheme != after.flagDarkTheme || before.flagTreeDateSize != after.flagTreeDateSize
           || before.flagUseRootFolder != after.flagUseRootFolder
           || (after.flagUseRootFolder && before.sRootFolder != after.sRootFolder)
           || before.flagRegEx != after.flagRegEx;
}

void WinTroskar::connect_config_commands()
{
    if (auto* button = findChild<orv::XButton*>(QStringLiteral("buttonConfig")))
        *button += [this]() { on_config(); };
}

void WinTroskar::on_config()
{
    // the style the next start uses: the record's flag is not read from the configuration file
    const bool darkBefore = orv::KernelGUI::orvStyleNew() == QLatin1String("dark");
    WinTroskarConfig before = cfg;
    before.flagDarkTheme = darkBefore;
    const int scaleBefore = orv::Orvane::getFontScale();
    const QString langBefore = orv::XTools::lang;

    orv::XModal<DiaTroskarConfig> dia(this);
    for (const DadiMode& mode : dadi_modes())
        dia->modes.push_back({mode.flag, mode.title, mode.toolTip});
    dia->setup(cfg);
    dia->setBounds(50, 50, 600, 400);
    if (dia.exec() != QDialog::Accepted || !dia.alive()) {
        orv::logDebug("dia cancel");
        return;
    }

    cfg = dia->get_cfg();
    cfg.show(0);

    if (treeView) {
        if (cfg.flagUseFilter)
            treeView->set_filter(cfg.filter);
        else
            treeView->remove_filter();
        treeView->setDirOnly(cfg.flagTreeDirOnly);
        treeView->invalidateModel();
    }
    // the navigation bar's toggle follows
    useFilter = cfg.flagUseFilter;

    if (PreviewDir* previewDir = get_preview_dir())
        previewDir->set_text_file_extensions(cfg.textFileExtensions);

    if (cfg.flagDarkTheme) {
        orv::logDebug("WinTroskar_config::on_config - DARK THEME");
        orv::KernelGUI::setOrvStyleNewDark();
    } else {
        orv::logDebug("WinTroskar_config::on_config - STANDARD THEME");
        orv::KernelGUI::setOrvStyleNewStandard();
    }
    if (cfg.flagDarkTheme != darkBefore) {
        orv::logDebug("THEME CHANGED !");
        orv::logDebug("del contents of cache dir");
        orv::XTools::empty_out_cache_dir();
        orv::XTools::get_create_cache_dir();
    }

    orv::Orvane::setFontScale(static_cast<int>(dia->get_font_scale()));

    // the scale and the language are read at the start; an empty language box changes nothing
    const QString langChosen = dia->comboLang ? dia->comboLang->currentText() : QString();
    const bool restart = needs_restart(before, cfg) || orv::Orvane::getFontScale() != scaleBefore
                         || (!langChosen.isEmpty() && langChosen != langBefore);
    if (!restart)
        return show_status_bars();
    // the window may go while its question runs
    const QPointer<WinTroskar> self(this);
    const bool yes =
        orv::XBox::ask_yes_no(this, orv::xt(QStringLiteral("Restart")), restart_question()) == orv::XBox::YES;
    if (!self)
        return;
    if (yes) {
        // bound to this window: closing it first drops the restart
        QTimer::singleShot(1000, this, [] { restart_action()(); });
    }

    show_status_bars();
}

void WinTroskar::on_lang_editor()
{
    orv::logDebug("WinTroskar_config::on_lang_editor, current lang:$", orv::XTools::lang);
    if (WinLang::atomicOpen) {
        orv::logError("WinTroskar_config::on_lang_editor, one instance only!");
        return;
    }
    WinLang::open_editor(node_lang());
}

} // namespace troskar
