#include <orv/lumex/XTreeViewFiles.h>

#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/FolderNames.h>
#include <orv/lumex/XTools.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QResizeEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace orv {

namespace {

const QDir::Filters BASE_FILTER = QDir::AllDirs | QDir::Files | QDir::NoDot | QDir::NoDotDot;

int timerMs(unsigned long long ms)
{
    return static_cast<int>(std::min<unsigned long long>(ms, INT_MAX));
}

constexpr const char* FOLLOWER_NAME = "orv.selectionFollower";
constexpr const char* THROTTLE_NAME = "orv.loadedThrottle";
constexpr const char* WATCHER_NAME = "orv.shownFolders";
constexpr const char* PENDING_SCROLL_NAME = "orv.pendingScroll";

// Keeps the selected row of the tree in sight: the path last selected is scrolled to again as its
// folders finish loading (for a while), and rows that come and go above it (a busy folder) do not
// push it out of the view once it was in sight: a row wholly in sight stays wholly in sight, a row
// partly in sight stays at least partly in sight. Where the row is in sight is noted when the view
// is settled (laid out, scrolled, the selection moved); the correction follows the next layout,
// which the view makes once for all the changes of an event-loop turn, before it paints. (A look
// at each change would lay the whole tree out per change: a folder listed in batches would take
// time growing with the square of its entries.)
class SelectionFollower : public QObject
{
public:
    SelectionFollower(XTreeViewFiles* v, QAbstractItemModel* proxy, QFileSystemModel* fs) : QObject(v), view(v)
    {
        setObjectName(QLatin1String(FOLLOWER_NAME));
        connect(fs, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) { onLoaded(path); });
        const auto changing = [this] { changed = true; };
        connect(proxy, &QAbstractItemModel::rowsAboutToBeInserted, this, changing);
        connect(proxy, &QAbstractItemModel::rowsAboutToBeRemoved, this, changing);
        connect(proxy, &QAbstractItemModel::layoutAboutToBeChanged, this, changing);
        connect(v->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { settled(); });
        connect(v->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { settled(); });
    }

    void follow(const QString& path)
    {
        target = path;
        until = QDeadlineTimer(FOLLOW_MS);
    }

    void layoutStarts() { ++layouts; }

    // the view has laid its rows out again
    void laidOut()
    {
        layouts = std::max(0, layouts - 1);
        if (changed) {
            changed = false;
            const QModelIndex i = view->selected_ModelIndex();
            const Sight now = sight();
            if (i.isValid() && lastSight != Sight::Out
                && (now == Sight::Out || (lastSight == Sight::Wholly && now == Sight::Partly)))
                view->scrollTo(i, QAbstractItemView::EnsureVisible);
        }
        lastSight = sight();
    }

private:
    static constexpr int FOLLOW_MS = 3000;

    enum class Sight { Out, Partly, Wholly };

    // the view was scrolled or the selection moved: noted (after the correction of the changes not
    // laid out yet, which the look lays out); a scroll by the layout itself waits for its correction
    void settled()
    {
        if (layouts == 0)
            lastSight = sight();
    }

    Sight sight() const
    {
        const QModelIndex i = view->selected_ModelIndex();
        if (!i.isValid())
            return Sight::Out;
        const QRect row = view->visualRect(i);
        const QRect shown = view->viewport()->rect();
        if (shown.contains(row))
            return Sight::Wholly;
        return shown.intersects(row) ? Sight::Partly : Sight::Out;
    }

    void onLoaded(const QString& path)
    {
        if (target.isEmpty() || until.hasExpired())
            return;
        const QString folder = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
        if (target == path || target.startsWith(folder))
            view->async_scrollToPath(target, 0);
    }

    XTreeViewFiles* view;
    QString target;
    QDeadlineTimer until;
    bool changed = false;
    int layouts = 0;
    Sight lastSight = Sight::Out;
};

// The one scroll the view is asked for and has not made yet: a newer request replaces it, so a
// selection made just before another cannot pull the view back to itself.
class PendingScroll : public QObject
{
public:
    PendingScroll(XTreeViewFiles* v, std::function<void(const QString&)> scroll) : QObject(v), scroll(std::move(scroll))
    {
        setObjectName(QLatin1String(PENDING_SCROLL_NAME));
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, [this] { this->scroll(path); });
    }

    void request(const QString& p, int ms)
    {
        path = p;
        timer.start(ms);
    }

private:
    std::function<void(const QString&)> scroll;
    QTimer timer;
    QString path;
};

// The wait between two looks at something that keeps changing: one second, doubled each time it
// was busy again, back to one second once a wait passes quietly.
class BusyInterval
{
public:
    static constexpr int SHORTEST_MS = 1000;
    static constexpr int LONGEST_MS = 8000;

    int ms() const { return current; }
    void busy() { current = std::min(current * 2, LONGEST_MS); }
    void quiet() { current = SHORTEST_MS; }

private:
    int current = SHORTEST_MS;
};

// A busy folder is reported again and again. Its "loaded" report reaches the listeners at once the
// first time, then at most once per interval for the same path; the interval grows while reports
// keep coming.
class LoadedThrottle : public QObject
{
public:
    LoadedThrottle(QObject* parent, std::function<void(const QString&)> fire) : QObject(parent), fire(std::move(fire))
    {
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, [this] { onTimeout(); });
    }

    void loaded(const QString& path)
    {
        auto it = recent.find(path);
        if (it != recent.end()) {
            it.value() = true; // told again when the interval ends
            return;
        }
        recent.insert(path, false);
        if (!timer.isActive())
            timer.start(interval.ms());
        fire(path);
    }

private:
    void onTimeout()
    {
        QStringList due;
        for (auto it = recent.cbegin(); it != recent.cend(); ++it)
            if (it.value())
                due << it.key();
        recent.clear();
        if (due.isEmpty()) {
            interval.quiet();
            return;
        }
        for (const QString& path : due)
            recent.insert(path, false);
        interval.busy();
        timer.start(interval.ms());
        for (const QString& path : due)
            fire(path);
    }

    std::function<void(const QString&)> fire;
    QHash<QString, bool> recent; // path -> reported again within the interval
    QTimer timer;
    BusyInterval interval;
};

constexpr const char* UNWATCHING = "orv.unwatching";

// Qt offers no call to list one folder again, but a change of the model's root path marks the old
// root unlisted: walking the root through the folders and back marks them all; the real root is
// listed again. An unlisted folder is listed again when it is fetched (shown) again.
void markUnlisted(QFileSystemModel& model, const QStringList& folders)
{
    const QString root = model.rootPath();
    QStringList walk;
    for (const QString& f : folders)
        if (!f.isEmpty() && f != root && !walk.contains(f))
            walk << f;
    if (folders.contains(root)) {
        // the root itself: leave it once through a folder the tree never shows
        const QString detour = root == QLatin1String("/") ? QStringLiteral("/proc") : QStringLiteral("/");
        if (QFileInfo(detour).isDir())
            walk << detour;
    }
    if (walk.isEmpty())
        return;
    model.setProperty(UNWATCHING, true);
    for (const QString& f : walk)
        model.setRootPath(f);
    model.setRootPath(root);
    model.setProperty(UNWATCHING, false);
}

// the folder and every folder below it that the model has listed
void listedFolders(const QFileSystemModel& model, const QModelIndex& folder, QStringList& out)
{
    if (!folder.isValid() || !model.isDir(folder) || model.canFetchMore(folder))
        return;
    out << model.filePath(folder);
    const int rows = model.rowCount(folder);
    for (int r = 0; r < rows; ++r)
        listedFolders(model, model.index(r, 0, folder), out);
}

// What a folder is on disk: another folder made under the same name is another one.
struct FolderId
{
    quint64 device = 0;
    quint64 inode = 0;

    bool exists() const { return inode != 0; }
    bool operator==(const FolderId& o) const { return device == o.device && inode == o.inode; }
    bool operator!=(const FolderId& o) const { return !(*this == o); }
};

FolderId folderId(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

// A folder to look at, with what the model shows of it.
struct LookJob
{
    QString folder;
    bool listed = false;   // the model holds its entries: their difference with the disk is made
    QList<QString> shown;  // the names of its rows by row, shared with the model
    bool hidden = true;    // hidden names are shown
    QStringList watchedIn; // watched folders directly in it
};

// What a look found.
struct LookResult
{
    QString folder;
    FolderId id;                                 // none: the folder is gone
    QVector<QPair<int, QString>> gone;           // rows whose names are no longer there
    QVector<QPair<QString, QFileInfo>> added;    // entries not shown yet
    QVector<QPair<QString, FolderId>> watchedIn; // what the watched folders in it are now
};

// Lists folders and makes their difference with the rows shown on a thread of its own, one
// folder after the other; a result goes to `done` on that thread. Destroyed, it stops the look
// under way at its next check and drops the rest.
class FolderLooker
{
public:
    explicit FolderLooker(std::function<void(LookResult)> done) : done(std::move(done))
    {
        thread = std::thread([this] { run(); });
    }

    ~FolderLooker()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            jobs.clear();
        }
        wake.notify_all();
        thread.join();
    }

    void look(LookJob job)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_all();
    }

private:
    // entries between two looks at the stop
    static constexpr int CHECK_EVERY = 4096;

    void run()
    {
        for (;;) {
            LookJob job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (stopping)
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            LookResult result;
            if (!lookAt(job, result))
                return;
            done(std::move(result));
        }
    }

    bool stopped(int step) const { return step % CHECK_EVERY == 0 && stopping; }

    // false when stopped
    bool lookAt(const LookJob& job, LookResult& out) const
    {
        out.folder = job.folder;
        for (const QString& f : job.watchedIn)
            out.watchedIn << qMakePair(f, folderId(f));
        out.id = folderId(job.folder);
        if (!out.id.exists())
            return true;
        DIR* dir = ::opendir(QFile::encodeName(job.folder).constData());
        if (!dir) {
            out.id = {};
            return true;
        }
        // the names on disk are read one by one against the rows' names and kept only when new
        std::unique_ptr<FolderNames> rows;
        std::vector<bool> held; // the rows whose names are on disk
        if (job.listed) {
            rows = std::make_unique<FolderNames>(job.shown);
            held.assign(static_cast<size_t>(rows->count()), false);
        }
        const QDir folder(job.folder);
        int step = 0;
        while (const struct dirent* entry = ::readdir(dir)) {
            const char* n = entry->d_name;
            if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
                continue;
            if (stopped(++step)) {
                ::closedir(dir);
                return false;
            }
            if (!rows || rows->markRows(n, static_cast<int>(std::strlen(n)), held))
                continue;
            const QString name = QFile::decodeName(n);
            if (!job.hidden && name.startsWith(QLatin1Char('.')))
                continue;
            QFileInfo info(folder.filePath(name));
            if (!info.isDir() && !info.isFile())
                continue; // sockets, pipes and broken links are not shown
            out.added << qMakePair(name, info);
        }
        ::closedir(dir);
        for (int r = 0; r < job.shown.size() && rows; ++r) {
            if (!held[static_cast<size_t>(r)])
                out.gone << qMakePair(r, job.shown.at(r));
            if (stopped(r))
                return false;
        }
        return true;
    }

    std::function<void(LookResult)> done;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<LookJob> jobs;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

// Watches only the folders whose entries the tree shows (the expanded ones and the root) in place
// of the model's own watcher, which lists a folder again on every single change and never forgets
// a folder. A change is looked at once, further changes are gathered for an interval that grows
// while the folders stay busy. A look lists the folder and makes its difference with the rows
// shown on a thread of its own; the GUI thread removes the rows gone in one batch and adds the new
// entries in pieces, work in step with the change. A folder changed is reported to
// `changedFolder`, a watched folder found gone to `goneFolder`. A folder made again under the same
// name (found by the look at the folder holding it) is watched again and looked at.
class FolderWatcher : public QObject
{
public:
    FolderWatcher(XTreeViewFiles* v, FolderTreeModel* fs, ProxyView_FS_Model* p,
                  std::function<void(const QString&)> changedFolder, std::function<void(const QString&)> goneFolder)
        : QObject(v),
          model(fs),
          proxy(p),
          watcher(this),
          changedFolder(std::move(changedFolder)),
          goneFolder(std::move(goneFolder)),
          looker([this](LookResult r) {
              QMetaObject::invokeMethod(
                  this, [this, r = std::move(r)]() mutable { apply(std::move(r)); }, Qt::QueuedConnection);
          })
    {
        setObjectName(QLatin1String(WATCHER_NAME));
        watcher.setObjectName(QStringLiteral("orv.folderWatcher"));
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, [this] { onTimeout(); });
        addTurn.setSingleShot(true);
        connect(&addTurn, &QTimer::timeout, this, [this] { addPiece(); });
        connect(&watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString& path) { changed(path); });
        connect(v, &QTreeView::expanded, this, [this](const QModelIndex& i) { watch(folderOf(i)); });
        connect(v, &QTreeView::collapsed, this, [this](const QModelIndex& i) { collapsed(i); });
        connect(fs, &QFileSystemModel::rootPathChanged, this, [this](const QString& path) {
            if (!model->property(UNWATCHING).toBool() && path != QLatin1String("/"))
                watch(path);
        });
        // a listing read the folder some time ago: what changed since is looked at
        connect(fs, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
            if (taken.remove(path) || wanted.contains(path))
                changed(path);
        });
        // a listing's names that would drop newer entries: the folder is looked at again instead,
        // once its listing is in
        fs->setStaleListTaker([this](const QString& path) {
            taken.insert(path);
            changed(path);
            return true;
        });
    }

    ~FolderWatcher() override { model->setStaleListTaker(nullptr); }

private:
    QString folderOf(const QModelIndex& proxyIndex) const { return model->filePath(proxy->mapToSource(proxyIndex)); }

    void watch(const QString& path)
    {
        if (path.isEmpty())
            return;
        if (!wanted.contains(path))
            wanted.insert(path, folderId(path));
        if (!watcher.directories().contains(path))
            watcher.addPath(path);
    }

    // the folder under the path is another one now (or back): its watch follows it
    void watchAgain(const QString& path, const FolderId& id)
    {
        wanted.insert(path, id);
        if (watcher.directories().contains(path))
            watcher.removePath(path);
        if (id.exists())
            watcher.addPath(path);
    }

    // a watched folder found to be another one, or gone (reported once)
    void foundAs(const QString& path, const FolderId& id)
    {
        const bool gone = !id.exists() && wanted.value(path).exists();
        watchAgain(path, id);
        if (gone)
            goneFolder(path);
    }

    void collapsed(const QModelIndex& proxyIndex)
    {
        QStringList folders;
        listedFolders(*model, proxy->mapToSource(proxyIndex), folders);
        const QStringList watched = watcher.directories();
        QStringList drop;
        for (const QString& f : folders)
            if (watched.contains(f))
                drop << f;
        if (!drop.isEmpty())
            watcher.removePaths(drop);
        for (const QString& f : folders) {
            pending.remove(f);
            wanted.remove(f);
        }
        // what changes while out of sight is listed when the folder opens again
        markUnlisted(*model, folders);
    }

    void changed(const QString& path)
    {
        if (timer.isActive()) {
            pending.insert(path);
            return;
        }
        timer.start(interval.ms());
        look({path});
    }

    void onTimeout()
    {
        if (pending.isEmpty()) {
            interval.quiet();
            return;
        }
        const QStringList due = pending.values();
        pending.clear();
        interval.busy();
        timer.start(interval.ms());
        look(due);
    }

    void look(const QStringList& folders)
    {
        for (const QString& f : folders) {
            // a folder being listed is looked at when its listing is in (a look now would find
            // the entries still to come new, and add them twice)
            if (model->isFilling(f))
                continue;
            if (underWay.contains(f)) {
                again.insert(f); // looked at once more when the look under way is in
                continue;
            }
            LookJob job;
            job.folder = f;
            job.listed = model->shownNames(f, job.shown);
            job.hidden = model->filter().testFlag(QDir::Hidden);
            const QString in = f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
            for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
                if (it.key().startsWith(in) && it.key().indexOf(QLatin1Char('/'), in.size()) < 0)
                    job.watchedIn << it.key();
            underWay.insert(f);
            looker.look(std::move(job));
        }
    }

    void apply(LookResult r)
    {
        const QString& f = r.folder;
        underWay.remove(f);
        const auto was = wanted.constFind(f);
        if (!r.id.exists()) {
            // its rows go with the look at the folder holding it; watched again when it is back
            if (was != wanted.cend())
                foundAs(f, r.id);
        } else if (was != wanted.cend() && (was.value() != r.id || !watcher.directories().contains(f))) {
            watchAgain(f, r.id);
        }
        if (model->removeEntries(f, r.gone) > 0)
            changedFolder(f);
        if (!r.added.isEmpty()) {
            // the folder's next look waits for these: its names are taken when they are all in
            underWay.insert(f);
            adding.push_back({f, std::move(r.added)});
            addPiece();
        }
        for (const auto& in : qAsConst(r.watchedIn)) {
            const auto w = wanted.constFind(in.first);
            if (w == wanted.cend() || w.value() == in.second)
                continue;
            // made again under its name, or gone: the folder is looked at for what it holds now
            foundAs(in.first, in.second);
            if (in.second.exists())
                changed(in.first);
        }
        if (!underWay.contains(f) && again.remove(f))
            changed(f);
    }

    // Adds the next piece of new entries; the rest in later event-loop turns.
    void addPiece()
    {
        int left = ADDED_PER_TURN;
        while (!adding.empty() && left > 0) {
            Adding& a = adding.front();
            const int n = std::min(left, a.entries.size() - a.handed);
            if (model->addEntries(a.folder,
                                  a.handed == 0 && n == a.entries.size() ? a.entries : a.entries.mid(a.handed, n))
                > 0)
                changedFolder(a.folder);
            a.handed += n;
            left -= n;
            if (a.handed < a.entries.size())
                break;
            const QString f = a.folder;
            adding.pop_front();
            bool more = false;
            for (const Adding& other : adding)
                more = more || other.folder == f;
            if (!more) {
                underWay.remove(f);
                if (again.remove(f))
                    changed(f);
            }
        }
        if (!adding.empty() && !addTurn.isActive())
            addTurn.start(0);
    }

    FolderTreeModel* model;
    ProxyView_FS_Model* proxy;
    QFileSystemWatcher watcher;
    QTimer timer;
    BusyInterval interval;
    QSet<QString> pending;
    QHash<QString, FolderId> wanted; // the folders shown, and what each was when watched
    // new entries a look found, added a piece per event-loop turn
    static constexpr int ADDED_PER_TURN = 4096;
    struct Adding
    {
        QString folder;
        QVector<QPair<QString, QFileInfo>> entries;
        int handed = 0;
    };
    std::deque<Adding> adding;
    QTimer addTurn;
    QSet<QString> underWay; // folders a look or its additions are under way for
    QSet<QString> again;    // changed while looked at
    QSet<QString> taken;    // folders whose listing's list of names was taken
    std::function<void(const QString&)> changedFolder;
    std::function<void(const QString&)> goneFolder;
    FolderLooker looker; // last: stopped before the rest goes
};

} // namespace

FileInfoSet XTreeViewFiles::defaultExclusions()
{
    FileInfoSet set;
    for (const char* path : {"/proc", "/sys", "/dev", "/run"})
        set.insert(QFileInfo(QString::fromLatin1(path)));
    return set;
}

XTreeViewFiles::XTreeViewFiles() : XTreeView(nullptr)
{
    modelFS.setFilter(BASE_FILTER | QDir::Hidden);
    // the shown folders are watched by the view, with changes coalesced
    modelFS.setOption(QFileSystemModel::DontWatchForChanges, true);
    proxy.setSourceModel(&modelFS);
    proxy.set_filter(defaultExclusions());
    setModel(&proxy);
    modelFS.setRootPath(QStringLiteral("/"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    sortFoldersFirst();
    wireEvents();
}

XTreeViewFiles::~XTreeViewFiles()
{
    // the models die before the view: no signal of theirs may reach the lists destroyed here
    delete findChild<QObject*>(QLatin1String(FOLLOWER_NAME), Qt::FindDirectChildrenOnly);
    delete findChild<QObject*>(QLatin1String(WATCHER_NAME), Qt::FindDirectChildrenOnly);
    delete findChild<QObject*>(QLatin1String(THROTTLE_NAME), Qt::FindDirectChildrenOnly);
    delete findChild<QObject*>(QLatin1String(PENDING_SCROLL_NAME), Qt::FindDirectChildrenOnly);
    if (selectionModel())
        disconnect(selectionModel(), nullptr, this, nullptr);
    disconnect(&modelFS, nullptr, this, nullptr);
    disconnect(&proxy, nullptr, this, nullptr);
    QTreeView::setModel(nullptr);
}

void XTreeViewFiles::setModel(QAbstractItemModel* model)
{
    logDebug("XTreeViewFiles::setModel");
    QTreeView::setModel(model);
}

void XTreeViewFiles::sortFoldersFirst()
{
    setSortingEnabled(true);
    sortByColumn(0, Qt::DescendingOrder);
}

void XTreeViewFiles::fireFile(const FileListener& listener, const QModelIndex& proxyIndex, const char* label)
{
    if (!proxyIndex.isValid())
        return;
    const QFileInfo info = modelFS.fileInfo(proxy.mapToSource(proxyIndex));
    if (!info.exists())
        return;
    listener.fire(info);
    if (debug)
        logDebug("$, $", QString::fromUtf8(label), info.absoluteFilePath());
}

void XTreeViewFiles::wireEvents()
{
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                const QModelIndexList list = selected.indexes();
                if (!list.isEmpty() && list.first().isValid())
                    fireFile(listenerSelectedFile, list.first(), "XTreeViewFiles::XTreeViewFiles, SELECTION EVENT");
            });
    listenerClicked +=
        [this](const QModelIndex& i) { fireFile(listenerClickedFile, i, "XTreeViewFiles::XTreeViewFiles, click"); };
    listenerPressed += [this](const QModelIndex& i) {
        logDebug("XTreeViewFiles::XTreeViewFiles - mouse press");
        fireFile(listenerPressedFile, i, "XTreeViewFiles::XTreeViewFiles, pressed");
        if (XTools::is_modifier_control() && i.isValid()) {
            XTools::drop_file(this, fileFromModelIndex(i));
            XTools::set_modifier(0);
        }
    };
    listenerDoubleClicked += [this](const QModelIndex& i) {
        fireFile(listenerDoubleClickedFile, i, "XTreeViewFiles::XTreeViewFiles, doubleClick");
    };
    listenerEntered += [this](const QModelIndex& i) {
        hovered = i;
        fireFile(listenerEnteredFile, i, "XTreeViewFiles::XTreeViewFiles, entered");
        const QFileInfo info = fileFromModelIndex(i);
        if (info.exists())
            hoveredFile = info;
    };
    listenerContextMenu += [this](const QModelIndex& i) {
        fireFile(listenerContextMenuFile, i, "XTreeViewFiles::XTreeViewFiles, context menu");
    };
    listenerExpanded +=
        [this](const QModelIndex& i) { fireFile(listenerExpandedFile, i, "XTreeViewFiles::XTreeViewFiles, expanded"); };
    listenerMouseInside += [this](bool inside) {
        if (inside)
            return;
        const QModelIndex old = hovered;
        hovered = QPersistentModelIndex();
        if (old.isValid())
            emit proxy.dataChanged(old, old);
    };
    connect(&modelFS, &QFileSystemModel::rootPathChanged, this, [this](const QString& path) {
        if (!modelFS.property(UNWATCHING).toBool())
            listenerRootPathChanged.fire(path);
    });
    auto* throttle = new LoadedThrottle(this, [this](const QString& path) { listenerDirectoryLoaded.fire(path); });
    throttle->setObjectName(QLatin1String(THROTTLE_NAME));
    connect(&modelFS, &QFileSystemModel::directoryLoaded, throttle, &LoadedThrottle::loaded);
    // a folder whose names changed is reported as a folder listed again
    new FolderWatcher(
        this, &modelFS, &proxy, [throttle](const QString& path) { throttle->loaded(path); },
        [this](const QString& path) { listenerFolderGone.fire(path); });
    new SelectionFollower(this, &proxy, &modelFS);
}

void XTreeViewFiles::resizeEvent(QResizeEvent* event)
{
    XTreeView::resizeEvent(event);
    const QModelIndex selected = selected_ModelIndex();
    if (!selected.isValid() || !event->oldSize().isValid())
        return;
    // the viewport has its new size already: as high as it was, was the selection in sight?
    QRect before = viewport()->rect();
    before.setHeight(before.height() + event->oldSize().height() - event->size().height());
    const QRect row = visualRect(selected);
    if (before.intersects(row) && !viewport()->rect().contains(row))
        scrollTo(selected, QAbstractItemView::EnsureVisible);
}

void XTreeViewFiles::doItemsLayout()
{
    auto* follower =
        static_cast<SelectionFollower*>(findChild<QObject*>(QLatin1String(FOLLOWER_NAME), Qt::FindDirectChildrenOnly));
    if (follower)
        follower->layoutStarts();
    XTreeView::doItemsLayout();
    if (follower)
        follower->laidOut();
}

void XTreeViewFiles::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // single selection would select the next row in place of a removed current one: a file or
    // folder deleted by another program would move the selection and the preview to its neighbour
    const QModelIndex current = currentIndex();
    if (selectionModel() && current.isValid() && current.parent() == parent && current.row() >= start
        && current.row() <= end)
        selectionModel()->setCurrentIndex(parent, QItemSelectionModel::NoUpdate);
    XTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void XTreeViewFiles::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    XTreeView::drawRow(painter, option, index);
    if (KernelGUI::isOrvStyleDark() || !hovered.isValid())
        return;
    if (index.row() == hovered.row() && index.parent() == hovered.parent())
        painter->fillRect(option.rect, hoverColor);
}

// ---- root and paths ----

void XTreeViewFiles::set_root_path(const QString& path)
{
    logDebug("XTreeViewFiles::set_root_path, path '$'", path);
    if (path.isEmpty() || path == QLatin1String("/")) {
        wholeFileSystem = true;
        setRootIndex(QModelIndex());
        QTimer::singleShot(500, this, [this] { listenerRootPathChanged.fire(QStringLiteral("/")); });
        return;
    }
    wholeFileSystem = false;
    const QModelIndex source = modelFS.setRootPath(path);
    setRootIndex(proxy.mapFromSource(source));
}

QString XTreeViewFiles::rootPath() const
{
    return modelFS.rootPath();
}

void XTreeViewFiles::selectFile(const QString& path, bool expandLast)
{
    openDir_sel_File(path, true, expandLast);
}

void XTreeViewFiles::selectFile(const QFileInfo& file, bool expandLast)
{
    openDir_sel_File(file.absoluteFilePath(), true, expandLast);
}

void XTreeViewFiles::openDir(const QString& path)
{
    openDir_sel_File(path, false, true);
}

void XTreeViewFiles::openDir_sel_File(const QString& path, bool select, bool expandLast)
{
    logDebug("XTreeViewFiles::openDir_sel_File, <<<$>> ", path);
    if (path.isEmpty()) {
        logError("XTreeViewFiles::openDir_sel_File, strFile <> empty");
        return;
    }
    if (!QFileInfo::exists(path)) {
        logError("XTreeViewFiles::openDir_sel_File, <<<$>>> does not exist!", path);
        return;
    }
    QString target = path;
    if (proxy.isDirOnly() && fileExists(path)) {
        target = getDirPath(path);
        logDebug("XTreeViewFiles::openDir_sel_File, open dir <<<$>>> !", path);
    }
    const QModelIndex index = proxy.indexFromDir(target);
    if (!index.isValid()) {
        logError("XTreeViewFiles::openDir_sel_File, <<<$>> not valid", target);
        return;
    }
    std::vector<QModelIndex> chain;
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        chain.push_back(i);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (*it == index && !expandLast)
            continue;
        expand(*it);
    }
    const QModelIndex again = proxy.indexFromDir(target);
    if (!again.isValid() || !selectionModel())
        return;
    // the keyboard's current row goes with the selection: left behind in a busy folder, it would be
    // moved there as rows come and go, and take the selection and the view with it
    if (select)
        selectionModel()->setCurrentIndex(again, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (QObject* follower = findChild<QObject*>(QLatin1String(FOLLOWER_NAME), Qt::FindDirectChildrenOnly))
        static_cast<SelectionFollower*>(follower)->follow(target);
    async_scrollToPath(target, 50);
}

void XTreeViewFiles::async_scrollToPath(const QString& path, unsigned long long ms)
{
    if (path.isEmpty()) {
        logError("XTreeViewFiles::async_scrollToPath, dir == ''");
        return;
    }
    auto* pending = static_cast<PendingScroll*>(
        findChild<QObject*>(QLatin1String(PENDING_SCROLL_NAME), Qt::FindDirectChildrenOnly));
    if (!pending) {
        // a child of the view: nothing fires once the view is gone
        pending = new PendingScroll(this, [this](const QString& target) {
            const QModelIndex i = proxy.indexFromDir(target);
            if (i.isValid())
                scrollTo(i, QAbstractItemView::EnsureVisible);
            else
                logDebug("XTreeViewFiles::async_scrollToPath, <<<$>>>, mi not valid", target);
        });
    }
    pending->request(path, timerMs(ms));
}

QFileInfo XTreeViewFiles::selectedFile() const
{
    logDebug("XTreeViewFiles::selectedFile");
    const QModelIndex i = selected_ModelIndex();
    if (!i.isValid()) {
        logDebug("XTreeViewFiles::selectedFile, 1");
        return QFileInfo();
    }
    const QFileInfo info = fileFromModelIndex(i);
    logDebug("XTreeViewFiles::selectedFile, <<<$>>>", info.absoluteFilePath());
    logDebug("XTreeViewFiles::selectedFile, rp<<<$>>>", modelFS.rootPath());
    return info;
}

QModelIndex XTreeViewFiles::selected_ModelIndex() const
{
    if (!selectionModel())
        return QModelIndex();
    const QModelIndexList list = selectionModel()->selectedIndexes();
    return list.isEmpty() ? QModelIndex() : list.first();
}

void XTreeViewFiles::selectFirstFile()
{
    logDebug("XTreeViewFiles::selectFirstFile");
    QAbstractItemModel* m = model();
    if (!m)
        ORV_FATAL_NULL(QStringLiteral("m == NULL"));
    logDebug("XTreeViewFiles::selectFirstFile, row count:$, column count:$", m->rowCount(), m->columnCount());
    const QModelIndex first = m->index(0, 0);
    if (!first.isValid()) {
        logDebug("XTreeViewFiles::selectFirstFile, a");
        return;
    }
    if (m->rowCount(first) == 0)
        return;
    const QModelIndex child = m->index(0, 0, first);
    if (child.isValid() && selectionModel()) {
        logDebug("XTreeViewFiles::selectFirstFile - sel");
        selectionModel()->select(child, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

QFileInfo XTreeViewFiles::fileFromModelIndex(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid())
        return QFileInfo();
    return modelFS.fileInfo(proxy.mapToSource(proxyIndex));
}

QModelIndex XTreeViewFiles::indexFromDir(const QString& path) const
{
    return proxy.indexFromDir(path);
}

bool XTreeViewFiles::isValidPath(const QString& path) const
{
    return !path.isEmpty() && proxy.indexFromDir(path).isValid();
}

QFileInfo XTreeViewFiles::current_hoover() const
{
    return XTools::is_cursor_inside_widget(this) ? hoveredFile : QFileInfo();
}

// ---- filters and look ----

void XTreeViewFiles::setDirOnly(bool on)
{
    proxy.setDirOnly(on);
}

bool XTreeViewFiles::isDirOnly() const
{
    return proxy.isDirOnly();
}

void XTreeViewFiles::set_filter(const FileInfoSet& excluded)
{
    proxy.set_filter(excluded);
}

void XTreeViewFiles::remove_filter()
{
    proxy.set_filter(FileInfoSet());
}

void XTreeViewFiles::invalidateModel()
{
    proxy.invalidate();
}

void XTreeViewFiles::set_hidden_files(bool on)
{
    modelFS.setEntryFilter(on ? BASE_FILTER | QDir::Hidden : BASE_FILTER);
}

bool XTreeViewFiles::is_hidden_files() const
{
    return modelFS.filter().testFlag(QDir::Hidden);
}

void XTreeViewFiles::set_read_only(bool on)
{
    modelFS.setReadOnly(on);
}

bool XTreeViewFiles::is_read_only() const
{
    return modelFS.isReadOnly();
}

void XTreeViewFiles::showHeaderDetails(bool show)
{
    hideHeaderFields({1, 2, 3});
    if (show) {
        showHeaderFields({1, 3});
        showHeader(true);
    } else {
        showHeader(false);
    }
}

bool XTreeViewFiles::isShowHeaderDetails() const
{
    return header() && !header()->isHidden();
}

void XTreeViewFiles::saveStates(XNode* node) const
{
    if (!node)
        ORV_FATAL_NULL(QStringLiteral("node == NULL"));
    XNode* n = node->getCreateNode(QStringLiteral("Header"), QString(), nullptr);
    n->setQByteArray(QStringLiteral("headerState"), header()->saveState());
}

void XTreeViewFiles::restoreStates(XNode* node)
{
    if (!node)
        ORV_FATAL_NULL(QStringLiteral("node == NULL"));
    XNode* n = node->getCreateNode(QStringLiteral("Header"), QString(), nullptr);
    if (n->hasAttribute(QStringLiteral("headerState")))
        header()->restoreState(n->getQByteArray(QStringLiteral("headerState")));
}

} // namespace orv
