#include "EngineFixture.h"

#include <dadi/FileBytes_p.h>
#include <dadi/FileSearch_p.h>
#include <dadi/Searcher_p.h>

#include <orv/XDadiStats.h>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>

#include <algorithm>

using enginetest::EngineFixture;
using enginetest::filterOf;
using orv::dadi::XContentFilter;
using troskar::FileBytes;
using troskar::FileResult;
using troskar::Trosk;

namespace {

// "start-end/category" of every mark, in order.
std::vector<std::string> marksOf(const orv::dadi::XRamLayer& layer)
{
    std::vector<std::string> out;
    for (const orv::dadi::XRam& m : layer.arMarkRam)
        out.push_back(std::to_string(m.start) + "-" + std::to_string(m.end) + "/" + std::to_string(m.category));
    return out;
}

// A text larger than what is read in one go: lines of every length around the block size,
// hits at block borders, CRLF lines and a last line without a line feed.
QByteArray largeText()
{
    const int block = static_cast<int>(FileBytes::kBlock);
    QByteArray text;
    int line = 0;
    while (text.size() < static_cast<int>(FileBytes::kReadLimit) + 3 * block) {
        QByteArray l;
        switch (line % 7) {
        case 0:
            l = "alpha beta. gamma alpha";
            break;
        case 1:
            l = QByteArray(block - 3, 'x') + " alpha";
            break; // crosses a block border
        case 2:
            l = "Beta gamma; delta\r";
            break;
        case 3:
            l = QByteArray(3 * block, 'y') + " beta alpha";
            break; // longer than a block
        case 4:
            l = "nothing here";
            break;
        case 5:
            l = "delta. alpha? beta alpha.";
            break;
        default:
            l = QByteArray(line % 50, 'z');
            break;
        }
        text += l + "\n";
        ++line;
    }
    return text + "alpha at the end";
}

TEST_F(EngineFixture, LargeFilesReadInChunksGiveTheMarksOfTheWholeText)
{
    const QByteArray text = largeText();
    ASSERT_GT(text.size(), static_cast<int>(FileBytes::kReadLimit));
    const QFileInfo* file = add("large.txt", text);
    // a line longer than the buffer: the file is mapped instead
    QByteArray oneLine(static_cast<int>(FileBytes::kCapacity) + 100, 'w');
    oneLine.replace(100, 5, "alpha").append(" beta alpha");
    const QFileInfo* longLine = add("one-line.txt", oneLine);

    struct Case
    {
        const char* expression;
        XContentFilter::Scope scope;
        bool regEx;
    };
    const Case cases[] = {
        {"alpha", XContentFilter::Paragraph, false},
        {"alpha & beta{i}", XContentFilter::Paragraph, false},
        {"alpha & ~delta", XContentFilter::Sentence, false},
        {"~gamma", XContentFilter::Paragraph, false}, // holds without hits: every line counts
        {"alpha & beta", XContentFilter::File, false},
        {"bet?a\\s+al", XContentFilter::Paragraph, true},
    };
    for (const QFileInfo* fi : {file, longLine}) {
        QFile f(fi->absoluteFilePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        for (const Case& c : cases) {
            SCOPED_TRACE(fi->fileName().toStdString() + " " + c.expression);
            XContentFilter whole = filterOf(c.expression, c.scope, c.regEx);
            const orv::dadi::XRamLayer expected =
                whole.dadi_in_memory(0, bytes.constData(), static_cast<unsigned long long>(bytes.size()), false);

            Trosk engine;
            int done = 0;
            engine.listenerDone.add([&done] { ++done; });
            engine.max_thread = 2;
            engine.contentFilter = filterOf(c.expression, c.scope, c.regEx);
            ASSERT_EQ(enginetest::runSearch(engine, {fi}, &done), 1);
            if (expected.arMarkRam.empty()) {
                EXPECT_EQ(engine.countResults(), 0u);
                continue;
            }
            ASSERT_EQ(engine.countResults(), 1u);
            EXPECT_EQ(marksOf(engine.takeResults()[0].ramLayer), marksOf(expected));
            EXPECT_EQ(engine.bytesRead(), static_cast<unsigned long long>(bytes.size()));
            unsigned long long lines = 0;
            for (const troskar::DadiThread& w : engine.controller->arThreads)
                lines += w.stats.lines.load();
            EXPECT_EQ(lines, static_cast<unsigned long long>(bytes.count('\n')) + 1);
        }
    }
}

// Sparse hits: most chunks hold no term and are screened out in the same pass that counts
// their lines; the lines of the whole file are still counted and the marks are those of the
// whole text.
TEST_F(EngineFixture, ScreenedOutChunksStillCountTheirLines)
{
    const long long block = static_cast<long long>(FileBytes::kBlock);
    QByteArray text;
    int line = 0;
    while (text.size() < static_cast<int>(FileBytes::kReadLimit) + 4 * static_cast<int>(block)) {
        text += line % 3 ? QByteArray("plain filler without the words\n") : QByteArray(line % 61, 'q') + "\r\n";
        ++line;
    }
    // hits near chunk borders, a folded one and one in the last bytes (no line feed after it)
    for (long long at : {block - 2, 3 * block + 5, 9 * block - 4})
        text.replace(static_cast<int>(at), 6, "Needle");
    text.replace(static_cast<int>(5 * block), 6, "needle");
    text += "the last needle";
    const QFileInfo* file = add("sparse.txt", text);
    for (const char* expression : {"needle", "needle{i}", "needle & last", "needle{i} & last", "needle | absent"}) {
        SCOPED_TRACE(expression);
        XContentFilter whole = filterOf(expression, XContentFilter::Paragraph, false);
        const orv::dadi::XRamLayer expected =
            whole.dadi_in_memory(0, text.constData(), static_cast<unsigned long long>(text.size()), false);
        ASSERT_FALSE(expected.arMarkRam.empty());
        Trosk engine;
        int done = 0;
        engine.listenerDone.add([&done] { ++done; });
        engine.max_thread = 1;
        engine.contentFilter = filterOf(expression, XContentFilter::Paragraph, false);
        ASSERT_EQ(enginetest::runSearch(engine, {file}, &done), 1);
        ASSERT_EQ(engine.countResults(), 1u);
        EXPECT_EQ(marksOf(engine.takeResults()[0].ramLayer), marksOf(expected));
        EXPECT_EQ(engine.controller->arThreads[0].stats.lines.load(),
                  static_cast<unsigned long long>(text.count('\n')) + 1);
    }
}

// A chunk is screened in pieces that end at line ends, and only a piece with a candidate is
// searched: hits on both sides of piece borders, in lines longer than a piece, in CRLF lines,
// folded non-ASCII hits, and both terms of an AND in one line (a hit) or in two neighbouring
// lines (none) give the marks of the whole text.
TEST_F(EngineFixture, ScreenedPiecesGiveTheMarksOfTheWholeText)
{
    const int piece = 32 << 10;
    QByteArray text;
    int line = 0;
    while (text.size() < static_cast<int>(FileBytes::kReadLimit) + 3 * static_cast<int>(FileBytes::kBlock)) {
        text += line % 2 ? QByteArray("filler text of a log line\n") : QByteArray(line % 37, 'f') + "\r\n";
        ++line;
    }
    auto put = [&text](int at, const QByteArray& bytes) { text.replace(at, bytes.size(), bytes); };
    for (int k = 1; k < 40; k += 3) {
        const int border = k * piece;
        put(border - 9, "\nalpha\n");         // just before a border
        put(border + 40, "\nALPHA beta\r\n"); // just after
        put(border + 400, "\nbeta\nalpha\n"); // the terms in two lines
        put(border + 900, "\nstra\xC3\x9F"
                          "e \xC3\x89T\xC3\x89 alpha\n");
    }
    // lines longer than a piece, a hit at their start, their middle or their end
    const QByteArray longLine = QByteArray(piece + 100, 'w');
    const std::pair<int, int> longLines[] = {
        {50 * piece + 17, 2}, {80 * piece + 5, piece - 2}, {110 * piece + 3, piece + 90}};
    for (const auto& at : longLines) {
        QByteArray l = longLine;
        l.replace(at.second, 5, "alpha");
        put(at.first, "\n" + l + " beta\r\n");
    }
    text += "alpha beta at the end";
    const QFileInfo* file = add("pieces.txt", text);
    struct Case
    {
        const char* expression;
        XContentFilter::Scope scope;
        bool regEx;
    };
    const Case cases[] = {
        {"alpha", XContentFilter::Paragraph, false},
        {"alpha{i}", XContentFilter::Paragraph, false},
        {"alpha & beta", XContentFilter::Paragraph, false},
        {"alpha{i} & beta", XContentFilter::Paragraph, false},
        {"\xC3\xA9t\xC3\xA9{i}", XContentFilter::Paragraph, false},
        {"STRA\xC3\x9F"
         "E{i} | absent",
         XContentFilter::Paragraph, false},
        {"alpha & beta", XContentFilter::Sentence, false},
        {"alp?ha\\s+beta", XContentFilter::Paragraph, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        XContentFilter whole = filterOf(c.expression, c.scope, c.regEx);
        const orv::dadi::XRamLayer expected =
            whole.dadi_in_memory(0, text.constData(), static_cast<unsigned long long>(text.size()), false);
        ASSERT_FALSE(expected.arMarkRam.empty());
        Trosk engine;
        int done = 0;
        engine.listenerDone.add([&done] { ++done; });
        engine.max_thread = 1;
        engine.contentFilter = filterOf(c.expression, c.scope, c.regEx);
        ASSERT_EQ(enginetest::runSearch(engine, {file}, &done), 1);
        ASSERT_EQ(engine.countResults(), 1u);
        EXPECT_EQ(marksOf(engine.takeResults()[0].ramLayer), marksOf(expected));
        EXPECT_EQ(engine.controller->arThreads[0].stats.lines.load(),
                  static_cast<unsigned long long>(text.count('\n')) + 1);
    }
    // the AND holds in the same line only: the lines with both terms are few
    XContentFilter both = filterOf("alpha & beta", XContentFilter::Paragraph, false);
    const orv::dadi::XRamLayer inLines =
        both.dadi_in_memory(0, text.constData(), static_cast<unsigned long long>(text.size()), false);
    EXPECT_EQ(inLines.arMarkRam.size(), 2u * (1 + 3)); // "ALPHA beta" is folded away; long lines and the end
}

// Reads of line ranges: the chunks of the ranges [i * range, (i + 1) * range) together are the
// file, in order and each byte once; each chunk ends at a line end (the last at the file's
// end) and each range's first one starts at a line start, for range sizes below, at and past
// the read block, in a text of short, CRLF and very long lines without a line feed at its end.
TEST(FileBytesRanges, RangesOfLinesTileTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int block = static_cast<int>(FileBytes::kBlock);
    QByteArray text;
    for (int line = 0; text.size() < 3 * block; ++line)
        text += line % 11 == 5 ? QByteArray(block + line % 300, 'L') + "\r\n" : QByteArray(line % 90, 'a') + "\n";
    text += "\n\nno line feed at the end";
    const QString path = orvtest::writeFile(dir, "ranges.txt", text);
    unsigned long long size = 0;
    const int fd = FileBytes::openRegular(path, size);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(size, static_cast<unsigned long long>(text.size()));
    FileBytes buffer;
    for (unsigned long long range :
         {977ull, 4096ull, 5000ull, 65537ull, FileBytes::kBlock, 3 * FileBytes::kBlock + 7}) {
        SCOPED_TRACE(range);
        QByteArray joined;
        for (unsigned long long begin = 0; begin < size; begin += range) {
            bool first = true;
            const FileBytes::ChunksOutcome outcome = buffer.readLineChunks(
                fd, size, begin, begin + range, [&](const char* data, unsigned long long n, unsigned long long offset) {
                    EXPECT_EQ(offset, static_cast<unsigned long long>(joined.size()));
                    if (first) {
                        EXPECT_TRUE(offset == 0 || text[static_cast<int>(offset) - 1] == '\n') << offset;
                    }
                    first = false;
                    EXPECT_TRUE(data[n - 1] == '\n' || offset + n == size) << offset;
                    joined.append(data, static_cast<int>(n));
                    return true;
                });
            ASSERT_EQ(outcome, FileBytes::ChunksRead);
        }
        EXPECT_TRUE(joined == text);
    }
    ::close(fd);
}

// A file that shrank after it was opened: its lines are read as far as they reach, and the
// read says it came short of the size the file had, for every range that reached past its end.
TEST(FileBytesRanges, AFileThatShrankReadsShort)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray text;
    for (int line = 0; text.size() < 3 * static_cast<int>(FileBytes::kBlock); ++line)
        text += QByteArray(line % 70, 'a') + "\n";
    const QString path = orvtest::writeFile(dir, "shrinking.txt", text);
    unsigned long long size = 0;
    const int fd = FileBytes::openRegular(path, size);
    ASSERT_GE(fd, 0);
    const unsigned long long cut = size / 2;
    ASSERT_TRUE(QFile::resize(path, static_cast<qint64>(cut)));

    struct Case
    {
        unsigned long long begin;
        unsigned long long end;
        FileBytes::ChunksOutcome outcome;
    };
    const Case cases[] = {
        {0, size, FileBytes::ChunksShort},         // the whole file
        {cut / 2, size, FileBytes::ChunksShort},   // a range that reaches past the new end
        {cut + 100, size, FileBytes::ChunksShort}, // a range wholly past it
        {0, cut / 2, FileBytes::ChunksRead},       // a range before it
    };
    FileBytes buffer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begin);
        unsigned long long to = 0;
        const FileBytes::ChunksOutcome outcome = buffer.readLineChunks(
            fd, size, c.begin, c.end, [&](const char*, unsigned long long n, unsigned long long offset) {
                to = offset + n;
                return true;
            });
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_LE(to, cut);
    }
    ::close(fd);
}

// Large files shared among workers with no file left: the marks, the hits past the mark
// limit and the lines are those of one search of the whole text, for one file (one worker
// searches it, three help) and for three (owners and helpers mixed).
TEST_F(EngineFixture, SharedRangesGiveTheMarksOfTheWholeText)
{
    QByteArray text = largeText();
    // many hits of one term in a row, so that a small mark limit falls inside a range
    for (int at = 700000; at < 720000; at += 40)
        text.replace(at, 6, "\nalpha");
    std::vector<const QFileInfo*> files;
    for (const char* name : {"shared1.txt", "shared2.txt", "shared3.txt"})
        files.push_back(add(name, text));
    struct Case
    {
        const char* expression;
        XContentFilter::Scope scope;
        bool regEx;
        unsigned long long markLimit;
    };
    const Case cases[] = {
        {"alpha", XContentFilter::Paragraph, false, XContentFilter::kDefaultMarkLimit},
        {"alpha & beta{i}", XContentFilter::Paragraph, false, XContentFilter::kDefaultMarkLimit},
        {"alpha & ~delta", XContentFilter::Sentence, false, XContentFilter::kDefaultMarkLimit},
        {"~gamma", XContentFilter::Paragraph, false, XContentFilter::kDefaultMarkLimit},
        {"bet?a\\s+al", XContentFilter::Paragraph, true, XContentFilter::kDefaultMarkLimit},
        {"alpha", XContentFilter::Paragraph, false, 300}, // the limit falls in the run of hits
        {"alpha", XContentFilter::Paragraph, false, 5},   // within the first range
    };
    for (size_t fileCount : {size_t(1), size_t(3)}) {
        const std::vector<const QFileInfo*> searched(files.begin(), files.begin() + static_cast<long>(fileCount));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(fileCount) + " file(s), " + c.expression + " limit "
                         + std::to_string(c.markLimit));
            XContentFilter whole = filterOf(c.expression, c.scope, c.regEx);
            whole.markLimit = c.markLimit;
            const orv::dadi::XRamLayer expected =
                whole.dadi_in_memory(0, text.constData(), static_cast<unsigned long long>(text.size()), false);
            ASSERT_FALSE(expected.arMarkRam.empty());

            Trosk engine;
            engine.fileShare->setRangeSize(100000); // some fifty ranges per file
            int done = 0;
            engine.listenerDone.add([&done] { ++done; });
            engine.max_thread = 4;
            engine.contentFilter = filterOf(c.expression, c.scope, c.regEx);
            engine.contentFilter.markLimit = c.markLimit;
            ASSERT_EQ(enginetest::runSearch(engine, searched, &done), 1);
            ASSERT_EQ(engine.countResults(), fileCount);
            for (const FileResult& r : engine.takeResults()) {
                EXPECT_EQ(marksOf(r.ramLayer), marksOf(expected));
                EXPECT_EQ(r.ramLayer.hitsNotMarked, expected.hitsNotMarked);
                EXPECT_FALSE(r.ramLayer.isIncomplete());
            }
            EXPECT_EQ(engine.bytesRead(), fileCount * static_cast<unsigned long long>(text.size()));
            unsigned long long lines = 0;
            for (const troskar::DadiThread& w : engine.controller->arThreads)
                lines += w.stats.lines.load();
            EXPECT_EQ(lines, fileCount * (static_cast<unsigned long long>(text.count('\n')) + 1));
        }
    }
}

// A stop while workers help with shared files: the search ends, reports once, and a file it
// reports is searched whole (its owner ends its file as any worker does).
TEST_F(EngineFixture, StopWhileRangesAreSharedEnds)
{
    const QByteArray text = largeText();
    XContentFilter whole = filterOf("alpha", XContentFilter::Paragraph, false);
    const orv::dadi::XRamLayer expected =
        whole.dadi_in_memory(0, text.constData(), static_cast<unsigned long long>(text.size()), false);
    for (const char* name : {"stop1.txt", "stop2.txt"})
        add(name, text);
    for (int round = 0; round < 3; ++round) {
        Trosk engine;
        engine.fileShare->setRangeSize(64 << 10);
        int done = 0;
        engine.listenerDone.add([&done] { ++done; });
        engine.max_thread = 5;
        engine.contentFilter = filterOf("alpha", XContentFilter::Paragraph);
        engine.prepareFiles(list());
        engine.start_search();
        engine.stop_search();
        ASSERT_TRUE(orvtest::processUntil([&] { return done > 0; }, 120000));
        EXPECT_LE(engine.countResults(), 2u);
        for (const FileResult& r : engine.takeResults())
            EXPECT_EQ(marksOf(r.ramLayer), marksOf(expected));
        enginetest::deliverLateReports();
        EXPECT_EQ(done, 1);
    }
}

// One worker reads every file into the same buffer: a small file after a large one (and a
// large one after files that screened out) sees only its own bytes, never the rest of the
// one before.
TEST_F(EngineFixture, TheReadBufferReusedAcrossFileSizesGivesEachFileItsOwnMarks)
{
    const int block = static_cast<int>(FileBytes::kBlock);
    QByteArray large;
    for (int i = 0; large.size() < 3 * block + 1000; ++i)
        large += i % 5 ? QByteArray("filler line ") + QByteArray::number(i) + "\n" : QByteArray("alpha beta here\n");
    large += "alpha at the end";
    // the small files lie wholly within what the large one left in the buffer
    const QByteArray contents[] = {
        large,
        "alpha\n",                  // its end stands where the large file went on
        "no term in here at all\n", // screened out
        "beta only",                // no line feed at the end
        large.left(2 * block + 77), // a large one again, shorter
        "x alpha",
        QByteArray(), // empty
        "alpha beta\nbeta alpha\n",
    };
    std::vector<const QFileInfo*> files;
    int n = 0;
    for (const QByteArray& data : contents)
        files.push_back(add(QString("file%1.txt").arg(n++), data));
    for (const char* expression : {"alpha", "alpha & beta", "beta{i}"}) {
        SCOPED_TRACE(expression);
        Trosk engine;
        int done = 0;
        engine.listenerDone.add([&done] { ++done; });
        engine.max_thread = 1; // one worker: one buffer for all files, in their order
        engine.contentFilter = filterOf(expression);
        ASSERT_EQ(enginetest::runSearch(engine, files, &done), 1);
        const std::vector<FileResult> found = engine.takeResults();
        size_t at = 0;
        for (size_t i = 0; i < files.size(); ++i) {
            XContentFilter whole = filterOf(expression);
            const QByteArray& data = contents[i];
            const orv::dadi::XRamLayer expected =
                whole.dadi_in_memory(0, data.constData(), static_cast<unsigned long long>(data.size()), false);
            if (expected.arMarkRam.empty())
                continue;
            ASSERT_LT(at, found.size()) << i;
            const FileResult& result = found[at++];
            EXPECT_EQ(result.fileInfo.fileName(), files[i]->fileName());
            EXPECT_EQ(marksOf(result.ramLayer), marksOf(expected)) << i;
        }
        EXPECT_EQ(at, found.size());
    }
}

} // namespace

namespace {

std::vector<std::string> sortedMarks(const orv::dadi::XRamLayer& layer)
{
    std::vector<std::string> out = marksOf(layer);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// A line longer than the read buffer's window (a small window here) is handed on in windows no
// larger than it; the hits of the file, also those across the windows' edges (found once), are
// those of a search of the whole text, for terms, terms joined by "|", in every scope, counted
// only, and for expressions that need the whole line (it is mapped then); alone and in ranges.
TEST(FileBytesWindows, LongLinesAreSearchedInWindowsWithTheHitsOfTheWholeLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray text = "needle first\n" + QByteArray("needle.").repeated(100000) + "\nlast needle. NEEDLE\n";
    const QString path = orvtest::writeFile(dir, "one-line.txt", text);
    const unsigned long long window = 4 * FileBytes::kAlign;

    FileBytes buffer;
    buffer.setLineWindow(window);
    ASSERT_EQ(buffer.lineWindow(), window);
    QByteArray joined;
    int cuts = 0;
    ASSERT_EQ(buffer.readLineChunks(path,
                                    [&](const char* data, unsigned long long n, unsigned long long offset) {
                                        EXPECT_EQ(offset, static_cast<unsigned long long>(joined.size()));
                                        EXPECT_LE(n, window);
                                        EXPECT_EQ(buffer.chunkCut(),
                                                  data[n - 1] != '\n'
                                                      && offset + n != static_cast<unsigned long long>(text.size()))
                                            << offset;
                                        cuts += buffer.chunkCut() ? 1 : 0;
                                        joined.append(data, static_cast<int>(n));
                                        return true;
                                    }),
              FileBytes::ChunksRead);
    EXPECT_TRUE(joined == text);
    EXPECT_GT(cuts, 30);

    const struct
    {
        const char* expression;
        XContentFilter::Scope scope;
        bool regEx;
        unsigned long long markLimit;
    } cases[] = {
        {"needle", XContentFilter::Paragraph, false, XContentFilter::kDefaultMarkLimit},
        {"needle", XContentFilter::File, false, XContentFilter::kDefaultMarkLimit},
        {"needle", XContentFilter::Sentence, false, XContentFilter::kDefaultMarkLimit},
        {"NEEDLE{i}", XContentFilter::Paragraph, false, XContentFilter::kDefaultMarkLimit},
        {"(le.needl | first)", XContentFilter::Paragraph, false, XContentFilter::kDefaultMarkLimit},
        {"needle", XContentFilter::Paragraph, false, 1000},
        {"needle", XContentFilter::Paragraph, false, 0},
        {"needle & dle", XContentFilter::Paragraph, false, XContentFilter::kDefaultMarkLimit},
        {"e.n", XContentFilter::Paragraph, true, XContentFilter::kDefaultMarkLimit},
    };
    for (unsigned long long range : {0ull, 65536ull}) {
        troskar::FileSearchShare share;
        share.setRangeSize(range);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.expression) + " scope " + std::to_string(int(c.scope)) + " limit "
                         + std::to_string(c.markLimit) + " range " + std::to_string(range));
            XContentFilter whole = filterOf(c.expression, c.scope, c.regEx);
            whole.markLimit = c.markLimit;
            const orv::dadi::XRamLayer expected =
                whole.dadi_in_memory(0, text.constData(), static_cast<unsigned long long>(text.size()), false);
            ASSERT_GE(expected.countHits(), 99999u);
            XContentFilter filter = filterOf(c.expression, c.scope, c.regEx);
            filter.markLimit = c.markLimit;
            orv::XDadiStats stats;
            troskar::Searcher searcher(filter, "test");
            searcher.buffer().setLineWindow(window);
            searcher.setStats(&stats);
            searcher.setShare(range ? &share : nullptr);
            const FileResult r = searcher.searchFile(QFileInfo(path));
            EXPECT_EQ(r.countHits(), expected.countHits());
            if (c.markLimit >= expected.countHits()) {
                EXPECT_EQ(sortedMarks(r.ramLayer), sortedMarks(expected));
            } else {
                EXPECT_EQ(r.ramLayer.size(), expected.size());
            }
            EXPECT_FALSE(r.isIncomplete());
            EXPECT_EQ(stats.lines.load(), 3u);
        }
    }
}
