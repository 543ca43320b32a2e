/*
 * Checks that a scroll pane takes its ranges from the row and column counts of its child, and that
 * an image child zooms and fits within its limits. Most tests create the child with new, pass it
 * to a pane on the stack and do not delete it themselves. They then move the pane and read the
 * position back, from the pane or through the child's link to it.
 */
#include <gtest/gtest.h>

#include <orv/lumex/panel/BasicScrollChild.h>
#include <orv/lumex/panel/XScrollImage.h>
#include <orv/lumex/panel/XScrollPane.h>

#include <QScrollBar>

using namespace orv;

namespace {

// Child whose counts are plain fields. They are set before the pane is constructed, as
// NamedPositions does, so that the pane starts with the right ranges.
class Rows : public BasicScrollChild
{
public:
    int getRows() const override { return rows; }
    int getColumns() const override { return columns; }
    unsigned getLinesPerClientRect() const override { return lines; }
    int rows = 101;
    int columns = 6;
    unsigned lines = 10;
};

} // namespace

TEST(ScrollPane, RangesFollowTheChild)
{
    auto* child = new Rows;
    XScrollPane pane(child);
    EXPECT_EQ(child->scrollPane, &pane);
    // Positions count from 0, so 101 rows end at 100 and 6 columns at 5.
    EXPECT_EQ(pane.scrollBarV()->maximum(), 100);
    EXPECT_EQ(pane.scrollBarH()->maximum(), 5);
    pane.scrollToPos(10, 20); // 10 is outside the horizontal range
    // One coordinate out of range drops the whole request: 20 would be a valid row, yet the
    // vertical position stays 0 too.
    EXPECT_EQ(pane.getPosV(), 0);
    EXPECT_EQ(pane.getPosH(), 0);
    pane.scrollToPos(3, 20);
    EXPECT_EQ(pane.getPosV(), 20);
    EXPECT_EQ(child->getPosV(), 20);
    // An absolute position beyond 100 is ignored, whereas the relative move below is cut to the
    // range: 20 + 1000 ends at 100.
    pane.scrollToPosV(200);
    EXPECT_EQ(pane.getPosV(), 20);
    pane.scrollRelative(1000);
    EXPECT_EQ(pane.getPosV(), 100);
}

TEST(ScrollPane, NamedPositions)
{
    struct Case
    {
        int rows;
        unsigned lines;
        SCROLL_POS pos;
        int expected;
    };
    // M is the last row, rows - 1. The bottom page starts at M - lines + 2, but not below 0: 100 -
    // 10 + 2 = 92.
    const Case cases[] = {
        {4, 10, SCROLL_BOTTOM_PAGE, 0},        // M = 3: 3 - 10 + 2 < 0
        {101, 5, SCROLL_BOTTOM_HALF_PAGE, 98}, // M = 100
        {101, 5, SCROLL_BOTTOM, 100},          {101, 5, SCROLL_TOP, 0}, {101, 10, SCROLL_BOTTOM_PAGE, 92},
    };
    for (const Case& c : cases) {
        auto* child = new Rows;
        child->rows = c.rows;
        child->lines = c.lines;
        XScrollPane pane(child);
        pane.scrollToPos(SCROLL_POS(1));
        pane.scrollToPos(c.pos);
        EXPECT_EQ(pane.getPosV(), c.expected) << c.rows << " " << c.lines << " " << int(c.pos);
    }
}

TEST(ScrollPane, ChildWithoutPaneReadsZero)
{
    Rows child;
    EXPECT_EQ(child.getPosH(), 0);
    EXPECT_EQ(child.getPosV(), 0);
}

TEST(ScrollImage, ZoomSteps)
{
    auto* img = new XScrollImage;
    XScrollPane pane(img);
    EXPECT_FALSE(img->hasValidImage());
    float z = 1.0f;
    for (int i = 0; i < 10; ++i)
        z = img->zoom(true);
    // Ten steps by a factor of 1.2 from 1.0: 1.2 to the power of 10 is about 6.19. Zooming works
    // without an image.
    EXPECT_FLOAT_EQ(z, 6.1917367f);
    for (int i = 0; i < 7; ++i)
        z = img->zoom(true);
    // Seventeen steps would give about 22.2, so the upper limit of 20 holds.
    EXPECT_FLOAT_EQ(z, 20.0f);
    for (int i = 0; i < 40; ++i)
        z = img->zoom(false);
    EXPECT_FLOAT_EQ(z, 0.05f);
}

TEST(ScrollImage, FitInFrame)
{
    auto* img = new XScrollImage;
    XScrollPane pane(img);
    img->resize(400, 400);
    img->setZoom(3.0f);
    img->onFitInFrame(); // no image: nothing changes
    EXPECT_FLOAT_EQ(img->zoom(), 3.0f);
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(Qt::green);
    img->setImage(picture);
    img->onFitInFrame();
    // The smaller ratio decides, so that the whole picture fits: 400 / 1000 = 0.4 for the width,
    // 400 / 500 = 0.8 for the height.
    EXPECT_FLOAT_EQ(img->zoom(), 0.4f);
}
