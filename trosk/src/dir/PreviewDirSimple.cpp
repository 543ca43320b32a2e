/*
 * Shows a folder as a small HTML page in a browser widget. open_file() reports the direct entries,
 * at once for a small folder and from a worker for a large one; onDeepInfo() replaces that page
 * with totals over the whole tree, counted by a DirScannerThread. The pages are set in the GUI
 * thread. The counter reportsAsked goes up with both kinds of request, so a late count of direct
 * entries cannot overwrite a newer page. ini() must have made the browser before anything can be
 * shown.
 */
#include "PreviewDirSimple.h"

#include "FolderListing.h"

#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTools.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QThreadPool>

#include <dirent.h>
#include <sys/stat.h>

namespace troskar {

namespace {

// Opens the page that pageEnd() closes; the light background comes out as #dedede. The heading and
// the folder go into one arg() call, so a folder called %1 is not replaced in a second pass.
QString pageStart(const QString& folder)
{
    QString html = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n<html>\n");
    if (orv::KernelGUI::isOrvStyleDark())
        html += QStringLiteral("<body style=\"background-color:#2d3339;color:white;\">\n");
    else
        html += QStringLiteral("<body style=\"background-color:%1;\">\n").arg(QColor(222, 222, 222).name());
    // names are outside input: never markup
    html += QStringLiteral("<h2>%1 \"%2\"</h2>")
                .arg(orv::xt(QStringLiteral("Directory")).toHtmlEscaped(), folder.toHtmlEscaped());
    return html;
}

QString pageEnd()
{
    return QStringLiteral("</body>\n</html>\n");
}

// The cells go in as they are: a caller with outside text has to escape it first.
QString table(const std::vector<std::pair<QString, QString>>& rows)
{
    QString html = QStringLiteral("<table>");
    for (const auto& row : rows) {
        html += QStringLiteral("<tr><td style=\"padding-right:20px;padding-left:20px;\">") + row.first
                + QStringLiteral("</td><td>") + row.second + QStringLiteral("</td></tr>");
    }
    return html + QStringLiteral("</table>");
}

// The folders and files a folder holds, as the table lists them (no sockets, pipes, devices or
// broken links). The kind comes with the name where the file system gives it: a large folder is
// counted without looking at each entry.
void countEntries(const QString& folder, bool hidden, long long& dirs, long long& files)
{
    const QByteArray path = QFile::encodeName(folder);
    // A folder that cannot be opened leaves both counts as they were, which is 0 for the callers
    // here.
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return;
    while (const struct dirent* entry = ::readdir(dir)) {
        const char* n = entry->d_name;
        // Skips just "." and ".."; a name such as "..data" goes on to the hidden test.
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
            continue;
        if (n[0] == '.' && !hidden)
            continue;
        unsigned char type = entry->d_type;
        // stat() follows links: a link to a folder counts as a folder, while a broken link fails
        // and counts as nothing. Some file systems give no type with the name, and their entries
        // take the same way.
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat st;
            const QByteArray full = path + '/' + n;
            type = ::stat(full.constData(), &st) != 0 ? DT_UNKNOWN
                   : S_ISDIR(st.st_mode)              ? DT_DIR
                   : S_ISREG(st.st_mode)              ? DT_REG
                                                      : DT_UNKNOWN;
        }
        if (type == DT_DIR)
            ++dirs;
        else if (type == DT_REG)
            ++files;
    }
    ::closedir(dir);
}

// a folder with more entries than this is counted on a worker
constexpr int MOST_ENTRIES_COUNTED_AT_ONCE = 5000;

// the report of a folder's direct entries; negative counts are not known yet
QString directReport(const QString& folder, const QDateTime& modified, long long dirs, long long files)
{
    // -1 comes out as an ellipsis, so the page can be shown before the worker has counted.
    const auto count = [](long long n) { return n < 0 ? QStringLiteral("\u2026") : orv::format1000(n); };
    QString html = pageStart(folder);
    html += QStringLiteral("<h3>");
    html += table({{orv::xt(QStringLiteral("Date")), modified.toString(QStringLiteral("yyyy/MM/dd"))},
                   {orv::xt(QStringLiteral("Time")), modified.toString(QStringLiteral("hh:mm"))},
                   {orv::xt(QStringLiteral("Subdirs")), count(dirs)},
                   {orv::xt(QStringLiteral("Files")), count(files)}});
    html += QStringLiteral("</h3>");
    return html + pageEnd();
}

} // namespace

void PreviewDirSimple::DirScannerThread::runCustom()
{
    const QString folder = folderPath;
    const QDateTime modified = QFileInfo(folder).lastModified();
    info.scan_dir(folder);
    // The page is built here on the worker, also after a cancel, from whatever scan_dir() has
    // counted.
    report = deepReport(folder, modified, info);
    orv::logDebug("PreviewDirSimple::DirScannerThread::~runCustom");
}

PreviewDirSimple::PreviewDirSimple() = default;

PreviewDirSimple::~PreviewDirSimple()
{
    if (scanner) {
        // a finish call queued for the GUI thread finds no callback; the worker stops at its next entry
        scanner->enableListener(false);
        scanner->listenerFinished.clear();
        scanner->info.cancel();
    }
    // Null if the panel has already gone with a parent widget; deleting null does nothing.
    delete top.data();
}

orv::XBrowser* PreviewDirSimple::browser() const
{
    return brow.data();
}

QWidget* PreviewDirSimple::widget_preview()
{
    return top.data();
}

void PreviewDirSimple::ini()
{
    if (top)
        return;
    top = new orv::XPanel(true);
    brow = new orv::XBrowser();
    brow->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding));
    // The stretch factors are changed in a copy of the policy, which has to be set again to count.
    QSizePolicy sp = brow->sizePolicy();
    sp.setHorizontalStretch(1);
    sp.setVerticalStretch(1);
    brow->setSizePolicy(sp);
    top->add(static_cast<QWidget*>(brow.data()), true);
    top->setSunken();
    top->setMargins(0, 0, 0, 0);
    top->setSpacing(0);
}

QString PreviewDirSimple::folderReport(const QFileInfo& folder, bool hiddenEntries)
{
    long long dirs = 0;
    long long others = 0;
    countEntries(folder.absoluteFilePath(), hiddenEntries, dirs, others);
    return directReport(folder.absoluteFilePath(), folder.lastModified(), dirs, others);
}

QString PreviewDirSimple::deepReport(const QString& folder, const QDateTime& modified, const PDirInfo& info)
{
    QString html = pageStart(QFileInfo(folder).absoluteFilePath());
    html += QStringLiteral("<h3>Total (recursive)<br/>");
    html +=
        table({{orv::xt(QStringLiteral("Date+Time")), modified.toString(QStringLiteral("yyyy/MM/dd - hh:mm"))},
               {orv::xt(QStringLiteral("Subdirectories")), orv::format1000(info.subDirs.load())},
               {orv::xt(QStringLiteral("Files")), orv::format1000(info.files.load())},
               {orv::xt(QStringLiteral("Text Files")), orv::format1000(info.textFiles.load())},
               {orv::xt(QStringLiteral("Text Bytes")), orv::formatBytes(static_cast<double>(info.textBytes.load()))}});
    html += QStringLiteral("</h3>");
    return html + pageEnd();
}

bool PreviewDirSimple::open_file(const QFileInfo& fi)
{
    // A worker started for one folder with number 1 finds 2 here once another folder is opened,
    // and its counts are dropped.
    const unsigned long long mine = ++reportsAsked;
    const QString path = fi.absoluteFilePath();
    // Set even without a browser, so file_info() and onDeepInfo() know the folder.
    folderShown = path;
    if (!brow)
        return true;
    // 5000 entries are still counted at once, 5001 go to a worker.
    if (!FolderListing::holdsMoreThan(path, MOST_ENTRIES_COUNTED_AT_ONCE)) {
        brow->setHtml(folderReport(fi, hiddenFiles));
        return true;
    }
    // a large folder: its entries are counted on a worker, the report shows the counts when they come
    const QDateTime modified = fi.lastModified();
    brow->setHtml(directReport(path, modified, -1, -1));
    QPointer<orv::XBrowser> view = brow;
    const bool hidden = hiddenFiles;
    // The count itself uses only copies, the hidden flag among them, since that may change
    // meanwhile. This object is touched in the GUI call alone, after the test of the view.
    QThreadPool::globalInstance()->start([this, view, path, modified, hidden, mine] {
        long long dirs = 0;
        long long files = 0;
        countEntries(path, hidden, dirs, files);
        orv::XTools::run_in_gui_thread(
            [this, view, path, modified, dirs, files, mine] {
                // the view goes with this preview; another report may have been asked for meanwhile
                if (!view || mine != reportsAsked)
                    return;
                view->setHtml(directReport(path, modified, dirs, files));
            },
            0);
    });
    return true;
}

QFileInfo PreviewDirSimple::file_info() const
{
    return QFileInfo(folderShown);
}

void PreviewDirSimple::from_node(orv::XNode* node)
{
    AbstractPreviewDir::from_node(node);
}

QString PreviewDirSimple::toString() const
{
    return orv::xprintF("$: can handle directories", name());
}

void PreviewDirSimple::refresh()
{
    orv::logInfo("PreviewDirSimple::refresh....");
    // Counts the direct entries again, also when the deep totals were on the page.
    open_file(file_info());
}

void PreviewDirSimple::set_text_file_extensions(const TextExtensions& extensions)
{
    if (&extensions == &textExt)
        return;
    // Takes effect at the next deep scan; one already running has its own copy.
    textExt = extensions;
}

void PreviewDirSimple::set_hidden_files(bool on)
{
    // The page stays as it is until the next open_file() or refresh().
    hiddenFiles = on;
}

bool PreviewDirSimple::is_hidden_files() const
{
    return hiddenFiles;
}

bool PreviewDirSimple::isScanning() const
{
    return scanner && !scanner->isFinished();
}

void PreviewDirSimple::onDeepInfo()
{
    orv::logDebug("PreviewDirSimple::onDeepInfo");
    ++reportsAsked; // the totals replace a count of direct entries still under way
    // A second call stops the running scan and starts none; a call after it has ended scans with
    // new counts.
    if (isScanning()) {
        orv::logDebug("PreviewDirSimple::onDeepInfo - Cancelled");
        scanner->info.cancel();
        return;
    }
    auto task = std::make_shared<DirScannerThread>();
    task->folderPath = folderShown;
    task->info.textExtensions = textExt; // the worker's own copy
    task->prepareListener(true);
    // A raw pointer, because a shared one held by the task's own listener would make the task own
    // itself.
    DirScannerThread* raw = task.get();
    QPointer<orv::XBrowser> view = brow;
    task->listenerFinished.set([this, raw, view]() {
        // GUI thread; the destructor empties this list first
        orv::logDebug("PreviewDirSimple::ini, done");
        raw->enableListener(false);
        report = raw->report;
        if (view)
            view->setHtml(report);
    });
    // The listener is in place before the start, so even a very quick scan is heard.
    task->enableListener(true);
    scanner = task;
    // The lambda holds a share of the task, so the task lasts until run() returns even if this
    // preview goes first. The pool gets the lambda and not the task, so it does not delete the
    // task itself.
    QThreadPool::globalInstance()->start([task]() { static_cast<QRunnable*>(task.get())->run(); });
}

} // namespace troskar
