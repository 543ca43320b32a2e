// The main window opened on one large folder (offscreen), against `ls -f` of the same folder.
//   bench_big_folder [--sizes 10000,100000,1000000] [--base DIR] [--keep]
//   bench_big_folder --folder DIR            (one measured window; the driver runs one per size)
//   bench_big_folder --model DIR             (the peer: a QFileSystemModel of DIR alone)
//   bench_big_folder --changes DIR | --churn DIR | --churn-search DIR
//                                            (one window changed after / during its fill / its search)
// For each size a folder of that many empty files is made under --base (default /tmp), once. Each
// window runs in a process of its own (its peak memory is its own) and reports: the time until the
// main window is shown with the folder selected in its tree, the time until every entry is a row
// of the tree and of the folder table, the longest time its event loop went without running (the
// lateness of a 0 ms timer), its peak resident memory; beside the time of `ls -f DIR`, counted
// here, as the floor. Beside it, the peer: a QFileSystemModel of the folder alone, as the tree's model
// is set up, in a process of its own: the time until every entry is a row, its peak resident memory
// (the floor of the window's), and the ratio of the window's memory to it. Goals for 100,000 files:
// shown within 3 s, no stall over 200 ms, 300 MB; for 1,000,000: shown within 3 s, no stall over
// 200 ms, every row in the tree within 20 s.
// Then, per size, the program itself (troskar, --troskar PATH) is started on the folder and sent
// SIGTERM at moments of its fill (--signal-after 1,5,20,60 seconds after its window showed): the
// time until the process is gone, and whether the session was written after the signal. Goal: within
// 2 s at any moment. With --remove-after S, one more run per size: 1,000 files removed S seconds
// after the window showed and the signal 3 s later.
// Then the changes of a folder (--changes-only alone): per size, the window on the folder (one
// process each): after the fill one file created, that file removed, 1,000 files removed, each the
// time until the tree shows it and the longest stall from the change until 2 s after; and a file
// created and an older one removed every 300 ms during the fill: the time until the tree equals the
// disk, the longest stall. Goal: no stall over 200 ms, the tree equal to the disk.
// With BENCH_STALLS set in the environment a window tells every stall over 80 ms on stderr, with the
// monotonic clock's time at its end ("STALL end SECONDS ms LENGTH"), the clock of
// `perf record -k CLOCK_MONOTONIC`: a profile's samples of the GUI thread in it tell the step.
#include <dir/AbstractPreviewDir.h>
#include <dir/FolderTable.h>
#include <dir/PreviewDir.h>
#include <dir/XContainerPreviews.h>
#include <gui/WinTroskar.h>

#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XTreeViewFiles.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <functional>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kGiveUpMs = 600000;

// count empty files named by nameOf(i) in base/<prefix><count>; made once (a stamp file beside it
// tells) and kept unless asked
QString makeFolderOf(const QString& base, const char* prefix, int count, const std::function<QByteArray(int)>& nameOf)
{
    const QString folder = QStringLiteral("%1/%2%3").arg(base, QLatin1String(prefix)).arg(count);
    const QString stamp = folder + QStringLiteral(".done");
    if (QFileInfo::exists(stamp))
        return folder;
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return QString();
    const QByteArray dir = QFile::encodeName(folder) + '/';
    for (int i = 0; i < count; ++i) {
        const int fd = ::open((dir + nameOf(i)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return QString();
        ::close(fd);
    }
    QFile done(stamp);
    done.open(QIODevice::WriteOnly);
    return folder;
}

// count empty files f0000000.txt .. in base/orv-big-folder-<count>
QString makeFolder(const QString& base, int count)
{
    return makeFolderOf(base, "orv-big-folder-", count,
                        [](int i) { return "f" + QByteArray::number(i).rightJustified(7, '0') + ".txt"; });
}

// the time of `ls -f folder` and the entries it lists (without . and ..)
double lsFloorMs(const QString& folder, long long& entries)
{
    QProcess ls;
    QElapsedTimer t;
    t.start();
    ls.start(QStringLiteral("ls"), {QStringLiteral("-f"), folder});
    entries = 0;
    if (!ls.waitForStarted(10000))
        return -1;
    while (ls.state() != QProcess::NotRunning || ls.bytesAvailable() > 0) {
        if (ls.bytesAvailable() == 0)
            ls.waitForReadyRead(1000);
        entries += ls.readAll().count('\n');
    }
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    entries -= 2;
    return ms;
}

// Runs the event loop until done() or the time is up, noting the longest gap between two runs of a
// 0 ms timer.
class StallMeter
{
public:
    StallMeter()
    {
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            if (tellStalls && now - last > kToldStallNs) {
                struct timespec at
                {};
                ::clock_gettime(CLOCK_MONOTONIC, &at);
                std::fprintf(stderr, "STALL end %lld.%06ld ms %lld\n", static_cast<long long>(at.tv_sec),
                             at.tv_nsec / 1000, static_cast<long long>((now - last) / 1000000));
            }
            worst = std::max(worst, now - last);
            last = now;
        });
        timer.start(0);
    }
    bool runUntil(const std::function<bool()>& done)
    {
        QElapsedTimer wait;
        wait.start();
        while (!done()) {
            if (wait.elapsed() > kGiveUpMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        }
        return true;
    }
    // the event loop run for a while more: a step the change left for later counts too
    void runFor(int ms)
    {
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    double worstMs() const { return static_cast<double>(worst) / 1e6; }
    void reset()
    {
        worst = 0;
        last = clock.nsecsElapsed();
    }

private:
    static constexpr qint64 kToldStallNs = 80000000;
    const bool tellStalls = qEnvironmentVariableIsSet("BENCH_STALLS");
    QElapsedTimer clock;
    QTimer timer;
    qint64 last = 0;
    qint64 worst = 0;
};

// the folder's entries but "." and "..", by name only (a list of them would count in the window's memory)
long long countEntries(const QString& folder)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return 0;
    long long count = 0;
    while (const struct dirent* entry = ::readdir(dir)) {
        const char* n = entry->d_name;
        if (!(n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))))
            ++count;
    }
    ::closedir(dir);
    return count;
}

// The framework's GUI kernel offscreen, in a home of its own, and the main window it shows on a
// folder; neither is torn down (a window's process ends with _Exit once it has told its figures).
class BenchKernel
{
public:
    explicit BenchKernel(char* argv0) : argv{argv0, nullptr}
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!home.isValid())
            return;
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        kernel = std::make_unique<orv::KernelGUI>(argc, argv, environ, false);
        root.reset(orv::XNode::createRoot(QStringLiteral("Orvane"), QStringLiteral("Tiska")));
        kernel->setNodeApp(root.get());
        nodeWindow = kernel->getCreateNodeApplication()
                         ->getCreateNode(QStringLiteral("GUI"), QString())
                         ->getCreateNode(QStringLiteral("Window"), QString());
    }
    bool ok() const { return kernel != nullptr; }
    troskar::WinTroskar* showWindow(const QString& folder)
    {
        auto* w = new troskar::WinTroskar();
        w->ini(nodeWindow);
        w->setUp(folder);
        w->resize(1200, 700);
        w->show();
        return w;
    }

private:
    QTemporaryDir home;
    int argc = 1;
    char* argv[2];
    std::unique_ptr<orv::KernelGUI> kernel;
    std::unique_ptr<orv::XNode> root;
    orv::XNode* nodeWindow = nullptr;
};

int oneWindow(int argc, char** argv, const QString& folder)
{
    (void)argc;
    const long long expected = countEntries(folder);
    QElapsedTimer clock;
    clock.start();
    BenchKernel bench(argv[0]);
    if (!bench.ok())
        return 1;
    troskar::WinTroskar* w = bench.showWindow(folder);
    StallMeter meter;
    const bool shown = meter.runUntil([&] { return w->treeView->selectedFile().absoluteFilePath() == folder; });
    const double shownMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    // the part measured so far, should the rows not all come in time
    std::printf("SHOWN %.0f\n", shown ? shownMs : -1.0);
    std::fflush(stdout);
    const auto treeRows = [&] {
        const QModelIndex i = w->treeView->indexFromDir(folder);
        return i.isValid() ? static_cast<long long>(w->treeView->model()->rowCount(i)) : -1;
    };
    const auto tableRows = [&] {
        auto* dir = dynamic_cast<troskar::PreviewDir*>(w->containerPreview->previewDirectory());
        return dir && dir->table() ? static_cast<long long>(dir->table()->rowCount()) : -1;
    };
    double treeMs = -1;
    double tableMs = -1;
    const bool filled = meter.runUntil([&] {
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (treeMs < 0 && treeRows() == expected)
            treeMs = now;
        if (tableMs < 0 && tableRows() == expected)
            tableMs = now;
        return treeMs >= 0 && tableMs >= 0;
    });
    struct rusage self
    {};
    ::getrusage(RUSAGE_SELF, &self);
    std::printf("RESULT shown %.0f tree %.0f table %.0f stall %.0f rss %.0f rows %lld/%lld/%lld %s\n", shownMs, treeMs,
                tableMs, meter.worstMs(), static_cast<double>(self.ru_maxrss) / 1024, treeRows(), tableRows(), expected,
                shown && filled ? "ok" : "INCOMPLETE");
    std::fflush(stdout);
    // the process ends here: the window's teardown is no part of the figures
    std::_Exit(shown && filled ? 0 : 2);
}

// ---- changes of the folder after and during the fill

// the names of the 1,000 files removed at once: f0001000.txt .. f0001999.txt
QByteArray thousandth(const QString& folder, int k)
{
    return QFile::encodeName(folder) + "/f" + QByteArray::number(1000 + k).rightJustified(7, '0') + ".txt";
}

void removeThousand(const QString& folder)
{
    for (int k = 0; k < 1000; ++k)
        ::unlink(thousandth(folder, k).constData());
}

void restoreThousand(const QString& folder)
{
    for (int k = 0; k < 1000; ++k) {
        const int fd = ::open(thousandth(folder, k).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

void touchFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
}

// A file created and an older one removed every 300 ms while it runs; the files it made removed by
// forget().
class Churn
{
public:
    explicit Churn(const QString& at) : folder(at)
    {
        QObject::connect(&writer, &QTimer::timeout, [this] {
            touchFile(nameOf(made));
            if (made >= 3)
                QFile::remove(nameOf(made - 3));
            ++made;
        });
    }
    void start() { writer.start(300); }
    void stop() { writer.stop(); }
    int files() const { return made; }
    void forget()
    {
        for (int k = 0; k < made; ++k)
            QFile::remove(nameOf(k));
    }

private:
    QString nameOf(int k) const { return QStringLiteral("%1/churn-%2.tmp").arg(folder).arg(k); }

    const QString folder;
    QTimer writer;
    int made = 0;
};

// The folder's entries counted on a thread of its own, the window's event loop going meanwhile.
long long countWhileRunning(StallMeter& meter, const QString& folder)
{
    std::atomic<long long> counted{-1};
    std::thread counter([&] { counted = countEntries(folder); });
    meter.runUntil([&] { return counted.load() >= 0; });
    counter.join();
    return counted.load();
}

// The folder's names on disk but "." and "..".
QStringList namesOnDisk(const QString& folder)
{
    QStringList out;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return out;
    while (const struct dirent* entry = ::readdir(dir)) {
        const char* n = entry->d_name;
        if (!(n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))))
            out << QFile::decodeName(n);
    }
    ::closedir(dir);
    out.sort();
    return out;
}

// Whether the tree's rows of the folder name the entries on disk, once the watcher's last look and
// the rows that wait for a quiet folder are in (up to 30 s after the changes; the time is no part of
// the figures, which are taken before: the names are compared on the GUI thread).
bool settlesEqual(troskar::WinTroskar* w, const QString& folder)
{
    QElapsedTimer wait;
    wait.start();
    for (;;) {
        const QModelIndex at = w->treeView->indexFromDir(folder);
        QStringList shown;
        const QAbstractItemModel* model = w->treeView->model();
        for (int r = 0, n = at.isValid() ? model->rowCount(at) : 0; r < n; ++r)
            shown << model->index(r, 0, at).data(QFileSystemModel::FileNameRole).toString();
        shown.sort();
        if (shown == namesOnDisk(folder))
            return true;
        if (wait.elapsed() > 30000)
            return false;
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
}

enum class ChangesAt { AfterFill, DuringFill, DuringSearch };

// The main window on the folder. After the fill: one file created, that file removed, 1,000 files
// removed, each measured from the change on disk until the tree shows it, and the longest stall
// from the change until 2 s after the tree showed it. During the fill: a file created and an older
// one removed every 300 ms from the window's show until the tree is full; the time until it shows
// what the disk holds, and the longest stall. During a search: after the fill and 3 s idle, the
// content search of "x" in every file of the folder with the same churn; the search's time, the
// longest stall from its start until the tree shows what the disk holds.
int changesWindow(const QString& folder, ChangesAt when, char* argv0)
{
    BenchKernel bench(argv0);
    if (!bench.ok())
        return 1;
    // counted before the window: a count on the GUI thread during its fill would be a stall of its own
    const long long before = countEntries(folder);
    troskar::WinTroskar* w = bench.showWindow(folder);
    const auto treeRows = [&] {
        const QModelIndex i = w->treeView->indexFromDir(folder);
        return i.isValid() ? static_cast<long long>(w->treeView->model()->rowCount(i)) : -1;
    };
    StallMeter meter;
    QElapsedTimer clock;
    Churn churn(folder);
    if (when == ChangesAt::DuringFill) {
        const bool shown = meter.runUntil([&] { return w->treeView->selectedFile().absoluteFilePath() == folder; });
        clock.start();
        churn.start();
        const long long base = before - 3;
        // the tree full but for the few churn files
        const bool filled = shown && meter.runUntil([&] { return treeRows() >= base; });
        churn.stop();
        const double filledMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        const long long onDisk = countWhileRunning(meter, folder);
        const bool equal = meter.runUntil([&] { return treeRows() == onDisk; });
        const double equalMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        meter.runFor(2000);
        const double stall = meter.worstMs();
        const bool same = filled && equal && settlesEqual(w, folder);
        std::printf("CHURN filled %.0f equal %.0f stall %.0f files %d rows %lld/%lld %s\n", filled ? filledMs : -1.0,
                    equal ? equalMs : -1.0, stall, churn.files(), treeRows(), countEntries(folder),
                    same ? "ok" : "UNEQUAL");
        churn.forget();
        std::fflush(stdout);
        std::_Exit(same ? 0 : 2);
    }
    if (when == ChangesAt::DuringSearch) {
        const bool filled = meter.runUntil([&] { return treeRows() == before; });
        meter.runFor(3000);
        const auto searching = [w] {
            const unsigned int state = w->searchFlow().state();
            return state == troskar::SearchFlow::DADI_SCAN || state == troskar::SearchFlow::DADI_CONTENT;
        };
        w->filterFlags.set_flags(
            w->filterFlags.flags() | troskar::WinTroskar::FLAG_PATTERN | troskar::WinTroskar::FLAG_CONTENT, true);
        w->comboPattern->setCurrentText(QStringLiteral("*"));
        w->comboContent->setCurrentText(QStringLiteral("x"));
        meter.reset();
        clock.start();
        w->on_dadi();
        churn.start();
        const bool started = filled && meter.runUntil([&] { return searching(); });
        const bool ended = started && meter.runUntil([&] { return !searching(); });
        const double searchMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        churn.stop();
        const long long onDisk = countWhileRunning(meter, folder);
        const bool equal = meter.runUntil([&] { return treeRows() == onDisk; });
        meter.runFor(2000);
        const double stall = meter.worstMs();
        const bool same = ended && equal && settlesEqual(w, folder);
        std::printf("SEARCHCHURN search %.0f stall %.0f files %d rows %lld/%lld %s\n", ended ? searchMs : -1.0, stall,
                    churn.files(), treeRows(), countEntries(folder), same ? "ok" : "UNEQUAL");
        churn.forget();
        std::fflush(stdout);
        std::_Exit(same ? 0 : 2);
    }
    const long long expected = before;
    bool ok = meter.runUntil([&] { return treeRows() == expected; });
    meter.runFor(3000); // idle: the fill's last steps are not the change's
    struct Step
    {
        const char* name;
        std::function<void()> change;
        long long rows;
    };
    const QString created = folder + QStringLiteral("/zz_new.txt");
    const Step steps[] = {
        {"created", [&] { touchFile(created); }, expected + 1},
        {"removed", [&] { QFile::remove(created); }, expected},
        {"removed1000", [&] { removeThousand(folder); }, expected - 1000},
    };
    std::printf("CHANGES");
    for (const Step& step : steps) {
        meter.reset();
        clock.start();
        step.change();
        const bool seen = ok && meter.runUntil([&] { return treeRows() == step.rows; });
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        meter.runFor(2000);
        ok = ok && seen;
        std::printf(" %s %.0f %.0f", step.name, seen ? ms : -1.0, meter.worstMs());
    }
    restoreThousand(folder);
    std::printf(" %s\n", ok ? "ok" : "INCOMPLETE");
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 2);
}

// One window of the benchmark in a process of its own; the line of its output that starts with key.
QByteArray childLine(const char* option, const QString& folder, const QByteArray& key)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(option), folder});
    child.waitForFinished(kGiveUpMs + 60000);
    const QByteArray out = child.readAllStandardOutput();
    const int at = out.indexOf(key);
    return at < 0 ? QByteArray() : out.mid(at, out.indexOf('\n', at) - at);
}

void changesTable(const QList<int>& sizes, const QString& base)
{
    std::printf("\n| files | one file created: shown after / longest stall | one removed | 1,000 removed | "
                "a file a 300 ms during the fill: tree equal to the disk after / longest stall | "
                "a file a 300 ms during a content search of every file: the search's time / longest stall |\n"
                "|---|---|---|---|---|---|\n");
    for (int count : sizes) {
        const QString folder = makeFolder(base, count);
        double v[6] = {-1, -1, -1, -1, -1, -1};
        std::sscanf(childLine("--changes", folder, "CHANGES ").constData(),
                    "CHANGES created %lf %lf removed %lf %lf removed1000 %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4],
                    &v[5]);
        double equalMs = -1, stall = -1;
        char state[16] = "FAILED";
        std::sscanf(childLine("--churn", folder, "CHURN ").constData(),
                    "CHURN filled %*s equal %lf stall %lf files %*s rows %*s %15s", &equalMs, &stall, state);
        double searchMs = -1, searchStall = -1;
        char searchState[16] = "FAILED";
        std::sscanf(childLine("--churn-search", folder, "SEARCHCHURN ").constData(),
                    "SEARCHCHURN search %lf stall %lf files %*s rows %*s %15s", &searchMs, &searchStall, searchState);
        std::printf(
            "| %d | %.0f ms / %.0f ms | %.0f ms / %.0f ms | %.0f ms / %.0f ms | %.0f ms / %.0f ms%s | %.0f ms / "
            "%.0f ms%s |\n",
            count, v[0], v[1], v[2], v[3], v[4], v[5], equalMs, stall,
            QByteArray(state) == "ok" ? "" : " (not equal to the disk)", searchMs, searchStall,
            QByteArray(searchState) == "ok" ? "" : " (not equal to the disk)");
        std::fflush(stdout);
    }
    std::printf("\n");
}

// ---- a signal during the fill: the program itself, its quit on SIGTERM

struct SignalRun
{
    double goneMs = -1; // from the signal to the end of the process
    bool saved = false; // the configuration written after the signal
    int exitCode = -1;
};

// the program's configuration below a private home
QString configIn(const QString& home)
{
    return home + QStringLiteral("/data/orvane/troskar/troskar-config.xml");
}

// The program's environment with a home of its own in home (its data, configuration, cache and
// runtime folders made there), offscreen unless a platform is set.
QProcessEnvironment programEnvironment(const QTemporaryDir& home)
{
    for (const char* sub : {"home", "data", "config", "cache", "runtime"})
        QDir(home.path()).mkdir(QString::fromLatin1(sub));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Starts the program on the folder in a home of its own, waits until its window shows, then
// afterMs more, and sends SIGTERM.
SignalRun signalDuringFill(const QString& troskar, const QString& folder, int afterMs, bool removeFirst = false)
{
    SignalRun run;
    QTemporaryDir home;
    if (!home.isValid())
        return run;
    QProcessEnvironment env = programEnvironment(home);
    // the test hook tells when the window shows; it quits on nothing but the signal
    env.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), home.filePath(QStringLiteral("never")));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(troskar, {QStringLiteral("app"), QStringLiteral("--file"), folder});
    if (!p.waitForStarted(30000))
        return run;
    QByteArray out;
    QElapsedTimer wait;
    wait.start();
    while (!out.contains("main window shown") && p.state() == QProcess::Running && wait.elapsed() < kGiveUpMs) {
        p.waitForReadyRead(100);
        out += p.readAll();
    }
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < afterMs && p.state() == QProcess::Running) {
        p.waitForReadyRead(50);
        p.readAll();
    }
    if (p.state() != QProcess::Running)
        return run;
    if (removeFirst) {
        // 1,000 files removed, the signal while the window takes the change in (a change is
        // looked at within a few seconds)
        removeThousand(folder);
        QElapsedTimer lead;
        lead.start();
        while (lead.elapsed() < 3000 && p.state() == QProcess::Running) {
            p.waitForReadyRead(20);
            p.readAll();
        }
    }
    const QDateTime sent = QDateTime::currentDateTimeUtc();
    QElapsedTimer gone;
    gone.start();
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    while (p.state() == QProcess::Running && gone.elapsed() < 60000) {
        p.waitForFinished(5);
        p.readAll();
    }
    run.goneMs = static_cast<double>(gone.nsecsElapsed()) / 1e6;
    if (p.state() == QProcess::Running) {
        p.kill();
        p.waitForFinished();
        run.goneMs = -1;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (removeFirst)
        restoreThousand(folder);
    const QFileInfo config(configIn(home.path()));
    run.saved = config.exists() && config.lastModified().toUTC() >= sent.addMSecs(-5);
    return run;
}

void signalTable(const QString& troskar, const QList<int>& sizes, const QString& base, const QList<int>& afterSeconds,
                 int removeAfter)
{
    std::printf(
        "\n| files | ls -f | SIGTERM after the window showed | process gone after | session saved | exit code |\n"
        "|---|---|---|---|---|---|\n");
    for (int count : sizes) {
        const QString folder = makeFolder(base, count);
        long long listed = 0;
        lsFloorMs(folder, listed);
        const double floorMs = lsFloorMs(folder, listed);
        for (int seconds : afterSeconds) {
            const SignalRun run = signalDuringFill(troskar, folder, seconds * 1000);
            std::printf("| %d | %.0f ms | %d s | %.0f ms | %s | %d |\n", count, floorMs, seconds, run.goneMs,
                        run.saved ? "yes" : "NO", run.exitCode);
            std::fflush(stdout);
        }
        if (removeAfter > 0) {
            const SignalRun run = signalDuringFill(troskar, folder, removeAfter * 1000, true);
            std::printf("| %d | %.0f ms | 1,000 files removed %d s after, the signal 3 s later | %.0f ms | %s | %d |\n",
                        count, floorMs, removeAfter, run.goneMs, run.saved ? "yes" : "NO", run.exitCode);
            std::fflush(stdout);
        }
    }
    std::printf("\n");
}

void runModelAlone(const QString& folder, double& rowsMs, double& rssMb);

// ---- the program itself: its memory until idle, a name-only search, the user's quit

// count empty files of varied names (3 to 42 letters, a number, one of a few extensions) in
// base/orv-big-varied-<count>; made once and kept unless asked
QString makeVariedFolder(const QString& base, int count)
{
    static const char* const extensions[] = {"txt", "cpp", "h", "jpeg", "md", "tar.gz", "log", "json"};
    unsigned int state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7fff;
    };
    return makeFolderOf(base, "orv-big-varied-", count, [&next](int i) {
        QByteArray name;
        const unsigned int letters = 3 + next() % 40;
        for (unsigned int k = 0; k < letters; ++k)
            name += static_cast<char>('a' + next() % 26);
        return name + '_' + QByteArray::number(static_cast<qulonglong>(i) * 7919u % 100000u) + '.'
               + extensions[next() % (sizeof extensions / sizeof *extensions)];
    });
}

// a line of /proc/PID/status in MB (VmRSS, VmHWM), -1 when gone
double statusMb(qint64 pid, const char* key)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<int>(std::strlen(key)) + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

struct ProgramRun
{
    double shownMs = -1;
    double idleMs = -1;      // from the start until its memory settled (no growth of 1 % in 5 s)
    double peakIdleMb = -1;  // peak RSS until then
    double idleMb = -1;      // RSS then
    double searchMs = -1;    // from the search's start to its end (the hook's lines)
    double searchStall = -1; // the hook's longest stall during the search
    double searchPeakMb = -1;
    double searchKeptMb = -1; // RSS once idle after the search
    double quitSavedMs = -1;  // from the quit to the configuration written
    double quitGoneMs = -1;   // from the quit to the end of the process
    bool secondRefused = false;
    int exitCode = -1;
};

// The program on the folder in a home of its own (offscreen): its RSS until idle, then the name
// search (when pattern is set), then the user's quit (the test hook's quit file, as Ctrl+Q); a
// second start with the same home 1 s after the quit.
ProgramRun programRun(const QString& troskar, const QString& folder, const QString& pattern)
{
    ProgramRun run;
    QTemporaryDir home;
    if (!home.isValid())
        return run;
    QProcessEnvironment env = programEnvironment(home);
    const QString quitFile = home.filePath(QStringLiteral("quit"));
    env.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), quitFile);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    p.start(troskar, {QStringLiteral("app"), QStringLiteral("--file"), folder});
    if (!p.waitForStarted(30000))
        return run;
    const qint64 pid = p.processId();
    QByteArray out;
    const auto readFor = [&](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && p.state() == QProcess::Running) {
            p.waitForReadyRead(std::max(1, std::min(50, ms - static_cast<int>(t.elapsed()))));
            out += p.readAll();
        }
    };
    while (!out.contains("main window shown") && p.state() == QProcess::Running && clock.elapsed() < kGiveUpMs)
        readFor(100);
    run.shownMs = static_cast<double>(clock.elapsed());
    // until idle: no growth of 1 % over 5 s, at least 10 s after the window showed; the time then
    const auto untilIdle = [&](qint64 of, qint64 from) {
        double last = 0;
        qint64 lastChange = clock.elapsed();
        while (p.state() == QProcess::Running && clock.elapsed() < from + kGiveUpMs) {
            readFor(250);
            const double rss = statusMb(of, "VmRSS:");
            if (rss > last * 1.01) {
                last = rss;
                lastChange = clock.elapsed();
            }
            if (clock.elapsed() - lastChange > 5000 && clock.elapsed() > from + 10000)
                break;
        }
        return lastChange;
    };
    run.idleMs = static_cast<double>(untilIdle(pid, static_cast<qint64>(run.shownMs)));
    run.peakIdleMb = statusMb(pid, "VmHWM:");
    run.idleMb = statusMb(pid, "VmRSS:");
    if (!pattern.isEmpty()) {
        // the program is started again with the search: the hook runs it once the window shows;
        // its peak is the search's on top of the idle window
        p.kill();
        p.waitForFinished();
        QDir(home.filePath(QStringLiteral("data"))).removeRecursively();
        QDir(home.path()).mkdir(QStringLiteral("data"));
        env.insert(QStringLiteral("TROSKAR_TEST_SEARCH"), folder + QLatin1Char('|') + pattern + QLatin1Char('|'));
        p.setProcessEnvironment(env);
        out.clear();
        p.start(troskar, {QStringLiteral("app"), QStringLiteral("--file"), folder});
        if (!p.waitForStarted(30000))
            return run;
        const qint64 pid2 = p.processId();
        // as seen from here (a program without the hook's figures): its start line to its end line
        qint64 searchFrom = -1;
        while (!out.contains("searches done") && p.state() == QProcess::Running && clock.elapsed() < 2 * kGiveUpMs) {
            readFor(20);
            if (searchFrom < 0 && out.contains("TROSKAR-TEST-HOOK: search '"))
                searchFrom = clock.elapsed();
        }
        if (searchFrom >= 0)
            run.searchMs = static_cast<double>(clock.elapsed() - searchFrom);
        // the hook's own figures: the time from the search's start to its end, the longest stall
        readFor(200);
        const int stallAt = out.indexOf("longest stall during the searches ");
        if (stallAt >= 0)
            run.searchStall = out.mid(stallAt + 34).split(' ').value(0).toDouble();
        const int msAt = out.indexOf("searches took ");
        if (msAt >= 0) // the program's own figure, where it tells it
            run.searchMs = out.mid(msAt + 14).split(' ').value(0).toDouble();
        // the search ran beside the folder's fill: its peak and what stays, once the window is idle
        untilIdle(pid2, clock.elapsed());
        run.searchPeakMb = statusMb(pid2, "VmHWM:");
        run.searchKeptMb = statusMb(pid2, "VmRSS:");
    }
    // the user's quit, and a second start 1 s after it
    const QString config = configIn(home.path());
    const QDateTime before = QFileInfo(config).lastModified();
    QElapsedTimer quit;
    quit.start();
    QFile(quitFile).open(QIODevice::WriteOnly);
    std::unique_ptr<QProcess> second;
    while (p.state() == QProcess::Running && quit.elapsed() < 60000) {
        p.waitForFinished(2);
        p.readAll();
        const QFileInfo c(config);
        if (run.quitSavedMs < 0 && c.exists() && c.lastModified() != before)
            run.quitSavedMs = static_cast<double>(quit.nsecsElapsed()) / 1e6;
        if (!second && quit.elapsed() >= 1000) {
            QProcessEnvironment e2 = env;
            e2.remove(QStringLiteral("TROSKAR_TEST_QUIT_FILE"));
            e2.remove(QStringLiteral("TROSKAR_TEST_SEARCH"));
            e2.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
            second = std::make_unique<QProcess>();
            second->setProcessEnvironment(e2);
            second->setProcessChannelMode(QProcess::MergedChannels);
            second->start(troskar, {QStringLiteral("app"), QStringLiteral("--file"), home.path()});
        }
    }
    run.quitGoneMs = p.state() == QProcess::Running ? -1 : static_cast<double>(quit.nsecsElapsed()) / 1e6;
    if (p.state() == QProcess::Running) {
        p.kill();
        p.waitForFinished();
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (second) {
        second->waitForFinished(60000);
        run.secondRefused = second->readAll().contains("ONE-INSTANCE-ONLY!");
    }
    return run;
}

void programTable(const QString& troskar, const QList<int>& sizes, const QString& base, const QString& pattern)
{
    std::printf("\n| files | window shown | idle after | peak RSS until idle | RSS idle | model alone: peak RSS | "
                "peak RSS / model | name search '%s' | its longest stall | its peak RSS | RSS idle after it | quit: "
                "saved after | process gone after | start 1 s after the quit |\n"
                "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n",
                qPrintable(pattern));
    for (int count : sizes) {
        const QString folder = makeVariedFolder(base, count);
        if (folder.isEmpty())
            continue;
        const ProgramRun r = programRun(troskar, folder, pattern);
        double modelMs = -1;
        double modelRss = -1;
        runModelAlone(folder, modelMs, modelRss);
        std::printf("| %d | %.0f ms | %.0f ms | %.0f MB | %.0f MB | %.0f MB | %.2f | %.0f ms | %.0f ms | %.0f MB | "
                    "%.0f MB | %.0f ms | %.0f ms | %s |\n",
                    count, r.shownMs, r.idleMs, r.peakIdleMb, r.idleMb, modelRss,
                    modelRss > 0 ? std::max(r.peakIdleMb, r.idleMb) / modelRss : -1.0, r.searchMs, r.searchStall,
                    r.searchPeakMb, r.searchKeptMb, r.quitSavedMs, r.quitGoneMs,
                    r.secondRefused ? "REFUSED" : "let in");
        std::fflush(stdout);
    }
}

// A QFileSystemModel of the folder alone, set up as the tree's model is: the time until every entry
// is a row and the peak resident memory.
int modelAlone(int argc, char** argv, const QString& folder)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const long long expected = countEntries(folder);
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QFileSystemModel model;
    model.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDot | QDir::NoDotDot | QDir::Hidden);
    model.setOption(QFileSystemModel::DontWatchForChanges, true);
    const QModelIndex shown = model.setRootPath(folder);
    StallMeter meter;
    const bool filled = meter.runUntil([&] { return model.rowCount(shown) == expected; });
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    struct rusage self
    {};
    ::getrusage(RUSAGE_SELF, &self);
    std::printf("MODEL rows %.0f rss %.0f %s\n", filled ? ms : -1.0, static_cast<double>(self.ru_maxrss) / 1024,
                filled ? "ok" : "INCOMPLETE");
    std::fflush(stdout);
    std::_Exit(filled ? 0 : 2);
}

// the peer's figures for a folder, each -1 when it did not finish
void runModelAlone(const QString& folder, double& rowsMs, double& rssMb)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--model"), folder});
    child.waitForFinished(kGiveUpMs + 60000);
    const QByteArray out = child.readAllStandardOutput();
    const int at = out.indexOf("MODEL ");
    rowsMs = rssMb = -1;
    if (at >= 0)
        std::sscanf(out.constData() + at, "MODEL rows %lf rss %lf", &rowsMs, &rssMb);
}

} // namespace

int main(int argc, char** argv)
{
    QString base = QStringLiteral("/tmp");
    QList<int> sizes{10000, 100000, 1000000};
    bool keep = false;
    QString troskar;
    QList<int> signalAfter{1, 5, 20, 60};
    bool fill = true;
    bool changes = true;
    int removeAfter = 0;    // seconds after the window showed: 1,000 files removed, then SIGTERM
    QString programPattern; // --program: the program itself on folders of varied names
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--folder") && i + 1 < argc)
            return oneWindow(argc, argv, QFileInfo(QString::fromLocal8Bit(argv[i + 1])).absoluteFilePath());
        if (a == QLatin1String("--changes") && i + 1 < argc)
            return changesWindow(QFileInfo(QString::fromLocal8Bit(argv[i + 1])).absoluteFilePath(),
                                 ChangesAt::AfterFill, argv[0]);
        if (a == QLatin1String("--churn") && i + 1 < argc)
            return changesWindow(QFileInfo(QString::fromLocal8Bit(argv[i + 1])).absoluteFilePath(),
                                 ChangesAt::DuringFill, argv[0]);
        if (a == QLatin1String("--churn-search") && i + 1 < argc)
            return changesWindow(QFileInfo(QString::fromLocal8Bit(argv[i + 1])).absoluteFilePath(),
                                 ChangesAt::DuringSearch, argv[0]);
        if (a == QLatin1String("--model") && i + 1 < argc)
            return modelAlone(argc, argv, QFileInfo(QString::fromLocal8Bit(argv[i + 1])).absoluteFilePath());
        if (a == QLatin1String("--keep")) {
            keep = true;
        } else if (a == QLatin1String("--base") && i + 1 < argc) {
            base = QString::fromLocal8Bit(argv[++i]);
        } else if (a == QLatin1String("--troskar") && i + 1 < argc) {
            troskar = QString::fromLocal8Bit(argv[++i]);
        } else if (a == QLatin1String("--signal-after") && i + 1 < argc) {
            signalAfter.clear();
            for (const QString& s : QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(','), Qt::SkipEmptyParts))
                signalAfter << s.toInt();
        } else if (a == QLatin1String("--program") && i + 1 < argc) {
            programPattern = QString::fromLocal8Bit(argv[++i]);
        } else if (a == QLatin1String("--signal-only")) {
            fill = false;
            changes = false;
        } else if (a == QLatin1String("--changes-only")) {
            fill = false;
            signalAfter.clear();
        } else if (a == QLatin1String("--remove-after") && i + 1 < argc) {
            removeAfter = QString::fromLocal8Bit(argv[++i]).toInt();
        } else if (a == QLatin1String("--sizes") && i + 1 < argc) {
            sizes.clear();
            for (const QString& s : QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(',')))
                sizes << s.toInt();
        } else {
            std::fputs("usage: bench_big_folder [--sizes 10000,100000,1000000] [--base DIR] [--keep]\n"
                       "                        [--troskar PATH] [--signal-after 1,5,20,60] [--signal-only]\n"
                       "                        [--remove-after SECONDS] [--changes-only]\n"
                       "       bench_big_folder --program NAME-PATTERN [--sizes ...] [--troskar PATH]\n"
                       "       bench_big_folder --folder DIR\n"
                       "       bench_big_folder --changes DIR | --churn DIR | --churn-search DIR\n"
                       "       bench_big_folder --model DIR\n",
                       stderr);
            return 1;
        }
    }
    QCoreApplication app(argc, argv);
    // the program's quit on a signal during the fill, first: the folders are kept for the windows below
    if (troskar.isEmpty())
        troskar = QCoreApplication::applicationDirPath() + QStringLiteral("/../trosk/troskar");
    if (!programPattern.isEmpty()) {
        programTable(troskar, sizes, base, programPattern);
        return 0;
    }
    if (!signalAfter.isEmpty() && QFileInfo(troskar).isExecutable())
        signalTable(troskar, sizes, base, signalAfter, removeAfter);
    if (changes)
        changesTable(sizes, base);
    if (!fill)
        return 0;
    std::printf("| files | ls -f | window shown, folder selected | all rows in the tree | all rows in the table | "
                "longest stall | peak RSS | QFileSystemModel alone: all rows | its peak RSS | RSS window/model |\n"
                "|---|---|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    int result = 0;
    for (int count : sizes) {
        const QString folder = makeFolder(base, count);
        if (folder.isEmpty()) {
            std::fprintf(stderr, "bench_big_folder: cannot make the folder of %d files under %s\n", count,
                         qPrintable(base));
            return 1;
        }
        long long listed = 0;
        lsFloorMs(folder, listed); // the page cache warmed as for the window
        const double floorMs = lsFloorMs(folder, listed);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--folder"), folder});
        child.waitForFinished(kGiveUpMs + 60000);
        const QByteArray out = child.readAllStandardOutput();
        const int at = out.indexOf("RESULT ");
        double shown = -1, tree = -1, table = -1, stall = -1, rss = -1;
        char state[16] = "FAILED";
        const int partial = out.indexOf("SHOWN ");
        if (at < 0 && partial >= 0)
            std::sscanf(out.constData() + partial, "SHOWN %lf", &shown);
        if (at < 0
            || std::sscanf(out.constData() + at, "RESULT shown %lf tree %lf table %lf stall %lf rss %lf rows %*s %15s",
                           &shown, &tree, &table, &stall, &rss, state)
                   < 5) {
            result = 2;
        }
        double modelMs = -1;
        double modelRss = -1;
        runModelAlone(folder, modelMs, modelRss);
        std::printf(
            "| %d | %.0f ms (%lld entries) | %.0f ms | %.0f ms | %.0f ms | %.0f ms | %.0f MB | %.0f ms | %.0f MB | "
            "%.2f |%s\n",
            count, floorMs, listed, shown, tree, table, stall, rss, modelMs, modelRss,
            modelRss > 0 ? rss / modelRss : -1.0, QByteArray(state) == "ok" ? "" : " (not all rows came)");
        std::fflush(stdout);
        if (!keep && count >= 1000000) {
            QDir(folder).removeRecursively();
            QFile::remove(folder + QStringLiteral(".done"));
        }
    }
    return result;
}
