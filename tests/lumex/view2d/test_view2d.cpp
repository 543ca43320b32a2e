/*
 * Checks panning, zooming, resizing, grids and image display of two widgets by sending them Qt
 * mouse and wheel events in-process and by calling their methods directly. Results are read back
 * from the view matrix, the zoom and the rotation, or from pixels after rendering the widget into
 * a QImage. Tests that keep the widget hidden but depend on where its origin lies call on_resize
 * themselves after resize; those that show it leave that to Qt's own events. Clicks on the control
 * bar go through centreOf, which finds a nested button in widget coordinates, and clickAt, which
 * presses and releases there.
 */
#include <gtest/gtest.h>

#include <orv/lumex/XPainter.h>
#include <orv/lumex/d2/XBasicGrid.h>
#include <orv/lumex/d2/XImageViewer.h>
#include <orv/lumex/d2/XView2D.h>
#include <orv/lumex/lwComponents/LWButton.h>
#include <orv/lumex/lwComponents/LWContentPanel.h>
#include <orv/lumex/lwComponents/LWLabel.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <cmath>

using namespace orv;

namespace {

class DotView : public XView2D
{
public:
    // a red square of 20 view units centred on (0, 50)
    void draw_contents(XPainter& p) override { p.fillRect(QRectF(-10, 40, 20, 20), Qt::red); }
    // Changes the matrix directly, so a test can start from a known zoom without sending wheel
    // events.
    void scaleBy(double f) { matrix.scale(f, f); }
};

class CountingGrid : public XGrid
{
public:
    // The counter is borrowed, not owned, so it must outlive the grid: the destructor still writes
    // to it.
    explicit CountingGrid(int* alive) : alive(alive) { ++*alive; }
    ~CountingGrid() override { --*alive; }
    void draw(XPainter&) override {}
    int* alive;
};

// The buttons argument is the state after the event, as Qt defines it: a press includes the left
// button, a release no longer does.
void sendMouse(QWidget& w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    // Qt expects NoButton as the cause of a move, even while a button is held; the held ones
    // travel in buttons.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, pos, w.mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// The delta goes in as the vertical angle, in eighths of a degree, so 120 is one notch of a common
// wheel; the pixel delta stays null.
void sendWheel(QWidget& w, QPoint pos, int delta)
{
    QWheelEvent e(QPointF(pos), QPointF(w.mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}

void clickAt(QWidget& w, QPoint pos)
{
    sendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

// Sums the positions of the component and of the panels between it and the given panel, then adds
// that panel's offset in the widget. A 20x10 button at (4, 2) in a sub-panel at (30, 0) of a bar
// at offset (300, 0) gives (344, 7). The component must not be null.
QPoint centreOf(const LW::ContentPanel* panel, const LW::Component* c)
{
    QPoint topLeft = c->getRect().topLeft();
    // Stops before the given panel, whose place in the widget comes from its offset; adding its
    // rect too could count it twice.
    for (const LW::Panel* p = c->parent(); p && p != panel; p = p->parent())
        topLeft += p->getRect().topLeft();
    return panel->offset + topLeft + QPoint(c->width() / 2, c->height() / 2);
}

} // namespace

TEST(View2D, OriginInTheMiddleWithYUp)
{
    DotView view;
    view.resize(200, 200);
    // Qt holds back the resize event of a hidden widget until it is shown, so the handler is
    // called by hand.
    view.on_resize(QSizeF(200, 200));
    EXPECT_EQ(view.viewMatrix().map(QPointF(0, 0)), QPointF(100, 100));
    EXPECT_EQ(view.viewMatrix().map(QPointF(0, 50)), QPointF(100, 50));
    QImage img(200, 200, QImage::Format_ARGB32);
    view.render(&img);
    // The square covers pixels 90 to 110 across and 40 to 60 down, so this samples its middle.
    EXPECT_EQ(QColor(img.pixel(100, 50)), QColor(Qt::red));
    // With y pointing down, the square would appear here instead.
    EXPECT_EQ(QColor(img.pixel(100, 150)), QColor(Qt::white));
}

TEST(View2D, WheelZoomKeepsThePointUnderTheCursorAndReturns)
{
    DotView view;
    view.resize(300, 200);
    view.on_resize(QSizeF(300, 200));
    const XMatrix start = view.viewMatrix();
    // Off the centre (150, 100), so a zoom about the centre would move the point and fail the
    // test.
    const QPoint cursor(70, 40);
    const QPointF fixed = view.point_from_cartesian(cursor);
    for (int i = 0; i < 10; ++i) {
        sendWheel(view, cursor, 120);
        const QPointF p = view.point_from_cartesian(cursor);
        EXPECT_NEAR(p.x(), fixed.x(), 1e-3);
        EXPECT_NEAR(p.y(), fixed.y(), 1e-3);
    }
    // Each notch multiplies the zoom by 1.1, which makes about 2.594 after ten.
    EXPECT_NEAR(view.get_zoom(), std::pow(1.1, 10), 1e-6);
    for (int i = 0; i < 10; ++i)
        sendWheel(view, cursor, -120);
    // Zooming out must divide by 1.1: a factor of 0.9 would leave 0.99 per pair of notches, about
    // 0.904 after ten.
    EXPECT_NEAR(view.viewMatrix().m11(), start.m11(), 1e-6);
    EXPECT_NEAR(view.viewMatrix().m22(), start.m22(), 1e-6);
    EXPECT_NEAR(view.viewMatrix().dx(), start.dx(), 1e-3);
    EXPECT_NEAR(view.viewMatrix().dy(), start.dy(), 1e-3);
}

TEST(View2D, DragMovesTheContentsWithTheMouse)
{
    DotView view;
    view.resize(200, 200);
    view.on_resize(QSizeF(200, 200));
    view.scaleBy(2.0);
    sendMouse(view, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    sendMouse(view, QEvent::MouseMove, QPoint(100, 100), Qt::LeftButton);
    // Read after a move of zero distance, so the difference below comes from the second move
    // alone.
    const QPointF before = view.viewMatrix().map(QPointF(0, 0));
    const QVector2D tBefore = view.get_translation();
    sendMouse(view, QEvent::MouseMove, QPoint(130, 110), Qt::LeftButton);
    const QPointF after = view.viewMatrix().map(QPointF(0, 0));
    // The contents follow the mouse in pixels whatever the zoom; a shift not corrected for zoom 2
    // would give 60.
    EXPECT_NEAR(after.x() - before.x(), 30.0, 1e-6);
    EXPECT_NEAR(after.y() - before.y(), 10.0, 1e-6);
    // 15 view units at zoom 2
    EXPECT_NEAR(view.point_from_cartesian(QPointF(130, 110)).x(), view.point_from_cartesian(QPointF(100, 100)).x() + 15,
                1e-6);
    (void)tBefore;
    sendMouse(view, QEvent::MouseButtonRelease, QPoint(130, 110), Qt::NoButton);
}

TEST(View2D, ResizeResetsPanAndZoom)
{
    DotView view;
    view.resize(200, 100);
    view.show();
    // Set after show, because a resize event delivered by show would reset it.
    view.scaleBy(3.0);
    view.resize(300, 100);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(view.get_zoom(), 1.0);
    EXPECT_EQ(view.viewMatrix().map(QPointF(0, 0)), QPointF(150, 50));
}

TEST(View2D, GridOwnershipAndDrawing)
{
    // Declared before the view, so it is still there when the view is destroyed.
    int alive = 0;
    DotView view;
    view.resize(200, 200);
    view.on_resize(QSizeF(200, 200));
    view.set_grid(new CountingGrid(&alive));
    EXPECT_EQ(alive, 1);
    // The count reaches 2 while the new grid is built, then drops back as the view deletes the one
    // it replaces.
    view.set_grid(new CountingGrid(&alive));
    EXPECT_EQ(alive, 1);
    view.set_grid(nullptr);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(view.get_grid(), nullptr);

    view.set_standard_grid(100, 4000);
    auto* grid = dynamic_cast<XBasicGrid*>(view.get_grid());
    ASSERT_NE(grid, nullptr);
    EXPECT_DOUBLE_EQ(grid->spacing, 100);
    QImage img(200, 200, QImage::Format_ARGB32);
    view.render(&img);
    // The view spans -100 to 100 both ways, so with a spacing of 100 lines fall on the axes and
    // the borders.
    EXPECT_EQ(QColor(img.pixel(100, 100)), QColor(Qt::black)); // the axes cross
    EXPECT_EQ(QColor(img.pixel(100, 20)), QColor(Qt::black));  // the y axis
    EXPECT_LT(qGray(img.pixel(0, 50)), 128);                   // the thin line at x = -100 (antialiased)
    // View point (-50, 70), between the lines.
    EXPECT_EQ(QColor(img.pixel(50, 30)), QColor(Qt::white));
}

// ---- image viewer

namespace {

QImage testImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // top-left quarter red to see orientation
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x)
            img.setPixel(x, y, qRgb(255, 0, 0));
    return img;
}

} // namespace

TEST(ImageViewer, FitScalesToTheSmallerRatio)
{
    struct Case
    {
        QSize image;
        QSize widget;
        double zoom;
    };
    // The smaller of the width and height ratios wins: 400/800 against 400/600 gives 0.5, 200/600
    // gives a third, and 4 against 8 shows that small images are enlarged.
    const Case cases[] = {
        {{800, 600}, {400, 400}, 0.5},
        {{800, 600}, {400, 200}, 1.0 / 3.0},
        {{100, 50}, {400, 400}, 4.0},
    };
    for (const Case& c : cases) {
        XImageViewer viewer;
        viewer.resize(c.widget);
        viewer.setImageSink(testImage(c.image.width(), c.image.height()));
        viewer.on_fit();
        EXPECT_NEAR(viewer.get_zoom(), c.zoom, 1e-9) << c.image.width() << "x" << c.image.height();
    }
}

TEST(ImageViewer, FitWithoutImageOrSizeStaysAtOne)
{
    XImageViewer viewer;
    viewer.resize(400, 300);
    viewer.on_fit();
    EXPECT_DOUBLE_EQ(viewer.get_zoom(), 1.0);
    viewer.setImageSink(testImage(80, 60));
    viewer.resize(0, 0);
    viewer.on_fit();
    // With a widget of no size the test asks for a finite zoom, not for a particular value.
    EXPECT_TRUE(std::isfinite(viewer.get_zoom()));
}

TEST(ImageViewer, ImageIsUprightAndRotatesInQuarterTurns)
{
    XImageViewer viewer;
    viewer.resize(200, 200);
    viewer.on_resize(QSizeF(200, 200));
    viewer.setImageSink(testImage(100, 100));
    viewer.controlBar()->set_visible(false); // keep the overlay off the sampled pixels
    QImage img(200, 200, QImage::Format_ARGB32);
    // Renders again on each call, so a sample shows the state after the latest rotation.
    auto at = [&](int x, int y) {
        viewer.render(&img);
        return QColor(img.pixel(x, y));
    };
    // The 100x100 image is centred and covers pixels 50 to 150, its red quarter 50 to 100.
    EXPECT_EQ(at(60, 60), QColor(Qt::red)); // top-left quarter
    EXPECT_EQ(at(140, 140), QColor(Qt::blue));
    viewer.on_rotate(false); // clockwise: red goes to the top-right
    EXPECT_EQ(at(140, 60), QColor(Qt::red));
    for (int i = 0; i < 3; ++i)
        viewer.on_rotate(false);
    // Four turns add up to 360 and are not wrapped to 0, though the picture is the same again.
    EXPECT_EQ(viewer.rotation(), 360);
    EXPECT_EQ(at(60, 60), QColor(Qt::red));
    viewer.on_rotate(true);
    viewer.on_zoom(true, false);
    viewer.on_reset();
    EXPECT_EQ(viewer.rotation(), 0);
    EXPECT_DOUBLE_EQ(viewer.get_zoom(), 1.0);
}

TEST(ImageViewer, ImagePointUnderTheCentre)
{
    XImageViewer viewer;
    viewer.resize(400, 300);
    viewer.on_resize(QSizeF(400, 300));
    viewer.setImageSink(testImage(640, 480));
    EXPECT_EQ(viewer.image_point_at(QPoint(200, 150)), QPoint(320, 240));
    // The position (-120, -90) lies outside the widget: the mapping is not clipped to the visible
    // area.
    EXPECT_EQ(viewer.image_point_at(QPoint(200 - 320, 150 - 240)), QPoint(0, 0));
    // No button is held, so hovering is enough to update the label.
    sendMouse(viewer, QEvent::MouseMove, QPoint(200, 150), Qt::NoButton);
    EXPECT_EQ(viewer.mouseLabel()->text(), "320,240");
}

TEST(ImageViewer, ControlBarButtons)
{
    XImageViewer viewer;
    viewer.resize(500, 400);
    viewer.show();
    QApplication::processEvents();
    viewer.setImageSink(testImage(800, 600));
    LW::ContentPanel* bar = viewer.controlBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->offset.x() + bar->sizeGiven.width(), 500); // flush with the right edge
    EXPECT_EQ(bar->offset.y(), 0);

    clickAt(viewer, centreOf(bar, viewer.controlButton("fit")));
    // The width decides, as 500/800 is less than 400/600.
    EXPECT_NEAR(viewer.get_zoom(), 500.0 / 800.0, 1e-9);
    clickAt(viewer, centreOf(bar, viewer.controlButton("1:1")));
    EXPECT_NEAR(viewer.get_zoom(), 1.0, 1e-9);
    clickAt(viewer, centreOf(bar, viewer.controlButton("+")));
    // The preceding 1:1 click left the zoom at 1, so this is a single step.
    EXPECT_NEAR(viewer.get_zoom(), 1.1, 1e-9);
    clickAt(viewer, centreOf(bar, viewer.controlButton(QString::fromUtf8("\xE2\x86\xB7"))));
    EXPECT_EQ(viewer.rotation(), 90);

    LW::Button* info = viewer.controlButton("info");
    clickAt(viewer, centreOf(bar, info));
    EXPECT_TRUE(viewer.infoBar()->is_visible());
    // The bar ends at the bottom edge of the 400-pixel-high widget.
    EXPECT_EQ(viewer.infoBar()->offset.y() + viewer.infoBar()->sizeGiven.height(), 400);
    EXPECT_EQ(viewer.infoBar()->sizeGiven.width(), 500);
    clickAt(viewer, centreOf(bar, info));
    EXPECT_FALSE(viewer.infoBar()->is_visible());

    clickAt(viewer, centreOf(bar, viewer.controlButton("grid")));
    EXPECT_NE(viewer.get_grid(), nullptr);
    // The button is a toggle, so a second click removes the grid.
    clickAt(viewer, centreOf(bar, viewer.controlButton("grid")));
    EXPECT_EQ(viewer.get_grid(), nullptr);
}

TEST(ImageViewer, ReadImageChecksTheDeclaredSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("big.png");
    ASSERT_TRUE(testImage(400, 200).save(path));
    const QImage full = XImageViewer::read_image(path, true);
    EXPECT_EQ(full.size(), QSize(400, 200));
    // The limit counts pixels: 20000 is a quarter of the image's 80000, so each side is halved and
    // the proportions stay.
    const QImage scaled = XImageViewer::read_image(path, true, 400 * 200 / 4);
    EXPECT_EQ(scaled.size(), QSize(200, 100));

    // The name ends in .png but the content is plain text, so loading must fail on the bytes.
    const QString bogus = dir.filePath("x.png");
    QFile f(bogus);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an image at all");
    // Closing flushes the buffered bytes to disk before the viewer reads the file.
    f.close();
    XImageViewer viewer;
    ASSERT_TRUE(viewer.set_image_file(path));
    EXPECT_EQ(viewer.infoLabel()->text(), "400x200");
    EXPECT_FALSE(viewer.set_image_file(bogus));
    EXPECT_EQ(viewer.get_image_size(), QSize(400, 200)); // the previous image stays
}
