// Headless search: folder scan, file filter, then the engine with its worker threads, as the
// program runs them.
//   search_bench [--threads N] [--scope file|paragraph|sentence] [--regex] [--regex-by-line] [--hidden]
//                [--pattern P] [--not-pattern P] [--text-only] [--quiet] [--mark-budget MB]
//                ROOT [EXPRESSION]
// --regex-by-line: a regular expression matched on every line, each decoded (the reference way).
// --threads: at most as many as the program's search runs with (64); more are cut to that.
// --mark-budget: the memory the marks of the search may take (the engine's default without it).
// Prints "HITS<TAB>ABSOLUTE-PATH" per matching file, sorted by path, and last on stderr
// "files:N matched:M hits:H bytes:B ms:T". Without an expression it lists the files that pass
// the filter with hits 0, as the walk finds them (unsorted, as find does), on --threads walking
// threads. Exit code 2: the expression is bad (the parser's message on stderr); 1: bad arguments or
// a ROOT that is no folder.
#include <dadi/Trosk.h>

#include <orv/KernelTerminal.h>
#include <orv/SystemTools.h>
#include <orv/XDirInfo.h>
#include <orv/XFileFilter.h>
#include <orv/dadi/XContentFilter.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

struct Options
{
    unsigned int threads = 0; // 0: the machine's hardware threads, at most 8
    orv::dadi::XContentFilter::Scope scope = orv::dadi::XContentFilter::Paragraph;
    bool regEx = false;
    bool regexByLine = false;
    bool hidden = false;
    bool textOnly = false;
    bool quiet = false;
    QString pattern;
    QString notPattern;
    QString root;
    QString expression;
    bool hasExpression = false;
    unsigned long long markBudget = troskar::Trosk::kDefaultMarkBudget;
};

void usage()
{
    std::fputs(
        "usage: search_bench [--threads N] [--scope file|paragraph|sentence] [--regex] [--regex-by-line] [--hidden]\n"
        "                    [--pattern P] [--not-pattern P] [--text-only] [--quiet] [--mark-budget MB]\n"
        "                    ROOT [EXPRESSION]\n",
        stderr);
}

bool parseArgs(int argc, char** argv, Options& o)
{
    std::vector<QString> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](QString& out) {
            if (i + 1 >= argc)
                return false;
            out = QString::fromLocal8Bit(argv[++i]);
            return true;
        };
        QString v;
        if (a == "--threads") {
            bool ok = false;
            unsigned int wanted = 0;
            if (!value(v) || (wanted = v.toUInt(&ok), !ok) || wanted == 0)
                return false;
            // as many as the program's search runs with at most
            o.threads = troskar::Trosk::thread_count(wanted);
            if (o.threads != wanted)
                std::fprintf(stderr, "search_bench: --threads %u is more than %u, %u used\n", wanted,
                             troskar::Trosk::kMaxThreads, o.threads);
        } else if (a == "--scope") {
            if (!value(v))
                return false;
            if (v == "file")
                o.scope = orv::dadi::XContentFilter::File;
            else if (v == "paragraph")
                o.scope = orv::dadi::XContentFilter::Paragraph;
            else if (v == "sentence")
                o.scope = orv::dadi::XContentFilter::Sentence;
            else
                return false;
        } else if (a == "--mark-budget") {
            bool ok = false;
            if (!value(v))
                return false;
            o.markBudget = v.toULongLong(&ok) << 20;
            if (!ok)
                return false;
        } else if (a == "--regex") {
            o.regEx = true;
        } else if (a == "--regex-by-line") {
            o.regEx = o.regexByLine = true;
        } else if (a == "--hidden") {
            o.hidden = true;
        } else if (a == "--text-only") {
            o.textOnly = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--pattern") {
            if (!value(o.pattern))
                return false;
        } else if (a == "--not-pattern") {
            if (!value(o.notPattern))
                return false;
        } else if (a == "--") {
            for (++i; i < argc; ++i)
                positional.push_back(QString::fromLocal8Bit(argv[i]));
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            return false;
        } else {
            positional.push_back(QString::fromLocal8Bit(argv[i]));
        }
    }
    if (positional.empty() || positional.size() > 2)
        return false;
    o.root = QFileInfo(positional[0]).absoluteFilePath();
    if (positional.size() == 2) {
        o.expression = positional[1];
        o.hasExpression = true;
    }
    if (o.threads == 0)
        o.threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    return true;
}

orv::XFileFilter makeFileFilter(const Options& o)
{
    orv::XFileFilter filter;
    filter.setPattern(o.pattern, false);
    filter.setPattern(o.notPattern, true);
    // --text-only: the program's own default list of text-file extensions
    if (o.textOnly)
        filter.textFileExtensions = orv::XFileFilter::default_text_file_extensions();
    return filter;
}

struct Line
{
    QByteArray path;
    unsigned long long hits;
};

// Appends the path as one line's text: a path that holds a line feed is escaped C-style (its
// line feeds as \n, its backslashes doubled), so it stays one line; others stand as they are,
// as ripgrep prints them.
void appendPath(std::string& out, const char* path, size_t size)
{
    if (std::memchr(path, '\n', size) == nullptr) {
        out.append(path, size);
        return;
    }
    for (size_t i = 0; i < size; ++i) {
        if (path[i] == '\n')
            out += "\\n";
        else if (path[i] == '\\')
            out += "\\\\";
        else
            out += path[i];
    }
}

// Sorts the lines by path on up to threads threads: parts sorted side by side, then merged
// pairwise.
void sortLines(std::vector<Line>& lines, unsigned int threads)
{
    const auto less = [](const Line& a, const Line& b) { return a.path < b.path; };
    const size_t parts = std::min<size_t>(threads, lines.size() / 4096);
    if (parts <= 1) {
        std::sort(lines.begin(), lines.end(), less);
        return;
    }
    std::vector<std::vector<Line>::iterator> bounds;
    for (size_t i = 0; i <= parts; ++i)
        bounds.push_back(lines.begin() + static_cast<std::ptrdiff_t>(lines.size() * i / parts));
    std::vector<std::thread> running;
    for (size_t i = 0; i < parts; ++i)
        running.emplace_back([&bounds, &less, i] { std::sort(bounds[i], bounds[i + 1], less); });
    for (std::thread& t : running)
        t.join();
    for (size_t width = 1; width < parts; width *= 2) {
        running.clear();
        for (size_t i = 0; i + width < parts; i += 2 * width) {
            const size_t end = std::min(i + 2 * width, parts);
            running.emplace_back([&bounds, &less, i, width, end] {
                std::inplace_merge(bounds[i], bounds[i + width], bounds[end], less);
            });
        }
        for (std::thread& t : running)
            t.join();
    }
}

void printLines(std::vector<Line>& lines, unsigned int threads)
{
    sortLines(lines, threads);
    // written through stdout's buffer: no copy of the whole output
    std::string text;
    for (const Line& l : lines) {
        std::fprintf(stdout, "%llu\t", l.hits);
        text.clear();
        appendPath(text, l.path.constData(), static_cast<size_t>(l.path.size()));
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    orv::setLargeHeapSteps(); // as the program does: the scan makes an object per file
    static char outBuffer[1 << 16];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    Options o;
    if (!parseArgs(argc, argv, o)) {
        usage();
        return 1;
    }
    if (!QFileInfo(o.root).isDir()) {
        std::fprintf(stderr, "search_bench: no such folder: %s\n", QFile::encodeName(o.root).constData());
        return 1;
    }
    // the kernel delivers the engine's end report; it gets no arguments of ours (a listing has no
    // engine and needs no kernel)
    int kernelArgc = 1;
    char* kernelArgv[] = {argv[0], nullptr};
    std::unique_ptr<orv::KernelTerminal> kernel;
    if (o.hasExpression)
        kernel = std::make_unique<orv::KernelTerminal>(kernelArgc, kernelArgv, environ, true);

    orv::dadi::XContentFilter contentFilter;
    contentFilter.scope = o.scope;
    contentFilter.regexByLine = o.regexByLine;
    if (o.hasExpression && !contentFilter.createSymbols(o.expression, o.regEx)) {
        const QString message = contentFilter.parse_message();
        std::fprintf(stderr, "search_bench: bad expression: %s\n",
                     (message.isEmpty() ? QStringLiteral("not usable") : message).toLocal8Bit().constData());
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    const orv::XFileFilter fileFilter = makeFileFilter(o);
    orv::XDirInfo dirInfo;
    dirInfo.root = o.root;
    dirInfo.setHiddenFiles(o.hidden);
    dirInfo.keepList = false; // one run: the files go to the listing or the search only

    std::vector<Line> lines;
    unsigned long long hits = 0;
    unsigned long long bytes = 0;
    unsigned long long filesPassed = 0;
    unsigned long long unread = 0;
    unsigned long long incomplete = 0;
    if (!o.hasExpression) {
        // each folder's files go out as they come, as bytes: no record and no text per file, no sort
        std::mutex mutex;
        dirInfo.walkThreads = o.threads;
        dirInfo.scan_dir_names(o.root, fileFilter, [&](const QByteArray& folder, const std::string& names) {
            const auto count = static_cast<unsigned long long>(std::count(names.begin(), names.end(), '\0'));
            std::string text;
            if (!o.quiet) {
                // "0<TAB>" and the line feed take the place of the zero byte
                text.reserve(names.size() + count * (static_cast<size_t>(folder.size()) + 2));
                const bool folderFeed = std::memchr(folder.constData(), '\n', static_cast<size_t>(folder.size()));
                std::string path;
                for (size_t at = 0; at < names.size();) {
                    const size_t end = names.find('\0', at);
                    text += "0\t";
                    if (folderFeed || names.find('\n', at) < end) {
                        path.assign(folder.constData(), static_cast<size_t>(folder.size()));
                        path.append(names, at, end - at);
                        appendPath(text, path.data(), path.size());
                    } else {
                        text.append(folder.constData(), static_cast<size_t>(folder.size()));
                        text.append(names, at, end - at);
                    }
                    text += '\n';
                    at = end + 1;
                }
            }
            std::lock_guard<std::mutex> lock(mutex);
            filesPassed += count;
            std::fwrite(text.data(), 1, text.size(), stdout);
        });
    } else {
        // the workers search the files while the scan still finds more, on half of the processors
        dirInfo.walkThreads = std::max(2u, std::thread::hardware_concurrency() / 2);
        troskar::Trosk engine;
        troskar::Trosk::Settings settings;
        settings.threads = o.threads;
        settings.contentFilter = contentFilter;
        settings.markBudget = o.markBudget;
        settings.infoForResults = false; // the results are printed by their path bytes
        QEventLoop loop;
        engine.listenerDone.add([&loop] { loop.quit(); });
        if (!engine.configure(settings) || !engine.start_search_stream()) {
            std::fputs("search_bench: the search did not start\n", stderr);
            return 1;
        }
        // fed by bytes: no text is made of a file's path unless the file has hits
        dirInfo.scan_dir_names(o.root, fileFilter, [&engine](const QByteArray& folder, const std::string& names) {
            engine.feedNames(folder, names);
        });
        engine.endFeed();
        loop.exec();
        filesPassed = engine.countFiles();
        hits = engine.countHits();
        bytes = engine.bytesRead();
        unread = engine.countFilesUnread();
        incomplete = engine.countFilesIncomplete();
        const std::vector<troskar::FileResult> results = engine.takeResults();
        lines.reserve(results.size());
        for (const troskar::FileResult& r : results) {
            // a file not searched to the end matches by its hits only; the not fully searched are counted apart
            if (r.hasHits())
                lines.push_back({r.encodedPath(), r.countHits()}); // fed paths: absolute
        }
    }
    const unsigned long long unreadDirs = dirInfo.countDirsUnread.load();
    const unsigned long long repeatedDirs = dirInfo.countDirsRepeated.load();
    const qint64 ms = timer.elapsed();
    if (!o.quiet)
        printLines(lines, o.threads);
    const unsigned long long matched = o.hasExpression ? lines.size() : filesPassed;
    std::fprintf(stderr, "files:%llu matched:%llu hits:%llu bytes:%llu ms:%lld\n", filesPassed, matched, hits, bytes,
                 static_cast<long long>(ms));
    // files left out are named on a line of their own
    if (unread != 0 || incomplete != 0 || unreadDirs != 0)
        std::fprintf(stderr, "unread:%llu unread-folders:%llu not-fully-searched:%llu\n", unread, unreadDirs,
                     incomplete);
    // folders met again through links are walked once
    if (repeatedDirs != 0)
        std::fprintf(stderr, "repeated-folders:%llu\n", repeatedDirs);
    // Everything is said: the listing of the whole tree is not taken apart object by object
    // (as compilers skip freeing their trees at exit).
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}
