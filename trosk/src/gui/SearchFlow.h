#ifndef TROSKAR_SEARCHFLOW_H
#define TROSKAR_SEARCHFLOW_H

#include "dadi/FileResult.h"
#include "dadi/Trosk.h"
#include "gui/ScanDirThread.h"

#include <orv/XDadiStats.h>
#include <orv/XEventListener.h>
#include <orv/XFileFilter.h>
#include <orv/dadi/XFilter.h>

#include <QDate>
#include <QFileInfo>
#include <QFontMetrics>
#include <QString>

#include <functional>
#include <unordered_set>
#include <vector>

namespace troskar {

// The names a search form and its flow share: the rows of the form that take part in a search
// (bits of the dadi modes) and the states of a search.
struct DadiTerms
{
    enum DadiFlag : unsigned int {
        FLAG_PATTERN = 2,
        FLAG_NOT_PATTERN = 4,
        FLAG_TIME = 8,
        FLAG_SIZE = 16,
        FLAG_TEXT_FILES = 32,
        FLAG_HIDDEN = 64,
        FLAG_CONTENT = 128,
        FLAG_SEPARATOR = 0x40000000
    };
    enum DadiState : unsigned int {
        DADI_IDLE = 0,
        DADI_SCAN = 1,
        DADI_CONTENT = 3,
        DADI_DONE = 4,
        DADI_CANCELLED = 5 // a content search stopped by the user: partial results, labelled so
    };
    // a row of the dadi-mode table
    struct DadiMode
    {
        unsigned int flag;
        QString title;
        QString toolTip;
    };
};

// A search from its start to the hand-over of its results, without widgets: the filter a search
// form describes, the folder scan, the content search fed by it, the state between them, the
// progress figures, the rows found while it runs and the texts that tell how it ended. A window
// drives it in the GUI thread, shows what it reports and learns of the ends of a stage through
// listenerScanned and listenerDone.
class SearchFlow : public DadiTerms
{
public:
    // What a search form holds; a row whose bit is off in flags is not read.
    struct Form
    {
        unsigned int flags = 0;
        QString pattern;
        QString notPattern;
        unsigned int timeArea = 0;
        QDate date1;
        QDate date2;
        unsigned int sizeArea = 0;
        QString size1;
        QString size2;
        QString content;
        unsigned int scope = 1;
        bool regEx = false;
        std::unordered_set<QString, orv::QHashString> textFileExtensions;
    };
    // How the folder scan ended.
    enum ScanEnd { SCAN_CANCELLED, SCAN_FED, SCAN_LISTED };

    SearchFlow();
    ~SearchFlow();
    SearchFlow(const SearchFlow&) = delete;
    SearchFlow& operator=(const SearchFlow&) = delete;

    // the dadi-mode rows in menu order, the separator among them
    static std::vector<DadiMode> dadi_modes();
    static QString mode_title(unsigned int flag);
    // the row's name in a word or two, for a narrow line
    static QString mode_short_title(unsigned int flag);
    // the filter the form describes; a content expression that cannot be searched leaves the
    // content filter empty, its reason in problem, and sets contentRefused; a size text that
    // cannot be read leaves the size row out and puts its reason in sizeRefused
    static orv::dadi::XFilter filter_from_form(const Form& form, bool* contentRefused = nullptr,
                                               QString* sizeRefused = nullptr);

    // ---- a search ----
    // starts a search of folder; a content expression in filter feeds the engine from the scan.
    // False while the last search has not ended (nothing starts), or when the engine does not
    // start (then all of it is cancelled: idle)
    bool start(const QString& folder, orv::dadi::XFilter filter, bool hiddenFiles, unsigned int threads,
               unsigned long long markBudget = Trosk::kDefaultMarkBudget);
    // stops the running search for a new one: listenerRestart fires once when it has ended,
    // and listenerDone does not
    void stop_for_restart();
    // the user ends or leaves the search: idle at once, the threads stop soon after
    void cancel();
    // stops what runs without a change of state (the window closes)
    void stop_background();
    bool isBusy() const;
    bool restartDue() const { return restart; }
    unsigned int state() const { return dadiState; }
    const orv::dadi::XFilter& filter() const { return filterCurrent; }
    unsigned long long startTime() const { return dadiStartTime; }
    ScanEnd scanEnd() const { return lastScanEnd; }
    Trosk& engine() { return trosk; }
    const Trosk& engine() const { return trosk; }
    ScanDirThread& scanThread() { return scan; }

    // ---- after a name-only scan (SCAN_LISTED) ----
    // the kept files and the scan's figures, the kept files counted as its files
    std::vector<QFileInfo> listed_files() const;
    // the kept files, moved out (the table takes them without a copy); keys, when given, takes the
    // keys of their sort by path
    std::vector<QFileInfo> take_listed_files(FileResultSort* keys = nullptr);
    orv::XDadiStats listed_stats(unsigned long long kept) const;
    // the files the name scan met: those it kept and those it left out
    unsigned long long listed_total() const;
    // the end line of a search: its text with the left-out files in the short form and the text in
    // full (the tool tip). Where the text does not fit on one line, fit() takes the lines the room
    // has, and shortens only what does not fit on them, the figures first: the count of the left-out
    // files and the names of the parts that left them out stay in sight.
    struct EndLine
    {
        QString text;
        QString details;
        QString counts; // the figures that matter most
        QString brief;  // ", N left out: <parts>"
        QString terse;  // "N left out: <parts>" with the parts' short names
        QString fit(const QFontMetrics& metrics, const QSize& room) const;
    };
    // "files: total:$, files match:$" with the unread folders and the files the filter left out
    QString scan_end_text(unsigned long long kept) const;
    EndLine scan_end_line(unsigned long long kept) const;
    // the listed files have been handed over: the scan's own list of them goes
    void drop_listing();

    // ---- while it runs ----
    // "Dirs:$, Files:$, Bytes:$", with what the content search has searched and found
    QString scan_progress_text() const;
    // the content search's files and bytes searched so far, of the files handed to it
    QString content_progress_text() const;
    // the bytes searched in percent of those to search; -1 while that total is unknown
    int content_percent() const;
    // the status line's files, bytes and hits; empty without a content expression
    QString counters_text() const;
    // the results that came since the last call; first: they are the first of this search
    std::vector<FileResult> take_fresh_results(bool* first);
    // the engine's results, moved out of it: they take the place of those taken while it ran
    std::vector<FileResult> hand_over_results();

    // ---- after the content search (listenerDone) ----
    bool wasCancelled() const { return dadiState == DADI_CANCELLED; }
    // the statistics line, or why nothing was found, with unread and left-out files
    QString content_end_text() const;
    EndLine content_end_line() const;

    // ---- the files the filter left out ----
    // ", N files left out by the filter: <parts>"; empty when none. parts: the dadi-mode flags
    // that left files out with their counts; a count of 0 names the part without one. brief:
    // ", N left out: <parts>", the parts named without their counts (the end line; its tool tip
    // holds the full form)
    static QString left_out_note(unsigned long long leftOut,
                                 const std::vector<std::pair<unsigned int, unsigned long long>>& parts,
                                 bool brief = false);
    // the files the last search's walk passed over (a name search: once it has listed them), each
    // counted once under the first row that refused it, in the order text files, name pattern, NOT
    // pattern, time, size, then hidden files; rows without files left out are not named
    std::vector<std::pair<unsigned int, unsigned long long>> left_out_parts() const;
    static unsigned long long left_out_total(const std::vector<std::pair<unsigned int, unsigned long long>>& parts);
    // ", N left out: <parts>" with the parts' short names; empty when none
    static QString left_out_short(unsigned long long leftOut,
                                  const std::vector<std::pair<unsigned int, unsigned long long>>& parts);
    // the figures followed by the left-out files, short and in full; counts: the figures that
    // matter most, for the shorter forms
    static EndLine end_line(const QString& figures, const QString& counts, unsigned long long leftOut,
                            const std::vector<std::pair<unsigned int, unsigned long long>>& parts);

    orv::XEventListener<std::function<void()>> listenerScanned;
    orv::XEventListener<std::function<void()>> listenerDone;
    // a search stopped by stop_for_restart has ended (scan and engine): start the new one
    orv::XEventListener<std::function<void()>> listenerRestart;

private:
    void on_scan_finished();
    void on_engine_done();
    // fires listenerRestart once a restart is due and nothing runs any more
    void restart_when_idle();

    Trosk trosk;
    ScanDirThread scan;
    orv::dadi::XFilter filterCurrent;
    unsigned int dadiState = DADI_IDLE;
    ScanEnd lastScanEnd = SCAN_CANCELLED;
    unsigned long long dadiStartTime = 0;
    unsigned long long dadiEndTime = 0; // when the engine reported the end; 0 while it runs
    // the results handed out while the search ran, and their hits
    size_t liveTaken = 0;
    unsigned long long liveHits = 0;
    bool stopRequested = false; // the user (or a new search) stopped the running search
    bool restart = false;       // a search was asked for while one ran: it starts when that one ends
    bool scanRunning = false;
};

} // namespace troskar

#endif
