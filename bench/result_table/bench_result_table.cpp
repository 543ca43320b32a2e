// The result table (offscreen) with 10^5 and 10^6 results: hand the results over, sort by each
// column in both directions, paint a screen. Goals: a sort of 10^6 rows under 1 s, a screen
// painted under 16 ms, growth close to linear from 10^5 to 10^6.
// Each first sort also shows the process's CPU time (all threads; on a loaded machine the wall
// time can be far above it), and each run the resident memory the hand-over and sorts added.
// Peer: the direct form of the same model, which sorts with comparators over the QFileInfo
// getters and asks the icon provider for every painted cell (run on the same results; it sorts
// each column once, ascending, and skips Date at 10^6, which takes it many minutes).
#include <gui/FileResultModel.h>

#include <orv/StringTools.h>
#include <orv/lumex/table/XTableViewClassic.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using troskar::FileResult;
using troskar::FileResultModel;

namespace {

constexpr double kSortGoalMs = 1000.0;
constexpr double kFrameMs = 16.0;
constexpr int kFilesPerFolder = 1000;

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// CPU time of all threads of the process: with the wall time it shows what the load took
double cpuMs()
{
    struct timespec ts;
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Resident memory now, in MiB
double rssMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

const char* const kSuffixes[] = {"txt", "cpp",  "h",  "md", "log", "xml",  "json", "html", "py",   "csv",
                                 "ini", "conf", "sh", "c",  "hpp", "java", "rs",   "go",   "yaml", "TXT"};
const char* const kWords[] = {"alpha",  "Beta",  "gamma", "Delta", "report", "Notes", "main",   "config",
                              "Readme", "build", "test",  "Data",  "index",  "util",  "Server", "client"};

// n empty (sparse) files in folders of 1000, with random names, sizes and modification times.
bool makeFiles(const QString& root, int n, std::vector<QString>& paths)
{
    std::mt19937_64 rnd(12345);
    paths.clear();
    paths.reserve(std::size_t(n));
    QString folder;
    for (int i = 0; i < n; ++i) {
        if (i % kFilesPerFolder == 0) {
            folder = QStringLiteral("%1/%2/d%3").arg(root, QLatin1String(kWords[rnd() % 16])).arg(i / kFilesPerFolder);
            if (!QDir().mkpath(folder))
                return false;
        }
        const QString path = QStringLiteral("%1/%2_%3_%4.%5")
                                 .arg(folder, QLatin1String(kWords[rnd() % 16]))
                                 .arg(rnd() % 100000)
                                 .arg(i)
                                 .arg(QLatin1String(kSuffixes[rnd() % 20]));
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const bool ok = ::ftruncate(fd, off_t(rnd() % 50000000)) == 0;
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = time_t(1500000000 + rnd() % 200000000);
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ::futimens(fd, times);
        ::close(fd);
        if (!ok)
            return false;
        paths.push_back(path);
    }
    return true;
}

// Results as the engine hands them over: the file information already read by the scan.
std::vector<FileResult> makeResults(const std::vector<QString>& paths)
{
    std::mt19937 rnd(777);
    std::vector<FileResult> out;
    out.reserve(paths.size());
    for (const QString& p : paths) {
        FileResult r;
        r.fileInfo = QFileInfo(p);
        r.fileInfo.size(); // the scan's filter has read the metadata
        const int hits = 1 + int(rnd() % 8);
        for (int h = 0; h < hits; ++h)
            r.ramLayer.add_mark(orv::dadi::XRam(h * 100, h * 100 + 5));
        out.push_back(std::move(r));
    }
    return out;
}

// The direct form: cells and sort keys straight from the QFileInfo getters, one icon look-up per cell.
class DirectModel : public QStandardItemModel
{
public:
    std::vector<FileResult> list;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(list.size()))
            return QVariant();
        const FileResult& r = list[std::size_t(index.row())];
        const QFileInfo& fi = r.fileInfo;
        if (role == Qt::DecorationRole && index.column() == 0)
            return provider().icon(fi);
        if (role == Qt::BackgroundRole)
            return QApplication::palette().brush(index.row() % 2 == 0 ? QPalette::AlternateBase : QPalette::Base);
        if (role == Qt::TextAlignmentRole && (index.column() == 1 || index.column() == 3))
            return int(Qt::AlignRight);
        if (role != Qt::DisplayRole)
            return QVariant();
        switch (index.column()) {
        case 0:
            return fi.fileName();
        case 1:
            return orv::format1000(fi.size());
        case 2:
            return fi.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm"));
        case 3:
            return orv::format1000(static_cast<long long>(r.ramLayer.size()));
        case 4:
            return fi.absolutePath();
        default:
            return QVariant();
        }
    }

    void sort_column(int column, bool ascending)
    {
        auto by = [this, ascending](auto key) {
            std::sort(list.begin(), list.end(), [&key, ascending](const FileResult& a, const FileResult& b) {
                return ascending ? key(a, b) < 0 : key(a, b) > 0;
            });
        };
        auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
        switch (column) {
        case 0:
            by([](const FileResult& a, const FileResult& b) {
                return a.fileInfo.fileName().compare(b.fileInfo.fileName(), Qt::CaseInsensitive);
            });
            break;
        case 1:
            by([&cmp](const FileResult& a, const FileResult& b) { return cmp(a.fileInfo.size(), b.fileInfo.size()); });
            break;
        case 2:
            by([&cmp](const FileResult& a, const FileResult& b) {
                return cmp(a.fileInfo.lastModified(), b.fileInfo.lastModified());
            });
            break;
        case 3:
            by([&cmp](const FileResult& a, const FileResult& b) { return cmp(a.ramLayer.size(), b.ramLayer.size()); });
            break;
        case 4:
            by([](const FileResult& a, const FileResult& b) {
                return a.fileInfo.absoluteFilePath().compare(b.fileInfo.absoluteFilePath(), Qt::CaseInsensitive);
            });
            break;
        default:
            break;
        }
    }

    void refreshAll()
    {
        beginResetModel();
        endResetModel();
    }

private:
    static QFileIconProvider& provider()
    {
        static QFileIconProvider p;
        return p;
    }
};

struct Table
{
    orv::XTableViewClassic view;
    QImage image{1200, 600, QImage::Format_ARGB32_Premultiplied};

    Table()
    {
        view.set_args(true, orv::GROWABLE);
        view.resize(1200, 600);
    }

    void labels()
    {
        std::vector<orv::XHeaderView::Label> l;
        for (const char* t : {"Name", "Size", "Date", "Hits", "Path"})
            l.push_back({QString::fromLatin1(t), true});
        view.setHeaderLabelsExt(l);
        QHeaderView* h = view.horizontalHeader();
        h->resizeSection(3, 80);
        h->resizeSection(2, 160);
        h->resizeSection(1, 100);
        h->resizeSection(0, 240);
        h->setSectionResizeMode(4, QHeaderView::Stretch);
        h->show();
    }

    // one screen: the whole table widget, header and visible rows
    double paint()
    {
        QElapsedTimer t;
        t.start();
        QPainter p(&image);
        view.render(&p);
        return ms(t);
    }

    // median of several paints at the top, in the middle and at the end
    double paintMedian()
    {
        std::vector<double> times;
        QScrollBar* bar = view.verticalScrollBar();
        for (int where : {0, 1, 2}) {
            bar->setValue(where == 0 ? 0 : where == 1 ? bar->maximum() / 2 : bar->maximum());
            QApplication::processEvents();
            for (int i = 0; i < 5; ++i)
                times.push_back(paint());
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }
};

struct Figures
{
    double set = 0;
    double firstPaint = 0;
    double paint = 0;
    double sort[5][2] = {};
    double sortCpu[5] = {}; // of the first sort
    double sortPaint[5][2] = {};
    double rssBefore = 0; // with the results built, before the hand-over
    double rssAfter = 0;  // after every sort
};

const char* const kColumns[] = {"Name", "Size", "Date", "Hits", "Path"};

template <typename Model>
Figures run(Model& model, Table& table, std::vector<FileResult>&& results, bool bothDirections)
{
    Figures f;
    f.rssBefore = rssMiB();
    QElapsedTimer t;
    t.start();
    // the result panel's steps: row count, hand over, most hits first, model and header
    model.clear();
    // the peer is a standard model with a cell table; ours takes its rows from the list
    if constexpr (std::is_same_v<Model, FileResultModel>) {
        model.set_results(std::move(results));
    } else {
        model.setRowCount(int(results.size()));
        model.list = std::move(results);
    }
    model.sort_column(3, false);
    table.view.setModel(&model);
    table.labels();
    f.set = ms(t);
    f.firstPaint = table.paint();
    f.paint = table.paintMedian();
    for (int c = 0; c < 5; ++c) {
        // the direct Date sort converts two time stamps to local time per comparison: minutes at 10^6
        if (!bothDirections && c == 2 && model.rowCount() > 100000) {
            f.sort[c][0] = f.sortPaint[c][0] = -1;
            continue;
        }
        for (int dir = 0; dir < (bothDirections ? 2 : 1); ++dir) {
            const double cpu = cpuMs();
            t.restart();
            model.sort_column(c, dir == 0);
            f.sort[c][dir] = ms(t);
            if (dir == 0)
                f.sortCpu[c] = cpuMs() - cpu;
            model.refreshAll();
            f.sortPaint[c][dir] = ms(t) + table.paint();
        }
    }
    f.rssAfter = rssMiB();
    return f;
}

void printFigures(const char* who, int n, const Figures& f)
{
    std::printf("  %-7s n=%-8d set %9.1f ms   first paint %7.2f ms   paint (median) %7.2f ms  %s\n", who, n, f.set,
                f.firstPaint, f.paint, f.paint < kFrameMs ? "ok" : "OVER 16 ms");
    for (int c = 0; c < 5; ++c) {
        if (f.sort[c][0] < 0) {
            std::printf("  %-7s n=%-8d sort %-4s skipped\n", who, n, kColumns[c]);
            continue;
        }
        std::printf("  %-7s n=%-8d sort %-4s up %9.1f ms (cpu %7.1f)", who, n, kColumns[c], f.sort[c][0], f.sortCpu[c]);
        if (f.sortPaint[c][1] > 0)
            std::printf("  down %9.1f ms   (with reset + paint: %9.1f / %9.1f ms)\n", f.sort[c][1], f.sortPaint[c][0],
                        f.sortPaint[c][1]);
        else
            std::printf("   (with reset + paint: %9.1f ms)\n", f.sortPaint[c][0]);
    }
    std::printf("  %-7s n=%-8d memory: %.0f MiB with the results, %+.0f MiB after hand-over and all sorts\n", who, n,
                f.rssBefore, f.rssAfter - f.rssBefore);
}

double worstSort(const Figures& f)
{
    double w = 0;
    for (auto& c : f.sort)
        w = std::max({w, c[0], c[1]});
    return w;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // as the program does at start: local times are not re-read from /etc/localtime per call
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    std::vector<int> sizes = {100000, 1000000};
    bool peer = true;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--no-peer")) {
            peer = false;
        } else if (a == QLatin1String("--sizes") && i + 1 < argc) {
            sizes.clear();
            for (const QString& s : QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(','), Qt::SkipEmptyParts))
                sizes.push_back(s.toInt());
        } else {
            std::fprintf(stderr, "usage: %s [--sizes 100000,1000000] [--no-peer]\n", argv[0]);
            return 2;
        }
    }

    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    std::printf("result table, offscreen, 1200 x 600; goals: sort of 10^6 rows < %.0f ms, screen < %.0f ms\n",
                kSortGoalMs, kFrameMs);

    std::vector<Figures> ours, direct;
    std::vector<QString> paths;
    for (int n : sizes) {
        QElapsedTimer t;
        t.start();
        if (!makeFiles(dir.filePath(QString::number(n)), n, paths)) {
            std::fprintf(stderr, "cannot create %d files below %s\n", n, qPrintable(dir.path()));
            return 2;
        }
        std::printf("\n%d files created in %.1f s\n", n, ms(t) / 1000.0);
        {
            Table table;
            FileResultModel model;
            ours.push_back(run(model, table, makeResults(paths), true));
            printFigures("troskar", n, ours.back());
            std::printf("  icon provider calls: %zu\n", FileResultModel::iconLookups());
        }
        if (peer) {
            Table table;
            DirectModel model;
            direct.push_back(run(model, table, makeResults(paths), false));
            printFigures("direct", n, direct.back());
        }
        QDir(dir.filePath(QString::number(n))).removeRecursively();
    }

    std::printf("\nsummary\n");
    bool ok = true;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const double worst = worstSort(ours[i]);
        std::printf("  n=%-8d worst sort %8.1f ms, paint %6.2f ms", sizes[i], worst, ours[i].paint);
        if (peer && i < direct.size()) {
            std::printf("   direct: worst sort %9.1f ms (x%.1f), paint %6.2f ms (x%.1f)", worstSort(direct[i]),
                        worstSort(direct[i]) / std::max(worst, 0.001), direct[i].paint,
                        direct[i].paint / std::max(ours[i].paint, 0.001));
        }
        std::printf("\n");
        if (ours[i].paint >= kFrameMs)
            ok = false;
        if (sizes[i] >= 1000000 && worst >= kSortGoalMs)
            ok = false;
    }
    for (std::size_t i = 1; i < ours.size(); ++i) {
        const double factor = double(sizes[i]) / double(sizes[i - 1]);
        std::printf("  growth n x%.0f: set x%.1f, worst sort x%.1f (n log n would be about x%.1f)\n", factor,
                    ours[i].set / std::max(ours[i - 1].set, 0.001),
                    worstSort(ours[i]) / std::max(worstSort(ours[i - 1]), 0.001),
                    factor * std::log2(double(sizes[i])) / std::log2(double(sizes[i - 1])));
    }
    std::printf("goals %s\n", ok ? "met" : "NOT met");
    return 0;
}
