/*
 * Drives a shown PanelResults over four temporary files and checks its table, its header, its
 * previews, its summary page and its listeners. The fixture finds hits by a plain byte search and
 * packs them into records; a test hands a list of these to the panel, which empties the list, and
 * then acts as a user would by selecting rows or clicking headers. Selecting a row opens the file
 * in the text or the hex preview, and the scroll to the first hit follows later from the event
 * loop. Tests that depend on the scroll or on layout therefore have to let events run before they
 * look.
 */
#include <gui/PanelResults.h>

#include "dir/XContainerPreviews.h"

#include "common/LogCapture.h"
#include "common/ProcessUntil.h"

#include <orv/XDadiStats.h>
#include <orv/TimeTools.h>
#include <orv/dadi/XRamLayerGroup.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/PreviewHex.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/table/XTableViewClassic.h>
#include <orv/lumex/viewText/XTextView.h>
#include <orv/lumex/viewText/XTextViewModel.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using troskar::FileResult;
using troskar::PanelResults;

namespace {

// Three text files with hits and one binary file; the hits of "far.md" lie far below the first screen.
class ResultPanelTest : public ::testing::Test
{
protected:
    // The files come first because result() reads them back from disk. The panel is shown at a
    // fixed size and events are run once, since visibility checks and header clicks need real
    // geometry.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QByteArray far;
        for (int i = 0; i < 600; ++i)
            far += "line " + QByteArray::number(i) + (i == 500 || i == 550 ? " NEEDLE here\n" : " plain text\n");
        farPath = write("far.md", far);
        nearPath = write("near.txt", "NEEDLE at the start\nsecond NEEDLE\nthird NEEDLE\n");
        onePath = write("one.txt", "only one NEEDLE\n");
        // The length is given because the text holds zero bytes, and without it the array would
        // end before the first one. The bytes are 2 + 6 + 2 + 6 + 4 = 20, with the hits at offsets
        // 2 and 10.
        binPath = write("data.bin", QByteArray("\x00\x01NEEDLE\x02\x00NEEDLE\x00\x00\x00\x00", 20));

        panel.reset(new PanelResults);
        panel->setup();
        panel->resize(1000, 800);
        panel->show();
        QApplication::processEvents();
    }

    // Destroys the panel while the temporary folder still exists. A test may have reset the
    // pointer already; a second reset of an empty pointer does nothing.
    void TearDown() override { panel.reset(); }

    // Returns the path after the local QFile has been destroyed, which flushes and closes it, so
    // the caller can read the file at once. A failed open is recorded but does not stop the
    // caller.
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Builds the record a search would deliver, with one mark per hit from its first byte to the
    // one past its last. For near.txt the lines start at 0, 20 and 34, which gives the marks 0-6,
    // 27-33 and 40-46.
    static FileResult result(const QString& path, const QByteArray& needle, bool binary = false)
    {
        FileResult r;
        r.fileInfo = QFileInfo(path);
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray all = f.readAll();
        // The search goes on one byte after the last hit, so overlapping hits would count as well.
        // It ends when indexOf gives -1, and an empty file yields no mark at all.
        for (int at = all.indexOf(needle); at >= 0; at = all.indexOf(needle, at + 1))
            r.ramLayer.add_mark(orv::dadi::XRam(at, at + needle.size()));
        r.ramLayer.set_binary_file(binary);
        return r;
    }

    // The records are listed out of hit order, so that a table in the expected order proves the
    // panel sorted them. Two more marks inside the first line of far.md lift it from 2 hits to 4,
    // ahead of near.txt with 3; they are added after the NEEDLE marks.
    std::vector<FileResult> results() const
    {
        std::vector<FileResult> v;
        v.push_back(result(onePath, "NEEDLE"));
        v.push_back(result(farPath, "NEEDLE"));
        v.push_back(result(nearPath, "NEEDLE"));
        v.push_back(result(binPath, "NEEDLE", true));
        // hits: far.md 4, near.txt 3, data.bin 2, one.txt 1
        v[1].ramLayer.add_mark(orv::dadi::XRam(0, 4));
        v[1].ramLayer.add_mark(orv::dadi::XRam(5, 9));
        return v;
    }

    // Joins the file names in the model's row order with single spaces, so one string comparison
    // checks the order and the number of rows together. An empty table gives an empty string.
    std::string names() const
    {
        std::string out;
        for (int row = 0; row < panel->resultModel().rowCount(); ++row)
            out += (row ? " " : "") + panel->resultModel().fromRow(row).fileName().toStdString();
        return out;
    }

    // Gives null when the preview registered for "txt" is of another type, so callers assert the
    // result before they use it. The same preview also shows far.md when it has hits.
    orv::PreviewAscii* textPreview() const
    {
        return dynamic_cast<orv::PreviewAscii*>(panel->previews()->previewByExtension(QStringLiteral("txt")));
    }

    // a click on the header section's text, as the user makes it
    void clickHeader(int column)
    {
        // repaint() draws at once, where update() would only queue the drawing, so the header has
        // been painted before its text rectangle is asked for. The assertion below leaves this
        // helper only; the calling test goes on after it.
        orv::XHeaderView* h = panel->table()->header();
        h->viewport()->repaint();
        const QRect r = h->textRect(column);
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    // Declared before the panel, so even without TearDown the folder would be destroyed after the
    // widget that shows files from it.
    QTemporaryDir dir;
    QString farPath, nearPath, onePath, binPath;
    std::unique_ptr<PanelResults> panel;
};

} // namespace

TEST_F(ResultPanelTest, AContentSearchShowsFiveColumnsMostHitsFirst)
{
    // A named list is needed because setFileResults takes it by reference and leaves it empty, as
    // the check after the call shows.
    auto list = results();
    panel->setFileResults(list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(panel->isShowHits());
    EXPECT_EQ(panel->resultModel().columnCount(), 5);
    EXPECT_FALSE(panel->table()->isColumnHidden(3));
    EXPECT_EQ(names(), "far.md near.txt data.bin one.txt");
    const orv::XHeaderView* h = panel->table()->header();
    EXPECT_EQ(h->activeColumn().column, 3);
    // UP stands for descending order: under it the rows run 4, 3, 2, 1 by hits. DOWN is ascending,
    // which the header click test shows.
    EXPECT_EQ(h->activeColumn().sorting, orv::XHeaderView::SORT::UP);
    EXPECT_EQ(h->sectionText(4), QStringLiteral("Path"));
}

// The selected result opens in the text preview (even a .md file), its hits green in layer 1000,
// mark 0 active and scrolled into view.
TEST_F(ResultPanelTest, SelectingRowZeroMarksTheHitsAndScrollsToTheFirst)
{
    auto list = results();
    panel->setFileResults(list);
    panel->table()->selectRow(0);

    orv::PreviewAscii* ascii = textPreview();
    ASSERT_NE(ascii, nullptr);
    EXPECT_EQ(panel->detail()->currentWidget(), static_cast<QWidget*>(panel->previews()));
    EXPECT_EQ(panel->previews()->currentWidget(), ascii->widget_preview());
    EXPECT_EQ(ascii->file_info().fileName(), QStringLiteral("far.md"));

    orv::viewText::XTextView& view = ascii->get_XTextView();
    // The preview keeps search hits in a layer of their own, found by its number. Its size must
    // equal that of the row's record, so all 4 marks of far.md have to arrive, those in the first
    // line included.
    const orv::dadi::XRamLayer* layer = view.renderer.layerGroup.find_layer(orv::PreviewAscii::SEARCH_LAYER_DEFAULT);
    ASSERT_NE(layer, nullptr);
    const FileResult& fr = panel->resultModel().fileResultFromRow(0);
    ASSERT_EQ(layer->size(), fr.ramLayer.size());
    EXPECT_EQ(layer->active_mark_index(), 0);
    for (const orv::dadi::XRam& m : *layer)
        EXPECT_EQ(m.color, QColor(Qt::green).rgba());

    // the first mark by position is the one made active: far below the first screen
    const orv::dadi::XRam first = *layer->active_mark();
    // Translates the byte offset of the active mark into a row of the text view. A row above 100
    // rules out the two marks in the first line of the file and leaves a hit that needs scrolling.
    const int row = view.getTextViewModel()->logicalRow(quint64(first.start));
    ASSERT_GT(row, 100);
    // An index that is not laid out can give an invalid rectangle and a laid out one can lie
    // outside the viewport, so both are tested. The row counts as visible even if only part of it
    // is.
    auto rowVisible = [&view, row] {
        const QRect r = view.visualRect(view.model()->index(row, 0));
        return r.isValid() && view.viewport()->rect().intersects(r);
    };
    // No events have run since the selection, so the delayed scroll is still pending here. This
    // proves that the success of the next line comes from the scroll and not from where the view
    // started.
    EXPECT_FALSE(rowVisible());
    EXPECT_TRUE(orvtest::processUntil(rowVisible));
}

TEST_F(ResultPanelTest, AnotherSelectionReplacesLayer1000AndABinaryFileOpensInHex)
{
    auto list = results();
    panel->setFileResults(list);
    panel->table()->selectRow(0);
    panel->table()->selectRow(1); // near.txt: three hits
    orv::PreviewAscii* ascii = textPreview();
    ASSERT_NE(ascii, nullptr);
    // The pointer is kept across the next selection on purpose: it is read again once data.bin is
    // shown, to see that opening the hex preview leaves the text view's layer with its 3 marks.
    const orv::dadi::XRamLayer* layer =
        ascii->get_XTextView().renderer.layerGroup.find_layer(orv::PreviewAscii::SEARCH_LAYER_DEFAULT);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->size(), 3u);

    panel->table()->selectRow(2);
    // The default preview is the one a binary record ends up in; data.bin is row 2 with its 2
    // hits.
    orv::Preview* hex = panel->previews()->defaultPreview();
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(panel->previews()->currentWidget(), hex->widget_preview());
    EXPECT_EQ(hex->file_info().fileName(), QStringLiteral("data.bin"));
    EXPECT_EQ(layer->size(), 3u); // untouched
    // both pending scrolls run without harm
    QTest::qWait(300);
}

TEST_F(ResultPanelTest, HeaderClicksToggleTheDirectionPerColumn)
{
    auto list = results();
    panel->setFileResults(list);
    QApplication::processEvents();

    clickHeader(1); // Size: first click ascending
    EXPECT_EQ(panel->table()->header()->activeColumn().sorting, orv::XHeaderView::SORT::DOWN);
    // Ascending by size: one.txt has 16 bytes, data.bin 20, near.txt 47 and far.md several
    // thousand. It is the exact reverse of the order before the click, so a click without effect
    // would fail here.
    EXPECT_EQ(names(), "one.txt data.bin near.txt far.md");
    clickHeader(1);
    EXPECT_EQ(panel->table()->header()->activeColumn().sorting, orv::XHeaderView::SORT::UP);
    EXPECT_EQ(names(), "far.md near.txt data.bin one.txt");
    clickHeader(3); // Hits was left at sorting 0: the first click sorts ascending
    // Ascending hits of 1, 2, 3 and 4 give the same order as ascending sizes. The rows were just
    // in the reverse order, so the click on this column must have sorted them anew.
    EXPECT_EQ(names(), "one.txt data.bin near.txt far.md");
    clickHeader(0);
    EXPECT_EQ(names(), "data.bin far.md near.txt one.txt");
}

TEST_F(ResultPanelTest, ANameOnlySearchHidesHitsSortsByPathAndPreviewsOnSelection)
{
    // The files are given out of order and all lie in one folder, so sorting by path comes out as
    // sorting by name.
    std::vector<QFileInfo> files{QFileInfo(onePath), QFileInfo(farPath), QFileInfo(binPath), QFileInfo(nearPath)};
    panel->setFileResultsSimple(files);
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(panel->isShowHits());
    EXPECT_TRUE(panel->table()->isColumnHidden(3));
    EXPECT_EQ(names(), "data.bin far.md near.txt one.txt");
    EXPECT_EQ(panel->table()->header()->activeColumn().column, 4);
    EXPECT_EQ(panel->table()->header()->activeColumn().sorting, orv::XHeaderView::SORT::DOWN);

    panel->set_right_view(0);
    EXPECT_EQ(panel->detail()->currentWidget()->objectName(), QStringLiteral("resultSummary"));
    // There is no page 7: a number out of range leaves the page that is already shown.
    panel->set_right_view(7);
    EXPECT_EQ(panel->detail()->currentWidget()->objectName(), QStringLiteral("resultSummary"));

    panel->table()->selectRow(3);
    EXPECT_EQ(panel->detail()->currentWidget(), static_cast<QWidget*>(panel->previews()));
    orv::Preview* shown = panel->previews()->previewByWidget(panel->previews()->currentWidget());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->file_info().fileName(), QStringLiteral("one.txt"));
}

TEST_F(ResultPanelTest, ContextMenuAndDoubleClickReportTheRowsRecord)
{
    auto list = results();
    panel->setFileResults(list);
    std::vector<QString> context, open;
    // The listeners hold references to local vectors, while the panel lives on until TearDown.
    // They may therefore fire only while this test body runs.
    panel->listenerContextResult += [&context](const FileResult& r) { context.push_back(r.fileInfo.fileName()); };
    panel->listenerOpenResult += [&open](const FileResult& r) { open.push_back(r.fileInfo.fileName()); };

    panel->table()->listenerContextMenu.fire(1);
    // With four rows, row 9 does not exist and must report nothing, just like the invalid index
    // further down. That is why each vector ends up with exactly one name.
    panel->table()->listenerContextMenu.fire(9);
    panel->table()->listenerDoubleClicked.fire(panel->resultModel().index(2, 0));
    panel->table()->listenerDoubleClicked.fire(QModelIndex());
    ASSERT_EQ(context.size(), 1u);
    EXPECT_EQ(context[0], QStringLiteral("near.txt"));
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0], QStringLiteral("data.bin"));

    std::vector<QString> infos;
    // A name listing reports its rows through this listener, with a QFileInfo in place of a
    // FileResult. Row 0 is far.md because the listing was sorted by path, although one.txt was
    // given first.
    panel->listenerContextFileInfo += [&infos](const QFileInfo& fi) { infos.push_back(fi.fileName()); };
    std::vector<QFileInfo> files{QFileInfo(onePath), QFileInfo(farPath)};
    panel->setFileResultsSimple(files);
    panel->table()->listenerContextMenu.fire(0);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0], QStringLiteral("far.md"));
}

TEST_F(ResultPanelTest, SummaryPages)
{
    orv::XDadiStats stats;
    stats.filesTotal.store(1234);
    stats.hits.store(0);
    stats.files.store(0);
    const quint64 start = orv::getMicrosecondsSteady();
    panel->create_html_search_summary(start, stats, QStringLiteral("/data/<b>x"), QString());
    const QString empty = panel->summary()->toPlainText();
    EXPECT_TRUE(empty.contains(QStringLiteral("Search Results")));
    EXPECT_TRUE(empty.contains(QStringLiteral("Path:/data/<b>x"))); // shown as text, not markup
    // Numbers are written with a dot between the thousands, so 1234 becomes "1.234" and 4500
    // becomes "4.500".
    EXPECT_TRUE(empty.contains(QStringLiteral("Files total:1.234")));
    EXPECT_FALSE(empty.contains(QStringLiteral("found in files")));

    stats.files.store(7);
    stats.hits.store(4500);
    panel->create_html_search_summary(start, stats, QStringLiteral("/data"), QStringLiteral("NEEDLE"));
    const QString found = panel->summary()->toPlainText();
    EXPECT_TRUE(found.contains(QStringLiteral("Pattern 'NEEDLE' found 4.500 times")));
    EXPECT_TRUE(found.contains(QStringLiteral("Files total:1.234, found in files:7")));

    // With no file found, this page still prints "found in files:0", whereas the search summary
    // above left that part out for the same counts.
    stats.files.store(0);
    panel->create_html_dadi_summary(start, stats, QStringLiteral("/data"));
    const QString dadi = panel->summary()->toPlainText();
    EXPECT_FALSE(dadi.contains(QStringLiteral("Pattern")));
    EXPECT_TRUE(dadi.contains(QStringLiteral("Files total:1.234, found in files:0")));
}

// The delayed scroll must not outlive the panel.
TEST_F(ResultPanelTest, ClosingRightAfterASelectionIsSafe)
{
    auto list = results();
    panel->setFileResults(list);
    // The selection schedules the scroll and the panel is destroyed before any event runs. Waiting
    // 400 ms then gives the pending scroll time to fire, and getting through that wait is the
    // whole check. TearDown later resets an empty pointer.
    panel->table()->selectRow(0);
    panel.reset();
    QTest::qWait(400);
    SUCCEED();
}

// Results whose hits were counted only (the search's mark budget was spent): the Hits column
// keeps their counts, and a selected one is searched again with the search's expression, so
// that every hit of its file is marked in layer 1000 and stepped through from the first.
TEST_F(ResultPanelTest, ResultsCountedWithoutMarksAreMarkedWhenShown)
{
    std::vector<FileResult> list;
    for (const QString& path : {farPath, nearPath}) {
        FileResult r = result(path, "NEEDLE");
        // The count has to be taken before clear(), or it would be 0. Afterwards the record has a
        // hit count but no marks, which is what lacksMarks() reports.
        r.ramLayer.hitsNotMarked = r.ramLayer.size();
        r.ramLayer.clear();
        ASSERT_TRUE(r.lacksMarks());
        list.push_back(std::move(r));
    }
    orv::dadi::XContentFilter filter;
    ASSERT_TRUE(filter.createSymbols(QStringLiteral("NEEDLE"), false));
    // The expression is set before any row is selected, because filling in the missing marks
    // depends on it. This list comes straight from result(), without the two extra marks of
    // results(), so far.md has 2 hits and near.txt leads with 3.
    panel->setMarkFilter(filter);
    panel->setFileResults(list);
    EXPECT_EQ(names(), "near.txt far.md");
    EXPECT_EQ(panel->resultModel().data(panel->resultModel().index(0, 3)).toString(), QStringLiteral("3"));

    for (int row : {0, 1}) {
        panel->table()->selectRow(row);
        orv::PreviewAscii* ascii = textPreview();
        ASSERT_NE(ascii, nullptr);
        const orv::dadi::XRamLayer* layer =
            ascii->get_XTextView().renderer.layerGroup.find_layer(orv::PreviewAscii::SEARCH_LAYER_DEFAULT);
        ASSERT_NE(layer, nullptr);
        // The expected marks come from a fresh byte search of the file, so they do not depend on
        // the panel's own search. Selecting both rows in turn also shows that the marks of
        // near.txt are replaced by those of far.md.
        const FileResult expected = result(row == 0 ? nearPath : farPath, "NEEDLE");
        ASSERT_EQ(layer->size(), expected.ramLayer.size()) << row;
        for (size_t i = 0; i < layer->size(); ++i) {
            EXPECT_EQ(layer->arMarkRam[i].start, expected.ramLayer.arMarkRam[i].start) << row << " " << i;
            EXPECT_EQ(layer->arMarkRam[i].end, expected.ramLayer.arMarkRam[i].end) << row << " " << i;
        }
        EXPECT_EQ(layer->active_mark_index(), 0);
        // the row's result itself stays as it was: the marks live in the view only
        EXPECT_TRUE(panel->resultModel().fileResultFromRow(row).lacksMarks());
    }
}

// A listing's rows are the list's: the table shows each of them, and the standard model under it keeps
// no table of empty cells (a pointer a cell, 40 MB and a tenth of a second for a million files).
// The views follow each list: a listing, a content search, its results appended.
TEST_F(ResultPanelTest, TheTableShowsTheListsRowsWithoutACellTableOfItsOwn)
{
    const QStandardItemModel* standard = &panel->resultModel();
    // The header's count is the view's own idea of its rows. It differs from the model's when the
    // model changes without telling its views, so both are checked.
    const auto shownRows = [this] { return panel->table()->verticalHeader()->count(); };
    constexpr int N = 20000;
    std::vector<QFileInfo> files;
    // Six digits with leading zeros make the path order equal the number order, so the last row
    // must be f019999.txt. The files are never created; a listing needs only their paths.
    for (int i = 0; i < N; ++i)
        files.emplace_back(dir.filePath(QStringLiteral("f%1.txt").arg(i, 6, 10, QLatin1Char('0'))));
    panel->setFileResultsSimple(files);
    QApplication::processEvents();
    ASSERT_EQ(panel->table()->model(), standard);
    EXPECT_EQ(panel->table()->model()->rowCount(), N);
    EXPECT_EQ(panel->table()->model()->columnCount(), 5);
    EXPECT_EQ(shownRows(), N);
    // A QStandardItemModel normally keeps its rows under this item. Zero here while rowCount()
    // gives N means the rows are served from the list.
    EXPECT_EQ(standard->invisibleRootItem()->rowCount(), 0);
    const QModelIndex last = panel->table()->model()->index(N - 1, 0);
    EXPECT_EQ(last.data().toString(), QStringLiteral("f019999.txt"));
    EXPECT_FALSE(last.parent().isValid());
    // Row N and column 5 lie one past the end, the nearest positions that have to be refused.
    EXPECT_FALSE(panel->table()->model()->index(N, 0).isValid());
    EXPECT_FALSE(panel->table()->model()->index(0, 5).isValid());
    EXPECT_FALSE(panel->table()->model()->hasChildren(last));

    std::vector<FileResult> found = results();
    panel->setFileResults(found);
    QApplication::processEvents();
    EXPECT_EQ(shownRows(), 4);
    EXPECT_EQ(standard->invisibleRootItem()->rowCount(), 0);
    std::vector<FileResult> more;
    // A second record for one.txt, whose single hit is the word "only". Appending must add a row
    // of its own and not merge it with the one already there, which gives 4 + 1 = 5 rows.
    more.push_back(result(onePath, "only"));
    panel->appendFileResults(more);
    QApplication::processEvents();
    EXPECT_EQ(panel->table()->model()->rowCount(), 5);
    EXPECT_EQ(shownRows(), 5);
    EXPECT_EQ(names(), "far.md near.txt data.bin one.txt one.txt");
}
