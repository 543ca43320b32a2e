// The detail window: the tab chosen for a file, lazy loading, the tool bar and closing.
#include "gui/WinDetails.h"
#include "gui/panPreview/PanPreviewHex.h"
#include "gui/panPreview/PanPreviewImg.h"
#include "gui/panPreview/PanPreviewXml.h"
#include "gui/panPreview/PanStats.h"
#include "gui/panPreview/asc/PanPreviewAsc.h"
#include "gui/panPreview/asc/PanelSearch.h"

#include <dadi/FileResult.h>
#include <dadi/Trosk.h>

#include <orv/XNode.h>
#include <orv/dadi/XContentFilter.h>
#include <orv/lumex/Preview.h>
#include <orv/lumex/PreviewXml.h>
#include <orv/lumex/xmlComponent/XMLTreeComponent.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XTabWidget.h>
#include <orv/lumex/viewText/XTextView.h>

#include "common/ConfigDirTest.h"
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPointer>

#include <memory>

using namespace troskar;

namespace {

using orvtest::PostedDeletes;
using orvtest::processUntil;

// Fixture that gives each test a set-up window and four sample files in a temporary directory, one
// for each kind of content that leads to a different first tab. The window is held in a QPointer
// because closing it ends in its deletion: the pointer then turns null, which both the tests and
// TearDown use to see that it is gone.
class WinDetailsTest : public orvtest::ConfigDirTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function, so the macro is
        // needed to stop here before app and dir are used.
        ASSERT_NO_FATAL_FAILURE(ConfigDirTest::SetUp());
        nView = app->getCreateNode(QStringLiteral("Application"), QString())
                    ->getCreateNode(QStringLiteral("GUI"), QString())
                    ->getCreateNode(QStringLiteral("View"), QString());

        write(QStringLiteral("a.xml"), "<?xml version=\"1.0\"?>\n<root><child/></root>\n");
        // The search tests count on "word" occurring four times here: three times in the first
        // line, where "words" also counts, and once in the last.
        write(QStringLiteral("notes.txt"), "one word, two word, three words\nnothing\nlast word\n");
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::green);
        // The image is encoded into memory so that it goes to disk through the same helper as the
        // other files.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        write(QStringLiteral("c.png"), png);
        // The length is passed explicitly because the data starts with a zero byte; taken as a C
        // string, it would be empty.
        write(QStringLiteral("data.bin"), QByteArray("\x00\x01\x02\x03", 4));

        win = new WinDetails();
        win->setup(nView, true);
    }

    void TearDown() override
    {
        // A test may have closed the window itself, in which case the pointer is already null.
        if (win)
            win->close();
        // Closing does not delete the window at once, so events are processed until the pointer
        // clears or two seconds pass. This comes before the base TearDown so that the window can
        // go while the base fixture's objects still exist.
        processUntil([this] { return win.isNull(); }, 2000, PostedDeletes::Run);
        ConfigDirTest::TearDown();
    }

    // The assertion returns from this helper only, so a failed open is reported but the calling
    // test goes on. The file is flushed and closed when f goes out of scope.
    void write(const QString& name, const QByteArray& data)
    {
        QFile f(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    QFileInfo file(const QString& name) const { return QFileInfo(QDir(dir.path()).filePath(name)); }

    QString currentTab() const { return win->get_tabs()->tabText(win->get_tabs()->currentIndex()); }

    orv::XNode* nView = nullptr;
    QPointer<WinDetails> win;
};

} // namespace

TEST_F(WinDetailsTest, TabsInOrderAndTheFileDecidesTheFirstOne)
{
    QStringList titles;
    for (int i = 0; i < win->get_tabs()->count(); ++i)
        titles << win->get_tabs()->tabText(i);
    EXPECT_EQ(titles, (QStringList{"Text", "XML", "Image", "HEX", "Stats"}));

    // All four files pass through the same window, so each round also checks that the tab chosen
    // for the previous file does not stick.
    const std::pair<const char*, const char*> cases[] = {
        {"a.xml", "XML"}, {"notes.txt", "Text"}, {"c.png", "Image"}, {"data.bin", "HEX"}};
    for (const auto& c : cases) {
        win->set_file(file(QString::fromLatin1(c.first)), false);
        EXPECT_EQ(currentTab(), QString::fromLatin1(c.second)) << c.first;
        EXPECT_EQ(win->currentFile(), file(QString::fromLatin1(c.first)));
        EXPECT_EQ(win->current_panel()->preview().file_info(), file(QString::fromLatin1(c.first))) << c.first;
    }
    EXPECT_EQ(win->windowKey(), QStringLiteral("Details"));

    // asked for statistics, a text file opens in the statistics tab
    win->set_file(file(QStringLiteral("notes.txt")), true);
    EXPECT_EQ(currentTab(), QStringLiteral("Stats"));
    EXPECT_EQ(win->current_panel(), win->get_panel_stats());
}

TEST_F(WinDetailsTest, OtherTabsLoadWhenChosenAndFailuresDisableTheTab)
{
    win->set_file(file(QStringLiteral("notes.txt")), false);
    // the hex tab was not loaded yet
    EXPECT_NE(win->get_panel_hex()->preview().file_info(), file(QStringLiteral("notes.txt")));
    // Choosing the tab is what loads the file into it; set_file filled only the tab it opened.
    win->get_tabs()->activate_panel(win->get_panel_hex());
    EXPECT_EQ(win->get_panel_hex()->preview().file_info(), file(QStringLiteral("notes.txt")));

    // back to the text tab: it shows the file already and is not reloaded
    const int opened = orv::Preview::open_counter();
    // The counter is shared by the previews, so an equal value before and after means that no
    // preview was opened by going back.
    win->get_tabs()->activate_panel(win->get_panel_text());
    EXPECT_EQ(orv::Preview::open_counter(), opened);

    // a text file is no image: the image tab stays disabled
    orv::XTabWidget* tabs = win->get_tabs();
    // The tab is disabled as a result of this attempt to load the file, so it has to be activated
    // before the check.
    tabs->activate_panel(win->get_panel_image());
    EXPECT_FALSE(tabs->isTabEnabled(tabs->indexFromPanel(win->get_panel_image())));
}

// A large XML file whose extension is not in the XML list opens on HEX; its XML tab parses it in
// the background and shows the tree (or why there is none) without being disabled.
TEST_F(WinDetailsTest, XmlTabOfALargeFileShowsTheTreeAfterTheBackgroundParse)
{
    struct Case
    {
        const char* name;
        bool wellFormed;
    } cases[] = {{"track.gpx", true}, {"broken.gpx", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray xml("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><trkseg>\n");
        // Rows are added until the size is past the background threshold, so the parse does not
        // finish inside the tab change.
        while (xml.size() < orv::PreviewXml::BACKGROUND_SIZE + 1000)
            xml += "<trkpt lat=\"48.1234567\" lon=\"11.7654321\"><ele>523.4</ele></trkpt>\n";
        // the broken one ends inside an element
        xml += c.wellFormed ? "</trkseg></trk></gpx>\n" : "<trkpt lat=\"48.1";
        write(QString::fromLatin1(c.name), xml);

        // Each case gets its own window, so nothing from the first parse can affect the second. It
        // shares nView with the fixture's window, which stays open.
        auto* details = new WinDetails();
        details->setup(nView, true);
        details->set_file(file(QString::fromLatin1(c.name)), false);
        orv::XTabWidget* tabs = details->get_tabs();
        EXPECT_EQ(details->current_panel(), details->get_panel_hex());

        tabs->activate_panel(details->get_panel_xml());
        orv::PreviewXml& xmlPreview = details->get_panel_xml()->get_preview();
        EXPECT_EQ(details->current_panel(), details->get_panel_xml());
        EXPECT_TRUE(tabs->isTabEnabled(tabs->indexFromPanel(details->get_panel_xml())));
        EXPECT_TRUE(tabs->isTabEnabled(tabs->indexFromPanel(details->get_panel_image())));
        // Two waits in this order: first the parse has to end, then the loading page has to be
        // replaced by the result. Reading the tree earlier could find it still empty.
        ASSERT_TRUE(processUntil([&] { return !xmlPreview.isBackgroundParseRunning(); }, 60000));
        ASSERT_TRUE(processUntil([&] { return !xmlPreview.isLoadingPageShown(); }, 10000));
        const orv::XNode* root = xmlPreview.get_XMLTree().rootNode();
        if (c.wellFormed) {
            ASSERT_NE(root, nullptr);
            EXPECT_TRUE(xmlPreview.get_XMLTree().hasContents());
            EXPECT_FALSE(xmlPreview.isParseFailureShown());
        } else {
            EXPECT_EQ(root, nullptr);
            EXPECT_TRUE(xmlPreview.isParseFailureShown());
        }
        // the tab stays usable and is still the current one
        EXPECT_TRUE(tabs->isTabEnabled(tabs->indexFromPanel(details->get_panel_xml())));
        EXPECT_EQ(details->current_panel(), details->get_panel_xml());
        // The guarded pointer is taken before close, since details may dangle once events are
        // processed.
        QPointer<WinDetails> gone(details);
        details->close();
        processUntil([&] { return gone.isNull(); }, 2000, PostedDeletes::Run);
    }
}

TEST_F(WinDetailsTest, TextControlsShowOnlyWithTheTextTab)
{
    win->set_file(file(QStringLiteral("notes.txt")), false);
    orv::XPanelStacked* tools = win->get_stacked_tools();
    EXPECT_EQ(tools->currentIndex(), 0);
    EXPECT_NE(win->get_panel_text()->get_layer_button(), nullptr);
    win->get_tabs()->activate_panel(win->get_panel_hex());
    EXPECT_EQ(tools->currentIndex(), 1);
    win->get_tabs()->activate_panel(win->get_panel_text());
    EXPECT_EQ(tools->currentIndex(), 0);
}

TEST_F(WinDetailsTest, ResultWithHitsAppearsAsFirstSearchLayer)
{
    win->set_file(file(QStringLiteral("notes.txt")), false);
    orv::dadi::XContentFilter filter;
    filter.scope = orv::dadi::XContentFilter::File;
    // Four hits are expected below, so the pattern has to match inside "words" as well as the
    // whole word.
    ASSERT_TRUE(filter.createSymbols(QStringLiteral("word"), false));
    const FileResult result = Trosk::dadi(file(QStringLiteral("notes.txt")), filter);
    ASSERT_EQ(result.countHits(), 4u);
    win->set_file_result(result, filter);
    // Layers are looked up by number: this result is expected under 1000, the direct marks in a
    // later test under 1002.
    const orv::dadi::XRamLayer* layer = win->get_panel_text()->get_text_view()->renderer.layerGroup.find_layer(1000);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->size(), 4u);
    EXPECT_EQ(win->get_panel_text()->get_panel_search(0)->hitsLabel->text(), QStringLiteral("4"));
}

TEST_F(WinDetailsTest, ZoomActsOnTheCurrentTab)
{
    win->set_file(file(QStringLiteral("data.bin")), false);
    orv::PreviewHex& hex = win->get_panel_hex()->get_preview();
    // A fixed starting size makes the result independent of any default: 12 goes up to 13, then
    // down twice to 11.
    hex.set_font_size(12);
    win->on_zoom(true);
    EXPECT_EQ(hex.font_size(), 13);
    win->on_zoom(false);
    win->on_zoom(false);
    EXPECT_EQ(hex.font_size(), 11);
}

TEST_F(WinDetailsTest, FullScreenButtonFollowsTheWindow)
{
    win->show();
    win->toggle_full_screen();
    EXPECT_TRUE(win->get_full_screen_button()->isChecked());
    win->toggle_full_screen();
    EXPECT_FALSE(win->get_full_screen_button()->isChecked());
}

TEST_F(WinDetailsTest, PatternModeOffClearsTheDirectMarks)
{
    win->set_file(file(QStringLiteral("notes.txt")), false);
    PanPreviewAsc* text = win->get_panel_text();
    text->patternSelectionMode = true;
    text->on_direct_mark_search(QStringLiteral("word"));
    const orv::dadi::XRamLayer* marks = text->get_text_view()->renderer.layerGroup.find_layer(1002);
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->size(), 4u);
    // The plain assignment is expected to empty the layer without a further call. The layer itself
    // stays and is looked up again, now with no marks.
    text->patternSelectionMode = false;
    marks = text->get_text_view()->renderer.layerGroup.find_layer(1002);
    EXPECT_EQ(marks->size(), 0u);
}

TEST_F(WinDetailsTest, ClosingStoresTheTextTabAndDeletesTheWindow)
{
    win->set_file(file(QStringLiteral("notes.txt")), false);
    // 0x40A and 4 share no bits, so together they give the 0x40E that is read back below.
    win->get_panel_text()->bitsConfig.set_flags(0x40Au | 4u, false);
    win->get_panel_text()->get_panel_search(0)->add_history(QStringLiteral("kept"));
    win->show();
    win->close();
    EXPECT_TRUE(processUntil([this] { return win.isNull(); }, 30000, PostedDeletes::Run));
    orv::XNode* stored = nView->getCreateNode(QStringLiteral("PreviewAsc"), QString());
    // The default of 0 makes a value that was never stored fail the comparison.
    EXPECT_EQ(stored->getUInt(QStringLiteral("bitsConfig"), 0), 0x40Eu);

    // a new window reads it back
    win = new WinDetails();
    // Passing the same node lets the new window find what the closed one stored. As win now points
    // to the new window, TearDown closes it.
    win->setup(nView, true);
    EXPECT_EQ(win->get_panel_text()->bitsConfig.flags(), 0x40Eu);
    EXPECT_EQ(win->get_panel_text()->get_panel_search(0)->patternCombo->get_string_items(),
              (std::vector<QString>{QStringLiteral("kept")}));
}

TEST_F(WinDetailsTest, HideWithoutTrayEntryKeepsTheWindowReachable)
{
    win->show();
    ASSERT_TRUE(win->isVisible());
    QPushButton* hide = nullptr;
    // The button is found by its tool tip among all nested children, so changing that text breaks
    // this test.
    for (QPushButton* b : win->findChildren<QPushButton*>())
        if (b->toolTip() == QLatin1String("Hide to Tray Menu"))
            hide = b;
    ASSERT_NE(hide, nullptr);
    hide->click();
    // no tray entry: minimised, not hidden
    EXPECT_TRUE(win->isVisible());
}
