// The engine's settings come in one call and stay while a search runs; its results leave it in one
// take.
#include "EngineFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using enginetest::EngineFixture;
using enginetest::filterOf;
using troskar::FileResult;
using troskar::Trosk;

TEST(EngineSettings, ThreadCountsOutsideTheRangeComeToItsEnds)
{
    // A request of 0 is raised to 1 and one above kMaxThreads is lowered to it, while 1, 3 and
    // kMaxThreads itself pass unchanged. Both edges are tried from either side.
    const struct
    {
        unsigned int wanted;
        unsigned int expected;
    } cases[] = {{0, 1},
                 {1, 1},
                 {3, 3},
                 {Trosk::kMaxThreads, Trosk::kMaxThreads},
                 {Trosk::kMaxThreads + 1, Trosk::kMaxThreads},
                 {100000, Trosk::kMaxThreads}};
    for (const auto& c : cases) {
        EXPECT_EQ(Trosk::thread_count(c.wanted), c.expected) << c.wanted;
        // The same value goes through configure() on a fresh engine, so max_thread can't hold the
        // expected count left over from the case before.
        Trosk engine;
        Trosk::Settings settings;
        settings.threads = c.wanted;
        ASSERT_TRUE(engine.configure(settings));
        EXPECT_EQ(engine.max_thread, c.expected) << c.wanted;
    }
}

TEST_F(EngineFixture, SettingsStayWhileASearchRunsAndTheResultsLeaveInOneTake)
{
    const QFileInfo* one = add("one.txt", "alpha\n");
    const QFileInfo* two = add("two.txt", "alpha beta alpha\n");
    add("none.txt", "beta\n");
    Trosk engine;
    int done = 0;
    engine.listenerDone.add([&done] { ++done; });

    Trosk::Settings settings;
    settings.threads = 2;
    settings.contentFilter = filterOf("alpha");
    settings.markBudget = 1 << 20;
    settings.infoForResults = false;
    ASSERT_TRUE(engine.configure(settings));
    EXPECT_EQ(engine.max_thread, 2u);
    EXPECT_EQ(engine.contentFilter.dadiString, settings.contentFilter.dadiString);
    EXPECT_EQ(engine.markBudget, 1u << 20);
    EXPECT_FALSE(engine.infoForResults);

    // the feed stays open: the search runs until it ends
    ASSERT_TRUE(engine.start_search_stream());
    // Each field checked below differs from the running settings or is left at its default, so a
    // refused call that still wrote part of them would show.
    Trosk::Settings other;
    other.threads = 7;
    other.contentFilter = filterOf("beta");
    EXPECT_FALSE(engine.configure(other)) << "its workers read the settings";
    EXPECT_EQ(engine.max_thread, 2u);
    EXPECT_EQ(engine.contentFilter.dadiString, settings.contentFilter.dadiString);
    EXPECT_FALSE(engine.infoForResults);

    for (const QFileInfo& fi : records)
        engine.feedFiles({fi.absoluteFilePath()});
    engine.endFeed();
    ASSERT_TRUE(orvtest::processUntil([&done] { return done > 0; }, 120000));
    // "alpha" stands once in one.txt and twice in two.txt, which gives 2 results and 3 hits;
    // none.txt holds only "beta" and gives no result.
    EXPECT_EQ(engine.countResults(), 2u);
    EXPECT_EQ(engine.countHits(), 3u);

    std::vector<FileResult> taken = engine.takeResults();
    std::vector<std::string> paths;
    for (const FileResult& r : taken)
        paths.push_back(r.encodedPath().toStdString() + " " + std::to_string(r.countHits()));
    // Two workers finish files in no fixed order, so the paths are sorted before they are
    // compared.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{one->absoluteFilePath().toStdString() + " 1",
                                               two->absoluteFilePath().toStdString() + " 2"}));
    EXPECT_EQ(engine.countResults(), 0u) << "the engine keeps nothing it handed out";
    EXPECT_EQ(engine.countHits(), 0u);
    EXPECT_TRUE(engine.takeResults().empty());

    // idle again: the next settings are taken
    EXPECT_TRUE(engine.configure(other));
    EXPECT_EQ(engine.max_thread, 7u);
    EXPECT_EQ(engine.contentFilter.dadiString, other.contentFilter.dadiString);
    // The second settings named neither infoForResults nor markBudget, so their defaults replace
    // the false and 1 << 20 of the first call: settings are taken as a whole, not merged.
    EXPECT_TRUE(engine.infoForResults);
    EXPECT_EQ(engine.markBudget, Trosk::kDefaultMarkBudget);
    // Reports still queued are delivered first, so a second one for the same search would be
    // counted here.
    enginetest::deliverLateReports();
    EXPECT_EQ(done, 1);
}
