/*
 * Runs searches whose files arrive while the workers already search, and checks that the outcome
 * is that of a search over a fixed list. A streamed search is started, fed from the test or
 * another thread, and can finish only once the feed is closed or the search is stopped. Its end
 * reaches the test through listenerDone, which needs events to be processed, so the tests pump
 * events until their counter rises and only then take the results. The last tests leave the feed
 * aside: they compare the screened read with the unscreened one around block borders and check the
 * line count of files with hits.
 */
#include "EngineFixture.h"

#include <dadi/FileBytes_p.h>

#include <orv/XDadiStats.h>

#include <QFile>

#include <atomic>
#include <string>
#include <thread>

using enginetest::describe;
using enginetest::EngineFixture;
using enginetest::filterOf;
using enginetest::runSearch;
using orv::dadi::XContentFilter;
using troskar::FileBytes;
using troskar::FileResult;
using troskar::Trosk;

namespace {

// Gives the expected results from the static search, which needs no engine object, feed or
// listener.
std::vector<FileResult> reference(const std::vector<const QFileInfo*>& files, const XContentFilter& filter)
{
    return Trosk::dadi_in_files(orv::ArrayView<const QFileInfo*>(files.data(), files.size()), filter);
}

// Holds one engine and the count of its done reports. A test that runs several searches on the
// engine sets done back to 0 before each, as waitDone() compares with the total since then.
class StreamTest : public EngineFixture
{
protected:
    Trosk engine;
    int done = 0;

    void SetUp() override
    {
        EngineFixture::SetUp();
        engine.listenerDone.add([this] { ++done; });
    }
    bool waitDone(int count = 1)
    {
        // Events are processed while waiting, since the report arrives through them; a search that
        // never ends fails the test after 120 seconds instead of hanging it.
        return orvtest::processUntil([&] { return done >= count; }, 120000);
    }
};

TEST_F(StreamTest, FedFilesGiveTheResultsOfTheListedSearch)
{
    for (int i = 0; i < 200; ++i) {
        QByteArray text;
        for (int line = 0; line < 10; ++line)
            text += (i + line) % 13 == 0 ? "alpha and beta\n" : (line % 3 ? "beta only\n" : "nothing\n");
        add(QString("f%1.txt").arg(i), text);
    }
    const std::vector<const QFileInfo*> files = list();
    for (const char* expression : {"alpha", "alpha & beta", "beta & ~alpha"}) {
        SCOPED_TRACE(expression);
        const XContentFilter filter = filterOf(expression);
        const std::vector<FileResult> expected = reference(files, filter);
        ASSERT_FALSE(expected.empty());

        done = 0;
        engine.max_thread = 4;
        engine.contentFilter = filter;
        // No file is listed, so whatever is found came through the feed.
        engine.prepareFiles({});
        ASSERT_TRUE(engine.start_search_stream());
        // fed from another thread in small batches while the workers already search
        std::thread feeder([&] {
            // 200 files make 28 batches of 7 and a last one of 4, which the std::min bounds cut
            // off.
            for (size_t i = 0; i < files.size(); i += 7) {
                std::vector<QString> batch;
                for (size_t k = i; k < std::min(files.size(), i + 7); ++k)
                    batch.push_back(files[k]->absoluteFilePath());
                engine.feedFiles(std::move(batch));
                std::this_thread::yield();
            }
            engine.endFeed();
        });
        ASSERT_TRUE(waitDone());
        // The search can be reported done while the feeder is still returning from endFeed(), so
        // it is joined before the locals it refers to go away.
        feeder.join();
        EXPECT_EQ(describe(engine.takeResults()), describe(expected));
        EXPECT_EQ(engine.countFiles(), files.size());
    }
}

TEST_F(StreamTest, SearchWaitsForTheFeedToEndAndIgnoresLateFiles)
{
    const QFileInfo* a = add("a.txt", "alpha\n");
    const QFileInfo* b = add("b.txt", "alpha alpha\n");
    engine.max_thread = 3;
    engine.contentFilter = filterOf("alpha");
    engine.prepareFiles({a}); // listed files are searched as well
    ASSERT_TRUE(engine.start_search_stream());

    // nothing is left but the feed is open: every worker waits, none ends the search
    ASSERT_TRUE(orvtest::processUntil([&] { return engine.countWaitingForFeed() == 3; }, 120000));
    // A done report sent too early could still sit in the event queue; delivering it now makes the
    // check for 0 mean something.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(engine.isSearching());
    EXPECT_EQ(done, 0);
    engine.feedFiles({b->absoluteFilePath()});
    engine.endFeed();
    ASSERT_TRUE(waitDone());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(describe(engine.takeResults()),
              std::vector<std::string>({a->absoluteFilePath().toStdString() + ": 0-5/10",
                                        b->absoluteFilePath().toStdString() + ": 0-5/10 6-11/10"}));

    // The feed is closed, so this file is dropped: the count stays at 2 and no new search begins.
    engine.feedFiles({a->absoluteFilePath()});
    EXPECT_EQ(engine.countFiles(), 2u);
    EXPECT_FALSE(engine.isSearching());
}

TEST_F(StreamTest, StopEndsASearchWhoseFeedIsStillOpen)
{
    // max_thread is set directly, so 0 is not raised to 1 as configure() would do. With no workers
    // the wait below holds at once, and stopping must still bring the done report.
    for (unsigned int threads : {0u, 1u, 4u}) {
        SCOPED_TRACE(threads);
        done = 0;
        engine.max_thread = threads;
        engine.contentFilter = filterOf("alpha");
        ASSERT_TRUE(engine.start_search_stream());
        ASSERT_TRUE(
            orvtest::processUntil([&] { return engine.countWaitingForFeed() == static_cast<int>(threads); }, 120000));
        engine.stop_search();
        ASSERT_TRUE(waitDone());
        EXPECT_FALSE(engine.isSearching());
        engine.endFeed();
    }
}

TEST_F(StreamTest, AStreamedSearchFinishesOnAPoolOfOneThread)
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    const QFileInfo* a = add("a.txt", "alpha\n");
    engine.max_thread = 4;
    engine.contentFilter = filterOf("alpha");
    ASSERT_TRUE(engine.start_search_stream());
    engine.feedFiles({a->absoluteFilePath()});
    engine.endFeed();
    ASSERT_TRUE(waitDone());
    EXPECT_EQ(engine.countResults(), 1u);
}

// The search runs on threads of its own: while every worker waits for fed files, a job started
// on the global pool runs at once.
TEST_F(StreamTest, TheGlobalPoolStaysFreeWhileWorkersWaitForTheFeed)
{
    QThreadPool* global = QThreadPool::globalInstance();
    global->setMaxThreadCount(4);
    engine.max_thread = 4;
    engine.contentFilter = filterOf("alpha");
    ASSERT_TRUE(engine.start_search_stream());
    ASSERT_TRUE(orvtest::processUntil([&] { return engine.countWaitingForFeed() == 4; }, 120000));
    // The jobs refer to this local, which is why the test waits for the pool to drain before it
    // returns.
    std::atomic<int> ran{0};
    for (int i = 0; i < 4; ++i)
        global->start([&ran] { ++ran; });
    // The outcome is kept and judged only after the feed is closed, so that even when the jobs
    // were held back the search can end and the pool can empty first.
    const bool ranWhileHeld = orvtest::processUntil([&] { return ran.load() == 4; }, 10000);
    engine.endFeed();
    ASSERT_TRUE(waitDone());
    global->waitForDone();
    EXPECT_TRUE(ranWhileHeld);
}

// The counts of a fed search grow as files are fed and searched, before the feed ends.
TEST_F(StreamTest, CountsOfAFedSearchFollowTheFeed)
{
    const QFileInfo* a = add("a.txt", "alpha\n");
    const QFileInfo* b = add("b.txt", "beta alpha\n");
    const QFileInfo* c = add("c.txt", QByteArray("gamma\n").repeated(100));
    engine.max_thread = 2;
    engine.contentFilter = filterOf("alpha");
    ASSERT_TRUE(engine.start_search_stream());
    EXPECT_EQ(engine.countFilesSearched(), 0u);
    engine.feedFiles({a->absoluteFilePath(), b->absoluteFilePath()});
    // Waiting workers alone prove nothing, as both may also wait before they pick up the files;
    // together with two files searched, it means the counts have settled.
    ASSERT_TRUE(orvtest::processUntil(
        [&] { return engine.countFilesSearched() == 2 && engine.countWaitingForFeed() == 2; }, 120000));
    EXPECT_EQ(engine.countFiles(), 2u);
    EXPECT_EQ(engine.bytesRead(), 6u + 11u);
    EXPECT_TRUE(engine.isSearching());

    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    // The length 6 takes in the null that ends the literal, so the name is passed with its
    // terminator.
    engine.feedNames(folder, std::string("c.txt", 6));
    engine.endFeed();
    ASSERT_TRUE(waitDone());
    EXPECT_EQ(engine.countFiles(), 3u);
    EXPECT_EQ(engine.countFilesSearched(), 3u);
    // c.txt has 600 bytes and no "alpha": the bytes rise from 17 to 617 while the results stay at
    // 2.
    EXPECT_EQ(engine.bytesRead(), 6u + 11u + static_cast<unsigned long long>(c->size()));
    EXPECT_EQ(engine.countResults(), 2u);
}

TEST(StreamEngine, DestroyedWhileTheFeedIsOpenWaitsAndNeverReports)
{
    int done = 0;
    {
        // The inner scope destroys the engine with its feed open. The counter lives outside it, so
        // a report delivered afterwards could still be counted.
        Trosk engine;
        engine.listenerDone.add([&done] { ++done; });
        engine.max_thread = 4;
        engine.contentFilter = filterOf("alpha");
        ASSERT_TRUE(engine.start_search_stream());
    }
    enginetest::deliverLateReports();
    EXPECT_EQ(done, 0);
}

// A term at each position around the block borders of the screened read: found exactly as the
// unscreened search finds it.
TEST_F(EngineFixture, ScreenedReadFindsTermsAcrossBlockBorders)
{
    const long long block = static_cast<long long>(FileBytes::kBlock);
    const long long size = 3 * block + 100;
    // The five letters end one byte before the first border (block - 6), end right at it (block -
    // 5), straddle it (block - 3 puts three before and two after), or begin at it. The last two
    // offsets straddle the second border and end the file.
    const long long offsets[] = {0, block - 6, block - 5, block - 3, block - 1, block, 2 * block - 2, size - 5};
    for (long long at : offsets) {
        QByteArray text(static_cast<int>(size), 'x');
        // Line breaks go in before the term, which overwrites five bytes: it stays unbroken even
        // where a break stood, and the size does not change.
        for (long long p = 80; p < size; p += 81)
            text[static_cast<int>(p)] = '\n';
        text.replace(static_cast<int>(at), 5, "alpha");
        add(QString("at%1.txt").arg(at), text);
    }
    add("none.txt", QByteArray(static_cast<int>(size), 'y'));
    add("small-none.txt", "beta\n");
    const std::vector<const QFileInfo*> files = list();

    struct Case
    {
        const char* expression;
        XContentFilter::Scope scope;
        size_t results; // files with hits
    };
    // Of the ten files eight hold "alpha"; the two others are the ones that "~alpha" finds.
    const Case cases[] = {
        {"alpha", XContentFilter::Paragraph, 8},
        {"alph{i} | zeta", XContentFilter::Paragraph, 8},
        {"~alpha", XContentFilter::File, 2}, // holds without a hit: nothing may be screened out
        {"alpha & ~zeta", XContentFilter::File, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        const XContentFilter filter = filterOf(c.expression, c.scope);
        const std::vector<FileResult> expected = reference(files, filter);
        // The reference is checked against a known count first, so that two searches wrong in the
        // same way don't pass as equal.
        ASSERT_EQ(expected.size(), c.results);
        Trosk engine;
        int done = 0;
        engine.listenerDone.add([&done] { ++done; });
        engine.max_thread = 3;
        engine.contentFilter = filter;
        ASSERT_EQ(runSearch(engine, files, &done), 1);
        EXPECT_EQ(describe(engine.takeResults()), describe(expected));
        // a file screened out counts with all its bytes, as a searched one does
        EXPECT_EQ(engine.bytesRead(), engine.getBytesToRead());
    }
}

} // namespace

namespace {

TEST_F(EngineFixture, LinesOfFilesWithHitsAreCounted)
{
    QByteArray many;
    for (int i = 0; i < 5000; ++i)
        many += (i == 4321 ? "the alpha line\n" : "a line of some thirty bytes..\n");
    struct Case
    {
        QByteArray text;
        unsigned long long lines;
    };
    const Case cases[] = {
        {"alpha", 1}, {"alpha\n", 1}, {"a\nalpha\n\n", 3}, {"alpha\r\nb", 2}, {many, 5000}, {many + "tail alpha", 5001},
    };
    std::vector<const QFileInfo*> files;
    unsigned long long expected = 0;
    for (const Case& c : cases) {
        files.push_back(add(QString("f%1.txt").arg(files.size()), c.text));
        expected += c.lines;
    }
    add("no-hit.txt", "beta\nbeta\n"); // files without hits add nothing
    files.push_back(&records.back());

    Trosk engine;
    int done = 0;
    engine.listenerDone.add([&done] { ++done; });
    // With a single worker the whole count lands in the stats of arThreads[0], which is read
    // below.
    engine.max_thread = 1;
    engine.contentFilter = filterOf("alpha");
    ASSERT_EQ(runSearch(engine, files, &done), 1);
    ASSERT_EQ(engine.countResults(), 6u);
    // The sum is 1 + 1 + 3 + 2 + 5000 + 5001 = 10008; the two lines of no-hit.txt would make it
    // 10010.
    EXPECT_EQ(engine.controller->arThreads[0].stats.lines.load(), expected);
}

} // namespace
