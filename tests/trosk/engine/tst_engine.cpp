/*
 * Runs the multi-threaded content search on files in a temporary folder and checks what it finds,
 * counts and reports. A test adds files to the fixture, hands pointers to their records to
 * prepareFiles, calls start_search and delivers events until the done listener has counted the
 * end. The results are held against the synchronous Trosk::dadi_in_files or against byte offsets
 * worked out by hand. Other tests stop, restart or destroy a running search, change files behind
 * its back, or draw from nextFile in several threads. The records have to outlive the search,
 * since the engine is given pointers to them.
 */
#include "EngineFixture.h"

#include <orv/XDadiStats.h>

#include <QDir>
#include <QFile>
#include <QSemaphore>

#include <atomic>
#include <thread>

using enginetest::describe;
using enginetest::EngineFixture;
using enginetest::filesSearched;
using enginetest::filterOf;
using enginetest::runSearch;
using orv::dadi::XContentFilter;
using troskar::FileResult;
using troskar::Trosk;

namespace {

// A mixed tree: text with varying terms, CRLF lines, a binary file, an empty file, a folder
// and a file that vanished after it was listed.
class EngineSearch : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        for (int i = 0; i < 60; ++i) {
            QByteArray text;
            for (int line = 0; line < 20 + i; ++line) {
                text += "line " + QByteArray::number(line);
                if ((i + line) % 7 == 0)
                    text += " alpha";
                if ((i * 3 + line) % 11 == 0)
                    text += " Beta. gamma";
                if (i % 5 == 0 && line % 4 == 0)
                    text += " ALPHA alphabet";
                text += (i % 9 == 0) ? "\r\n" : "\n";
            }
            add(QString("f%1.txt").arg(i), text);
        }
        // The explicit length is needed because the text starts with a zero byte, where a plain C
        // string would end. 16 covers the 15 characters written here and the literal's closing
        // zero.
        add("bin.dat", QByteArray("\x00\x01\x02 alpha beta\x00", 16) + QByteArray(3000, '\x7f'));
        add("empty.txt", QByteArray());
        ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
        // The folder goes through addPath, as there is no content to write; it is the one record
        // that was never a regular file.
        addPath(dir.filePath("sub"));
        // The record has kept the file's size of 11 bytes, so to the engine it still looks like a
        // readable file after the removal. The pointer stays valid through later calls of add,
        // since a deque does not move its elements when it grows at the end.
        const QFileInfo* gone = add("gone.txt", "alpha beta\n");
        ASSERT_TRUE(gone->size() > 0);
        ASSERT_TRUE(QFile::remove(gone->absoluteFilePath()));
    }

    // the bytes of the regular files that still exist
    unsigned long long readableBytes() const
    {
        unsigned long long n = 0;
        for (const QFileInfo& fi : records) {
            // Asks the file system anew: the stored record would still describe gone.txt as it was
            // before the removal. The folder and the removed file fail isFile, and the empty file
            // adds 0.
            const QFileInfo now(fi.absoluteFilePath());
            if (now.isFile())
                n += static_cast<unsigned long long>(now.size());
        }
        return n;
    }
};

struct EngineCase
{
    const char* expression;
    XContentFilter::Scope scope;
    bool regEx;
    unsigned int threads;
};

TEST_F(EngineSearch, ResultsEqualTheSingleThreadedSearch)
{
    // The thread counts vary along with the expressions, so a result that depends on how files are
    // shared out shows up as a difference. The last row covers a search that finds nothing.
    const EngineCase cases[] = {
        {"alpha", XContentFilter::Paragraph, false, 1},
        {"alpha", XContentFilter::Paragraph, false, 8},
        {"alpha{i}", XContentFilter::Paragraph, false, 3},
        {"alpha{w}", XContentFilter::Paragraph, false, 4},
        {"alpha & beta{i}", XContentFilter::Paragraph, false, 5},
        {"alpha & beta{i}", XContentFilter::File, false, 2},
        {"gamma & ~alpha", XContentFilter::Paragraph, false, 8},
        {"(alpha | gamma) & line", XContentFilter::Sentence, false, 3},
        {"al+pha\\s+(b|B)", XContentFilter::Paragraph, true, 6},
        {"nothing-like-this", XContentFilter::Paragraph, false, 4},
    };
    for (const EngineCase& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " threads " + std::to_string(c.threads));
        const XContentFilter filter = filterOf(c.expression, c.scope, c.regEx);
        const std::vector<const QFileInfo*> files = list();
        // The reference is computed from the same list and filter before the engine starts; the
        // list is then copied into runSearch, so files can still be counted afterwards.
        const std::vector<FileResult> expected =
            Trosk::dadi_in_files(orv::ArrayView<const QFileInfo*>(files.data(), files.size()), filter);

        Trosk engine;
        int done = 0;
        engine.listenerDone.add([&done] { ++done; });
        engine.max_thread = c.threads;
        engine.contentFilter = filter;
        // runSearch returns how many done calls came in; more than one would mean that the end was
        // reported twice.
        ASSERT_EQ(runSearch(engine, files, &done), 1);

        unsigned int hits = 0;
        for (const FileResult& r : expected)
            hits += static_cast<unsigned int>(r.ramLayer.size());
        EXPECT_EQ(engine.countHits(), hits);
        EXPECT_EQ(engine.countResults(), expected.size());
        // Workers finish their files in no fixed order; describe sorts by path, which makes the
        // two lists comparable.
        EXPECT_EQ(describe(engine.takeResults()), describe(expected));
        // every regular file of the list was looked at once; the folder is not counted
        EXPECT_EQ(filesSearched(engine), files.size() - 1);
        EXPECT_EQ(engine.bytesRead(), readableBytes());
    }
}

TEST_F(EngineSearch, ExpectedFilesHaveHits)
{
    // guards the comparison above against two equally empty searches
    const std::vector<const QFileInfo*> files = list();
    const std::vector<FileResult> found =
        Trosk::dadi_in_files(orv::ArrayView<const QFileInfo*>(files.data(), files.size()),
                             filterOf("alpha & beta{i}", XContentFilter::File));
    // File scope lets the two terms stand on different lines, so many of the numbered files
    // qualify, and bin.dat with them.
    ASSERT_GE(found.size(), 5u);
    bool binarySeen = false;
    for (const FileResult& r : found) {
        EXPECT_TRUE(r.fileInfo.isFile());
        // A result must not hold on to line access once the search has returned it.
        EXPECT_EQ(r.ramLayer.lineAccess, nullptr);
        binarySeen = binarySeen || r.ramLayer.is_binary_file();
    }
    EXPECT_TRUE(binarySeen);
}

TEST_F(EngineSearch, FinishesOnAPoolOfOneThread)
{
    // Six workers are asked for below while the global pool has a single thread. Workers that
    // needed one another to run at the same time there would hang, and runSearch would time out.
    // TearDown restores the old maximum.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    const XContentFilter filter = filterOf("alpha", XContentFilter::Paragraph);
    const std::vector<const QFileInfo*> files = list();
    const std::vector<FileResult> expected =
        Trosk::dadi_in_files(orv::ArrayView<const QFileInfo*>(files.data(), files.size()), filter);
    // An empty reference would let a search that did nothing pass the comparison at the end.
    ASSERT_FALSE(expected.empty());

    Trosk engine;
    int done = 0;
    engine.listenerDone.add([&done] { ++done; });
    engine.max_thread = 6;
    engine.contentFilter = filter;
    ASSERT_EQ(runSearch(engine, files, &done), 1);
    EXPECT_EQ(describe(engine.takeResults()), describe(expected));
}

TEST_F(EngineFixture, EmptyListAndNoWorkersEndAtOnce)
{
    add("a.txt", "alpha\n");
    struct Case
    {
        // The three rows are no files with workers, files without workers, and neither. In each of
        // them nothing can be searched, yet the listener must still be called once, or a caller
        // would wait for the end forever.
        bool withFiles;
        unsigned int threads;
    } cases[] = {{false, 4}, {true, 0}, {false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.threads));
        Trosk engine;
        int done = 0;
        engine.listenerDone.add([&done] { ++done; });
        engine.max_thread = c.threads;
        engine.contentFilter = filterOf("alpha", XContentFilter::Paragraph);
        ASSERT_EQ(runSearch(engine, c.withFiles ? list() : std::vector<const QFileInfo*>(), &done), 1);
        EXPECT_EQ(engine.countResults(), 0u);
        EXPECT_FALSE(engine.hasResults());
        EXPECT_EQ(engine.bytesRead(), 0u);
        // The worker list follows max_thread exactly, even when there is nothing to hand out or
        // when it is 0.
        EXPECT_EQ(engine.controller->arThreads.size(), c.threads);
        EXPECT_FALSE(engine.isSearching());
        // no second report arrives later
        enginetest::deliverLateReports();
        EXPECT_EQ(done, 1);
    }
}

TEST_F(EngineFixture, StopBeforeTheControllerStartsSearchesNothing)
{
    for (int i = 0; i < 20; ++i)
        add(QString("f%1.txt").arg(i), "alpha\n");
    Trosk engine;
    // the search's one thread is busy, so the controller waits until the stop has been asked for
    QThreadPool* pool = engine.searchPool.get();
    pool->setMaxThreadCount(1);
    // The semaphore starts at 0, so the blocking task holds the pool's thread until release() is
    // called further down.
    QSemaphore release;
    std::atomic<bool> blocking{false};
    pool->start([&] {
        blocking = true;
        release.acquire();
    });
    // The search may start only after the blocker really runs; if it were merely queued, the order
    // of the two tasks would not be certain.
    ASSERT_TRUE(orvtest::processUntil([&] { return blocking.load(); }));

    int done = 0;
    engine.listenerDone.add([&done] { ++done; });
    engine.max_thread = 1;
    engine.contentFilter = filterOf("alpha", XContentFilter::Paragraph);
    engine.prepareFiles(list());
    engine.start_search();
    // The engine counts as searching from the call of start_search on, although its controller is
    // still queued behind the blocker.
    EXPECT_TRUE(engine.isSearching());
    engine.stop_search();
    // The thread is freed after the stop was asked for; the other way round, the controller could
    // begin handing out files first.
    release.release();
    // A search stopped this early still reports its end, so code waiting for the listener is
    // released.
    ASSERT_TRUE(orvtest::processUntil([&] { return done == 1; }));
    EXPECT_EQ(filesSearched(engine), 0u);
    EXPECT_EQ(engine.countResults(), 0u);
    EXPECT_FALSE(engine.isSearching());
}

TEST_F(EngineFixture, StopEndsWithinOneFilePerWorker)
{
    const QByteArray text = QByteArray("some text alpha\n").repeated(200);
    for (int i = 0; i < 3000; ++i)
        add(QString("f%1.txt").arg(i), text);
    Trosk engine;
    int done = 0;
    engine.listenerDone.add([&done] { ++done; });
    engine.max_thread = 2;
    engine.contentFilter = filterOf("alpha", XContentFilter::Paragraph);
    engine.prepareFiles(list());
    engine.start_search();
    // Waits for the first searched file, so that the stop hits a search under way. The test of
    // done keeps the wait from running on if the search has already ended.
    ASSERT_TRUE(orvtest::processUntil([&] { return filesSearched(engine) > 0 || done > 0; }));
    engine.stop_search();
    const unsigned long long atStop = filesSearched(engine);
    ASSERT_TRUE(orvtest::processUntil([&] { return done > 0; }));
    const unsigned long long atEnd = filesSearched(engine);
    // A worker may finish the file it has in hand but must not take another, so two workers can
    // add at most 2 to the count read after the stop.
    EXPECT_LE(atEnd - atStop, 2u);
    EXPECT_LT(atEnd, 3000u);
    // every searched file had hits, and none is reported twice
    EXPECT_EQ(engine.countResults(), atEnd);
    std::vector<std::string> paths = describe(engine.takeResults());
    // std::unique finds equal neighbours only, which is enough here because describe returns its
    // list sorted; it gives back end() when there are no duplicates.
    EXPECT_EQ(std::unique(paths.begin(), paths.end()), paths.end());
    enginetest::deliverLateReports();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(engine.isSearching());
}

TEST_F(EngineFixture, SecondStartWhileRunningOnlyStops)
{
    for (int i = 0; i < 2000; ++i)
        add(QString("f%1.txt").arg(i), QByteArray("alpha beta\n").repeated(100));
    Trosk engine;
    int done = 0;
    engine.listenerDone.add([&done] { ++done; });
    engine.max_thread = 2;
    engine.contentFilter = filterOf("alpha", XContentFilter::Paragraph);
    engine.prepareFiles(list());
    engine.start_search();
    // A second start during a search acts as a stop and does not queue another search: one done
    // call follows, and the results stay short of the 2000 files.
    engine.start_search();
    ASSERT_TRUE(orvtest::processUntil([&] { return done > 0; }));
    enginetest::deliverLateReports();
    EXPECT_EQ(done, 1);
    EXPECT_LT(engine.countResults(), 2000u);

    // a new search after the end runs in full, with fresh results and counters
    ASSERT_EQ(runSearch(engine, list(), &done), 1);
    EXPECT_EQ(engine.countResults(), 2000u);
    EXPECT_EQ(filesSearched(engine), 2000u);
    // A full search reads what prepareFiles announced: 2000 files of 100 lines with 11 bytes each,
    // 2,200,000 bytes. Had the counters of the stopped search been kept, the sum would be higher.
    EXPECT_EQ(engine.bytesRead(), engine.getBytesToRead());
    EXPECT_EQ(engine.countHits(), 2000u * 100u);
}

TEST_F(EngineFixture, DestroyedDuringASearchWaitsAndNeverReports)
{
    for (int i = 0; i < 1500; ++i)
        add(QString("f%1.txt").arg(i), QByteArray("alpha beta\n").repeated(50));
    // Declared outside the loop, because the listeners refer to it and it has to outlive both
    // engines.
    int done = 0;
    for (unsigned int threads : {1u, 4u}) {
        auto engine = std::make_unique<Trosk>();
        engine->listenerDone.add([&done] { ++done; });
        engine->max_thread = threads;
        engine->contentFilter = filterOf("alpha", XContentFilter::Paragraph);
        engine->prepareFiles(list());
        engine->start_search();
        // No events are delivered between the start and this point, so a report can at most be
        // posted. The destructor has to wait for the workers, which use the engine and the
        // fixture's records.
        engine.reset();
    }
    // the reports posted by the ended searches find no engine
    enginetest::deliverLateReports();
    EXPECT_EQ(done, 0);
}

TEST_F(EngineFixture, FilesChangedAfterListingAreSkipped)
{
    const QFileInfo* vanished = add("vanished.txt", "alpha\n");
    const QFileInfo* emptied = add("emptied.txt", "alpha\n");
    const QFileInfo* shrunk = add("shrunk.txt", "one alpha\ntwo alpha\n");
    const QFileInfo* kept = add("kept.txt", "alpha\n");
    ASSERT_TRUE(QFile::remove(vanished->absoluteFilePath()));
    ASSERT_TRUE(QFile::resize(emptied->absoluteFilePath(), 0));
    // Cuts the file after its first line: "one alpha\n" has 10 bytes, so the hit in the second
    // line is gone, while the record still says 20 bytes.
    ASSERT_TRUE(QFile::resize(shrunk->absoluteFilePath(), 10));

    Trosk engine;
    int done = 0;
    engine.listenerDone.add([&done] { ++done; });
    engine.max_thread = 2;
    engine.contentFilter = filterOf("alpha", XContentFilter::Paragraph);
    ASSERT_EQ(runSearch(engine, list(), &done), 1);
    // Sorted by path, as describe returns them. The offsets give the start and the position after
    // the last byte: in shrunk.txt "alpha" follows "one " and covers 4 to 9. The removed and the
    // emptied file leave no entry.
    const std::vector<std::string> expected = {
        kept->absoluteFilePath().toStdString() + ": 0-5/10",
        shrunk->absoluteFilePath().toStdString() + ": 4-9/10",
    };
    EXPECT_EQ(describe(engine.takeResults()), expected);
}

TEST_F(EngineFixture, FileTruncatedWhileSearchedIsNeverACrash)
{
    const QByteArray big = QByteArray("alpha beta gamma delta\n").repeated(40000);
    const QFileInfo* file = add("moving.txt", big);
    std::atomic<bool> stop{false};
    std::thread mover([&] {
        bool small = false;
        while (!stop.load()) {
            // The size jumps between 100 and 920,000 bytes (40000 lines of 23). The first cut
            // loses the text after byte 100, and growing again fills that part with zeros, so a
            // search may see text, zeros or a short file.
            QFile::resize(file->absoluteFilePath(), small ? big.size() : 100);
            small = !small;
        }
    });
    XContentFilter filter = filterOf("delta & alpha", XContentFilter::Paragraph);
    for (int round = 0; round < 40; ++round) {
        const FileResult r = Trosk::dadi(*file, filter);
        // The number of hits depends on timing and is not checked; what must hold is that no hit
        // ends beyond the largest size the file ever has.
        for (const orv::dadi::XRam& m : r.ramLayer.arMarkRam)
            ASSERT_LE(m.end, big.size());
    }
    stop = true;
    mover.join();
}

TEST_F(EngineFixture, SingleFileSearch)
{
    const QFileInfo* three = add("three.txt", "alpha alpha\nbeta\nalpha\n");
    const QFileInfo* none = add("none.txt", "beta\n");
    const QFileInfo* empty = add("empty.txt", "");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const QFileInfo* folder = addPath(dir.filePath("folder"));
    const QFileInfo* missing = addPath(dir.filePath("missing.txt"));

    XContentFilter filter = filterOf("alpha", XContentFilter::Paragraph);
    filter.index = 2; // a moved cursor is reset first
    const FileResult hit = Trosk::dadi(*three, filter);
    EXPECT_EQ(hit.fileInfo, *three);
    // Hits are counted one by one, not per line: two in the first line and one in the third.
    EXPECT_EQ(hit.hits_as_string(), "3");
    EXPECT_FALSE(hit.ramLayer.is_binary_file());
    EXPECT_EQ(filter.index, 0);
    // A file without hits, an empty one, a folder and a missing path give the same blank result,
    // without even the file's path, so callers can't tell these cases apart from it.
    for (const QFileInfo* fi : {none, empty, folder, missing}) {
        const FileResult r = Trosk::dadi(*fi, filter);
        EXPECT_FALSE(r.hasHits()) << fi->fileName().toStdString();
        EXPECT_TRUE(r.fileInfo.filePath().isEmpty()) << fi->fileName().toStdString();
        EXPECT_EQ(r.hits_as_string(), "not-valid");
    }

    // the list search keeps the input order and leaves out files without hits
    const QFileInfo* second = add("second.txt", "alpha\n");
    // second.txt was created last but is listed first, so a result in order of creation would be
    // noticed.
    std::vector<const QFileInfo*> order = {second, none, folder, three, missing};
    const std::vector<FileResult> found =
        Trosk::dadi_in_files(orv::ArrayView<const QFileInfo*>(order.data(), order.size()), filter);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].fileInfo, *second);
    EXPECT_EQ(found[1].fileInfo, *three);

    // Unlike the search, this copies the whole list, including the folder and the missing file, in
    // the same order.
    const std::vector<QFileInfo> copies =
        Trosk::files_from_view(orv::ArrayView<const QFileInfo*>(order.data(), order.size()));
    ASSERT_EQ(copies.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(copies[i].absoluteFilePath(), order[i]->absoluteFilePath());
}

TEST_F(EngineFixture, PrepareFilesTakesTheListAndSumsSizes)
{
    const QFileInfo* a = add("a.txt", QByteArray(1000, 'a'));
    const QFileInfo* empty = add("empty.txt", "");
    // a sparse file: totals above 4 GiB are kept in full
    const QString hugePath = dir.filePath("huge.bin");
    {
        QFile huge(hugePath);
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // resize sets the length without writing data. 5 GiB is 5,368,709,120 bytes; a total of 32
        // bits would wrap and be 4 GiB short.
        ASSERT_TRUE(huge.resize(5LL << 30));
    }
    const QFileInfo* huge = addPath(hugePath);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));

    Trosk engine;
    std::vector<const QFileInfo*> files = {a, empty, huge};
    engine.prepareFiles(std::move(files));
    // The vector is taken over, not copied, so the caller's list is left empty.
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(engine.countFiles(), 3u);
    EXPECT_EQ(engine.getBytesToRead(), 1000ull + (5ull << 30));

    std::vector<const QFileInfo*> only = {empty};
    engine.prepareFiles(std::move(only));
    // A second call replaces the list and its totals instead of adding to them: 1 file and 0
    // bytes, not 4 files and over 5 GiB.
    EXPECT_EQ(engine.countFiles(), 1u);
    EXPECT_EQ(engine.getBytesToRead(), 0u);
}

TEST(EngineHandOut, EachFileOnceAcrossThreads)
{
    std::deque<QFileInfo> records;
    std::vector<const QFileInfo*> files;
    for (int i = 0; i < 5000; ++i) {
        // These paths need not exist, as nextFile merely hands out the pointers and no search is
        // started.
        records.emplace_back(QString("/nowhere/%1").arg(i));
        files.push_back(&records.back());
    }
    Trosk engine;
    // A copy is passed because files is needed again for the comparison.
    engine.prepareFiles(std::vector<const QFileInfo*>(files));
    // Has its full size before the threads start, so the vectors they refer to do not move; each
    // thread fills its own, and no lock is needed.
    std::vector<std::vector<const QFileInfo*>> taken(4);
    std::vector<std::thread> threads;
    for (auto& mine : taken) {
        threads.emplace_back([&engine, &mine] {
            while (const QFileInfo* f = engine.nextFile())
                mine.push_back(f);
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::vector<const QFileInfo*> all;
    for (const auto& mine : taken)
        all.insert(all.end(), mine.begin(), mine.end());
    std::sort(all.begin(), all.end());
    std::sort(files.begin(), files.end());
    // Equal after sorting means that no pointer was lost and none was handed out twice, whichever
    // thread took it.
    EXPECT_EQ(all, files);
    // Once the list is used up, further calls keep returning null, which is what ends the workers'
    // loops.
    EXPECT_EQ(engine.nextFile(), nullptr);
}

} // namespace

namespace {

// Makes a sparse file of size bytes that ends in the text.
bool writeSparse(const QString& path, qint64 size, const QByteArray& tail)
{
    QFile f(path);
    // ReadWrite keeps what the file already holds, so its old beginning survives. The gap up to
    // the tail reads as zeros, and the chain of conditions stops at the first step that fails.
    return f.open(QIODevice::ReadWrite) && f.resize(size - tail.size()) && f.seek(size - tail.size())
           && f.write(tail) == tail.size();
}

TEST_F(EngineFixture, LargeFilesAreSearchedInFull)
{
    // 16,781,312 bytes, a little above 16 MiB.
    const qint64 large = (16LL << 20) + 4096;
    const QFileInfo* big = add("big.txt", "x");
    ASSERT_TRUE(writeSparse(big->absoluteFilePath(), large, "\nalpha end\n"));
    // The first record still has the size of 1 byte, so a new one is made for the same path.
    big = addPath(big->absoluteFilePath()); // listed at its large size
    // listed small, grown past the size that is read into memory before the search
    const QFileInfo* grown = add("grown.txt", "alpha\n");
    // Makes sure that the record holds the small size before the file grows; the engine is handed
    // this outdated value.
    ASSERT_EQ(grown->size(), 6);
    ASSERT_TRUE(writeSparse(grown->absoluteFilePath(), large, "\nalpha\n"));

    // Written out instead of calling list(), which would contain big.txt twice, once with its old
    // record.
    const std::vector<const QFileInfo*> files = {big, grown};
    Trosk engine;
    int done = 0;
    engine.listenerDone.add([&done] { ++done; });
    engine.max_thread = 2;
    engine.contentFilter = filterOf("alpha", XContentFilter::Paragraph);
    ASSERT_EQ(runSearch(engine, files, &done), 1);
    // The tail of big.txt has 11 bytes, a line break first, so "alpha" starts 10 bytes before the
    // end. The tail of grown.txt has 7, which puts its second hit at 6 before the end; the first,
    // at 0, is the text it was created with. B is expected for both, as they consist mostly of
    // zeros.
    const std::vector<std::string> expected = {
        big->absoluteFilePath().toStdString() + " B: " + std::to_string(large - 10) + "-" + std::to_string(large - 5)
            + "/10",
        grown->absoluteFilePath().toStdString() + " B: 0-5/10 " + std::to_string(large - 6) + "-"
            + std::to_string(large - 1) + "/10",
    };
    EXPECT_EQ(describe(engine.takeResults()), expected);
    // For grown.txt the size found at the search counts, not the 6 bytes it was listed with.
    EXPECT_EQ(engine.bytesRead(), 2ull * static_cast<unsigned long long>(large));
}

} // namespace
