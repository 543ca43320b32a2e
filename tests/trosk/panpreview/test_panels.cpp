// The simple tab panels: catch-all flag, text forms and the zoom bounds.
#include "gui/panPreview/PanPreviewHex.h"
#include "gui/panPreview/PanPreviewImg.h"
#include "gui/panPreview/PanPreviewXml.h"
#include "gui/panPreview/PanStats.h"
#include "gui/panPreview/asc/PanPreviewAsc.h"

#include "common/LogCaptureScope.h"
#include "common/TestFiles.h"

#include <orv/lumex/XPanel.h>
#include <orv/lumex/d2/XImageViewer.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace troskar;

namespace {

// Checks what the tab panels share, namely type name, fallback flag and widget, and then how each
// kind reacts to zooming. The table holds factories instead of panels because it is initialised
// before the application object exists, and Qt widgets cannot be created that early. The zoom
// tests change the size through the panel and read it back from the preview, so they cover the
// path between the two. A panel needs its ini call before its preview is used.
struct PanelCase
{
    const char* type;
    bool fallback;
    std::function<PanPreview*()> make;
};

// The text is what a panel reports, not its class name: PanStats answers with PanPreviewStats.
const PanelCase kPanels[] = {
    {"PanPreviewHex", true, [] { return new PanPreviewHex(); }},
    {"PanPreviewImg", false, [] { return new PanPreviewImg(); }},
    {"PanPreviewXml", false, [] { return new PanPreviewXml(); }},
    {"PanPreviewAsc", false, [] { return new PanPreviewAsc(); }},
    {"PanPreviewStats", false, [] { return new PanStats(); }},
};

} // namespace

TEST(PanPreview, OnlyTheHexPanelIsTheFallbackAndEachNamesItself)
{
    for (const PanelCase& c : kPanels) {
        // The factory hands over a new panel without a parent, so the test owns it.
        std::unique_ptr<PanPreview> panel(c.make());
        panel->set_vertical_layout();
        panel->ini();
        EXPECT_EQ(panel->type_as_string(), QString::fromLatin1(c.type));
        EXPECT_EQ(panel->is_fallback(), c.fallback) << c.type;
        // the preview's widget fills the panel
        ASSERT_NE(panel->preview().widget_preview(), nullptr) << c.type;
        EXPECT_EQ(panel->preview().widget_preview()->parentWidget() != nullptr, true) << c.type;
        // Holds for a widget nested deeper as well, not just for a direct child.
        EXPECT_TRUE(panel->isAncestorOf(panel->preview().widget_preview())) << c.type;
        // the base's Return does nothing
        panel->on_return();
    }
}

// the panel stops where the hex preview does (8 and 64) and never asks for a size it refuses
TEST(PanPreview, HexZoomStaysWithinTheFontRange)
{
    PanPreviewHex panel;
    panel.ini();
    orv::PreviewHex& hex = panel.get_preview();
    // Opened before the first size change, so a refused size at either bound would be recorded.
    LogCaptureScope log;

    // Starts one step below the upper bound: 63 grows to 64, and the next step leaves 64.
    hex.set_font_size(63);
    panel.on_zoom(true);
    EXPECT_EQ(hex.font_size(), 64);
    panel.on_zoom(true);
    EXPECT_EQ(hex.font_size(), 64);

    hex.set_font_size(9);
    panel.on_zoom(false);
    EXPECT_EQ(hex.font_size(), 8);
    panel.on_zoom(false);
    EXPECT_EQ(hex.font_size(), 8);
    panel.on_zoom(true);
    EXPECT_EQ(hex.font_size(), 9);

    // This message would show that a size outside the range had reached the preview; the panel has
    // to stop before that.
    EXPECT_FALSE(log.has(QStringLiteral("private_PreviewHex::set_font_size, szFont:")));
}

TEST(PanPreview, XmlAndTextZoomGrowAndStopShrinkingAtSix)
{
    PanPreviewXml xml;
    xml.ini();
    PanPreviewAsc asc;
    asc.ini();
    for (PanPreview* panel : std::initializer_list<PanPreview*>{&xml, &asc}) {
        // A font set in points reports a pixel size of -1, so the test sets pixels itself. Then 10
        // grows to 11, and 7 shrinks to 6 and stays there.
        QFont f = panel->preview().get_font();
        f.setPixelSize(10);
        panel->preview().set_font(f);
        panel->on_zoom(true);
        EXPECT_EQ(panel->preview().get_font().pixelSize(), 11) << panel->type_as_string().toStdString();
        f.setPixelSize(7);
        panel->preview().set_font(f);
        panel->on_zoom(false);
        EXPECT_EQ(panel->preview().get_font().pixelSize(), 6) << panel->type_as_string().toStdString();
        panel->on_zoom(false);
        EXPECT_EQ(panel->preview().get_font().pixelSize(), 6) << panel->type_as_string().toStdString();
    }
}

TEST(PanPreview, ImageZoomScalesTheView)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(img.save(path));

    PanPreviewImg panel;
    panel.ini();
    panel.resize(400, 300);
    // Size and visibility come before the file, so the view has its real extent when the image is
    // opened.
    panel.show();
    ASSERT_TRUE(panel.preview().open_file(QFileInfo(path)));
    orv::XImageViewer* view = panel.get_preview().img_view();
    ASSERT_NE(view, nullptr);
    const double before = view->get_zoom();
    panel.on_zoom(true);
    // The starting zoom depends on the view, so the check is relative: 2.0 would have to become
    // 2.2. The tolerance scales with it and absorbs rounding.
    EXPECT_NEAR(view->get_zoom(), before * 1.1, before * 1e-6);
    panel.on_zoom(false);
    EXPECT_NEAR(view->get_zoom(), before, before * 1e-6);
}

TEST(PanPreview, StatisticsPanelHasNoZoomAndNoReturn)
{
    PanStats panel;
    panel.ini();
    QWidget* shown = panel.preview().widget_preview();
    ASSERT_NE(shown, nullptr);
    // The zoom of the text panels shows in their font, so an unchanged font means that nothing was
    // zoomed.
    const QFont before = shown->font();
    panel.on_zoom(true);
    panel.on_zoom(false);
    panel.on_return();
    EXPECT_EQ(shown->font(), before);
    EXPECT_FALSE(panel.is_fallback());
}
