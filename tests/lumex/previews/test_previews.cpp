/*
 * Runs the hex and the image preview as real widgets against files in a temporary folder and
 * against memory blocks. Each fixture calls ini(), then sizes and shows its widget before a test
 * body runs, because painting, scrolling and zoom depend on the widget's geometry. The hex tests
 * read results from the line model, which splits the data into lines of 16 bytes, and from the
 * scroll pane; the image tests read size and zoom from the image view. The two differ after a
 * failed open: the hex model ends up empty, while the image view keeps its earlier image.
 */
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/XMemFile.h>
#include <orv/lumex/PreviewHex.h>
#include <orv/lumex/PreviewImage.h>
#include <orv/lumex/d2/XImageViewer.h>
#include <orv/lumex/lwComponents/LWLabel.h>
#include <orv/lumex/filePreview/hexViewer/LineComponent.h>
#include <orv/lumex/filePreview/hexViewer/MemMapModel.h>
#include <orv/lumex/panel/XScrollPane.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <unistd.h>

using namespace orv;

namespace {

// Returns an empty string when the file cannot be opened for writing. Otherwise the data has been
// flushed by the time the caller gets the path, since the QFile destructor closes the file.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

class HexFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        hex.ini();
        hex.widget_preview()->resize(700, 400);
        hex.widget_preview()->show();
        QApplication::processEvents();
    }
    // repaint() paints at once, without waiting for the event loop, so the statement after it
    // already sees what painting did.
    void paint() { hex.line_view()->repaint(); }

    QTemporaryDir dir;
    PreviewHex hex;
};

} // namespace

TEST_F(HexFixture, IdentityAndExtensions)
{
    EXPECT_EQ(hex.type(), "PreviewHex");
    EXPECT_EQ(hex.get_category(), 2u);
    EXPECT_EQ(hex.file_extentions_as_string(), "*,");
    EXPECT_EQ(hex.toString(), "Hex: can handle *");
    EXPECT_TRUE(hex.can_handle_file(QFileInfo("/x/y.zip")));
}

TEST_F(HexFixture, OpenReportsTheRealResult)
{
    const QString small = writeFile(dir, "small.bin", QByteArray("ABCDEFGHIJKLMNOPQ"));
    const QString empty = writeFile(dir, "empty.bin", QByteArray());
    const int before = Preview::open_counter();

    EXPECT_TRUE(hex.open_file(QFileInfo(small)));
    // 17 bytes make one full line of 16 and a second line with the single byte Q.
    EXPECT_EQ(hex.model().size(), 2u);
    EXPECT_EQ(hex.model().getAt(1), QByteArray("Q"));
    paint();

    EXPECT_FALSE(hex.open_file(QFileInfo(dir.path())));
    EXPECT_TRUE(hex.model().isEmpty());
    EXPECT_FALSE(hex.open_file(QFileInfo(empty)));
    EXPECT_FALSE(hex.open_file(QFileInfo(dir.filePath("missing.bin"))));
    EXPECT_TRUE(hex.model().isEmpty());
    paint(); // the empty picture

    // The three failed opens count like the good one, so the sum is 4; the ten closes then stop at
    // 0.
    EXPECT_EQ(Preview::open_counter(), before + 4);
    for (int i = 0; i < 10; ++i)
        hex.close_preview();
    EXPECT_EQ(Preview::open_counter(), 0);
}

TEST_F(HexFixture, DroppedFileOpens)
{
    const QString path = writeFile(dir, "dropped.bin", QByteArray(33, 'd'));
    // what the view's drop mix-in reports for a dropped local file
    hex.line_view()->listenerFileInfo.fire(QFileInfo(path));
    EXPECT_EQ(hex.model().size(), 3u);
    EXPECT_EQ(hex.file_info().fileName(), "dropped.bin");
}

TEST_F(HexFixture, FontSizeLimits)
{
    // 7 and 65 are refused and leave the size at 16; 64 is still accepted and gives a line height
    // of 64 + 2.
    hex.set_font_size(7);
    EXPECT_EQ(hex.font_size(), 16);
    hex.set_font_size(65);
    EXPECT_EQ(hex.font_size(), 16);
    hex.set_font_size(64);
    EXPECT_EQ(hex.font_size(), 64);
    EXPECT_EQ(hex.line_view()->lineHeight, 66);
}

TEST_F(HexFixture, MemoryBlockAndClose)
{
    EXPECT_TRUE(hex.set_mem_file(XMemFile(QByteArray(40, 'z'))));
    EXPECT_EQ(hex.model().size(), 3u);
    paint();
    hex.close_preview();
    EXPECT_TRUE(hex.model().isEmpty());
}

TEST_F(HexFixture, SparseFileOfThreeGigabytes)
{
    const QString path = dir.filePath("sparse.bin");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Sets the length without writing the data; only the last byte is written, as Z. The size
        // lies above 2147483647, the largest signed 32 bit number, so offsets and line positions
        // have to be wider than that.
        ASSERT_EQ(ftruncate(f.handle(), 3000000000LL), 0);
        ASSERT_TRUE(f.seek(3000000000LL - 1));
        f.write("Z", 1);
    }
    ASSERT_TRUE(hex.open_file(QFileInfo(path)));
    // 3000000000 / 16 is exactly 187500000, so the last line is a full one ending in Z.
    EXPECT_EQ(hex.model().size(), 187500000u);
    hex.scroll_to_end();
    paint();
    const quint64 first = hex.line_view()->firstVisibleLine();
    const unsigned shown = hex.line_view()->getLinesPerClientRect();
    EXPECT_LE(first, 187500000u - 1);
    EXPECT_GE(first + shown, 187500000u); // the last line is on screen
    EXPECT_EQ(hex.model().getAt(187500000u - 1).right(1), QByteArray("Z"));
    hex.close_preview();
}

TEST_F(HexFixture, FileCutWhileShownGivesAShorterView)
{
    const long page = sysconf(_SC_PAGESIZE);
    const QString path = writeFile(dir, "cut.bin", QByteArray(int(page * 8), 'c'));
    ASSERT_TRUE(hex.open_file(QFileInfo(path)));
    paint();
    // Eight pages become one while the file is open. With pages of 4096 bytes the model goes from
    // 2048 lines to 256.
    ASSERT_EQ(truncate(path.toLocal8Bit().constData(), page), 0);
    // The end lies in the part that was cut off, so the paint that follows is the one that touches
    // the lost pages.
    hex.scroll_to_end();
    paint(); // reads past the new end: caught, no SIGBUS death
    // The shorter length is not expected straight after the paint, so the test waits until the
    // model reports it.
    orvtest::processUntil([&] { return hex.model().size() == quint64(page) / 16; });
    EXPECT_EQ(hex.model().size(), quint64(page) / 16);
    paint();
}

TEST_F(HexFixture, WheelScrollsByALineOrZoomsWithControl)
{
    ASSERT_TRUE(hex.open_file(QFileInfo(writeFile(dir, "lines.bin", QByteArray(16 * 500, 'w')))));
    // a real wheel turn over the lines is passed up to the top panel; a synthetic one is not
    QWidget* view = hex.widget_preview();
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        const QPoint pos(20, 20);
        QWheelEvent e(QPointF(pos), QPointF(view->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &e);
    };
    wheel(-120, Qt::NoModifier);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(hex.scroll_pane()->getPosV(), 2);
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(hex.scroll_pane()->getPosV(), 1);
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(hex.font_size(), 17);
    // Zooming by wheel stops at 48 although set_font_size() itself accepts 64.
    hex.set_font_size(48);
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(hex.font_size(), 48);
}

// ---- image preview

namespace {

class ImageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        img.ini();
        img.widget_preview()->resize(400, 300);
        img.widget_preview()->show();
        QApplication::processEvents();
    }
    QString png(const QString& name, QSize size)
    {
        QImage i(size, QImage::Format_RGB32);
        i.fill(Qt::darkCyan);
        const QString path = dir.filePath(name);
        return i.save(path) ? path : QString();
    }

    QTemporaryDir dir;
    PreviewImage img;
};

} // namespace

TEST_F(ImageFixture, FirstShowingPicksOneToOneOrFit)
{
    ASSERT_TRUE(img.open_file(QFileInfo(png("small.png", {100, 100}))));
    img.post_first_time_visibilty_action();
    EXPECT_DOUBLE_EQ(img.img_view()->get_zoom(), 1.0);

    ASSERT_TRUE(img.open_file(QFileInfo(png("big.png", {1000, 800}))));
    img.post_first_time_visibilty_action();
    // The width would allow 400 / 1000 = 0.4 and the height 300 / 800 = 0.375; the smaller one
    // shows the whole image. The 100 by 100 image above fits as it is and stays at 1.
    EXPECT_NEAR(img.img_view()->get_zoom(), 300.0 / 800.0, 1e-9);
    EXPECT_EQ(img.img_view()->infoLabel()->text(), "1000x800");
}

TEST_F(ImageFixture, BadFilesKeepThePreviousImage)
{
    ASSERT_TRUE(img.open_file(QFileInfo(png("good.png", {64, 32}))));
    const QString bogus = writeFile(dir, "x.png", QByteArray("no image data"));
    EXPECT_FALSE(img.open_file(QFileInfo(bogus)));
    EXPECT_FALSE(img.open_file(QFileInfo(dir.filePath("missing.png"))));
    EXPECT_EQ(img.img_view()->get_image_size(), QSize(64, 32));
    // The file info names the last attempt even though the picture shown is still good.png.
    EXPECT_EQ(img.file_info().fileName(), "missing.png");
}

TEST_F(ImageFixture, MemoryBlocks)
{
    // An empty block is accepted and clears the view, so the image size becomes invalid.
    EXPECT_TRUE(img.set_mem_file(XMemFile()));
    EXPECT_FALSE(img.img_view()->get_image_size().isValid());
    QImage i(30, 10, QImage::Format_RGB32);
    i.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(i.save(&buffer, "PNG"));
    EXPECT_TRUE(img.set_mem_file(XMemFile(bytes)));
    EXPECT_EQ(img.img_view()->get_image_size(), QSize(30, 10));
    img.close_preview(); // the sink keeps only its small placeholder
    EXPECT_NE(img.img_view()->get_image_size(), QSize(30, 10));
}

TEST_F(ImageFixture, Identity)
{
    EXPECT_EQ(img.get_category(), 16u);
    EXPECT_TRUE(img.can_handle_file(QFileInfo("a/b/PHOTO.JPG")));
    EXPECT_FALSE(img.can_handle_file(QFileInfo("a/b/c.zip")));
    EXPECT_EQ(img.get_file_extensions().size(), 11u);
}
