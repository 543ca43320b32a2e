// Files handed to a streamed search by the bytes of their names, a folder at a time.
#include "EngineFixture.h"

#include <QDir>
#include <QFile>

#include <string>
#include <thread>
#include <utility>

using enginetest::describe;
using enginetest::EngineFixture;
using enginetest::filterOf;
using orv::dadi::XContentFilter;
using troskar::FileResult;
using troskar::Trosk;

namespace {

// The folder's path with a trailing "/" and the names of the files, as a folder scan hands them.
struct NamesBatch
{
    QByteArray folder;
    std::string names;
};

class FeedNamesTest : public EngineFixture
{
protected:
    Trosk engine;
    int done = 0;
    std::vector<NamesBatch> batches;

    void SetUp() override
    {
        EngineFixture::SetUp();
        engine.listenerDone.add([this] { ++done; });
    }
    bool waitDone()
    {
        return orvtest::processUntil([&] { return done >= 1; }, 120000);
    }

    // Adds the file below the folder sub (made when missing) and to that folder's batch.
    const QFileInfo* addIn(const QString& sub, const QString& name, const QByteArray& data)
    {
        EXPECT_TRUE(QDir(dir.path()).mkpath(sub));
        const QFileInfo* file = add(sub + '/' + name, data);
        const QByteArray folder = QFile::encodeName(file->absolutePath()) + '/';
        if (batches.empty() || batches.back().folder != folder)
            batches.push_back({folder, std::string()});
        const QByteArray bytes = QFile::encodeName(file->fileName());
        batches.back().names.append(bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
        return file;
    }

    // Searches the batches, fed from another thread while the workers run.
    void runFed(const XContentFilter& filter, unsigned int threads)
    {
        done = 0;
        engine.max_thread = threads;
        engine.contentFilter = filter;
        engine.prepareFiles({});
        ASSERT_TRUE(engine.start_search_stream());
        std::thread feeder([&] {
            for (const NamesBatch& batch : batches) {
                engine.feedNames(batch.folder, batch.names);
                std::this_thread::yield();
            }
            engine.endFeed();
        });
        ASSERT_TRUE(waitDone());
        feeder.join();
    }
};

// Large and small folders (a large one is taken a few names at a time by several workers),
// one, two and many workers: the results of the listed search, each with its path's bytes.
TEST_F(FeedNamesTest, FedNamesGiveTheResultsOfTheListedSearch)
{
    for (int i = 0; i < 300; ++i) {
        QByteArray text;
        for (int line = 0; line < 6; ++line)
            text += (i + line) % 11 == 0 ? "alpha and beta\n" : (line % 2 ? "beta only\n" : "nothing\n");
        addIn(i < 200 ? QStringLiteral("big") : QString("small%1").arg(i % 7), QString("f%1.txt").arg(i), text);
    }
    addIn(QStringLiteral("small0"), QStringLiteral("empty.txt"), QByteArray());
    const std::vector<const QFileInfo*> files = list();
    for (const char* expression : {"alpha", "beta & ~alpha", "zeta"}) {
        for (unsigned int threads : {1u, 2u, 5u}) {
            SCOPED_TRACE(std::string(expression) + " threads " + std::to_string(threads));
            const XContentFilter filter = filterOf(expression);
            const std::vector<FileResult> expected =
                Trosk::dadi_in_files(orv::ArrayView<const QFileInfo*>(files.data(), files.size()), filter);
            runFed(filter, threads);
            const std::vector<FileResult> found = engine.takeResults();
            EXPECT_EQ(describe(found), describe(expected));
            EXPECT_EQ(engine.countFiles(), files.size());
            for (const FileResult& r : found) {
                EXPECT_EQ(r.pathBytes, QFile::encodeName(r.fileInfo.absoluteFilePath()));
                EXPECT_EQ(r.encodedPath(), r.pathBytes);
            }
        }
    }
}

// Without file information the results carry their paths' bytes alone; the hits are the same.
TEST_F(FeedNamesTest, ResultsWithoutFileInformationKeepTheirPaths)
{
    addIn(QStringLiteral("a"), QStringLiteral("one.txt"), "alpha\nalpha\n");
    addIn(QStringLiteral("a"), QStringLiteral("two.txt"), "beta\n");
    const QFileInfo* three = addIn(QStringLiteral("b"), QStringLiteral("three.txt"), "alpha\n");
    engine.infoForResults = false;
    runFed(filterOf("alpha"), 2);
    std::vector<std::pair<QByteArray, unsigned long long>> got;
    for (const FileResult& r : engine.takeResults()) {
        EXPECT_TRUE(r.fileInfo.filePath().isEmpty());
        got.emplace_back(r.encodedPath(), r.countHits());
    }
    std::sort(got.begin(), got.end());
    const QByteArray folderA = QFile::encodeName(QDir(dir.path()).absoluteFilePath(QStringLiteral("a")));
    const std::vector<std::pair<QByteArray, unsigned long long>> expected = {
        {folderA + "/one.txt", 2}, {QFile::encodeName(three->absoluteFilePath()), 1}};
    EXPECT_EQ(got, expected);
}

// Names, paths and listed files fed into one search are each searched once; a missing file
// counts as unread; names fed after the end of the feed are ignored.
TEST_F(FeedNamesTest, NamesPathsAndListedFilesMix)
{
    const QFileInfo* listed = addIn(QStringLiteral("l"), QStringLiteral("listed.txt"), "alpha\n");
    const QFileInfo* byPath = addIn(QStringLiteral("p"), QStringLiteral("path.txt"), "alpha\n");
    batches.clear();
    addIn(QStringLiteral("n"), QStringLiteral("name.txt"), "alpha\n");
    batches.back().names.append("missing.txt", sizeof "missing.txt");
    engine.max_thread = 3;
    engine.contentFilter = filterOf("alpha");
    engine.prepareFiles({listed});
    ASSERT_TRUE(engine.start_search_stream());
    engine.feedFiles({byPath->absoluteFilePath()});
    engine.feedNames(batches.back().folder, batches.back().names);
    engine.feedNames(batches.back().folder, std::string()); // nothing in it
    engine.endFeed();
    engine.feedNames(batches.back().folder, batches.back().names);
    ASSERT_TRUE(waitDone());
    EXPECT_EQ(engine.countResults(), 3u);
    EXPECT_EQ(engine.countFiles(), 4u);
    EXPECT_EQ(engine.countFilesUnread(), 1u);
}

// A stop ends a search with names still queued and taken ahead.
TEST_F(FeedNamesTest, StopEndsASearchWithNamesQueued)
{
    for (int i = 0; i < 50; ++i)
        addIn(QStringLiteral("s"), QString("f%1.txt").arg(i), "alpha\n");
    engine.max_thread = 2;
    engine.contentFilter = filterOf("alpha");
    ASSERT_TRUE(engine.start_search_stream());
    engine.stop_search();
    for (int i = 0; i < 20; ++i)
        engine.feedNames(batches.back().folder, batches.back().names);
    ASSERT_TRUE(waitDone());
    EXPECT_FALSE(engine.isSearching());
    EXPECT_LT(engine.countResults(), 20u * 50u);
    engine.endFeed();
}

// A fed folder that is gone by the time its files are searched: each of its files counts as
// unread, none as a result.
TEST_F(FeedNamesTest, FilesOfAFolderGoneBeforeTheSearchCountAsUnread)
{
    for (int i = 0; i < 5; ++i)
        addIn(QStringLiteral("gone"), QString("f%1.txt").arg(i), "alpha\n");
    addIn(QStringLiteral("kept"), QStringLiteral("k.txt"), "alpha\n");
    ASSERT_TRUE(QDir(dir.path() + QStringLiteral("/gone")).removeRecursively());
    runFed(filterOf("alpha"), 2);
    EXPECT_EQ(engine.countResults(), 1u);
    EXPECT_EQ(engine.countFiles(), 6u);
    EXPECT_EQ(engine.countFilesUnread(), 5u);
}

} // namespace
