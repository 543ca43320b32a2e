// The main window's content search hands the engine the names the folder walk finds: the rows
// it shows are the files a search of the listed paths finds, on trees with hidden files, names
// that are not UTF-8 and folders past the kernel's path limit, and it ends cleanly when cancelled.
#include "dadi/Trosk.h"
#include "gui/FileResultModel.h"
#include "gui/PanelResults.h"
#include "gui/WinTroskar.h"
#include "gui/config/WinTroskarConfig.h"

#include "common/HostileTree.h"
#include "common/MainWindowTest.h"
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/XDirInfo.h>
#include <orv/XNode.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XTypedComboBox.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

using orvtest::processUntil;
using troskar::WinTroskar;

namespace {

constexpr unsigned int kPattern = WinTroskar::FLAG_PATTERN;
constexpr unsigned int kHidden = WinTroskar::FLAG_HIDDEN;
constexpr unsigned int kContent = WinTroskar::FLAG_CONTENT;

class SearchFeed : public orvtest::MainWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(useNewConfiguration());
        troskar::cfg.flagConfirmQuit = false;
        troskar::cfg.countThreads = 3;
        orv::XDirInfo::cacheDir.clear();
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        orvtest::cutDeepChain(dir.path());
    }

    QByteArray bytesOf(const char* name) const { return QFile::encodeName(dir.path()) + '/' + name; }

    // hits in plain, hidden, non-UTF-8 and deep files; misses by pattern and by content
    void writeMixedTree()
    {
        write(QStringLiteral("a.txt"), "a needle\n");
        write(QStringLiteral("b.md"), "needle in markdown\n");
        write(QStringLiteral("sub/c.txt"), "needle needle\n");
        write(QStringLiteral("sub/none.txt"), "only hay\n");
        write(QStringLiteral(".hidden.txt"), "a hidden needle\n");
        write(QStringLiteral(".hdir/inner.txt"), "needle below a hidden folder\n");
        ASSERT_TRUE(orvtest::writeRawName(dir.path(), "bad\xff.txt", "one needle here\n"));
        ASSERT_TRUE(orvtest::writeRawName(dir.path(), "caf\xe9.txt", "needle\n"));
        deep = orvtest::makeDeepChain(dir.path(), 3000, "deep.txt", "deep needle\n");
        ASSERT_GT(deep.size(), PATH_MAX);
    }

    // many files with a hit each: a search of them takes a while
    void writeWorkload(int count)
    {
        QByteArray block(64 * 1024, 'x');
        for (int i = 0; i < count; ++i)
            write(QStringLiteral("load/f%1.txt").arg(i, 4, 10, QLatin1Char('0')), block + "\nneedle\n" + block);
    }

    WinTroskar* openAt()
    {
        WinTroskar* w = MainWindowTest::openWindow(QString(), QSize(1000, 600));
        EXPECT_TRUE(selectAndWait(w, dir.path()));
        return w;
    }

    static void fill(WinTroskar* w, unsigned int flags, const QString& pattern, const QString& content)
    {
        w->filterFlags.set_flags(flags, true);
        w->comboPattern->setCurrentText(pattern);
        w->comboContent->setCurrentText(content);
        w->comboScope->select(orv::dadi::XContentFilter::Paragraph);
    }

    static bool ended(WinTroskar* w)
    {
        return !w->isDadiBusy()
               && (w->searchFlow().state() == WinTroskar::DADI_DONE
                   || w->searchFlow().state() == WinTroskar::DADI_CANCELLED);
    }

    // the rows' files as bytes, sorted; each row's path bytes and its file information agree
    static std::vector<QByteArray> rowBytes(WinTroskar* w)
    {
        std::vector<QByteArray> out;
        troskar::FileResultModel& m = w->panelResults->resultModel();
        for (int r = 0; r < m.rowCount(); ++r) {
            const troskar::FileResult& result = m.fileResultFromRow(r);
            EXPECT_EQ(QFile::encodeName(result.fileInfo.absoluteFilePath()), result.encodedPath());
            EXPECT_FALSE(m.data(m.index(r, troskar::FileResultModel::COLUMN_NAME)).toString().isEmpty());
            out.push_back(result.encodedPath());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // what a search of the listed paths finds: the walk hands text paths to the engine
    std::vector<QByteArray> byListedPaths(const orv::dadi::XFilter& filter, bool hidden)
    {
        troskar::Trosk engine;
        int done = 0;
        engine.listenerDone.add([&done] { ++done; });
        engine.max_thread = 2;
        engine.contentFilter = filter.contentFilter;
        engine.prepareFiles({});
        EXPECT_TRUE(engine.start_search_stream());
        orv::XDirInfo info;
        info.setHiddenFiles(hidden);
        info.keepList = false;
        info.scan_dir(dir.path(), filter.fileFilter,
                      [&engine](std::vector<QString>&& paths) { engine.feedFiles(std::move(paths)); });
        engine.endFeed();
        EXPECT_TRUE(processUntil([&done] { return done > 0; }, 60000));
        std::vector<QByteArray> out;
        for (const troskar::FileResult& r : engine.takeResults())
            out.push_back(QFile::encodeName(r.fileInfo.absoluteFilePath()));
        std::sort(out.begin(), out.end());
        return out;
    }

    QByteArray deep;
};

TEST_F(SearchFeed, RowsAreTheFilesTheListedSearchFinds)
{
    writeMixedTree();
    WinTroskar* w = openAt();
    struct Case
    {
        const char* name;
        unsigned int flags;
        QString pattern;
        std::vector<QByteArray> expected;
    };
    const std::vector<QByteArray> visibleTxt = {bytesOf("a.txt"), bytesOf("bad\xff.txt"), bytesOf("caf\xe9.txt"),
                                                bytesOf("sub/c.txt"), deep};
    std::vector<QByteArray> withHidden = visibleTxt;
    withHidden.push_back(bytesOf(".hdir/inner.txt"));
    withHidden.push_back(bytesOf(".hidden.txt"));
    std::vector<QByteArray> everyVisible = visibleTxt;
    everyVisible.push_back(bytesOf("b.md"));
    const Case cases[] = {
        {"pattern", kContent | kPattern, QStringLiteral("*.txt"), visibleTxt},
        {"pattern and hidden files", kContent | kPattern | kHidden, QStringLiteral("*.txt"), withHidden},
        {"no pattern", kContent, QString(), everyVisible},
        {"pattern of one non-UTF-8 name", kContent | kPattern, QStringLiteral("caf*.txt"), {bytesOf("caf\xe9.txt")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(w, c.flags, c.pattern, QStringLiteral("needle"));
        w->on_dadi();
        ASSERT_TRUE(processUntil([w]() { return ended(w); }, 60000));
        EXPECT_EQ(w->searchFlow().state(), static_cast<unsigned int>(WinTroskar::DADI_DONE));
        std::vector<QByteArray> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(rowBytes(w), expected);
        EXPECT_EQ(byListedPaths(w->searchFlow().filter(), (c.flags & kHidden) != 0), expected);
        EXPECT_TRUE(
            w->labelDadiContents_result->text().contains(QStringLiteral("files-match:%1,").arg(expected.size())))
            << w->labelDadiContents_result->text().toStdString();
    }
    // a result's size and date come with it
    troskar::FileResultModel& m = w->panelResults->resultModel();
    fill(w, kContent | kPattern, QStringLiteral("c.txt"), QStringLiteral("needle"));
    w->on_dadi();
    ASSERT_TRUE(processUntil([w]() { return ended(w); }, 60000));
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.data(m.index(0, troskar::FileResultModel::COLUMN_SIZE)).toString(), QStringLiteral("14"));
    EXPECT_FALSE(m.data(m.index(0, troskar::FileResultModel::COLUMN_DATE)).toString().isEmpty());
    EXPECT_EQ(m.data(m.index(0, troskar::FileResultModel::COLUMN_PATH)).toString(), path(QStringLiteral("sub")));
    EXPECT_EQ(m.data(m.index(0, troskar::FileResultModel::COLUMN_HITS)).toString(), QStringLiteral("2"));

    // a search that finds nothing leaves no rows of the one before
    fill(w, kContent | kPattern, QStringLiteral("*.txt"), QStringLiteral("absent-term"));
    w->on_dadi();
    ASSERT_TRUE(processUntil([w]() { return ended(w); }, 60000));
    // the hidden file the pattern takes is left out while hidden files are off, the hidden folder is
    // not searched
    EXPECT_EQ(w->labelDadiContents_result->text().toStdString(),
              "Nothing found for \"absent-term\", hidden folders not searched:1, 2 left out: File Name Pattern, "
              "Hidden Files ( .xy )");
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_FALSE(w->buttonResults->isEnabled());
}

TEST_F(SearchFeed, CancelledSearchEndsWithConsistentRowsAndSearchesAgain)
{
    troskar::cfg.countThreads = 1;
    const int files = 600;
    writeWorkload(files);
    WinTroskar* w = openAt();
    fill(w, kContent | kPattern, QStringLiteral("*.txt"), QStringLiteral("needle"));

    // cancelled at once, while the walk may still feed the engine: the workers stop waiting
    w->on_dadi();
    w->on_escape_key();
    ASSERT_TRUE(processUntil([w]() { return ended(w); }, 30000)) << "the search never ended";
    EXPECT_EQ(w->searchFlow().state(), static_cast<unsigned int>(WinTroskar::DADI_CANCELLED));
    EXPECT_EQ(w->stackDadi->currentIndex(), 4);

    // cancelled while rows come in
    w->on_dadi();
    ASSERT_TRUE(
        processUntil([w]() { return w->panelResults->resultModel().rowCount() > 0 || !w->isDadiBusy(); }, 60000));
    // a fast machine may have ended the search already: then there is nothing to cancel
    const bool cancelled = w->isDadiBusy();
    if (cancelled)
        QTest::keyClick(w, Qt::Key_Escape);
    ASSERT_TRUE(processUntil([w]() { return ended(w); }, 30000)) << "the search never ended";
    const std::vector<QByteArray> partial = rowBytes(w);
    EXPECT_EQ(w->searchFlow().state(),
              static_cast<unsigned int>(cancelled ? WinTroskar::DADI_CANCELLED : WinTroskar::DADI_DONE));
    if (cancelled) {
        EXPECT_TRUE(w->labelDadiContents_result->text().startsWith(QStringLiteral("CANCELLED")))
            << w->labelDadiContents_result->text().toStdString();
    }
    EXPECT_LE(partial.size(), static_cast<size_t>(files));
    EXPECT_TRUE(std::adjacent_find(partial.begin(), partial.end()) == partial.end()) << "a file shown twice";
    for (const QByteArray& p : partial)
        EXPECT_TRUE(p.startsWith(QFile::encodeName(dir.path()) + "/load/f")) << p.constData();
    EXPECT_EQ(w->buttonResults->isEnabled(), !partial.empty());
    EXPECT_EQ(w->stackDadi->currentIndex(), 4);

    // the next search runs to its end and finds every file
    w->on_dadi();
    ASSERT_TRUE(processUntil([w]() { return ended(w); }, 120000));
    EXPECT_EQ(w->searchFlow().state(), static_cast<unsigned int>(WinTroskar::DADI_DONE));
    const std::vector<QByteArray> all = rowBytes(w);
    EXPECT_EQ(all.size(), static_cast<size_t>(files));
    EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end()) << "a file shown twice";
    EXPECT_TRUE(w->buttonResults->isEnabled());
}

// The marks' memory budget of the configuration is the engine's: a file whose marks do not fit
// a budget of 1 MB keeps its hit count without marks; with the default budget it keeps them.
TEST_F(SearchFeed, TheConfiguredMarkBudgetBoundsTheMarksOfASearch)
{
    const int hits = 100000; // more marks than fit 1 MB, fewer than the per-file limit
    write(QStringLiteral("dense.txt"), QByteArray("needle\n").repeated(hits));
    WinTroskar* w = openAt();
    const struct
    {
        unsigned int budgetMB;
        bool marked;
    } cases[] = {{1, false}, {troskar::WinTroskarConfig::DEFAULT_MARK_BUDGET_MB, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budgetMB);
        troskar::cfg.markBudgetMB = c.budgetMB;
        fill(w, kContent | kPattern, QStringLiteral("dense.txt"), QStringLiteral("needle"));
        w->on_dadi();
        ASSERT_TRUE(processUntil([w]() { return ended(w); }, 60000));
        troskar::FileResultModel& m = w->panelResults->resultModel();
        ASSERT_EQ(m.rowCount(), 1);
        const troskar::FileResult& r = m.fileResultFromRow(0);
        EXPECT_EQ(r.countHits(), static_cast<unsigned long long>(hits));
        EXPECT_EQ(r.lacksMarks(), !c.marked);
    }
}

} // namespace
