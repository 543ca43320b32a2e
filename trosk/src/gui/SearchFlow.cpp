/*
 * Runs one search at a time, from the filled-in form to the text that tells how it ended. The
 * form's rows become a filter, which start() gives to the folder scan; with a content expression
 * the engine is started first, so that the scan can feed it. Scan and engine report their ends
 * separately and in either order, and a few shared flags decide whether an end means done,
 * cancelled or restart. While a search runs, texts and fresh rows are polled from the counters;
 * afterwards the results are moved out. End texts are built in several lengths, and the label
 * takes the first that fits.
 */
#include "gui/SearchFlow.h"

#include <orv/ByteSize.h>
#include <orv/Log.h>
#include <orv/XPrint.h>
#include <orv/StringTools.h>
#include <orv/TimeTools.h>
#include <orv/XDirInfo.h>
#include <orv/dadi/XContentFilter.h>
#include <orv/dadi/XSymbol.h>
#include <orv/lumex/XTranslate.h>

#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <limits>

namespace troskar {

namespace {

// a translated format filled like xprintF
template <typename... Args>
QString flowFillIn(const QString& format, const Args&... args)
{
    return orv::xprintF(format, args...);
}

QString flowCount(unsigned long long n)
{
    return orv::format1000(static_cast<long long>(n));
}

// A date of the form is a whole local day: from its first instant to the first of the next day, also
// where it begins after 00:00 or has 23 or 25 hours.
long long flowStartOfDayMs(const QDate& date)
{
    return date.startOfDay(Qt::LocalTime).toMSecsSinceEpoch();
}

// The last millisecond of the day, as the filter's bound includes its time. On a 24-hour day that
// is the start plus 86,399,999 ms; asking for the start of the next day instead of adding 24 hours
// keeps this right on days of 23 or 25 hours.
long long flowEndOfDayMs(const QDate& date)
{
    return date.addDays(1).startOfDay(Qt::LocalTime).toMSecsSinceEpoch() - 1;
}

// The text in at most lines lines no wider than width, broken after its commas; empty when it does
// not fit so.
QString flowWrapped(const QString& text, const QFontMetrics& metrics, int width, int lines)
{
    // Splitting takes the blank after each comma away; the loop puts the comma back on every piece
    // but the last. With room for 10 equally wide characters, "aaa, bbbb, cc" becomes "aaa, bbbb,"
    // and "cc": two lines, so the result is empty if lines is 1.
    const QStringList pieces = text.split(QStringLiteral(", "));
    QStringList out;
    QString line;
    for (int i = 0; i < pieces.size(); ++i) {
        const QString piece = i + 1 < pieces.size() ? pieces[i] + QLatin1Char(',') : pieces[i];
        const QString longer = line.isEmpty() ? piece : line + QLatin1Char(' ') + piece;
        if (metrics.horizontalAdvance(longer) <= width) {
            line = longer;
            continue;
        }
        // An empty line here means that the piece alone was too wide. A piece is never broken
        // inside, so one that is wider than the room makes the whole text fail, and the caller
        // tries a shorter form.
        if (line.isEmpty() || metrics.horizontalAdvance(piece) > width)
            return QString();
        out << line;
        line = piece;
    }
    out << line;
    return out.size() <= lines ? out.join(QLatin1Char('\n')) : QString();
}

// files and folders that could not be opened or read are named, never dropped in silence
QString flowUnreadNote(unsigned long long unread, unsigned long long unreadDirs)
{
    // Each note begins with ", " so that it can be appended to any figures, and so that
    // flowWrapped finds a place to break before it. A count of 0 adds nothing.
    QString note;
    if (unread != 0)
        note += flowFillIn(orv::xt(QStringLiteral(", unread files:$")), flowCount(unread));
    if (unreadDirs != 0)
        note += flowFillIn(orv::xt(QStringLiteral(", unread folders:$")), flowCount(unreadDirs));
    return note;
}

// the hidden folders a search without hidden files did not enter: their files are counted nowhere else
QString flowHiddenFoldersNote(unsigned long long hiddenDirs)
{
    if (hiddenDirs == 0)
        return QString();
    return flowFillIn(orv::xt(QStringLiteral(", hidden folders not searched:$")), flowCount(hiddenDirs));
}

// "Nothing found" names the terms as they were read: "error|warning" without blanks is one term.
QString flowNothingFound(const orv::dadi::XContentFilter& filter)
{
    // A regular expression is named whole. Otherwise only the symbols for which isDadi() holds are
    // named, each in quotes, so the reader sees where one term ends and the next begins.
    QStringList terms;
    if (filter.is_reg_ex()) {
        terms << filter.dadiString;
    } else {
        for (const orv::dadi::XSymbol& symbol : filter.arSymbols)
            if (symbol.isDadi())
                terms << symbol.text;
    }
    if (terms.isEmpty())
        return orv::xt(QStringLiteral("Nothing found"));
    for (QString& term : terms)
        term = QLatin1Char('"') + term + QLatin1Char('"');
    return flowFillIn(orv::xt(QStringLiteral("Nothing found for $")), terms.join(QStringLiteral(", ")));
}

// Files not searched to their end: listed only when they have hits, said here either way.
QString flowIncompleteNote(unsigned long long incomplete)
{
    if (incomplete == 0)
        return QString();
    // xtCount picks the wording by the number and leaves the $ in place; flowFillIn then puts the
    // formatted number there.
    return flowFillIn(orv::xtCount(incomplete, QStringLiteral(", $ file not searched to its end"),
                                   QStringLiteral(", $ files not searched to their end")),
                      flowCount(incomplete));
}

// The results a window lists: a file not searched to its end matches by its hits only.
void flowKeepMatches(std::vector<FileResult>& results)
{
    // Order is kept: remove_if moves the results with hits to the front in their old sequence, and
    // erase cuts off the rest.
    results.erase(std::remove_if(results.begin(), results.end(), [](const FileResult& r) { return !r.hasHits(); }),
                  results.end());
}

// The filter's areas compare with one bound each (BEFORE: <= its time, AFTER: >= its time, sizes
// strictly); the row's "<=", "=" and ">=" take whole days and include their size.
void flowReadTime(const SearchFlow::Form& form, orv::XFileFilter& ff)
{
    // EQUAL keeps first and last on date1, so it becomes a range of one day. The filter has to be
    // given a range because file times carry a time of day and would hardly ever equal a single
    // instant.
    QDate first = form.date1;
    QDate last = form.date1;
    switch (form.timeArea) {
    case orv::XFileFilter::BEFORE:
        ff.areaTime = orv::XFileFilter::BEFORE;
        // "Up to this day" includes the day itself, so the bound is its end; AFTER below takes the
        // start of its day for the same reason.
        ff.time1 = flowEndOfDayMs(form.date1);
        return;
    case orv::XFileFilter::AFTER:
        ff.areaTime = orv::XFileFilter::AFTER;
        ff.time1 = flowStartOfDayMs(form.date1);
        return;
    case orv::XFileFilter::EQUAL:
        break;
    case orv::XFileFilter::BETWEEN:
        last = form.date2;
        break;
    case orv::XFileFilter::MARK:
        // MARK means the whole year of date1: any day in 2021 gives 1 January to 31 December 2021.
        // The month and day of date1 play no part, and date2 is not read.
        first = QDate(form.date1.year(), 1, 1);
        last = QDate(form.date1.year(), 12, 31);
        break;
    default:
        return;
    }
    ff.areaTime = orv::XFileFilter::BETWEEN;
    ff.time1 = flowStartOfDayMs(first);
    ff.time2 = flowEndOfDayMs(last);
}

// A size text read as a count of bytes; false and the reason when it cannot be.
bool flowReadBytes(const QString& text, unsigned long long& bytes, QString* refused)
{
    // The two failures get different reasons, since a number that is too large is still a size.
    // The log gets the text in both cases, also when the caller passes no refused.
    const orv::ByteSizeRead read = orv::read_byte_size(text, &bytes);
    if (read == orv::ByteSizeRead::OK)
        return true;
    orv::logWarning("WinTroskar::filter_from_GUI, size '$' not read", text);
    if (refused)
        *refused = read == orv::ByteSizeRead::TOO_LARGE
                       ? orv::xt(QStringLiteral("Size too large: below 16 EiB"))
                       : orv::xt(QStringLiteral("Not a size; e.g. 12, 1.5 kB, 10 MiB"));
    return false;
}

void flowReadSize(const SearchFlow::Form& form, orv::XFileFilter& ff, QString* refused)
{
    // Each early return in here comes before ff.areaSize is set, so a size row that is empty or
    // cannot be read leaves the size part of the filter as it was instead of setting half a range.
    const unsigned int a = form.sizeArea;
    if (a == orv::XFileFilter::NO_AREA || a == orv::XFileFilter::MARK)
        return;
    const QString text1 = form.size1.trimmed();
    if (text1.isEmpty()) {
        orv::logWarning("WinTroskar::filter_from_GUI, size 1 - empty");
        return;
    }
    unsigned long long size1 = 0;
    if (!flowReadBytes(text1, size1, refused))
        return;
    switch (a) {
    case orv::XFileFilter::BEFORE:
        // The filter's own BEFORE is strict and would drop a file of exactly the given size. "<=
        // 100" is therefore passed as the range 0 to 100.
        ff.areaSize = orv::XFileFilter::BETWEEN;
        ff.size1 = 0;
        ff.size2 = size1;
        return;
    case orv::XFileFilter::AFTER:
        ff.areaSize = orv::XFileFilter::BETWEEN;
        ff.size1 = size1;
        // The largest value stands for "no upper limit": ">= 100" becomes the range from 100 up to
        // it, which keeps a file of exactly 100 bytes.
        ff.size2 = std::numeric_limits<unsigned long long>::max();
        return;
    case orv::XFileFilter::EQUAL:
        ff.areaSize = orv::XFileFilter::EQUAL;
        ff.size1 = size1;
        return;
    default:
        break;
    }
    // Only BETWEEN gets this far, so the second text is read, and can be refused, for that choice
    // alone.
    const QString text2 = form.size2.trimmed();
    if (text2.isEmpty()) {
        orv::logWarning("WinTroskar::filter_from_GUI, size 2 - empty");
        return;
    }
    unsigned long long size2 = 0;
    if (!flowReadBytes(text2, size2, refused))
        return;
    ff.areaSize = orv::XFileFilter::BETWEEN;
    ff.size1 = size1;
    ff.size2 = size2;
}

} // namespace

SearchFlow::SearchFlow()
{
    // both ends are reported in the thread that made the flow (the GUI thread)
    scan.listenerFinished += [this]() { on_scan_finished(); };
    scan.prepareListener(true);
    scan.enableListener(true);
    trosk.listenerDone += [this]() { on_engine_done(); };
}

SearchFlow::~SearchFlow()
{
    // Both are told to stop first, as the wait below has no time limit and would otherwise last
    // until the whole folder is walked. The scan is declared after the engine and so is destroyed
    // before it, which keeps the engine alive for as long as the scan may feed it.
    stop_background();
    // the scan thread is a member: it must be off its pool before the flow goes
    scan.wait_done(-1);
}

// ---------------------------------------------------------------- the form

std::vector<SearchFlow::DadiMode> SearchFlow::dadi_modes()
{
    // Titles and tips are translated on each call and not stored, so a caller gets them in the
    // language that is current at that moment.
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

// Gives an empty text for a flag that has no row. The flag must be a single bit, as it is compared
// whole: FLAG_TIME | FLAG_SIZE finds nothing.
QString SearchFlow::mode_title(unsigned int flag)
{
    for (const DadiMode& mode : dadi_modes())
        if (mode.flag == flag)
            return mode.title;
    return QString();
}

// A row without a short name of its own, such as FLAG_CONTENT, falls back to its full title.
QString SearchFlow::mode_short_title(unsigned int flag)
{
    switch (flag) {
    case FLAG_PATTERN:
        return orv::xt(QStringLiteral("Pattern"));
    case FLAG_NOT_PATTERN:
        return orv::xt(QStringLiteral("NOT Pattern"));
    case FLAG_TIME:
        return orv::xt(QStringLiteral("Time"));
    case FLAG_SIZE:
        return orv::xt(QStringLiteral("Size"));
    case FLAG_HIDDEN:
        return orv::xt(QStringLiteral("Hidden Files"));
    case FLAG_TEXT_FILES:
        return orv::xt(QStringLiteral("Text Files"));
    default:
        return mode_title(flag);
    }
}

// Both outputs are reset first, so a caller may reuse its variables without seeing the refusal of
// an earlier form. FLAG_HIDDEN is not looked at here: hidden files are a separate argument of
// start(). Texts are trimmed, and a row that is switched on but blank puts no condition into the
// filter.
orv::dadi::XFilter SearchFlow::filter_from_form(const Form& form, bool* contentRefused, QString* sizeRefused)
{
    if (contentRefused)
        *contentRefused = false;
    if (sizeRefused)
        sizeRefused->clear();
    orv::dadi::XFilter filter;
    filter.widgetProblem = nullptr;
    orv::XFileFilter& ff = filter.fileFilter;
    const auto on = [&form](unsigned int flag) { return (form.flags & flag) != 0; };

    if (on(FLAG_PATTERN) && !form.pattern.trimmed().isEmpty())
        ff.setPattern(form.pattern.trimmed(), false);
    if (on(FLAG_NOT_PATTERN) && !form.notPattern.trimmed().isEmpty())
        ff.setPattern(form.notPattern.trimmed(), true);
    if (on(FLAG_TIME))
        flowReadTime(form, ff);
    if (on(FLAG_SIZE))
        flowReadSize(form, ff, sizeRefused);
    if (on(FLAG_CONTENT)) {
        const QString text = form.content.trimmed();
        if (text.isEmpty()) {
            orv::logWarning("WinTroskar::filter_from_GUI, search for text but text ist empty");
        } else {
            orv::dadi::XContentFilter content;
            content.scope = static_cast<orv::dadi::XContentFilter::Scope>(form.scope);
            // The expression is built in a local object and moved into the filter only when it
            // could be read. After a failure has_content_filter() therefore does not see a
            // half-built expression; the caller has to look at contentRefused to tell this from a
            // form without content.
            if (content.createSymbols(text, form.regEx)) {
                filter.contentFilter = std::move(content);
            } else {
                if (contentRefused)
                    *contentRefused = true;
                filter.problem = content.parse_message([](const QString& key) { return orv::xt(key); });
                orv::logWarning("WinTroskar::filter_from_GUI, problems with expression '$'", text);
            }
        }
    }
    if (on(FLAG_TEXT_FILES))
        ff.textFileExtensions = form.textFileExtensions;
    return filter;
}

// ---------------------------------------------------------------- starting and stopping

bool SearchFlow::start(const QString& folder, orv::dadi::XFilter filter, bool hiddenFiles, unsigned int threads,
                       unsigned long long markBudget)
{
    // One flow has one scan, one engine and one current filter, so a second search must wait.
    // stop_for_restart() is the way to replace a running one: start() is then called from
    // listenerRestart.
    if (isBusy()) {
        orv::logWarning("SearchFlow::start - the last search has not ended, no new one starts");
        return false;
    }
    Trosk* feed = nullptr;
    if (filter.has_content_filter()) {
        // the engine searches the files while the scan still finds more
        Trosk::Settings settings;
        settings.threads = threads;
        settings.contentFilter = filter.contentFilter;
        settings.markBudget = markBudget;
        // results come with the bytes of their paths only: the result table makes the file
        // information of a row when it shows, sorts or opens it
        settings.infoForResults = false;
        if (!trosk.configure(settings)) {
            orv::logError("SearchFlow::start - the content search cannot start");
            cancel();
            return false;
        }
        // The engine starts with an empty list, as its files come from the scan. It has to accept
        // files before the scan is launched, because the scan hands them over from its own thread
        // as soon as it finds them.
        trosk.prepareFiles(std::vector<const QFileInfo*>());
        if (!trosk.start_search_stream()) {
            orv::logError("SearchFlow::start - the content search did not start");
            cancel();
            return false;
        }
        feed = &trosk;
    }
    // Flags left from an earlier stop are cleared before the new search can report an end;
    // otherwise on_engine_done would label a full search as cancelled or throw its results away.
    restart = false;
    stopRequested = false;
    // A steady clock is used, so a change of the system time during the search does not distort
    // the seconds shown at the end.
    dadiStartTime = orv::getMicrosecondsSteady();
    dadiEndTime = 0;
    // The scan reads its file filter from this member until it ends. Replacing it is possible here
    // only because isBusy() was false above, so no scan is still using the old one.
    filterCurrent = std::move(filter);
    liveTaken = 0;
    liveHits = 0;
    dadiState = DADI_SCAN;
    scanRunning = true;
    scan.launch(folder, hiddenFiles, filterCurrent.fileFilter, feed);
    return true;
}

// The flags are set before anything is stopped, so that whichever end is reported last already
// finds the restart due. The state stays as it is until then.
void SearchFlow::stop_for_restart()
{
    restart = true;
    stopRequested = true;
    stop_background();
}

// A restart that was still waiting is withdrawn, so listenerRestart does not fire after the user
// has given up. The threads may run on for a moment: isBusy() can still be true although the state
// is idle, and when the engine reports its end, on_engine_done sets DADI_CANCELLED and fires
// listenerDone.
void SearchFlow::cancel()
{
    if (isBusy()) {
        stopRequested = true;
        restart = false;
    }
    stop_background();
    dadiState = DADI_IDLE;
}

void SearchFlow::stop_background()
{
    scan.cancel();
    trosk.stop_search();
}

// scanRunning is cleared by on_scan_finished and not by the scan thread, so the flow stays busy
// until the end of the scan has been handled here, not merely until the walk is over.
bool SearchFlow::isBusy() const
{
    return scanRunning || trosk.isSearching();
}

void SearchFlow::on_scan_finished()
{
    scanRunning = false;
    // Whether the scan was fed must be noted before the pointer is cleared, since the branches
    // below depend on it.
    const bool fed = scan.feedEngine != nullptr;
    scan.feedEngine = nullptr;
    if (scan.isCancelled()) {
        // The state is not touched after a cancel: cancel() has set it already, and for a content
        // search on_engine_done sets the final one.
        lastScanEnd = SCAN_CANCELLED;
    } else if (fed) {
        lastScanEnd = SCAN_FED;
        // the engine may have ended already (few files): then its end has been reported
        if (dadiState == DADI_SCAN && trosk.isSearching())
            dadiState = DADI_CONTENT;
    } else {
        lastScanEnd = SCAN_LISTED;
        // a listing has no later stage: the search has ended
        dadiState = DADI_IDLE;
    }
    // Listeners hear of the finished scan, with lastScanEnd and the state already set, before a
    // waiting restart may begin a new search and overwrite both.
    listenerScanned.fire();
    restart_when_idle();
}

void SearchFlow::on_engine_done()
{
    if (restart) {
        // stopped for a new search: its partial results are of no interest
        trosk.takeResults();
        restart_when_idle();
        return;
    }
    // stopRequested alone tells a stopped search from a complete one; the results found so far are
    // kept in both cases and can be fetched by the listener.
    dadiState = stopRequested ? DADI_CANCELLED : DADI_DONE;
    dadiEndTime = orv::getMicrosecondsSteady();
    listenerDone.fire();
}

// Both end handlers call this because either end can come last. The first call finds the other
// part still running and returns; the second one fires.
void SearchFlow::restart_when_idle()
{
    if (!restart || isBusy())
        return;
    // Cleared before firing, so that a listener which starts a search and asks for another restart
    // does not have that request wiped out afterwards.
    restart = false;
    listenerRestart.fire();
}

// ---------------------------------------------------------------- a name-only scan

std::vector<QFileInfo> SearchFlow::listed_files() const
{
    return scan.listedFiles;
}

// Swapping with an empty vector moves the files out without copying them and leaves the scan's
// list empty, so a second call returns nothing. What keys held before goes to the scan in
// exchange.
std::vector<QFileInfo> SearchFlow::take_listed_files(FileResultSort* keys)
{
    std::vector<QFileInfo> files;
    files.swap(scan.listedFiles);
    if (keys)
        keys->swap(scan.listedSort);
    return files;
}

// Works on a copy, so the scan's own figures stay as counted and the call can be repeated with
// another value of kept.
orv::XDadiStats SearchFlow::listed_stats(unsigned long long kept) const
{
    orv::XDadiStats statistics = scan.stats;
    statistics.files = kept;
    statistics.filesTotal = listed_total();
    return statistics;
}

unsigned long long SearchFlow::listed_total() const
{
    // the hidden files passed over are files of the folder as well
    return scan.stats.filesTotal.load() + scan.dirInfo.countHiddenPassed.load();
}

// The same counts are put into three lengths. With 3 files refused by time, brief is ", 3 left
// out: File Time Stamp" and terse is "3 left out: Time"; terse loses its leading comma because
// fit() also shows it alone.
SearchFlow::EndLine SearchFlow::end_line(const QString& figures, const QString& counts, unsigned long long leftOut,
                                         const std::vector<std::pair<unsigned int, unsigned long long>>& parts)
{
    const QString brief = left_out_note(leftOut, parts, true);
    QString terse = left_out_short(leftOut, parts);
    if (terse.startsWith(QStringLiteral(", ")))
        terse.remove(0, 2);
    return {figures + brief, figures + left_out_note(leftOut, parts), counts, brief, terse};
}

// Tries the forms from longest to shortest and returns the first that fits. The number of lines
// comes from the height, with at least one: a height of 40 and a line spacing of 16 give 2 lines,
// a height of 10 gives 1.
QString SearchFlow::EndLine::fit(const QFontMetrics& metrics, const QSize& room) const
{
    const int width = room.width();
    const auto fits = [&metrics, width](const QString& s) { return metrics.horizontalAdvance(s) <= width; };
    if (fits(text))
        return text;
    // the lines the label has are filled first: only what does not fit on them is shortened, the
    // figures before the names of the parts
    const int lines = std::max(1, room.height() / std::max(1, metrics.lineSpacing()));
    const auto wrapped = [&metrics, width, lines](const QString& form) {
        return flowWrapped(form, metrics, width, lines);
    };
    QStringList forms = {text, counts + brief};
    if (!brief.isEmpty())
        forms << counts + QStringLiteral(", ") + terse;
    for (const QString& form : forms) {
        const QString shown = wrapped(form);
        if (!shown.isEmpty())
            return shown;
    }
    // the counts cut where the left-out files need the room
    const int rest = width - metrics.horizontalAdvance(brief);
    // With a width of 300 and a brief of 180, the counts are cut to 120. If not even an ellipsis
    // and a blank fit beside brief, the counts are dropped altogether and the left-out files are
    // tried alone.
    if (!brief.isEmpty() && rest > metrics.horizontalAdvance(QStringLiteral("\u2026 ")))
        return metrics.elidedText(counts, Qt::ElideRight, rest) + brief;
    const QString alone = brief.startsWith(QStringLiteral(", ")) ? brief.mid(2) : brief;
    if (!brief.isEmpty()) {
        for (const QString& form : {alone, terse}) {
            const QString shown = wrapped(form);
            if (!shown.isEmpty())
                return shown;
        }
    }
    // Last resort, one line cut at its end. Without left-out files terse is empty too, so the main
    // text has to be cut instead.
    return metrics.elidedText(brief.isEmpty() ? text : terse, Qt::ElideRight, width);
}

QString SearchFlow::scan_end_text(unsigned long long kept) const
{
    return scan_end_line(kept).details;
}

SearchFlow::EndLine SearchFlow::scan_end_line(unsigned long long kept) const
{
    // The parts are read once and used for both the total and the names, so the two agree within
    // the line.
    const auto parts = left_out_parts();
    return end_line(
        flowFillIn(orv::xt(QStringLiteral("files: total:$, files match:$")), flowCount(listed_total()), flowCount(kept))
            + flowUnreadNote(0, scan.dirInfo.countDirsUnread.load())
            + flowHiddenFoldersNote(scan.dirInfo.countHiddenDirs.load()),
        flowFillIn(orv::xt(QStringLiteral("files match:$")), flowCount(kept)), left_out_total(parts), parts);
}

void SearchFlow::drop_listing()
{
    // Swapping with an empty temporary gives the memory back, which clear() need not do. The lists
    // of pointers go before the lists of files, so that none is left pointing at a freed entry.
    // The counters are not touched, so scan_end_line and left_out_parts still work afterwards.
    orv::XDirInfo& d = scan.dirInfo;
    std::vector<const QFileInfo*>().swap(d.ar_filtered_files);
    std::vector<const QFileInfo*>().swap(d.arTextFiles);
    std::vector<QFileInfo>().swap(d.arFile);
    std::vector<QFileInfo>().swap(scan.listedFiles);
}

// ---------------------------------------------------------------- while it runs

QString SearchFlow::scan_progress_text() const
{
    const orv::XDirInfo& d = scan.dirInfo;
    // a fed search: the files handed to it and the bytes it has searched, as they grow
    const bool fed = filterCurrent.has_content_filter();
    const unsigned long long files = fed ? trosk.countFiles() : d.countFiles.load();
    const unsigned long long bytes = fed ? trosk.bytesRead() : d.countBytes.load();
    QString text = flowFillIn(orv::xt(QStringLiteral("Dirs:$, Files:$, Bytes:$")), flowCount(d.countDirs.load()),
                              flowCount(files), orv::formatBytes(static_cast<double>(bytes)));
    if (fed)
        text += flowFillIn(orv::xt(QStringLiteral(" - searched:$, found in:$")), flowCount(trosk.countFilesSearched()),
                           flowCount(trosk.countMatches()));
    return text;
}

QString SearchFlow::content_progress_text() const
{
    // Read once, as the engine may be given more files meanwhile: the same number then chooses
    // singular or plural and appears in the text.
    const unsigned long long files = trosk.countFiles();
    return flowFillIn(
        orv::xtCount(files, QStringLiteral("searched: $ of $ file, $"), QStringLiteral("searched: $ of $ files, $")),
        flowCount(trosk.countFilesSearched()), flowCount(files),
        orv::formatBytes(static_cast<double>(trosk.bytesRead())));
}

// The cast cuts off the fraction, so 299 of 300 bytes show as 99 and 100 appears only when all
// bytes are read. The check for 0 also guards the division.
int SearchFlow::content_percent() const
{
    const unsigned long long total = trosk.getBytesToRead();
    if (total == 0)
        return -1;
    return static_cast<int>(static_cast<double>(trosk.bytesRead()) / static_cast<double>(total) * 100.0);
}

QString SearchFlow::counters_text() const
{
    if (!filterCurrent.has_content_filter())
        return QString();
    // while the search runs: the hits of the rows handed out, without a walk over all results
    const unsigned long long hits = trosk.isSearching() ? liveHits : trosk.countHits();
    return flowFillIn(orv::xt(QStringLiteral("files:$  bytes:$  hits:$")), flowCount(trosk.countFiles()),
                      orv::formatBytes(static_cast<double>(trosk.bytesRead())), flowCount(hits));
}

std::vector<FileResult> SearchFlow::take_fresh_results(bool* first)
{
    std::vector<FileResult> fresh;
    // True until a call has taken something, so it can be true several times in a row while
    // nothing has been found. It must be read before liveTaken moves on.
    if (first)
        *first = liveTaken == 0;
    if (!trosk.isSearching())
        return fresh;
    // liveTaken is a position in the engine's results, so it advances by what was copied, before
    // the rows without hits are removed. If 10 are copied and 2 have no hits, 8 are returned and
    // the next call starts after the 10th.
    liveTaken += trosk.copyResults(liveTaken, fresh);
    flowKeepMatches(fresh);
    for (const FileResult& r : fresh)
        liveHits += r.countHits();
    return fresh;
}

// The live counters start again from zero, since these results replace the rows handed out
// earlier. The same rule for matches is applied as there, so a row left out while the search ran
// does not turn up now.
std::vector<FileResult> SearchFlow::hand_over_results()
{
    liveTaken = 0;
    liveHits = 0;
    std::vector<FileResult> results = trosk.takeResults();
    flowKeepMatches(results);
    return results;
}

// ---------------------------------------------------------------- the end of a content search

QString SearchFlow::content_end_text() const
{
    return content_end_line().details;
}

SearchFlow::EndLine SearchFlow::content_end_line() const
{
    const bool cancelled = wasCancelled();
    const QString notes = flowUnreadNote(trosk.countFilesUnread(), scan.dirInfo.countDirsUnread.load())
                          + flowIncompleteNote(trosk.countFilesIncomplete())
                          + flowHiddenFoldersNote(scan.dirInfo.countHiddenDirs.load());
    const auto parts = left_out_parts();
    const unsigned long long leftOut = left_out_total(parts);
    if (trosk.countMatches() == 0) {
        const QString nothing = cancelled ? orv::xt(QStringLiteral("CANCELLED, nothing found so far"))
                                          : flowNothingFound(filterCurrent.contentFilter);
        // Without matches there are no figures to shorten: the message itself serves as the
        // counts, and only the longer forms carry the notes on unread and unfinished files.
        return end_line(nothing + notes, nothing, leftOut, parts);
    }
    const QString form =
        cancelled ? orv::xt(
            QStringLiteral("CANCELLED, partial results: files-total:$ => $, files-match:$, match-total:$ - $ sec"))
                  : orv::xt(QStringLiteral("files-total:$ => $, files-match:$, match-total:$ - $ sec"));
    const QString counts = cancelled ? orv::xt(QStringLiteral("CANCELLED, files-match:$, match-total:$"))
                                     : orv::xt(QStringLiteral("files-match:$, match-total:$"));
    // Times are in microseconds, so a difference of 2,500,000 is 2.5 seconds. While no end has
    // been recorded, dadiEndTime is 0 and the time up to now is shown.
    return end_line(
        flowFillIn(
            form, flowCount(trosk.countFiles()), orv::formatBytes(static_cast<double>(trosk.bytesRead())),
            flowCount(trosk.countMatches()), flowCount(trosk.countHits()),
            orv::formatMicrosecond_as_Sec((dadiEndTime ? dadiEndTime : orv::getMicrosecondsSteady()) - dadiStartTime))
            + notes,
        flowFillIn(counts, flowCount(trosk.countMatches()), flowCount(trosk.countHits())), leftOut, parts);
}

// ---------------------------------------------------------------- the files left out

QString SearchFlow::left_out_note(unsigned long long leftOut,
                                  const std::vector<std::pair<unsigned int, unsigned long long>>& parts, bool brief)
{
    if (leftOut == 0 || parts.empty())
        return QString();
    QStringList names;
    if (brief) {
        for (const auto& part : parts)
            names << mode_title(part.first);
        return flowFillIn(orv::xt(QStringLiteral(", $ left out: $")), flowCount(leftOut),
                          names.join(QStringLiteral(", ")));
    }
    // several parts, not each of them leaving out every file: each says how many it left out
    const bool differ = parts.size() > 1 && std::any_of(parts.begin(), parts.end(), [leftOut](const auto& p) {
                            // Numbers per part are shown only if they add something. With 5 files
                            // left out, 3 by pattern and 2 by time, the names become "File Name
                            // Pattern (3), File Time Stamp (2)"; a single part gets no number, as
                            // the total already says it.
                            return p.second != leftOut;
                        });
    for (const auto& part : parts) {
        const QString title = mode_title(part.first);
        names << (differ && part.second != 0 ? QStringLiteral("%1 (%2)").arg(title, flowCount(part.second)) : title);
    }
    const QString form = orv::xtCount(leftOut, QStringLiteral(", $ file left out by the filter: $"),
                                      QStringLiteral(", $ files left out by the filter: $"));
    return flowFillIn(form, flowCount(leftOut), names.join(QStringLiteral(", ")));
}

// Uses the same format as the brief form of left_out_note and differs only in the names, so both
// lines read alike when a label becomes narrower.
QString SearchFlow::left_out_short(unsigned long long leftOut,
                                   const std::vector<std::pair<unsigned int, unsigned long long>>& parts)
{
    if (leftOut == 0 || parts.empty())
        return QString();
    QStringList names;
    for (const auto& part : parts)
        names << mode_short_title(part.first);
    return flowFillIn(orv::xt(QStringLiteral(", $ left out: $")), flowCount(leftOut), names.join(QStringLiteral(", ")));
}

std::vector<std::pair<unsigned int, unsigned long long>> SearchFlow::left_out_parts() const
{
    // the walk counted each file it passed over once, under the first part that refused it, the
    // hidden files no part refused last
    const std::pair<orv::XFileFilter::Part, unsigned int> rows[] = {
        {orv::XFileFilter::PART_TEXT_FILE, FLAG_TEXT_FILES},
        {orv::XFileFilter::PART_PATTERN, FLAG_PATTERN},
        {orv::XFileFilter::PART_NOT_PATTERN, FLAG_NOT_PATTERN},
        {orv::XFileFilter::PART_TIME, FLAG_TIME},
        {orv::XFileFilter::PART_SIZE, FLAG_SIZE},
    };
    const orv::XDirInfo& d = scan.dirInfo;
    std::vector<std::pair<unsigned int, unsigned long long>> parts;
    // The order of the result comes from the filter's partsInOrder(), not from the table above,
    // which only translates a part into its form row. A part without an entry there is skipped
    // with its count, so a new part of the filter needs an entry, or its files are missing from
    // the names and from the total.
    for (const orv::XFileFilter::Part part : orv::XFileFilter::partsInOrder()) {
        const unsigned long long count = d.countLeftOut[part].load();
        if (count == 0)
            continue;
        for (const auto& row : rows)
            if (row.first == part)
                parts.emplace_back(row.second, count);
    }
    if (const unsigned long long hidden = d.countHidden.load())
        parts.emplace_back(FLAG_HIDDEN, hidden);
    return parts;
}

// A plain sum is right because each file is counted under one part only: 3 by pattern and 2 by
// time are 5 different files.
unsigned long long SearchFlow::left_out_total(const std::vector<std::pair<unsigned int, unsigned long long>>& parts)
{
    unsigned long long total = 0;
    for (const auto& part : parts)
        total += part.second;
    return total;
}

} // namespace troskar
