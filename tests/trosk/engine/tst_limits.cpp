#include "EngineFixture.h"

#include <orv/XDadiStats.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <string>
#include <utility>

using enginetest::EngineFixture;
using enginetest::filterOf;
using enginetest::runSearch;
using orv::dadi::XContentFilter;
using troskar::FileResult;
using troskar::Trosk;

namespace {

const FileResult* resultFor(const std::vector<FileResult>& results, const QString& path)
{
    for (const FileResult& r : results) {
        if (r.fileInfo.absoluteFilePath() == path)
            return &r;
    }
    return nullptr;
}

} // namespace

// The counters are read while the workers append results: under the results' lock.
TEST_F(EngineFixture, CountsAreReadWhileWorkersAppend)
{
    for (int i = 0; i < 1500; ++i)
        add(QString("f%1.txt").arg(i), "alpha " + QByteArray::number(i) + " alpha\n");
    Trosk engine;
    int done = 0;
    engine.listenerDone.add([&done] { ++done; });
    engine.max_thread = 4;
    engine.contentFilter = filterOf("alpha", XContentFilter::Paragraph);
    engine.prepareFiles(list());
    engine.start_search();
    unsigned long long lastResults = 0;
    const QDeadlineTimer deadline(120000);
    while (done == 0 && !deadline.hasExpired()) {
        const unsigned long long results = engine.countResults();
        const unsigned long long hits = engine.countHits();
        EXPECT_GE(results, lastResults);
        EXPECT_LE(hits, 2 * 1500u);
        lastResults = results;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    ASSERT_EQ(done, 1);
    EXPECT_EQ(engine.countResults(), 1500u);
    EXPECT_EQ(engine.countHits(), 3000u);
}

// The hits of a search are summed past 32 bits: a dense term over a large tree finds billions.
TEST_F(EngineFixture, HitCountsAddUpPastFourBillion)
{
    Trosk engine;
    const unsigned long long perFile = 3000000000ull; // counted only, as past the mark budget
    for (int i = 0; i < 2; ++i) {
        FileResult r;
        r.ramLayer.hitsNotMarked = perFile;
        engine.controller->appendResult(std::move(r));
    }
    EXPECT_EQ(engine.countResults(), 2u);
    EXPECT_EQ(engine.countHits(), 2 * perFile);
}

// Files that cannot be opened or read are counted, never dropped in silence.
TEST_F(EngineFixture, UnreadFilesAreCounted)
{
    add("good.txt", "alpha\n");
    for (const char* name : {"gone1.txt", "gone2.txt"}) {
        const QFileInfo* gone = add(name, "alpha\n");
        ASSERT_TRUE(QFile::remove(gone->absoluteFilePath())); // listed, then removed
    }
    Trosk engine;
    int done = 0;
    engine.listenerDone.add([&done] { ++done; });
    engine.max_thread = 2;
    engine.contentFilter = filterOf("alpha", XContentFilter::Paragraph);
    ASSERT_EQ(runSearch(engine, list(), &done), 1);
    EXPECT_EQ(engine.countResults(), 1u);
    EXPECT_EQ(engine.countFilesUnread(), 2u);
    EXPECT_EQ(engine.countFilesIncomplete(), 0u);
    orv::XDadiStats total;
    for (const troskar::DadiThread& w : engine.controller->arThreads)
        total.filesUnread += w.stats.filesUnread.load();
    EXPECT_NE(total.toString().indexOf(QStringLiteral("unread :2")), -1) << total.toString().toStdString();
}

// A file with more hits than the mark limit: every hit is counted, the first ones are marks,
// and the result says that there are more. A regular expression that cannot see all of a
// file gives a result that says so, with or without hits.
TEST_F(EngineFixture, FilesAreSearchedInBoundedMemoryAndSayWhatWasLeftOut)
{
    const unsigned long long size = 5ull << 20; // past the size read at once, one line
    const QFileInfo* many = add("many.txt", QByteArray(static_cast<int>(size), 'a'));
    const QFileInfo* chunked = add("chunked.txt", QByteArray("a\n").repeated(3 << 20)); // read in chunks of lines
    const QFileInfo* plain = add("plain.txt", "b a\n");
    Trosk engine;
    int done = 0;
    engine.listenerDone.add([&done] { ++done; });
    engine.max_thread = 2;
    engine.contentFilter = filterOf("a", XContentFilter::Paragraph);
    ASSERT_EQ(runSearch(engine, list(), &done), 1);
    EXPECT_EQ(engine.countHits(), size + (3ull << 20) + 1);
    const std::vector<FileResult> found = engine.takeResults();
    const unsigned long long limit = XContentFilter::kDefaultMarkLimit;
    const FileResult* r = resultFor(found, many->absoluteFilePath());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ramLayer.size(), limit);
    EXPECT_EQ(r->countHits(), size);
    EXPECT_EQ(r->ramLayer.hitsNotMarked, size - limit);
    EXPECT_EQ(r->hits_as_string(), QString::number(size));
    EXPECT_FALSE(r->isIncomplete());
    r = resultFor(found, chunked->absoluteFilePath());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ramLayer.size(), limit);
    EXPECT_EQ(r->countHits(), 3ull << 20);
    // the marks kept are the file's first hits, each chunk's at their place in the file
    ASSERT_FALSE(r->ramLayer.arMarkRam.empty());
    for (size_t i : {size_t(0), size_t(1), size_t(limit / 2), size_t(limit - 1)})
        EXPECT_EQ(r->ramLayer.arMarkRam[i].start, static_cast<long long>(2 * i)) << i;
    ASSERT_NE(resultFor(found, plain->absoluteFilePath()), nullptr);

    // one line longer than a regular expression matches whole: searched in windows, not fully
    QByteArray line(9 << 20, 'x');
    line.replace(100, 6, "needle");
    const QFileInfo* longLine = add("longline.txt", line + "\n");
    const QFileInfo* noHit = add("nohit.txt", QByteArray("needy ").repeated(3 << 19) + "\n");
    const QFileInfo* clean = add("clean.txt", "nothing here\n");
    Trosk regex;
    regex.listenerDone.add([&done] { ++done; });
    regex.max_thread = 2;
    regex.contentFilter = filterOf("need+le", XContentFilter::Paragraph, true);
    regex.contentFilter.regexLine = 4 << 20; // a line up to this is matched whole
    ASSERT_EQ(runSearch(regex, {longLine, noHit, clean}, &done), 1);
    const std::vector<FileResult> windowed = regex.takeResults();
    r = resultFor(windowed, longLine->absoluteFilePath());
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isIncomplete());
    EXPECT_EQ(r->countHits(), 1u);
    r = resultFor(windowed, noHit->absoluteFilePath());
    ASSERT_NE(r, nullptr) << "a file not fully searched is never a clean miss";
    EXPECT_TRUE(r->isIncomplete());
    EXPECT_FALSE(r->hasHits());
    EXPECT_EQ(r->hits_as_string(), QStringLiteral("not-valid"));
    EXPECT_EQ(resultFor(windowed, clean->absoluteFilePath()), nullptr);
    EXPECT_EQ(regex.countFilesIncomplete(), 2u);
}

// One memory budget for the marks of a whole search: files past it keep their exact hit counts
// and no marks (a file keeps all of its marks or none), the engine's total stays exact, the
// marks kept fit the budget, and a file counted only gets the marks of a search of its own
// when it is shown. A budget of nothing counts every file; the default keeps every mark here.
TEST_F(EngineFixture, MarksOfASearchStayWithinItsBudgetAndHitsStayExact)
{
    std::vector<unsigned long long> expectedHits;
    for (int i = 0; i < 12; ++i) {
        add(QString("f%1.txt").arg(i), QByteArray("e x. e y\n").repeated(500 + 40 * i));
        expectedHits.push_back(2 * (500 + 40 * i));
    }
    // read in chunks of lines, one line longer than a chunk (few hits in it: the test stays quick
    // under the sanitizers)
    add("large.txt",
        (QByteArray("e") + QByteArray(999, ' ')).repeated(400) + "\n" + QByteArray("e.\n").repeated(20000));
    expectedHits.push_back(20400);
    unsigned long long total = 0;
    for (unsigned long long h : expectedHits)
        total += h;
    const struct
    {
        const char* expression;
        XContentFilter::Scope scope;
        bool regEx;
    } cases[] = {
        {"e", XContentFilter::Paragraph, false},     {"e", XContentFilter::File, false},
        {"e | q", XContentFilter::Paragraph, false}, {"e & (e | q)", XContentFilter::Sentence, false},
        {"e", XContentFilter::Paragraph, true},
    };
    const unsigned long long budgets[] = {0, 300000, Trosk::kDefaultMarkBudget};
    for (const auto& c : cases) {
        for (unsigned long long budget : budgets) {
            SCOPED_TRACE(std::string(c.expression) + " scope " + std::to_string(int(c.scope)) + " budget "
                         + std::to_string(budget));
            Trosk engine;
            int done = 0;
            engine.listenerDone.add([&done] { ++done; });
            engine.max_thread = 4;
            engine.markBudget = budget;
            engine.contentFilter = filterOf(c.expression, c.scope, c.regEx);
            ASSERT_EQ(runSearch(engine, list(), &done), 1);
            ASSERT_EQ(engine.countResults(), records.size());
            EXPECT_EQ(engine.countHits(), total);
            unsigned long long kept = 0;
            int counted = 0;
            for (const FileResult& r : engine.takeResults()) {
                size_t file = 0;
                while (records[file].absoluteFilePath() != r.fileInfo.absoluteFilePath())
                    ++file;
                EXPECT_EQ(r.countHits(), expectedHits[file]) << file;
                EXPECT_FALSE(r.isIncomplete());
                kept += r.ramLayer.arMarkRam.capacity() * sizeof(orv::dadi::XRam);
                if (!r.lacksMarks()) {
                    // all marks up to the per-file limit, never a part of them
                    EXPECT_EQ(r.ramLayer.size(), std::min(expectedHits[file], XContentFilter::kDefaultMarkLimit));
                    continue;
                }
                ++counted;
                // shown: the file is searched for its marks
                const FileResult shown = Trosk::withMarks(r, engine.contentFilter);
                XContentFilter alone = engine.contentFilter;
                const FileResult searched = Trosk::dadi(r.fileInfo, alone);
                EXPECT_FALSE(shown.lacksMarks());
                EXPECT_EQ(shown.ramLayer.size(), searched.ramLayer.size());
                EXPECT_EQ(shown.countHits(), expectedHits[file]);
                EXPECT_EQ(shown.fileInfo.absoluteFilePath(), r.fileInfo.absoluteFilePath());
            }
            EXPECT_LE(kept, budget);
            if (budget == 0) {
                EXPECT_EQ(counted, static_cast<int>(records.size()));
            } else if (budget == Trosk::kDefaultMarkBudget) {
                EXPECT_EQ(counted, 0);
            } else {
                EXPECT_GT(counted, 0);
                EXPECT_LT(counted, static_cast<int>(records.size()));
            }
        }
    }
}
