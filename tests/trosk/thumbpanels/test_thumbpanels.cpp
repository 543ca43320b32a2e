/*
 * Runs the thumbnail panel and its background loader against a temporary folder and checks which
 * tiles exist, which get loaded and what their labels say. The fixture builds the folder and panel
 * anew for each test; a test then fills the panel with set_dir, hands tiles to a ThumbLoader and
 * calls start. Loading finishes asynchronously, so results are checked only after processUntil has
 * seen the expected state. Other cases interrupt the work by clearing the queue, switching folders
 * or destroying the loader. The last one sends right clicks to a tile and records what the menu
 * opener receives.
 */
#include "dir/PanThumb.h"
#include "dir/PanelThumbs.h"
#include "dir/ThumbLoader.h"

#include "common/ProcessUntil.h"
#include "common/ConfigDirTest.h"

#include <orv/lumex/XElidedLabel.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XThumb.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XVScrollPanel.h>

#include <QDir>
#include <QImage>
#include <QMouseEvent>

#include <memory>

using namespace troskar;

namespace {

// A folder of small pictures, a sub-folder and a text file, shown in a thumbnail panel.
class ThumbPanels : public orvtest::ConfigDirTest
{
protected:
    void SetUp() override
    {
        ConfigDirTest::SetUp();
        ASSERT_TRUE(src.isValid());
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::green);
        // Numbers are padded to two digits, img00 to img29, so that name order equals number
        // order. Tests rely on this when they take tile 1, right after the folder, to be
        // img00.png.
        for (int i = 0; i < kPictures; i++)
            ASSERT_TRUE(img.save(src.filePath(QStringLiteral("img%1.png").arg(i, 2, 10, QLatin1Char('0')))));
        ASSERT_TRUE(QDir(src.path()).mkdir(QStringLiteral("sub")));
        panel = std::make_unique<PanelThumbs>();
        // Small enough that 31 tiles of width 100 do not all fit; the test of visible tiles needs
        // some left out of view.
        panel->resize(560, 330);
        panel->show();
    }
    void TearDown() override
    {
        // The panel goes before the base class cleans up. A test may have reset it already, in
        // which case this does nothing.
        panel.reset();
        ConfigDirTest::TearDown();
    }

    // what the directory preview does on a scroll report: queue the visible tiles and start
    std::vector<PanThumb*> queueVisible(ThumbLoader& loader)
    {
        std::vector<PanThumb*> visible;
        for (QWidget* w : panel->scrollArea()->get_visible_components()) {
            // The scroll area reports plain widgets; those that are not tiles are skipped.
            if (auto* tile = dynamic_cast<PanThumb*>(w)) {
                visible.push_back(tile);
                loader.add(tile);
            }
        }
        loader.start();
        return visible;
    }
    // loaded, and the labels of the pictures tell their size
    static bool loaded(const std::vector<PanThumb*>& tiles)
    {
        for (PanThumb* t : tiles) {
            if (t->thumb()->is_ini() || t->thumb()->is_loading())
                return false;
            // A picture's label gains a line break once its size is known, as in
            // "40x30\nimg00.png". A folder keeps its bare name and is exempt, or the wait would
            // never end.
            if (!t->is_directory() && !t->label()->text().contains(QLatin1Char('\n')))
                return false;
        }
        // Also true for an empty list, so a caller whose list may still be empty has to check that
        // itself.
        return true;
    }
    static void pressRight(QWidget* w)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPoint(5, 5)), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        // sendEvent delivers at once, so the effect can be checked as soon as this returns.
        QCoreApplication::sendEvent(w, &press);
    }

    static constexpr int kPictures = 30;
    QTemporaryDir src;
    std::unique_ptr<PanelThumbs> panel;
};

TEST_F(ThumbPanels, EmptyFolderGivesNoTiles)
{
    QTemporaryDir empty;
    panel->set_dir(nullptr, empty.path(), 100);
    EXPECT_TRUE(panel->thumbs().empty());
}

TEST_F(ThumbPanels, VisibleTilesLoadAndShowTheirSize)
{
    ThumbLoader loader;
    std::vector<PanThumb*> visible;
    // Set before the folder is shown, so that no report is missed; each report replaces the list
    // with the tiles visible then.
    panel->scrollArea()->listenerViewChanged = [&]() { visible = queueVisible(loader); };
    panel->set_dir(nullptr, src.path(), 100);
    ASSERT_EQ(panel->thumbs().size(), size_t(kPictures + 1));
    panel->trigger_thumbs_appear_event();
    ASSERT_TRUE(orvtest::processUntil([&]() { return !visible.empty() && loaded(visible) && !loader.is_running(); }));

    // folders first: the sub-folder keeps its name, pictures tell their size
    std::vector<PanThumb*> all = panel->thumbs();
    EXPECT_TRUE(all[0]->is_directory());
    EXPECT_EQ(all[0]->label()->text(), QStringLiteral("sub"));
    EXPECT_EQ(all[1]->label()->text(), QStringLiteral("40x30\nimg00.png"));
    EXPECT_EQ(all[1]->maximumWidth(), 100);
    // only what was visible was loaded
    ASSERT_LT(visible.size(), all.size());
    EXPECT_TRUE(all.back()->thumb()->is_ini());
    EXPECT_EQ(loader.count(), 0);

    // a loaded tile is not queued again
    loader.add(all[1]);
    EXPECT_EQ(loader.count(), 0);
    EXPECT_EQ(loader.next_pending(), nullptr);
}

TEST_F(ThumbPanels, StartWhileALoopRunsStartsNoSecond)
{
    panel->set_dir(nullptr, src.path(), 100);
    ThumbLoader loader;
    loader.set_max_threads(1);
    for (PanThumb* t : panel->thumbs())
        loader.add(t);
    EXPECT_EQ(loader.count(), kPictures + 1);
    EXPECT_NE(loader.next_pending(), nullptr);
    loader.start();
    loader.start();
    EXPECT_EQ(loader.loops_started(), 1);
    std::vector<PanThumb*> all = panel->thumbs();
    ASSERT_TRUE(orvtest::processUntil([&]() { return loaded(all) && !loader.is_running(); }));
    // every tile loaded once: a new loop starts only when asked again
    loader.start();
    // The queue is empty here, yet the start still counts as a loop: 1 becomes 2.
    EXPECT_EQ(loader.loops_started(), 2);
    ASSERT_TRUE(orvtest::processUntil([&]() { return !loader.is_running(); }));
}

TEST_F(ThumbPanels, ClearWhileLoadingEndsTheLoop)
{
    panel->set_dir(nullptr, src.path(), 100);
    ThumbLoader loader;
    loader.set_max_threads(1);
    for (PanThumb* t : panel->thumbs())
        loader.add(t);
    loader.start();
    // No events are processed between start and clear, so most of the 31 queued tiles should still
    // be waiting.
    loader.clear();
    ASSERT_TRUE(orvtest::processUntil([&]() { return !loader.is_running(); }));
    int untouched = 0;
    for (PanThumb* t : panel->thumbs())
        untouched += t->thumb()->is_ini() ? 1 : 0;
    // Only a lower bound: how many tiles were loaded before the clear depends on timing.
    EXPECT_GT(untouched, 0);
}

TEST_F(ThumbPanels, SwitchingFoldersWhileTilesLoadIsSafe)
{
    ThumbLoader loader;
    for (int round = 0; round < 15; round++) {
        // The width runs from 60 to 74, so no two rounds ask for the same tiles.
        panel->set_dir(nullptr, src.path(), 60 + round);
        for (PanThumb* t : panel->thumbs())
            loader.add(t);
        loader.start();
        // One pass of events lets loading get under way without waiting for it to finish.
        QCoreApplication::processEvents();
        // the next round deletes these tiles while their tasks may still run
    }
    std::vector<PanThumb*> last = panel->thumbs();
    for (PanThumb* t : last)
        loader.add(t);
    loader.start();
    ASSERT_TRUE(orvtest::processUntil([&]() { return loaded(last) && !loader.is_running(); }));
    EXPECT_EQ(last[1]->label()->text(), QStringLiteral("40x30\nimg00.png"));
}

TEST_F(ThumbPanels, LoaderEndedWhileLoadingWaitsForItsLoop)
{
    panel->set_dir(nullptr, src.path(), 100);
    {
        ThumbLoader loader;
        for (PanThumb* t : panel->thumbs())
            loader.add(t);
        loader.start();
    }
    // The order matters: the loader ends while the tiles still exist, then the tiles go, and the
    // event pass afterwards would expose a late delivery to a deleted tile.
    panel.reset();
    QCoreApplication::processEvents();
}

TEST_F(ThumbPanels, RightClickOpensTheContextMenuOfTheEntry)
{
    int dummy = 0;
    auto* window = reinterpret_cast<QWidget*>(&dummy);
    QStringList opened;
    // The opener is static and thus shared by all panels. It captures locals of this test, which
    // is why it is reset at the end.
    PanelThumbs::setContextMenuOpener([&](QWidget* w, const QFileInfo& fi) {
        EXPECT_EQ(w, window);
        opened << fi.fileName();
    });
    panel->set_dir(window, src.path(), 100);
    ASSERT_TRUE(orvtest::processUntil([&]() { return panel->thumbs()[1]->glass()->isVisible(); }));
    orv::XLabel* glass = panel->thumbs()[1]->glass();
    pressRight(glass);
    EXPECT_EQ(opened, QStringList{QStringLiteral("img00.png")});

    // without a window a right click opens nothing
    opened.clear();
    panel->set_dir(nullptr, src.path(), 100);
    ASSERT_TRUE(orvtest::processUntil([&]() { return panel->thumbs()[1]->glass()->isVisible(); }));
    // The second set_dir replaced the tiles, so the earlier glass pointer must not be used again.
    glass = panel->thumbs()[1]->glass();
    pressRight(glass);
    EXPECT_TRUE(opened.isEmpty());
    PanelThumbs::setContextMenuOpener(nullptr);
}

} // namespace
