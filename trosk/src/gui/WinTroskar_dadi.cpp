// The search flow of the main window: the folder scan, the content search fed by it, the rows that
// appear while it runs, cancelling, and the bars that tell how a search ended.
#include "gui/WinTroskar.h"

#include "dadi/ThreadControllerDadi.h"
#include "gui/PanelResults.h"
#include "gui/config/WinTroskarConfig.h"

#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/ThreadTools.h>
#include <orv/TimeTools.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XButton.h>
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
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace troskar {

namespace {

// the first rows are looked for often, later ones in larger steps: the table is sorted anew each time
constexpr int kFirstRowsIntervalMs = 10;
constexpr int kLiveIntervalMs = 250;
// results copied for the table under one hold of the results lock
constexpr size_t kCopyPiece = 512;

// a translated format filled like xprintF
template <typename... Args>
QString fillIn(const QString& format, const Args&... args)
{
    const QByteArray bytes = format.toUtf8();
    return orv::xprintF(bytes.constData(), args...);
}

// pages of stackDadi
enum Page { PAGE_FORM = 0, PAGE_SCAN = 1, PAGE_SCAN_RESULT = 2, PAGE_CONTENT = 3, PAGE_CONTENT_RESULT = 4 };

void setLabel(orv::XLabel* label, const QString& text)
{
    QPointer<orv::XLabel> target(label);
    orv::qt::run_in_Gui_Thread(
        [target, text]() {
            if (target)
                target->setText(text);
        },
        0);
}

QString viewText(orv::ArrayView<const QFileInfo*> view)
{
    QStringList parts;
    const size_t n = view.size();
    for (size_t i = 0; i < n; ++i) {
        if (i == 5 && n > 10) {
            parts << QStringLiteral("...");
            i = n - 5;
        }
        if (view[i])
            parts << view[i]->fileName();
    }
    return parts.join(QLatin1Char(','));
}

// files and folders that could not be opened or read are named, never dropped in silence
QString unreadNote(unsigned long long unread, unsigned long long unreadDirs)
{
    QString note;
    if (unread != 0)
        note += fillIn(orv::xt(QStringLiteral(", unread files:$")), orv::format1000(static_cast<long long>(unread)));
    if (unreadDirs != 0)
        note += fillIn(orv::xt(QStringLiteral(", unread folders:$")),
                       orv::format1000(static_cast<long long>(unreadDirs)));
    return note;
}

} // namespace

// ---------------------------------------------------------------- dadi modes

std::vector<WinTroskar::DadiMode> WinTroskar::dadi_modes()
{
    auto row = [](unsigned int flag, const char* title, const char* tip) {
        return DadiMode{flag, orv::xt(QString::fromUtf8(title)), orv::xt(QString::fromUtf8(tip))};
    };
    return {
        row(FLAG_PATTERN, "File Name Pattern", "Comma separated Wildcard Patterns\nLike *bitmap*,MyFile*\n[ Alt+p ]"),
        row(FLAG_NOT_PATTERN, "File Name NOT Pattern", "NOT Wildcard Patterns (exclude)[ Alt+n ]"),
        row(FLAG_TIME, "File Time Stamp", "Time stamps supported: Before, After Between,... [ Alt+t ]"),
        row(FLAG_SIZE, "File Size", "File size in bytes,kb,mb or gb [ Alt+s ]"),
        row(FLAG_HIDDEN, "Hidden Files ( .xy )", "Hide/Show dot file names"),
        DadiMode{FLAG_SEPARATOR, QStringLiteral("-"), QString()},
        row(FLAG_TEXT_FILES, "Text Files only", "Text file extensions like txt,xml,html,... [ Alt+e ]"),
        row(FLAG_CONTENT, "Content", "Filter Strings inside File [ Alt+c ]"),
    };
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
    orv::XAction* favourite = menu.createAction(orv::xt(QStringLiteral("Set to favorite filter")), false, false, true, 200);
    *favourite += [this]() { filterFlags.set_flags(cfg.filterBits, true); };
}

void WinTroskar::on_filter_menu()
{
    orv::XMenu menu(this);
    fill_filter_menu(menu);
    const QPoint at = buttonFilter ? buttonFilter->mapToGlobal(QPoint(0, buttonFilter->height() + 10)) : QCursor::pos();
    menu.exec(at);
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
    buttonFilter->setImageIcon(flags.isFlag(FLAG_TEXT_FILES) ? QStringLiteral(":/tro/icons/filter_plus_green.svg")
                                                              : QStringLiteral(":/tro/icons/filter_plus.svg"),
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
    return dadiScanRunning || engine.isSearching();
}

void WinTroskar::setup_thread_scan_dir()
{
    threadScanDir.listenerFinished += [this]() {
        orv::logDebug("WinTroskar::setup_thread_scan_dir, scan done!");
        on_dadi_dir_scanned();
    };
    threadScanDir.prepareListener(true);
    threadScanDir.enableListener(true);
    engine.listenerDone += [this]() { on_dadi_done(); };
}

void WinTroskar::on_dadi()
{
    if (isDadiBusy()) {
        // the running search is stopped first; this one starts as soon as it has ended
        orv::logDebug("WinTroskar::on_dadi - a search runs: stop it, then start anew");
        dadiRestart = true;
        dadiStopRequested = true;
        threadScanDir.cancel();
        engine.stop_search();
        return;
    }
    dadiRestart = false;
    dadiStartTime = orv::getMicrosecondsSteady();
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

    orv::dadi::XFilter filter = filter_from_GUI();
    if (filter.widgetProblem) {
        orv::logWarning("WinTroskar::on_dadi, !filter");
        // the reason stays beside the field until its text changes
        show_content_problem(filter.problem);
        orv::XTools::flash_combobox_editable(filter.widgetProblem, 600);
        return;
    }
    filterCurrent = std::move(filter);
    threadScanDir.startTime = orv::getMicrosecondsSteady();
    orv::logDebug(4u, "WinTroskar::on_dadi, <<<$>>>", folder);
    orv::logDebug(4u, "filterCurrent:$", filterCurrent.toString(true));

    dadiStopRequested = false;
    liveTaken = 0;
    liveHits = 0;
    dadiState = DADI_SCAN;
    show_dadi_page(PAGE_SCAN);
    labelScanDir->setText(QString());
    timer.start();

    threadScanDir.dirInfo.root = folder;
    threadScanDir.dirInfo.setHiddenFiles(treeView ? treeView->is_hidden_files() : filterFlags.isFlag(FLAG_HIDDEN));
    threadScanDir.pFilterCurrent = &filterCurrent.fileFilter;

    const orv::XFileFilter& ff = filterCurrent.fileFilter;
    if (ff.has_Pattern())
        comboPattern->add_to_history(ff.pattern(false), Qt::MatchCaseSensitive);
    if (ff.has_not_Pattern())
        comboNotPattern->add_to_history(ff.pattern(true), Qt::MatchCaseSensitive);
    const QString contentText = filterCurrent.has_content_filter() ? comboContent->currentText().trimmed() : QString();
    if (!contentText.isEmpty())
        comboContent->add_to_history(contentText, Qt::MatchCaseSensitive);

    if (filterCurrent.has_content_filter()) {
        // the engine searches the files while the scan still finds more
        engine.max_thread = cfg.countThreads;
        engine.markBudget = cfg.markBudgetBytes();
        engine.contentFilter = filterCurrent.contentFilter;
        // results come with the bytes of their paths only: the result table makes the file
        // information of a row when it shows, sorts or opens it
        engine.infoForResults = false;
        // the table shows this search's rows only, from its first
        std::vector<FileResult> none;
        panelResults->setFileResults(none);
        panelResults->setMarkFilter(filterCurrent.contentFilter);
        engine.prepareFiles(std::vector<const QFileInfo*>());
        engine.start_search_stream();
        threadScanDir.feedEngine = &engine;
        timerLive.setInterval(kFirstRowsIntervalMs);
        timerLive.start();
    } else {
        threadScanDir.feedEngine = nullptr;
    }
    update_dadi_counters();
    dadiScanRunning = true;
    threadScanDir.launch();
}

// ---------------------------------------------------------------- the scan has ended

void WinTroskar::on_dadi_dir_scanned()
{
    dadiScanRunning = false;
    const bool fed = threadScanDir.feedEngine != nullptr;
    threadScanDir.feedEngine = nullptr;
    if (threadScanDir.isCancelled()) {
        orv::logDebug("WinTroskar_dadi::on_dadi_dir_scanned - CANCEL");
        if (dadiRestart && !isDadiBusy())
            QTimer::singleShot(0, this, [this]() { on_dadi(); });
        return;
    }
    orv::logDebug("WinTroskar::on_dadi_dir_scanned within $ sec",
                  orv::formatMicrosecond_as_Sec(orv::getMicrosecondsSteady() - threadScanDir.startTime));

    if (fed) {
        orv::logDebug("WinTroskar::on_dadi_dir_scanned, has content filter $", filterCurrent.contentFilter.toString(false));
        orv::logDebug("WinTroskar::on_dadi_dir_scanned, files handed to the search:$", engine.countFiles());
        // the engine may have ended already (few files): then its end has been shown
        if (dadiState == DADI_SCAN && engine.isSearching()) {
            dadiState = DADI_CONTENT;
            show_dadi_page(PAGE_CONTENT);
            // fed files come without their sizes: the bar shows that the search goes on
            progressDadiContents->setRange(0, 0);
            on_progress_timer();
        }
        return;
    }

    timer.stop();
    orv::XDadiStats statistics = threadScanDir.stats;
    const orv::ArrayView<const QFileInfo*> view = threadScanDir.dirInfo.get_view_filtered_files();
    orv::logDebug("view:$", viewText(view));
    std::vector<QFileInfo> files = Trosk::files_from_view(view);
    const unsigned long long kept = files.size();
    statistics.files = kept;
    // no content expression: the summary names the folder and the files, no pattern found "0 times"
    panelResults->create_html_dadi_summary(threadScanDir.startTime, statistics, threadScanDir.dirInfo.root);
    panelResults->set_right_view(PanelResults::VIEW_SUMMARY);
    panelResults->setFileResultsSimple(files);
    setLabel(labelScanDir_result,
             orv::xprintF("files: total:$, files match:$", orv::format1000(static_cast<long long>(statistics.filesTotal.load())),
                          orv::format1000(static_cast<long long>(kept)))
                 + unreadNote(0, threadScanDir.dirInfo.countDirsUnread.load())
                 + left_out_note(left_out_by_scan(kept), false));
    setLabel(labelScanDir_resultRight, filterCurrent.toString(false));
    stacked->setCurrentWidget(panelResults);
    show_dadi_page(PAGE_SCAN_RESULT);
    // the used patterns joined the combos' histories when the search started
}

// ---------------------------------------------------------------- rows while the search runs

void WinTroskar::show_live_results()
{
    if (!engine.isSearching() || !engine.controller) {
        timerLive.stop();
        return;
    }
    ThreadControllerDadi& c = *engine.controller;
    // only the results that came since the last look are copied, and added to the table's
    std::vector<FileResult> fresh;
    size_t end = 0;
    {
        QMutexLocker lock(&c.mutexResults);
        end = c.arResults.size();
    }
    if (end <= liveTaken)
        return;
    fresh.reserve(end - liveTaken);
    // a piece at a time: a worker that adds a result waits no longer than one piece is copied
    for (size_t at = liveTaken; at < end;) {
        const size_t next = std::min(end, at + kCopyPiece);
        QMutexLocker lock(&c.mutexResults);
        fresh.insert(fresh.end(), c.arResults.begin() + static_cast<std::ptrdiff_t>(at),
                     c.arResults.begin() + static_cast<std::ptrdiff_t>(next));
        at = next;
    }
    const unsigned long long start = orv::getMicrosecondsSteady();
    const bool first = liveTaken == 0;
    liveTaken += fresh.size();
    for (const FileResult& r : fresh)
        liveHits += r.countHits();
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
    if (!labelDadiCounters)
        return;
    if (!filterCurrent.has_content_filter()) {
        labelDadiCounters->setText(QString());
        return;
    }
    // while the search runs: the hits of the rows shown, without a walk over all results
    const unsigned long long hits = engine.isSearching() ? liveHits : engine.countHits();
    labelDadiCounters->setText(fillIn(orv::xt(QStringLiteral("files:$  bytes:$  hits:$")),
                                            orv::format1000(static_cast<long long>(engine.countFiles())),
                                            orv::formatBytes(static_cast<double>(engine.bytesRead())),
                                            orv::format1000(static_cast<long long>(hits))));
}

void WinTroskar::show_scan_progress()
{
    const orv::XDirInfo& d = threadScanDir.dirInfo;
    // a fed search: the files handed to it and the bytes it has searched, as they grow
    const bool fed = filterCurrent.has_content_filter();
    const unsigned long long files = fed ? engine.countFiles() : d.countFiles.load();
    const unsigned long long bytes = fed ? engine.bytesRead() : d.countBytes.load();
    QString text = orv::xprintF("Dirs:$, Files:$, Bytes:$", orv::format1000(static_cast<long long>(d.countDirs.load())),
                                orv::format1000(static_cast<long long>(files)),
                                orv::formatBytes(static_cast<double>(bytes)));
    if (fed)
        text += fillIn(orv::xt(QStringLiteral(" - searched:$, found in:$")),
                             orv::format1000(static_cast<long long>(engine.countFilesSearched())),
                             orv::format1000(static_cast<long long>(engine.countResults())));
    setLabel(labelScanDir, text);
}

// ---------------------------------------------------------------- the content search has ended

void WinTroskar::on_dadi_done()
{
    timer.stop();
    timerLive.stop();
    orv::logDebug("*****************************************************");
    orv::logDebug("*** DONE ********************************************");
    orv::logDebug("*****************************************************");
    if (dadiRestart) {
        // stopped for a new search: its partial results are of no interest
        engine.results().clear();
        if (!isDadiBusy())
            QTimer::singleShot(0, this, [this]() { on_dadi(); });
        return;
    }
    const bool cancelled = dadiStopRequested;
    // the walk has ended with the feed: every file it met, less those handed to the search
    const unsigned long long walked = threadScanDir.dirInfo.countFiles.load();
    const unsigned long long leftOut = walked > engine.countFiles() ? walked - engine.countFiles() : 0;
    buttonScope->setText(filterCurrent.contentFilter.scope_as_string());
    editPattern->setText(filterCurrent.contentFilter.dadiString);
    update_dadi_counters();
    dadiState = cancelled ? DADI_CANCELLED : DADI_DONE;
    show_dadi_page(PAGE_CONTENT_RESULT);
    if (engine.hasResults()) {
        buttonResults->setEnabled(true);
        const QString form = cancelled
                                 ? orv::xt(QStringLiteral("CANCELLED, partial results: files-total:$ => $, files-match:$, match-total:$ - $ sec"))
                                 : orv::xt(QStringLiteral("files-total:$ => $, files-match:$, match-total:$ - $ sec"));
        setLabel(labelDadiContents_result,
                 fillIn(form, orv::format1000(static_cast<long long>(engine.countFiles())),
                              orv::formatBytes(static_cast<double>(engine.bytesRead())),
                              orv::format1000(static_cast<long long>(engine.countResults())),
                              orv::format1000(static_cast<long long>(engine.countHits())),
                              orv::formatMicrosecond_as_Sec(orv::getMicrosecondsSteady() - dadiStartTime))
                     + unreadNote(engine.countFilesUnread(), threadScanDir.dirInfo.countDirsUnread.load())
                     + left_out_note(leftOut, true));
        show_all_results();
        stacked->setCurrentWidget(panelResults);
        if (panelResults->resultModel().rowCount() > 0)
            panelResults->table()->selectRow(0);
    } else {
        orv::logDebug("WinTroskar_dadi::on_dadi_done - nothing found");
        // the rows of an earlier search are not this search's results
        std::vector<FileResult> none;
        panelResults->setFileResults(none);
        setLabel(labelDadiContents_result, (cancelled ? orv::xt(QStringLiteral("CANCELLED, nothing found so far"))
                                                      : orv::xt(QStringLiteral("Nothing found")))
                                               + unreadNote(engine.countFilesUnread(), threadScanDir.dirInfo.countDirsUnread.load())
                     + left_out_note(leftOut, true));
        buttonResults->setEnabled(false);
    }
}

QString WinTroskar::left_out_note(unsigned long long leftOut, bool withPatterns) const
{
    const orv::XFileFilter& ff = filterCurrent.fileFilter;
    // name patterns alone are the user's own choice of files: nothing to point out then
    if (!ff.has_TextFile_extensions() && !ff.has_time_filter() && !ff.has_size_filter())
        return QString();
    const std::pair<unsigned int, bool> parts[] = {
        {FLAG_TEXT_FILES, ff.has_TextFile_extensions()},
        {FLAG_PATTERN, withPatterns && ff.has_Pattern()},
        {FLAG_NOT_PATTERN, withPatterns && ff.has_not_Pattern()},
        {FLAG_TIME, ff.has_time_filter()},
        {FLAG_SIZE, ff.has_size_filter()},
    };
    QStringList names;
    for (const auto& part : parts) {
        if (!part.second)
            continue;
        for (const DadiMode& mode : dadi_modes())
            if (mode.flag == part.first)
                names << mode.title;
    }
    if (leftOut == 0 || names.isEmpty())
        return QString();
    return fillIn(orv::xt(QStringLiteral(", $ files left out by the filter: $")),
                  orv::format1000(static_cast<long long>(leftOut)), names.join(QStringLiteral(", ")));
}

unsigned long long WinTroskar::left_out_by_scan(unsigned long long kept) const
{
    const orv::XFileFilter& ff = filterCurrent.fileFilter;
    if (!ff.has_TextFile_extensions() && !ff.has_time_filter() && !ff.has_size_filter())
        return 0;
    const std::vector<QFileInfo>& all = threadScanDir.dirInfo.arFile;
    unsigned long long named = all.size();
    if (ff.has_Pattern() || ff.has_not_Pattern()) {
        // the files the name patterns alone let pass
        orv::XFileFilter patterns;
        patterns.arPattern = ff.arPattern;
        patterns.arNotPattern = ff.arNotPattern;
        const bool byName = patterns.matchesByName();
        named = static_cast<unsigned long long>(std::count_if(all.begin(), all.end(), [&](const QFileInfo& fi) {
            return byName ? patterns.matchName(fi.fileName()) : patterns.match(fi);
        }));
    }
    return named > kept ? named - kept : 0;
}

void WinTroskar::show_all_results()
{
    // the engine's list takes the place of the copies shown while it ran: no entry is moved,
    // and the copies are freed off this thread
    liveTaken = 0;
    liveHits = 0;
    panelResults->setFileResults(engine.results());
}

// ---------------------------------------------------------------- cancelling

void WinTroskar::on_escape_key()
{
    orv::logDebug("WinTroskar_dadi::on_escape_key");
    const QFileInfo entry = treeView ? treeView->selectedFile() : QFileInfo();
    if (isDadiBusy()) {
        dadiStopRequested = true;
        dadiRestart = false;
    }
    threadScanDir.cancel();
    engine.stop_search();
    dadiState = DADI_IDLE;
    timer.stop();
    show_dadi_page(PAGE_FORM);
    if (entry.exists())
        on_treeView_selectFile(entry);
}

} // namespace troskar
