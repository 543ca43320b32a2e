// The text preview in a fixture: hits stepped with the arrow keys, Ctrl+click, menu and label.
#include <orv/dadi/XRamLayerGroup.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/viewText/XTextView.h>
#include <orv/lumex/viewText/XTextViewModel.h>
#include <orv/XMemFile.h>

#include <QScrollBar>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using orv::PreviewAscii;
using orv::dadi::XRam;
using orv::viewText::XActiveMark;
using orv::viewText::XTextView;

namespace {

// Owns a text file of 300 numbered lines and a preview that shows it. Test bodies start with the
// file open, its window exposed and its raw bytes in memory, so marks can be placed by byte
// offset.
class PreviewFixture : public ::testing::Test
{
protected:
    // The order matters: ini() comes before widget_preview() is used, since that pointer is null
    // until then. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("hits.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 300; ++i)
            f.write(QStringLiteral("line %1 with a hit here\n").arg(i).toUtf8());
        f.close();
        preview.ini();
        preview.widget_preview()->resize(600, 300);
        preview.widget_preview()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.widget_preview()));
        ASSERT_TRUE(preview.open_file(QFileInfo(path)));
        QCoreApplication::processEvents();
        QFile r(path);
        r.open(QIODevice::ReadOnly);
        bytes = r.readAll();
    }

    // a layer with a mark on every "hit" of the given lines
    orv::dadi::XRamLayer& addHits(unsigned int id, std::initializer_list<int> lines)
    {
        auto& layer = view().renderer.layerGroup.add_layer(id, true);
        for (int line : lines) {
            const long long at = bytes.indexOf(QStringLiteral("line %1 with a hit").arg(line).toUtf8());
            const long long hit = bytes.indexOf("hit", static_cast<int>(at));
            layer.add_mark(XRam(hit, hit + 3));
        }
        return layer;
    }
    XTextView& view() { return preview.get_XTextView(); }
    void key(Qt::Key k) { QTest::keyClick(&view(), k); }
    // Turns a byte position into a viewport point for a mouse event: find the row, scroll to it,
    // then measure the text before the byte. Scrolling comes first because visualRect() answers
    // for the current scroll position. Byte and character counts agree only because the test file
    // is plain ASCII.
    QPoint pointOfByte(long long pos)
    {
        auto* m = view().getTextViewModel();
        const int row = m->logicalRow(static_cast<quint64>(pos));
        view().scrollToRow(row);
        const QRect rect = view().visualRect(m->index(row, 0));
        const QString t = m->stringAtRow(row);
        const int chars =
            static_cast<int>(pos - static_cast<long long>(m->lineInfoAt(static_cast<unsigned int>(row)).posMemory));
        return QPoint(QFontMetrics(view().font()).horizontalAdvance(t.left(chars)) + 3
                          - view().horizontalScrollBar()->value(),
                      rect.center().y());
    }

    // Declared before preview and therefore destroyed after it, so the folder is removed only when
    // the preview is gone.
    QTemporaryDir dir;
    QString path;
    QString text;
    QByteArray bytes;
    PreviewAscii preview;
};

TEST(PreviewAsciiStatic, Extensions)
{
    const auto exts = PreviewAscii::get_text_file_extensions();
    EXPECT_EQ(exts.size(), 73u);
    EXPECT_EQ(exts.count(QStringLiteral("md")), 1u);
    PreviewAscii p;
    EXPECT_TRUE(p.can_handle_file(QFileInfo(QStringLiteral("README.MD"))));
    EXPECT_FALSE(p.can_handle_file(QFileInfo(QStringLiteral("a.zip"))));
    EXPECT_EQ(p.get_category(), 6u);
    EXPECT_EQ(p.widget_preview(), nullptr);
    EXPECT_EQ(p.current_size(), QSize(0, 0));
    EXPECT_TRUE(p.toString().startsWith(QStringLiteral("Text: can handle '")));
}

TEST_F(PreviewFixture, OpenShowsLineCountAndRuler)
{
    EXPECT_EQ(preview.lineInfoText(), QStringLiteral("300"));
    EXPECT_EQ(preview.file_info(), QFileInfo(path));
    EXPECT_EQ(view().count_lines(), 300);
    EXPECT_TRUE(preview.is_ruler());
    bool rulerState = true;
    preview.listenerRuler += [&](bool on) { rulerState = on; };
    preview.set_ruler(false);
    EXPECT_FALSE(preview.is_ruler());
    EXPECT_FALSE(rulerState);

    // The counter is shared by the previews of the process, so the close is checked relative to
    // its value here and not against a fixed number.
    const int opened = PreviewAscii::open_counter();
    preview.close_preview();
    EXPECT_EQ(view().count_lines(), 0);
    EXPECT_EQ(preview.lineInfoText(), QStringLiteral("300"));
    EXPECT_EQ(PreviewAscii::open_counter(), std::max(0, opened - 1));
    EXPECT_FALSE(preview.open_file(QFileInfo(dir.filePath(QStringLiteral("missing.txt")))));
}

TEST_F(PreviewFixture, ArrowKeysStepThroughTheHits)
{
    auto& layer = addHits(PreviewAscii::SEARCH_LAYER_DEFAULT, {0, 150, 299});
    std::vector<int> announced;
    view().listenerActiveMark += [&](const XActiveMark& m) { announced.push_back(m.index); };

    // without an active layer the arrows are swallowed and change nothing
    const int hBefore = view().horizontalScrollBar()->value();
    key(Qt::Key_Right);
    EXPECT_EQ(view().horizontalScrollBar()->value(), hBefore);
    EXPECT_TRUE(announced.empty());

    preview.set_XRamLayer(&layer);
    layer.set_active_mark_first();
    key(Qt::Key_Right);
    EXPECT_EQ(layer.active_mark_index(), 1);
    const int row150 = view().getTextViewModel()->logicalRow(static_cast<quint64>(layer.arMarkRam[1].start));
    EXPECT_TRUE(view().viewport()->rect().intersects(view().visualRect(view().model()->index(row150, 0))));
    key(Qt::Key_Right);
    key(Qt::Key_Right); // stays on the last hit
    EXPECT_EQ(layer.active_mark_index(), 2);
    key(Qt::Key_Left);
    EXPECT_EQ(layer.active_mark_index(), 1);
    // Four presses give four announcements: the press on the last hit announces 2 again, and
    // set_active_mark_first() adds none.
    EXPECT_EQ(announced, (std::vector<int>{1, 2, 2, 1}));
}

TEST_F(PreviewFixture, CtrlClickActivatesTheHitOfTheFirstLayer)
{
    auto& first = addHits(1000, {3});
    // Cleared by hand so that the index 0 expected below has to come from the click.
    first.arMarkRam[0].active = false;
    addHits(1001, {3, 4});
    auto& group = view().renderer.layerGroup;
    group.find_layer(1001)->set_active_mark_index(1);
    int activated = -1;
    preview.listenerActiveLayer += [&](int id) { activated = id; };

    const long long hit = group.find_layer(1000)->arMarkRam[0].start;
    const QPoint pt = pointOfByte(hit + 1);
    QMouseEvent press(QEvent::MouseButtonPress, pt, view().viewport()->mapToGlobal(pt), Qt::LeftButton, Qt::LeftButton,
                      Qt::ControlModifier);
    // Qt delivers the mouse events of a scroll area to its viewport, so the press goes there and
    // not to the view.
    QApplication::sendEvent(view().viewport(), &press);
    EXPECT_EQ(activated, 1000);
    EXPECT_EQ(group.find_layer(1000)->active_mark_index(), 0);
    EXPECT_EQ(group.find_layer(1001)->active_mark_index(), -1);

    // the arrows now step the clicked layer
    key(Qt::Key_Right);
    EXPECT_EQ(group.find_layer(1000)->active_mark_index(), 0);
}

TEST_F(PreviewFixture, ContextMenuAndLabelPosition)
{
    auto titles = [&] {
        // createContextMenu() hands over a menu that the caller deletes. The titles are copied out
        // before the menu goes.
        std::unique_ptr<QMenu> menu(preview.createContextMenu());
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return out;
    };
    EXPECT_EQ(titles(), (QStringList{"Copy all", "|", "Wrap Lines", "Line Info", "|"}));
    preview.add_extra_context_menu([](QMenu& m, const QString& sel) { m.addAction(QStringLiteral("extra ") + sel); });
    // Bytes 0 up to 4 are the word "line" at the start of the file. The selection adds Copy
    // Selection at the top and is passed to the extra menu callback, which gives "extra line".
    view().listenerSelection.fire(XRam(0, 4, XTextView::SELECTION_STANDARD));
    EXPECT_EQ(titles(), (QStringList{"Copy Selection", "Copy all", "|", "Wrap Lines", "Line Info", "|", "extra line"}));

    EXPECT_EQ(preview.get_line_info_pos(), PreviewAscii::LINE_INFO_TOP_RIGHT);
    preview.set_line_info_pos(PreviewAscii::LINE_INFO_HIDDEN);
    EXPECT_EQ(preview.get_line_info_pos(), 0);
    preview.set_line_info_pos(PreviewAscii::LINE_INFO_BOTTOM_RIGHT);
    EXPECT_EQ(preview.get_line_info_pos(), 2);
}

TEST_F(PreviewFixture, WrapAndMemoryText)
{
    preview.set_wrap(true);
    EXPECT_TRUE(preview.is_wrap());
    preview.set_wrap(false);
    EXPECT_FALSE(preview.is_wrap());
    EXPECT_TRUE(preview.set_mem_file(orv::XMemFile("a\nb\nc")));
    // Two line breaks make three lines: the last one counts although no break ends it.
    EXPECT_EQ(view().count_lines(), 3);
    EXPECT_EQ(view().get_string(), QStringLiteral("a\nb\nc"));
}

// Makes the folders of parts one inside the other, each relative to the one before (the whole path
// may be longer than the system takes at once); the folder's descriptor, -1 on failure.
int makeDeepFolder(const QString& base, int levels, const QByteArray& name)
{
    int fd = ::open(QFile::encodeName(base).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < levels && fd >= 0; ++i) {
        const QByteArray part = name + QByteArray::number(i);
        ::mkdirat(fd, part.constData(), 0700);
        // A folder that could not be made shows up here as -1, which ends the loop and becomes the
        // result. The parent is closed after each step, so descriptors do not pile up over 300
        // levels.
        const int next = ::openat(fd, part.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    return fd;
}

// A file whose path is longer than the system takes at once is shown; one that cannot be opened
// says why, in a notice cut to the preview's width (the tool tip holds it whole): no text widens
// the window.
TEST_F(PreviewFixture, LongPathsAreShownOrTheTrueReasonIsToldWithinTheWindow)
{
    const QByteArray part = "level_xxxxxxxxxxxxxxxxxx_";
    const int deep = makeDeepFolder(dir.path(), 300, part);
    ASSERT_GE(deep, 0);
    // Created relative to the deepest folder, since the full path is too long for a single open.
    const int fd = ::openat(deep, "needle.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "needle\n", 7), 7);
    ::close(fd);
    ::close(deep);
    QString deepPath = dir.path();
    for (int i = 0; i < 300; ++i)
        deepPath += QLatin1Char('/') + QString::fromLatin1(part) + QString::number(i);
    // Guards the setup: 300 names of more than 20 characters give over 6000 bytes, above the 4096
    // that PATH_MAX is on Linux.
    ASSERT_GT(QFile::encodeName(deepPath).size(), PATH_MAX);

    // Two kinds of "too long" are kept apart: a path over PATH_MAX made of short names can be
    // walked folder by folder, while a single name of 300 characters exceeds the 255 that common
    // Linux file systems take, so it cannot be opened at all.
    const struct
    {
        const char* name;
        QString path;
        bool opens;
        const char* reason;
    } cases[] = {
        {"a path past the limit", deepPath + QStringLiteral("/needle.txt"), true, ""},
        {"a missing file past the limit", deepPath + QStringLiteral("/missing.txt"), false, "does not exist"},
        {"a name longer than any name", dir.filePath(QString(300, QLatin1Char('n'))), false, "its path is too long"},
        {"a missing file", dir.filePath(QStringLiteral("gone.txt")), false, "does not exist"},
    };
    QWidget* window = preview.widget_preview();
    auto* notice = window->findChild<QLabel*>(QStringLiteral("previewNotice"));
    ASSERT_NE(notice, nullptr);
    for (const auto& c : cases) {
        ASSERT_TRUE(preview.open_file(QFileInfo(path))) << c.name;
        EXPECT_EQ(preview.open_file(QFileInfo(c.path)), c.opens) << c.name;
        QCoreApplication::processEvents();
        EXPECT_LE(window->width(), 600) << c.name;
        // A long label text could raise the minimum width of the layout, so the hint is checked as
        // well as the width the window has now.
        EXPECT_LE(window->minimumSizeHint().width(), 600) << c.name;
        if (c.opens) {
            EXPECT_FALSE(notice->isVisible()) << c.name;
            EXPECT_EQ(view().count_real_lines(), 1) << c.name;
            EXPECT_EQ(view().get_string(), QStringLiteral("needle\n")) << c.name;
            continue;
        }
        EXPECT_TRUE(notice->isVisible()) << c.name;
        EXPECT_TRUE(notice->text().startsWith(QStringLiteral("cannot open: ") + QString::fromLatin1(c.reason)))
            << c.name << ": " << notice->text().left(200).toStdString();
        EXPECT_LE(notice->width(), 600) << c.name;
        EXPECT_EQ(notice->toolTip(), QStringLiteral("cannot open: %1\n%2").arg(QString::fromLatin1(c.reason), c.path))
            << c.name;
    }
}

} // namespace
