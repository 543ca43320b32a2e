// The main window's content search (offscreen, driven as the search button drives it) against
// search_bench, the headless search, on the same tree and expression in the same run.
//   bench_gui_search [--root DIR] [--expr TERM] [--threads N] [--rounds R] [--files N]
//                    [--dense TERM] [--name-files N] [--part all|time|memory]
// Without --root a tree of generated text files is made (and kept) under /tmp. Prints the median
// time of each side, their ratio (goal <= 1.2), the processor time (user + system) and page faults
// of each side, which move less with the load of the machine, and the delay from the first hit
// found by the engine to the first row in the result table (goal <= 100 ms).
// The memory part: the window's resident memory after one and after five searches for a dense
// term (--dense, default "e"; goal: the fifth within 50 MB of the first), and after a name search
// of a generated tree of --name-files empty files (goal <= 300 MB), each against the peak of
// search_bench doing the same.
#include <dadi/Trosk.h>
#include <gui/FileResultModel.h>
#include <gui/PanelResults.h>
#include <gui/WinTroskar.h>
#include <gui/config/WinTroskarConfig.h>

#include <orv/TimeTools.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XTreeViewFiles.h>
#include <orv/lumex/XTypedComboBox.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Options
{
    QString root;
    QString expr = QStringLiteral("zebrafish");
    unsigned int threads = 0;
    int rounds = 3;
    int files = 30000;
    QString dense = QStringLiteral("e");
    int nameFiles = 474000;
    bool time = true;
    bool memory = true;
};

bool parseArgs(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (i + 1 >= argc)
            return false;
        const QString v = QString::fromLocal8Bit(argv[++i]);
        bool ok = true;
        if (a == QLatin1String("--root"))
            o.root = QFileInfo(v).absoluteFilePath();
        else if (a == QLatin1String("--expr"))
            o.expr = v;
        else if (a == QLatin1String("--threads"))
            o.threads = v.toUInt(&ok);
        else if (a == QLatin1String("--rounds"))
            o.rounds = v.toInt(&ok);
        else if (a == QLatin1String("--files"))
            o.files = v.toInt(&ok);
        else if (a == QLatin1String("--dense"))
            o.dense = v;
        else if (a == QLatin1String("--name-files"))
            o.nameFiles = v.toInt(&ok);
        else if (a == QLatin1String("--part")) {
            o.time = v == QLatin1String("all") || v == QLatin1String("time");
            o.memory = v == QLatin1String("all") || v == QLatin1String("memory");
            ok = o.time || o.memory;
        } else
            return false;
        if (!ok)
            return false;
    }
    if (o.threads == 0)
        o.threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    return o.rounds > 0 && o.files > 0 && o.nameFiles > 0;
}

// 100 files per folder, 4-32 KB of words each; the term in about one file of 30, 1-5 times
QString makeTree(int files, const QString& term)
{
    const QString root = QStringLiteral("/tmp/orv-gui-search-tree-%1").arg(files);
    if (QFileInfo::exists(root + QStringLiteral("/.done")))
        return root;
    QDir(root).removeRecursively();
    static const char* const words[] = {"alpha",  "beta",   "gamma",  "delta",  "river",   "stone", "cloud",  "amber",
                                        "copper", "meadow", "signal", "harbor", "lantern", "orbit", "pepper", "quartz"};
    QRandomGenerator rnd(4711);
    for (int i = 0; i < files; ++i) {
        const QString folder = QStringLiteral("%1/d%2/e%3").arg(root).arg(i / 1000).arg((i / 100) % 10);
        if (i % 100 == 0)
            QDir().mkpath(folder);
        const int size = 4096 + static_cast<int>(rnd.bounded(28 * 1024));
        QByteArray text;
        text.reserve(size + 64);
        const int hits = rnd.bounded(30) == 0 ? 1 + static_cast<int>(rnd.bounded(5)) : 0;
        std::vector<int> at;
        for (int h = 0; h < hits; ++h)
            at.push_back(static_cast<int>(rnd.bounded(size)));
        std::sort(at.begin(), at.end());
        size_t next = 0;
        int column = 0;
        while (text.size() < size) {
            if (next < at.size() && text.size() >= at[next]) {
                text += term.toUtf8();
                ++next;
            } else {
                text += words[rnd.bounded(16)];
            }
            column += 8;
            text += column > 70 ? '\n' : ' ';
            if (column > 70)
                column = 0;
        }
        QFile f(QStringLiteral("%1/f%2.txt").arg(folder).arg(i));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
            std::fprintf(stderr, "bench_gui_search: cannot write %s\n", qPrintable(f.fileName()));
            return QString();
        }
    }
    QFile stamp(root + QStringLiteral("/.done"));
    stamp.open(QIODevice::WriteOnly);
    return root;
}

// count empty files, 1000 to a folder; made once and kept
QString makeNameTree(int count)
{
    const QString root = QStringLiteral("/tmp/orv-gui-names-tree-%1").arg(count);
    if (QFileInfo::exists(root + QStringLiteral("/.done")))
        return root;
    QDir(root).removeRecursively();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i) {
        const QByteArray folder = QFile::encodeName(QStringLiteral("%1/d%2").arg(root).arg(i / 1000));
        if (i % 1000 == 0 && !QDir().mkpath(QFile::decodeName(folder)))
            return QString();
        const QByteArray path = folder + "/file-" + QByteArray::number(i) + ".dat";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::fprintf(stderr, "bench_gui_search: cannot make %s\n", path.constData());
            return QString();
        }
        ::close(fd);
    }
    QFile stamp(root + QStringLiteral("/.done"));
    stamp.open(QIODevice::WriteOnly);
    std::fprintf(stderr, "made %d empty files in %.1f s\n", count, static_cast<double>(t.elapsed()) / 1000);
    return root;
}

// the resident memory of this process now, in MB
double residentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return -1;
    return static_cast<double>(fields[1].toLongLong()) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// the peak resident memory of one run of search_bench, in MB; -1 when it failed. Read from its
// /proc status while it runs: the figures the kernel keeps for a child count the memory of the
// process that started it (its pages until the exec), this window's.
double peerPeakMB(const QStringList& args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral(SEARCH_BENCH_EXE), args);
    if (!p.waitForStarted(30000))
        return -1;
    QFile status(QStringLiteral("/proc/%1/status").arg(p.processId()));
    long long peakKb = -1;
    do {
        // the high-water mark only grows: the last one read before the end is the peak
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    peakKb = std::max(peakKb, line.mid(6).trimmed().split(' ').front().toLongLong());
            status.close();
        }
    } while (!p.waitForFinished(2));
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return peakKb < 0 ? -1 : static_cast<double>(peakKb) / 1024;
}

// Processor time and minor page faults of this process (self) or of its ended children.
struct Usage
{
    double cpuMs = 0;
    long long faults = 0;

    static Usage of(int who)
    {
        struct rusage u
        {};
        ::getrusage(who, &u);
        Usage r;
        r.cpuMs = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3
                  + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
        r.faults = u.ru_minflt;
        return r;
    }
    Usage operator-(const Usage& o) const { return Usage{cpuMs - o.cpuMs, faults - o.faults}; }
};

struct PeerRun
{
    double ms = -1;     // as search_bench measures itself (scan and search)
    double wallMs = -1; // the whole process
    long long matched = -1;
    Usage usage; // the whole process
};

PeerRun runPeer(const Options& o)
{
    PeerRun r;
    QProcess p;
    const Usage before = Usage::of(RUSAGE_CHILDREN);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral(SEARCH_BENCH_EXE),
            {QStringLiteral("--threads"), QString::number(o.threads), QStringLiteral("--scope"),
             QStringLiteral("paragraph"), QStringLiteral("--quiet"), o.root, o.expr});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "bench_gui_search: search_bench failed: %s\n", p.readAllStandardError().constData());
        return r;
    }
    r.wallMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    r.usage = Usage::of(RUSAGE_CHILDREN) - before;
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("matched:(\\d+).*ms:(\\d+)")).match(err);
    if (m.hasMatch()) {
        r.matched = m.captured(1).toLongLong();
        r.ms = m.captured(2).toDouble();
    }
    return r;
}

struct GuiRun
{
    double ms = -1;
    double firstRowDelayMs = -1;
    long long rows = -1;
    Usage usage; // of the search, all threads of this process
};

GuiRun runGui(troskar::WinTroskar& w, const Options& o)
{
    GuiRun r;
    QEventLoop loop;
    std::atomic<bool> watching{true};
    std::atomic<unsigned long long> firstHitUs{0};
    unsigned long long firstRowUs = 0;
    // after the window's own listener: the table is filled when this one runs
    const unsigned int listener = w.searchFlow().engine().listenerDone.add([&loop]() { loop.quit(); });
    troskar::FileResultModel& model = w.panelResults->resultModel();
    auto onRows = [&]() {
        if (firstRowUs == 0 && model.rowCount() > 0)
            firstRowUs = orv::getMicrosecondsSteady();
    };
    const QMetaObject::Connection c1 = QObject::connect(&model, &QAbstractItemModel::rowsInserted, onRows);
    const QMetaObject::Connection c2 = QObject::connect(&model, &QAbstractItemModel::modelReset, onRows);
    // the moment the engine holds its first result, seen from outside the GUI thread
    std::thread watcher([&]() {
        while (watching.load() && firstHitUs.load() == 0) {
            if (w.searchFlow().engine().isSearching() && w.searchFlow().engine().countResults() > 0)
                firstHitUs = orv::getMicrosecondsSteady();
            else
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    w.comboContent->setCurrentText(o.expr);
    // what waited while search_bench ran (the last round's deferred preview steps, paints) is done
    // before the clock starts
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const Usage before = Usage::of(RUSAGE_SELF);
    QElapsedTimer t;
    t.start();
    w.on_dadi();
    loop.exec();
    r.ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    r.usage = Usage::of(RUSAGE_SELF) - before;
    watching = false;
    watcher.join();
    QObject::disconnect(c1);
    QObject::disconnect(c2);

    w.searchFlow().engine().listenerDone.remove(listener);
    r.rows = model.rowCount();
    if (firstHitUs.load() != 0 && firstRowUs != 0)
        r.firstRowDelayMs = (static_cast<double>(firstRowUs) - static_cast<double>(firstHitUs.load())) / 1000.0;
    // the table is painted and the scan's end is taken before the next round
    while (w.isDadiBusy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// the window's tree selects folder: the next search runs there
bool selectFolder(troskar::WinTroskar& w, const QString& folder)
{
    w.treeView->selectFile(folder, false);
    QElapsedTimer wait;
    wait.start();
    while (w.currentFile().absoluteFilePath() != folder && wait.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return w.currentFile().absoluteFilePath() == folder;
}

// what a search left to do after its end (freeing the replaced rows, paints) is done
void settle()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// a name search of the folder, without any filter row
void runNameSearch(troskar::WinTroskar& w)
{
    const unsigned int flags = w.filterFlags.flags();
    w.filterFlags.set_flags(0, true);
    w.on_dadi();
    while (w.isDadiBusy() || w.stackDadi->currentIndex() != 2)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    w.filterFlags.set_flags(flags, true);
}

int memoryPart(troskar::WinTroskar& w, const Options& o)
{
    const QString threads = QString::number(o.threads);
    settle();
    const double start = residentMB();
    Options dense = o;
    dense.expr = o.dense;
    std::vector<double> after;
    long long rows = -1;
    for (int i = 0; i < 5; ++i) {
        rows = runGui(w, dense).rows;
        settle();
        after.push_back(residentMB());
    }
    const double peerDense = peerPeakMB({QStringLiteral("--threads"), threads, QStringLiteral("--scope"),
                                         QStringLiteral("paragraph"), QStringLiteral("--quiet"), o.root, o.dense});
    std::printf("memory, dense search '%s' on %s (%lld files with hits):\n", qPrintable(o.dense), qPrintable(o.root),
                rows);
    std::printf("  window resident before %.0f MB, after search 1..5:", start);
    for (double mb : after)
        std::printf(" %.0f", mb);
    std::printf(" MB\n  fifth - first: %.0f MB (goal <= 50 MB); search_bench peak %.0f MB, ratio window/search_bench "
                "%.2f\n",
                after.back() - after.front(), peerDense, peerDense > 0 ? after.back() / peerDense : -1.0);

    std::fprintf(stderr, "making the tree of %d empty files ...\n", o.nameFiles);
    const QString names = makeNameTree(o.nameFiles);
    if (names.isEmpty() || !selectFolder(w, names)) {
        std::fprintf(stderr, "bench_gui_search: no tree of empty files\n");
        return 1;
    }
    runNameSearch(w);
    settle();
    const double named = residentMB();
    const long long listed = w.panelResults->resultModel().rowCount();
    const double peerNames = peerPeakMB({QStringLiteral("--threads"), threads, QStringLiteral("--quiet"), names});
    std::printf("memory, name search of %s (%d empty files, %lld rows):\n", qPrintable(names), o.nameFiles, listed);
    std::printf("  window resident %.0f MB (goal <= 300 MB); search_bench peak %.0f MB, ratio window/search_bench "
                "%.2f\n",
                named, peerNames, peerNames > 0 ? named / peerNames : -1.0);
    std::fflush(stdout);
    selectFolder(w, o.root);
    return listed == o.nameFiles ? 0 : 3;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::fputs("usage: bench_gui_search [--root DIR] [--expr TERM] [--threads N] [--rounds R] [--files N]\n"
                   "                        [--dense TERM] [--name-files N] [--part all|time|memory]\n",
                   stderr);
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_DATA_HOME");
    int kernelArgc = 1;
    char* kernelArgv[] = {argv[0], nullptr};
    orv::KernelGUI kernel(kernelArgc, kernelArgv, environ, false);

    if (o.root.isEmpty()) {
        std::fprintf(stderr, "making the tree of %d files ...\n", o.files);
        o.root = makeTree(o.files, o.expr);
        if (o.root.isEmpty())
            return 1;
    }
    if (!QFileInfo(o.root).isDir()) {
        std::fprintf(stderr, "bench_gui_search: no such folder: %s\n", qPrintable(o.root));
        return 1;
    }

    std::unique_ptr<orv::XNode> root(orv::XNode::createRoot(QStringLiteral("Orvane"), QStringLiteral("Tiska")));
    kernel.setNodeApp(root.get());
    orv::XNode* nWin = kernel.getCreateNodeApplication()
                           ->getCreateNode(QStringLiteral("GUI"), QString())
                           ->getCreateNode(QStringLiteral("Window"), QString());
    troskar::cfg.countThreads = o.threads;
    auto* w = new troskar::WinTroskar();
    w->ini(nWin);
    w->setUp(QString());
    w->resize(1200, 700);
    w->show();
    if (!selectFolder(*w, o.root)) {
        std::fprintf(stderr, "bench_gui_search: the window did not take the folder\n");
        return 1;
    }
    w->filterFlags.set_flags(troskar::WinTroskar::FLAG_CONTENT, true);
    w->comboScope->select(orv::dadi::XContentFilter::Paragraph);

    int result = 0;
    if (o.time) {
        // one run of each to warm the page cache, then the measured rounds alternate
        runPeer(o);
        runGui(*w, o);
        std::vector<double> peerMs, peerWallMs, guiMs, delays, peerCpu, guiCpu, peerFaults, guiFaults;
        long long peerMatched = -1;
        long long guiRows = -1;
        for (int i = 0; i < o.rounds; ++i) {
            const PeerRun p = runPeer(o);
            const GuiRun g = runGui(*w, o);
            peerMs.push_back(p.ms);
            peerWallMs.push_back(p.wallMs);
            guiMs.push_back(g.ms);
            delays.push_back(g.firstRowDelayMs);
            peerCpu.push_back(p.usage.cpuMs);
            guiCpu.push_back(g.usage.cpuMs);
            peerFaults.push_back(static_cast<double>(p.usage.faults));
            guiFaults.push_back(static_cast<double>(g.usage.faults));
            peerMatched = p.matched;
            guiRows = g.rows;
            std::printf(
                "round %d: gui %.1f ms (cpu %.0f ms, %lld faults), search_bench %.1f ms (process %.1f ms, cpu %.0f ms, "
                "%lld faults), first row %.1f ms after the first hit\n",
                i + 1, g.ms, g.usage.cpuMs, g.usage.faults, p.ms, p.wallMs, p.usage.cpuMs, p.usage.faults,
                g.firstRowDelayMs);
        }
        const double gui = median(guiMs);
        const double peer = median(peerMs);
        std::printf("tree: %s, expression '%s', %u threads\n", qPrintable(o.root), qPrintable(o.expr), o.threads);
        std::printf("files with hits: gui %lld, search_bench %lld%s\n", guiRows, peerMatched,
                    guiRows == peerMatched ? "" : "  MISMATCH");
        std::printf("gui search:   %.1f ms (median of %d)\n", gui, o.rounds);
        std::printf("search_bench: %.1f ms (its own time; whole process %.1f ms)\n", peer, median(peerWallMs));
        std::printf("ratio gui/search_bench: %.2f (goal <= 1.2)\n", peer > 0 ? gui / peer : -1.0);
        const double cpuGui = median(guiCpu);
        const double cpuPeer = median(peerCpu);
        std::printf("cpu (user+sys): gui %.0f ms, search_bench %.0f ms (whole process), ratio %.2f\n", cpuGui, cpuPeer,
                    cpuPeer > 0 ? cpuGui / cpuPeer : -1.0);
        std::printf("minor page faults: gui %.0f, search_bench %.0f (whole process)\n", median(guiFaults),
                    median(peerFaults));
        std::printf("first row after first hit: %.1f ms median, %.1f ms worst (goal <= 100 ms)\n", median(delays),
                    *std::max_element(delays.begin(), delays.end()));
        struct rusage self
        {
        }, children{};
        ::getrusage(RUSAGE_SELF, &self);
        ::getrusage(RUSAGE_CHILDREN, &children);
        std::printf("peak RSS: window's process %.0f MB, search_bench %.0f MB (its largest run)\n",
                    static_cast<double>(self.ru_maxrss) / 1024, static_cast<double>(children.ru_maxrss) / 1024);
        std::fflush(stdout);
        result = guiRows == peerMatched ? 0 : 3;
    }
    if (o.memory && result == 0)
        result = memoryPart(*w, o);
    std::fflush(stdout);
    w->close();
    delete w;
    kernel.setNodeApp(nullptr);
    return result;
}
