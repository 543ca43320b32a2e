#include "EngineFixture.h"

#include <dadi/FileSearch_p.h>

#include <QFile>

#include <string>

using enginetest::EngineFixture;
using enginetest::filterOf;
using enginetest::runSearch;
using orv::dadi::XContentFilter;
using troskar::FileResult;
using troskar::Trosk;

namespace {

// Removes the test's hook when the test ends, also when it fails.
struct ShrinkHookGuard
{
    ~ShrinkHookGuard() { troskar::setSizeTakenHook(nullptr); }
};

} // namespace

// A file that shrinks while the search reads it gives the hits of what was left and is marked
// as not fully searched, in every scope and way of reading: by lines (also in ranges shared by
// idle workers) and mapped whole. A file beside it that keeps its size is searched in full.
TEST_F(EngineFixture, AFileThatShrinksWhileSearchedIsNotFullySearched)
{
    // past the read buffer's limit: large files are read by lines or mapped
    QByteArray text;
    for (int line = 0; text.size() < (5 << 20); ++line)
        text += "alpha beta " + QByteArray::number(line) + "\n";
    const QString shrinking = add("shrinking.txt", text)->absoluteFilePath();
    const QString steady = add("steady.txt", text)->absoluteFilePath();

    struct Case
    {
        const char* expression;
        XContentFilter::Scope scope;
        unsigned long long range; // of shared files; 0: the engine's own
    };
    const Case cases[] = {
        {"alpha", XContentFilter::Paragraph, 0},
        {"alpha", XContentFilter::Sentence, 0},
        {"alpha", XContentFilter::File, 0},                   // the hits of a file are those of its lines
        {"alpha & beta", XContentFilter::File, 0},            // needs the file whole: mapped
        {"alpha | beta", XContentFilter::Paragraph, 1 << 20}, // ranges searched by idle workers too
    };
    ShrinkHookGuard guard;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " in scope " + std::to_string(c.scope));
        ASSERT_TRUE(QFile::remove(shrinking));
        ASSERT_TRUE(QFile::copy(steady, shrinking));
        troskar::setSizeTakenHook([&shrinking](const QString& path) {
            if (path == shrinking)
                QFile::resize(path, QFileInfo(path).size() / 2);
        });
        Trosk engine;
        int done = 0;
        engine.listenerDone.add([&done] { ++done; });
        engine.max_thread = 4;
        if (c.range != 0)
            engine.fileShare->setRangeSize(c.range);
        engine.contentFilter = filterOf(c.expression, c.scope);
        ASSERT_EQ(runSearch(engine, list(), &done), 1);
        troskar::setSizeTakenHook(nullptr);

        ASSERT_EQ(QFileInfo(shrinking).size(), text.size() / 2);
        const FileResult* shrunk = nullptr;
        const FileResult* whole = nullptr;
        const std::vector<FileResult> found = engine.takeResults();
        for (const FileResult& r : found)
            (r.fileInfo.absoluteFilePath() == shrinking ? shrunk : whole) = &r;
        ASSERT_NE(shrunk, nullptr);
        ASSERT_NE(whole, nullptr);
        EXPECT_TRUE(shrunk->isIncomplete());
        EXPECT_FALSE(whole->isIncomplete());
        EXPECT_GT(whole->countHits(), 0u);
        EXPECT_LT(shrunk->countHits(), whole->countHits());
        EXPECT_EQ(engine.countFilesIncomplete(), 1u);
    }
}
