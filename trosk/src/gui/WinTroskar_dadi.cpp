// The search flow of the main window: the folder scan, the content search fed by it, the rows that
// appear while it runs, cancelling, and the bars that tell how a search ended.
#include "gui/WinTroskar.h"

#include "gui/FileResultSort.h"
#include "gui/IconPath.h"
#include "gui/PanelResults.h"
#include "gui/SearchHistory.h"
#include "gui/SelectionExpression.h"
#include "gui/config/WinTroskarConfig.h"

#include <orv/Log.h>
#include <orv/XPrint.h>
#include <orv/StringTools.h>
#include <orv/ThreadTools.h>
#include <orv/TimeTools.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XModal.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XProgressBar.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTreeViewFiles.h>
#include <orv/lumex/XTypedComboBox.h>
#include <orv/lumex/table/XTableViewClassic.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace troskar {

namespace {

// the first rows are looked for often, later ones in larger steps: the table is sorted anew each time
constexpr int kFirstRowsIntervalMs = 10;
constexpr int kLiveIntervalMs = 250;

// pages of stackDadi
enum Page { PAGE_FORM = 0, PAGE_SCAN = 1, PAGE_SCAN_RESULT = 2, PAGE_CONTENT = 3, PAGE_CONTENT_RESULT = 4 };

void setLabel(orv::XLabel* label, const QString& text)
{
    QPointer<orv::XLabel> target(label);
    orv::qt::run_in_Gui_Thread(
        [target, text]() {
            if (!target)
                return;
            target->setText(text);
            // a label too narrow for its text shows it whole in the tool tip
            target->setToolTip(text);
        },
        0);
}

// the end of the line stays in sight however narrow the label: the figures are shortened first; the
// whole line is in the tool tip
void setEndLine(orv::XLabel* label, const SearchFlow::EndLine& line)
{
    QPointer<orv::XLabel> target(label);
    orv::qt::run_in_Gui_Thread(
        [target, line]() {
            if (!target)
                return;
            target->setFit([line](const QFontMetrics& metrics, const QSize& room) { return line.fit(metrics, room); });
            target->setText(line.text);
            target->setToolTip(line.details);
        },
        0);
}

QString viewText(const std::vector<QFileInfo>& view)
{
    QStringList parts;
    const size_t n = view.size();
    for (size_t i = 0; i < n; ++i) {
        if (i == 5 && n > 10) {
            parts << QStringLiteral("...");
            i = n - 5;
        }
        parts << view[i].fileName();
    }
    return parts.join(QLatin1Char(','));
}

} // namespace

// ---------------------------------------------------------------- dadi modes

std::vector<WinTroskar::DadiMode> WinTroskar::dadi_modes()
{
    return SearchFlow::dadi_modes();
}

void WinTroskar::set_search_content(const QString& text)
{
    if (!comboContent)
        return;
    comboContent->setEditText(text);
    // the text is meant for a search: the content row shows it
    if (!filterFlags.isFlag(FLAG_CONTENT))
        filterFlags.set_flag(FLAG_CONTENT, true, true, true);
}

void WinTroskar::search_content_for_selection(const QString& selected)
{
    if (!comboContent || selected.isEmpty())
        return;
    const SelectionExpression found = expression_for_selection(selected, regEx.get());
    if (found.problem.isEmpty()) {
        set_search_content(found.expression);
        return;
    }
    orv::logWarning("WinTroskar::search_content_for_selection, cannot search for:'$'", selected);
    // the row shows the reason; the field keeps its text
    if (!filterFlags.isFlag(FLAG_CONTENT))
        filterFlags.set_flag(FLAG_CONTENT, true, true, true);
    show_content_problem(found.problem);
    orv::XTools::flash_combobox_editable(comboContent, 600);
}

void WinTroskar::fill_filter_menu(orv::XMenu& menu)
{
    menu.enable_tool_tips(true);
    for (const DadiMode& mode : dadi_modes()) {
        if (mode.flag == FLAG_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        orv::XAction* a = menu.createAction(mode.title, true, filterFlags.isFlag(mode.flag), true, 200);
        a->setID(static_cast<int>(mode.flag));
        a->setToolTip(mode.toolTip);
        QPointer<orv::XAction> action(a);
        const unsigned int flag = mode.flag;
        a->listener += [this, action, flag]() {
            if (action)
                filterFlags.set_flag(flag, action->isChecked(), true, true);
        };
    }
    menu.addSeparator();
    orv::XAction* favourite =
        menu.createAction(orv::xt(QStringLiteral("Set to favorite filter")), false, false, true, 200);
    *favourite += [this]() { filterFlags.set_flags(cfg.filterBits, true); };
}

void WinTroskar::on_filter_menu()
{
    // the window may go while the menu runs, and the menu with it
    orv::XModal<orv::XMenu> menu(this);
    fill_filter_menu(*menu);
    const QPoint at = buttonFilter ? buttonFilter->mapToGlobal(QPoint(0, buttonFilter->height() + 10)) : QCursor::pos();
    menu->exec(at);
}

void WinTroskar::on_filter_flags_changed(orv::AtomicBits& flags)
{
    if (!panelDadi)
        return;
    comboPattern->setVisible(flags.isFlag(FLAG_PATTERN));
    comboNotPattern->setVisible(flags.isFlag(FLAG_NOT_PATTERN));
    panelContent->setVisible(flags.isFlag(FLAG_CONTENT));
    panelTime->setVisible(flags.isFlag(FLAG_TIME));
    panelSize->setVisible(flags.isFlag(FLAG_SIZE));
    on_hidden_files(flags.isFlag(FLAG_HIDDEN));

    // content before NOT pattern before pattern before size before time
    QWidget* focus = nullptr;
    if (flags.isFlag(FLAG_TIME))
        focus = comboTimeArea;
    if (flags.isFlag(FLAG_SIZE))
        focus = comboSizeArea;
    if (flags.isFlag(FLAG_PATTERN))
        focus = comboPattern;
    if (flags.isFlag(FLAG_NOT_PATTERN))
        focus = comboNotPattern;
    if (flags.isFlag(FLAG_CONTENT))
        focus = comboContent;
    if (focus) {
        focus->setFocus(Qt::ShortcutFocusReason);
        // what is typed next replaces the old text
        if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
    }
    buttonFilter->setImageIcon(iconPath(flags.isFlag(FLAG_TEXT_FILES) ? QStringLiteral("filter_plus_green.svg")
                                                                      : QStringLiteral("filter_plus.svg")),
                               QSize(16, 16));
}

// ---------------------------------------------------------------- starting

void WinTroskar::show_dadi_page(int page)
{
    // the bars of a search keep the height of the form they replace: the window above them is not
    // laid out anew (with a long result list and its preview that costs a few hundred milliseconds)
    if (page == PAGE_FORM) {
        stackDadi->setMinimumHeight(0);
        stackDadi->setMaximumHeight(QWIDGETSIZE_MAX);
    } else if (stackDadi->currentIndex() == PAGE_FORM && stackDadi->height() > 0) {
        stackDadi->setFixedHeight(stackDadi->height());
    }
    stackDadi->setCurrentIndex(page);
}

bool WinTroskar::isDadiBusy() const
{
    return flow.isBusy();
}

void WinTroskar::setup_thread_scan_dir()
{
    flow.listenerScanned += [this]() {
        orv::logDebug("WinTroskar::setup_thread_scan_dir, scan done!");
        on_dadi_dir_scanned();
    };
    flow.listenerDone += [this]() { on_dadi_done(); };
    // the search asked for while another ran: that one has ended now
    flow.listenerRestart += [this]() {
        timer.stop();
        timerLive.stop();
        QTimer::singleShot(0, this, [this]() { on_dadi(); });
    };
}

void WinTroskar::on_dadi()
{
    if (isDadiBusy()) {
        // the running search is stopped first; this one starts as soon as it has ended
        orv::logDebug("WinTroskar::on_dadi - a search runs: stop it, then start anew");
        flow.stop_for_restart();
        return;
    }
    orv::logDebug("*******************************");
    orv::logDebug("*** WinTroskar::on_dadi");
    orv::logDebug("*******************************");

    QFileInfo entry = treeView ? treeView->selectedFile() : QFileInfo();
    if (!entry.exists()) {
        entry = QFileInfo(cfg.sRootFolder);
        orv::logDebug(4u, "WinTroskar::on_dadi - folder set to <$>", cfg.sRootFolder);
    }
    if (entry.exists() && !entry.isDir()) {
        orv::logDebug(4u, "WinTroskar::on_dadi - <$> not dir, go one level up", entry.absoluteFilePath());
        entry = QFileInfo(entry.absolutePath());
    }
    if (!entry.exists()) {
        orv::logDebug(4u, "WinTroskar::on_dadi - <$> 404", entry.filePath());
        return;
    }
    const QString folder = entry.absoluteFilePath();
    orv::logDebug("WinTroskar::on_dadi - <$>", folder);

    QString sizeRefused;
    orv::dadi::XFilter filter = filter_from_GUI(&sizeRefused);
    // a size that cannot be read is not searched as another
    show_size_problem(sizeRefused);
    if (filter.widgetProblem || !sizeRefused.isEmpty()) {
        orv::logWarning("WinTroskar::on_dadi, !filter");
        // the reason stays beside the field until its text changes
        if (filter.widgetProblem) {
            show_content_problem(filter.problem);
            orv::XTools::flash_combobox_editable(filter.widgetProblem, 600);
        }
        return;
    }
    orv::logDebug(4u, "WinTroskar::on_dadi, <<<$>>>", folder);
    orv::logDebug(4u, "filterCurrent:$", filter.toString(true));

    const orv::XFileFilter& ff = filter.fileFilter;
    // each text searched with joins its box's history as the entry in use, whichever field took the Return
    if (ff.has_Pattern())
        SearchHistory::markSearched(comboPattern, ff.pattern(false));
    if (ff.has_not_Pattern())
        SearchHistory::markSearched(comboNotPattern, ff.pattern(true));
    const QString contentText = filter.has_content_filter() ? comboContent->currentText().trimmed() : QString();
    if (!contentText.isEmpty())
        SearchHistory::markSearched(comboContent, contentText);

    const bool content = filter.has_content_filter();
    // the detail area shows nothing of the last search's report or files
    panelResults->clear_detail();
    if (content) {
        // the table shows this search's rows only, from its first
        std::vector<FileResult> none;
        panelResults->setFileResults(none);
        panelResults->setMarkFilter(filter.contentFilter);
    }
    show_dadi_page(PAGE_SCAN);
    labelScanDir->setText(QString());
    timer.start();
    const bool hidden = treeView ? treeView->is_hidden_files() : filterFlags.isFlag(FLAG_HIDDEN);
    if (!flow.start(folder, std::move(filter), hidden, cfg.countThreads, cfg.markBudgetBytes())) {
        // nothing was started: the form comes back and says why
        timer.stop();
        show_dadi_page(PAGE_FORM);
        orv::XBox::warn(this, orv::xt(QStringLiteral("Error")),
                        orv::xt(QStringLiteral("The search could not start: the last search has not ended yet.")));
        return;
    }
    if (content) {
        timerLive.setInterval(kFirstRowsIntervalMs);
        timerLive.start();
    }
    update_dadi_counters();
}

// ---------------------------------------------------------------- the scan has ended

void WinTroskar::on_dadi_dir_scanned()
{
    switch (flow.scanEnd()) {
    case SearchFlow::SCAN_CANCELLED:
        orv::logDebug("WinTroskar_dadi::on_dadi_dir_scanned - CANCEL");
        return;
    case SearchFlow::SCAN_FED:
        orv::logDebug("WinTroskar::on_dadi_dir_scanned within $ sec",
                      orv::formatMicrosecond_as_Sec(orv::getMicrosecondsSteady() - flow.scanThread().startTime));
        orv::logDebug("WinTroskar::on_dadi_dir_scanned, has content filter $",
                      flow.filter().contentFilter.toString(false));
        orv::logDebug("WinTroskar::on_dadi_dir_scanned, files handed to the search:$", flow.engine().countFiles());
        if (flow.state() == DADI_CONTENT) {
            show_dadi_page(PAGE_CONTENT);
            // fed files come without their sizes: the bar shows that the search goes on
            progressDadiContents->setRange(0, 0);
            on_progress_timer();
        }
        return;
    case SearchFlow::SCAN_LISTED:
        orv::logDebug("WinTroskar::on_dadi_dir_scanned within $ sec",
                      orv::formatMicrosecond_as_Sec(orv::getMicrosecondsSteady() - flow.scanThread().startTime));
        show_listed_results();
        return;
    }
}

void WinTroskar::show_listed_results()
{
    timer.stop();
    const ScanDirThread& scan = flow.scanThread();
    // sorted by path on the scan's thread: the table takes the sort's keys with the files
    FileResultSort keys;
    std::vector<QFileInfo> files = flow.take_listed_files(&keys);
    orv::logDebug("view:$", viewText(files));
    const unsigned long long kept = files.size();
    // no content expression: the summary names the folder and the files, no pattern found "0 times"
    panelResults->create_html_dadi_summary(scan.startTime, flow.listed_stats(kept), scan.dirInfo.root);
    panelResults->set_right_view(PanelResults::VIEW_SUMMARY);
    setEndLine(labelScanDir_result, flow.scan_end_line(kept));
    // the filter in the user's words; its toString is the log's form
    const QString patterns = flow.filter().fileFilter.toString();
    setLabel(labelScanDir_resultRight,
             patterns.isEmpty() ? QString() : orv::xprintF(orv::xt(QStringLiteral("file: \"$\"")), patterns));
    // the table alone holds the files: its sort reads them without a copy of each
    flow.drop_listing();
    panelResults->setFileResultsSimple(files, &keys);
    stacked->setCurrentWidget(panelResults);
    show_dadi_page(PAGE_SCAN_RESULT);
    // the used patterns joined the combos' histories when the search started
}

// ---------------------------------------------------------------- rows while the search runs

void WinTroskar::show_live_results()
{
    if (!flow.engine().isSearching()) {
        timerLive.stop();
        return;
    }
    bool first = false;
    std::vector<FileResult> fresh = flow.take_fresh_results(&first);
    if (fresh.empty())
        return;
    const unsigned long long start = orv::getMicrosecondsSteady();
    if (first)
        panelResults->setFileResults(fresh);
    else
        panelResults->appendFileResults(fresh);
    if (!stacked->isCurrentWidget(panelResults))
        stacked->setCurrentWidget(panelResults);
    update_dadi_counters();
    // many rows take longer to show: the table is then refilled less often
    const auto costMs = static_cast<int>((orv::getMicrosecondsSteady() - start) / 1000);
    timerLive.setInterval(std::max(kLiveIntervalMs, 8 * costMs));
}

void WinTroskar::update_dadi_counters()
{
    if (labelDadiCounters)
        labelDadiCounters->setText(flow.counters_text());
}

void WinTroskar::show_scan_progress()
{
    setLabel(labelScanDir, flow.scan_progress_text());
}

// ---------------------------------------------------------------- the content search has ended

void WinTroskar::on_dadi_done()
{
    timer.stop();
    timerLive.stop();
    orv::logDebug("*****************************************************");
    orv::logDebug("*** DONE ********************************************");
    orv::logDebug("*****************************************************");
    buttonScope->setText(orv::xt(flow.filter().contentFilter.scope_as_string()));
    editPattern->setText(flow.filter().contentFilter.dadiString);
    update_dadi_counters();
    show_dadi_page(PAGE_CONTENT_RESULT);
    setEndLine(labelDadiContents_result, flow.content_end_line());
    if (flow.engine().countMatches() != 0) {
        buttonResults->setEnabled(true);
        show_all_results();
        stacked->setCurrentWidget(panelResults);
        if (panelResults->resultModel().rowCount() > 0)
            panelResults->table()->selectRow(0);
    } else {
        orv::logDebug("WinTroskar_dadi::on_dadi_done - nothing found");
        // the rows of an earlier search are not this search's results
        std::vector<FileResult> none;
        panelResults->setFileResults(none);
        buttonResults->setEnabled(false);
    }
}

void WinTroskar::show_all_results()
{
    // the engine's list takes the place of the copies shown while it ran: no entry is moved,
    // and the copies are freed off this thread
    std::vector<FileResult> results = flow.hand_over_results();
    panelResults->setFileResults(results);
}

// ---------------------------------------------------------------- cancelling

void WinTroskar::on_escape_key()
{
    orv::logDebug("WinTroskar_dadi::on_escape_key");
    const QFileInfo entry = treeView ? treeView->selectedFile() : QFileInfo();
    flow.cancel();
    timer.stop();
    show_dadi_page(PAGE_FORM);
    if (entry.exists())
        on_treeView_selectFile(entry);
}

} // namespace troskar
