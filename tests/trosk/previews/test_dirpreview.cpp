// The directory previews: the table's sort and hidden flag, the simple report and the recursive
// count, which follows no link loop.
#include "DirFixture.h"

#include "common/ProcessUntil.h"

#include "dir/LimitedPreviewContainer.h"
#include "dir/PanThumb.h"
#include "dir/PanelThumbs.h"
#include "dir/PreviewDir.h"
#include "dir/PreviewDirSimple.h"
#include "dir/impl/PDirInfo.h"
#include "dir/ContextPreviews.h"
#include "dir/FolderTable.h"
#include "dir/FolderTableModel.h"

#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XElidedLabel.h>
#include <orv/lumex/XLabel.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QProcess>

#include <functional>
#include <memory>

namespace {

using orvtest::processUntil;

// Checks the folder previews on small trees in temporary folders: the table with its sorting,
// hidden flag and listeners, the HTML report of direct entries, the recursive count, the
// thumbnails, and the choice of preview for a selected entry. The helpers read the listing both
// through entries() and through the table's model, so that data and display can be compared. A
// preview is set up with ini() before it opens a folder. Scans and tile loading end later, so
// their results are awaited with processUntil before they are read.
QStringList names(const troskar::PreviewDir& p)
{
    QStringList out;
    for (const QFileInfo& fi : p.entries())
        out << fi.fileName();
    return out;
}

// what a cell of the table shows
QVariant cell(troskar::PreviewDir& p, int row, int column, int role = Qt::DisplayRole)
{
    QAbstractItemModel* m = p.table()->model();
    return m->data(m->index(row, column), role);
}

// Reads the first column through the model, independently of entries(), so a table that wasn't
// updated after a sort shows up as a difference.
QStringList tableNames(troskar::PreviewDir& p)
{
    QStringList out;
    for (int r = 0; r < p.table()->rowCount(); ++r)
        out << cell(p, r, 0).toString();
    return out;
}

// "up", "down" or "" for the arrow of a header section
QString arrow(troskar::PreviewDir& p, int column)
{
    // The model delivers the sort arrow as header decoration; a column that isn't the sort column
    // has none, which gives the empty string.
    const QIcon icon = p.table()->model()->headerData(column, Qt::Horizontal, Qt::DecorationRole).value<QIcon>();
    if (icon.isNull())
        return QString();
    const QImage img = icon.pixmap(16, 16).toImage();
    // The arrows are told apart by their picture: both sides are rendered at 16x16 and compared as
    // images. An icon that matches neither file ends as "?", which can't be mistaken for a missing
    // arrow.
    if (img == QIcon(QStringLiteral(":/res/icons/arrow-up.png")).pixmap(16, 16).toImage())
        return QStringLiteral("up");
    if (img == QIcon(QStringLiteral(":/res/icons/arrow-down.png")).pixmap(16, 16).toImage())
        return QStringLiteral("down");
    return QStringLiteral("?");
}

// the number of lines find prints for the folder and its arguments
long long findCount(const QString& dir, const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("find"), QStringList{dir} + args);
    // A find that can't start, takes longer than 30 seconds or reports an error yields -1, which
    // no real count can be, so a partial listing is never compared.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    // Counts one newline per path, which holds as long as no name in the tree contains a newline
    // itself.
    return p.readAllStandardOutput().count('\n');
}

} // namespace

// One preview goes through the steps in order, so each step starts from the sort state the one
// before left. A click on another column sorts by it in that column's own stored direction; a
// click on the current column reverses it. Column 1 is clicked twice and goes from 300, 200, 100
// bytes to 100, 200, 300.
TEST(PreviewDirTable, SortsByHeaderClicksWithFoldersFirst)
{
    DirFixture fx;
    ASSERT_TRUE(fx.isValid());
    troskar::PreviewDir p;
    p.ini();
    ASSERT_TRUE(p.open_file(QFileInfo(fx.path())));

    struct Step
    {
        int click; // -1: none
        QStringList order;
        int arrowColumn;
        const char* arrowKind;
    };
    // The orders follow from the fixture: alpha.txt, mid.bin and Zeta.txt have 100, 200 and 300
    // bytes and times 1, 2 and 3 hours after its base. The folders are set to 10 and 20 hours, so
    // B_dir is newer than a_dir.
    const Step steps[] = {
        // by name, case ignored
        {-1, {"a_dir", "B_dir", "alpha.txt", "mid.bin", "Zeta.txt"}, 0, "down"},
        // by size, largest first, the arrow opposite to the flag
        {1, {"a_dir", "B_dir", "Zeta.txt", "mid.bin", "alpha.txt"}, 1, "up"},
        // again: reversed, folders stay first
        {1, {"B_dir", "a_dir", "alpha.txt", "mid.bin", "Zeta.txt"}, 1, "down"},
        // by time under the date column's own flag: newest first
        {2, {"B_dir", "a_dir", "Zeta.txt", "mid.bin", "alpha.txt"}, 2, "up"},
        // back to the name column, whose flag the other clicks left alone
        {0, {"a_dir", "B_dir", "alpha.txt", "mid.bin", "Zeta.txt"}, 0, "down"},
        {0, {"B_dir", "a_dir", "Zeta.txt", "mid.bin", "alpha.txt"}, 0, "up"},
    };
    for (const Step& s : steps) {
        if (s.click >= 0)
            emit p.table()->horizontalHeader()->sectionClicked(s.click); // as the user's click
        EXPECT_EQ(names(p), s.order) << "click " << s.click;
        EXPECT_EQ(tableNames(p), s.order) << "click " << s.click;
        EXPECT_EQ(arrow(p, s.arrowColumn), QString::fromLatin1(s.arrowKind)) << "click " << s.click;
        // An arrow left behind on the former sort column would show here; only the current one may
        // have an arrow.
        for (int c = 0; c < 3; ++c) {
            if (c != s.arrowColumn) {
                EXPECT_EQ(arrow(p, c), QString()) << "column " << c;
            }
        }
    }
}

TEST(PreviewDirTable, RowsShowSizeAndDate)
{
    DirFixture fx;
    troskar::PreviewDir p;
    p.ini();
    p.open_file(QFileInfo(fx.path()));
    const int row = static_cast<int>(names(p).indexOf(QStringLiteral("Zeta.txt")));
    ASSERT_GE(row, 0);
    EXPECT_EQ(cell(p, row, 1).toString(), QStringLiteral("300"));
    // The expected text is built from the file's own time as the system reports it in local time.
    // The fixture sets times in UTC, so a fixed string would depend on the time zone of the
    // machine.
    const QString date = QFileInfo(fx.path() + QStringLiteral("/Zeta.txt"))
                             .lastModified()
                             .toString(QStringLiteral("yyyy/MM/dd - hh:mm"));
    EXPECT_EQ(cell(p, row, 2).toString(), date);
    // Alignment flags are combined in one number, so the right-hand bit is tested alone and the
    // vertical alignment stays open.
    EXPECT_TRUE(cell(p, row, 1, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
}

TEST(PreviewDirTable, HiddenEntriesOnlyWithTheFlagFromTheNextListing)
{
    DirFixture fx;
    troskar::PreviewDir p;
    p.ini();
    p.open_file(QFileInfo(fx.path()));
    EXPECT_FALSE(names(p).contains(QStringLiteral(".hidden_file")));
    EXPECT_FALSE(names(p).contains(QStringLiteral(".hidden_dir")));

    p.set_hidden_files(true);
    EXPECT_TRUE(p.is_hidden_files());
    EXPECT_FALSE(names(p).contains(QStringLiteral(".hidden_file"))); // not before the next listing
    p.refresh();
    // Folders come first here too, and within each group the dot sorts before letters. That makes
    // 3 folders and 4 files, against 2 and 3 without the flag, hence the 5 below.
    EXPECT_EQ(names(p),
              (QStringList{".hidden_dir", "a_dir", "B_dir", ".hidden_file", "alpha.txt", "mid.bin", "Zeta.txt"}));
    p.set_hidden_files(false);
    p.refresh();
    EXPECT_EQ(names(p).size(), 5);
}

TEST(PreviewDirTable, ListenersFireWithTheEntry)
{
    DirFixture fx;
    troskar::PreviewDir p;
    p.ini();
    p.open_file(QFileInfo(fx.path()));
    QStringList selected, doubled;
    p.listenerSelected.add([&](const QFileInfo& fi) { selected << fi.fileName(); });
    p.listenerDoubleClicked.add([&](const QFileInfo& fi) { doubled << fi.fileName(); });
    // The default order puts a_dir and B_dir in rows 0 and 1, so row 2 is alpha.txt and row 3 is
    // mid.bin. Each list must end with exactly one name, so neither signal may set off the other's
    // listener.
    p.table()->selectRow(2);
    emit p.table()->cellDoubleClicked(3, 0);
    emit p.table()->cellDoubleClicked(99, 0); // outside the entries: ignored
    EXPECT_EQ(selected, QStringList{"alpha.txt"});
    EXPECT_EQ(doubled, QStringList{"mid.bin"});
}

TEST(PreviewDirDeep, CountFollowsNoLinkLoopAndEqualsFind)
{
    DirFixture fx;
    ASSERT_TRUE(fx.isValid());
    troskar::PDirInfo info;
    info.textExtensions = {QStringLiteral("txt"), QStringLiteral("cpp")};
    // Called directly, the scan is finished when it returns, so the counters can be read at once
    // without waiting.
    info.scan_dir(fx.path());
    EXPECT_FALSE(info.running.load());

    // By default find doesn't follow links, so the two links of the fixture count neither as f nor
    // as d. It also lists the start folder, which -mindepth 1 leaves out because the scan counts
    // only what lies below it.
    const long long files = findCount(fx.path(), {QStringLiteral("-type"), QStringLiteral("f")});
    const long long dirs = findCount(
        fx.path(), {QStringLiteral("-mindepth"), QStringLiteral("1"), QStringLiteral("-type"), QStringLiteral("d")});
    // Rules out the -1 of a failed find before the counts are compared.
    ASSERT_GT(files, 0);
    EXPECT_EQ(static_cast<long long>(info.files.load()), files);
    EXPECT_EQ(static_cast<long long>(info.subDirs.load()), dirs);
    // alpha, Zeta, inner, x (.txt) and deep.cpp
    EXPECT_EQ(info.textFiles.load(), 5u);
    EXPECT_EQ(info.textBytes.load(), 100 + 300 + 10 + 7 + 20);
}

TEST(PreviewDirDeep, WithoutTextExtensionsNoTextFiles)
{
    DirFixture fx;
    troskar::PDirInfo info;
    info.scan_dir(fx.path());
    EXPECT_EQ(info.textFiles.load(), 0u);
    EXPECT_EQ(info.textBytes.load(), 0);
    // The four folders are a_dir, a_dir/sub, B_dir and .hidden_dir: the hidden one counts, the
    // links don't. Eight characters are just the length of the expected start; the rest of the
    // text stays unchecked.
    EXPECT_EQ(info.toString().left(8), QStringLiteral("dirs:4, "));
}

// The report is built without a preview object. Only direct children count, so B_dir/inner.txt and
// the links inside a_dir add nothing to the numbers.
TEST(PreviewDirSimple, ReportOfDirectEntriesCountsHiddenOnesOnlyWhenAsked)
{
    DirFixture fx;
    struct Case
    {
        bool hidden;
        const char* subdirs;
        const char* files;
    };
    // 3 folders (one hidden) and 4 files (one hidden)
    const Case cases[] = {{true, "Subdirs</td><td>3</td>", "Files</td><td>4</td>"},
                          {false, "Subdirs</td><td>2</td>", "Files</td><td>3</td>"}};
    for (const Case& c : cases) {
        const QString html = troskar::PreviewDirSimple::folderReport(QFileInfo(fx.path()), c.hidden);
        EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC")));
        EXPECT_TRUE(html.contains(QStringLiteral("background-color:#dedede;")));
        EXPECT_TRUE(html.contains(QString::fromLatin1(c.subdirs))) << c.hidden << html.toStdString();
        EXPECT_TRUE(html.contains(QString::fromLatin1(c.files))) << c.hidden << html.toStdString();

        QTemporaryDir empty;
        // An empty folder must still give both rows, with a 0 instead of a missing line.
        const QString none = troskar::PreviewDirSimple::folderReport(QFileInfo(empty.path()), c.hidden);
        EXPECT_TRUE(none.contains(QStringLiteral("Subdirs</td><td>0</td>")));
        EXPECT_TRUE(none.contains(QStringLiteral("Files</td><td>0</td>")));
    }
}

// the report beside the table counts what the table lists, before and after the hidden flag changes
TEST(PreviewDirSimple, ReportCountsWhatTheTableLists)
{
    DirFixture fx;
    troskar::PreviewDir p;
    p.ini();
    // The second false catches a simple preview that keeps the flag once it was on. The flag is
    // set before open_file, since a change acts only from the next listing.
    for (bool hidden : {false, true, false}) {
        p.set_hidden_files(hidden);
        p.open_file(QFileInfo(fx.path()));
        int dirs = 0;
        for (const QFileInfo& fi : p.entries())
            dirs += fi.isDir() ? 1 : 0;
        const int files = static_cast<int>(p.entries().size()) - dirs;
        auto* simple = dynamic_cast<troskar::PreviewDirSimple*>(p.limitedContainer()->previewDirectory());
        ASSERT_NE(simple, nullptr);
        EXPECT_EQ(simple->is_hidden_files(), hidden);
        // As plain text the HTML table has one line per cell, so a row reads as its label, a
        // newline and its number.
        const QString text = simple->browser()->toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("Subdirs\n%1\n").arg(dirs))) << hidden << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Files\n%1").arg(files))) << hidden << text.toStdString();
    }
}

TEST(PreviewDirSimple, NamesAreNotMarkup)
{
    QTemporaryDir tmp;
    // The slash in the closing tag splits the string, so mkpath makes two nested folders and the
    // inner one is named only by what follows the slash. The escaped text expected below therefore
    // needs the full path in the report, not just the folder's own name.
    const QString odd = tmp.path() + QStringLiteral("/<b>x&y</b>");
    ASSERT_TRUE(QDir().mkpath(odd));
    const QString html = troskar::PreviewDirSimple::folderReport(QFileInfo(odd), false);
    EXPECT_FALSE(html.contains(QStringLiteral("<b>x")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;x&amp;y&lt;/b&gt;")));
}

TEST(PreviewDirSimple, DeepInfoRunsOnTheWorkerAndShowsTheTotals)
{
    DirFixture fx;
    troskar::PreviewDirSimple p;
    p.ini();
    p.set_text_file_extensions({QStringLiteral("txt")});
    p.open_file(QFileInfo(fx.path()));
    EXPECT_EQ(p.file_info().absoluteFilePath(), QFileInfo(fx.path()).absoluteFilePath());
    p.onDeepInfo();
    // The totals arrive later from the worker, so the wait looks for their heading in the browser.
    ASSERT_TRUE(processUntil([&]() { return p.browser()->toHtml().contains(QStringLiteral("Total (recursive)")); }));
    EXPECT_FALSE(p.isScanning());
    const QString text = p.browser()->toPlainText();
    // The recursive totals include hidden entries: 4 files at the top plus inner.txt, deep.cpp and
    // x.txt make 7. With txt as the only text extension deep.cpp drops out, which leaves alpha,
    // Zeta, inner and x as the 4 text files.
    EXPECT_TRUE(text.contains(QStringLiteral("\nFiles\n7\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Text Files\n4\n"))) << text.toStdString();

    // a second request after the first finished starts again
    p.open_file(QFileInfo(fx.path()));
    p.onDeepInfo();
    ASSERT_TRUE(processUntil([&]() { return p.browser()->toHtml().contains(QStringLiteral("Total (recursive)")); }));
}

TEST(PreviewDirSimple, DeletedWhileScanningIsClean)
{
    QTemporaryDir tmp;
    // a wide tree keeps the worker busy for a moment
    for (int i = 0; i < 200; ++i)
        QDir(tmp.path()).mkpath(QStringLiteral("d%1/e/f").arg(i));
    // Held by pointer so that the preview can be destroyed at a chosen moment, right after the
    // scan of 200 x 3 = 600 folders was requested.
    auto p = std::make_unique<troskar::PreviewDirSimple>();
    p->ini();
    p->open_file(QFileInfo(tmp.path()));
    p->onDeepInfo();
    p.reset(); // cancels and waits for the worker
    // Delivers events still queued after the deletion; a late result meant for the destroyed
    // preview would do its damage here. The test passes by reaching its end.
    QCoreApplication::processEvents();
    SUCCEED();
}

TEST(PreviewDirSimple, SecondRequestCancelsTheScan)
{
    QTemporaryDir tmp;
    // Each pass makes a chain of four folders, so a complete scan would count 300 x 4 = 1200. The
    // last check rejects that number, written with a dot as thousands separator.
    for (int i = 0; i < 300; ++i)
        QDir(tmp.path()).mkpath(QStringLiteral("d%1/e/f/g").arg(i));
    troskar::PreviewDirSimple p;
    p.ini();
    p.open_file(QFileInfo(tmp.path()));
    p.onDeepInfo();
    p.onDeepInfo(); // while running: cancels
    // Cancelling isn't immediate, as the worker has to end first. The heading with the totals is
    // expected after a cancelled scan too, so its presence doesn't mean that the count is
    // complete.
    ASSERT_TRUE(processUntil([&]() { return !p.isScanning(); }));
    ASSERT_TRUE(processUntil([&]() { return p.browser()->toHtml().contains(QStringLiteral("Total (recursive)")); }));
    const QString text = p.browser()->toPlainText();
    EXPECT_FALSE(text.contains(QStringLiteral("Subdirectories\n1.200"))) << text.toStdString();
}

TEST(PreviewDirLimited, MakesTheSimplePreviewWithItsTextExtensions)
{
    troskar::PreviewDir p;
    p.ini();
    p.set_text_file_extensions({QStringLiteral("md")});
    // The extensions were set before the simple preview was made, so PreviewDir has to keep them
    // and pass them on at this point.
    p.onDeepInfo(); // makes the simple preview first, then forwards the request
    auto* simple = dynamic_cast<troskar::PreviewDirSimple*>(p.limitedContainer()->previewDirectory());
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->textFileExtensions().count(QStringLiteral("md")), 1u);
    // A second lookup must return the same object, or settings made on the first one would be
    // lost.
    EXPECT_EQ(p.limitedContainer()->previewDirectory(), simple);
    // Gives the scan time to end before p goes out of scope; whether it did is not asserted.
    processUntil([&]() { return !simple->isScanning(); }, 10000);
}

TEST(PreviewDirThumbs, ThumbnailViewLoadsTheVisibleTilesAndSelectsOnClick)
{
    QTemporaryDir src;
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(img.save(src.filePath(QStringLiteral("pic%1.png").arg(i))));

    troskar::PreviewDir p;
    p.ini();
    p.widget_preview()->resize(900, 600);
    // Loading is tied to tiles becoming visible, so the widget gets a size and is really shown;
    // otherwise the waits below could run out.
    p.widget_preview()->show();
    p.setView(troskar::PreviewDir::VIEW_THUMB);
    EXPECT_EQ(p.view(), troskar::PreviewDir::VIEW_THUMB);
    p.open_file(QFileInfo(src.path()));

    troskar::PanelThumbs* panel = p.thumbPanel();
    ASSERT_TRUE(processUntil([&]() { return panel->thumbs().size() == 3; }));
    // the appear event hands the visible tiles to the loader
    ASSERT_TRUE(processUntil([&]() {
        for (troskar::PanThumb* t : panel->thumbs()) {
            // A label may still be missing while its tile loads. Once loaded, its text begins with
            // the image size, 40x30 as saved above, so the condition stays false until the last of
            // the three tiles is done.
            if (!t->label() || !t->label()->text().startsWith(QStringLiteral("40x30\n")))
                return false;
        }
        return true;
    }));

    QStringList selected;
    p.listenerSelected.add([&](const QFileInfo& fi) { selected << fi.fileName(); });
    // Mouse presses on a tile go to its glass widget, so the event is sent there. Index 1 stands
    // for pic1.png because the tiles follow the name order.
    QWidget* glass = panel->thumbs()[1]->glass();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), glass->mapToGlobal(QPoint(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(glass, &press);
    EXPECT_EQ(selected, QStringList{"pic1.png"});

    // back to the table: the folder is listed again
    p.setView(troskar::PreviewDir::VIEW_TABLE);
    EXPECT_EQ(p.table()->rowCount(), 3);
    EXPECT_EQ(names(p), (QStringList{"pic0.png", "pic1.png", "pic2.png"}));
}

namespace {

// the type of the preview the limited container shows
QString shownType(troskar::PreviewDir& p)
{
    troskar::LimitedPreviewContainer* c = p.limitedContainer();
    QWidget* shown = c->currentWidget();
    if (orv::Preview* prev = c->previewByWidget(shown))
        return prev->type();
    // The folder preview is not among those previewByWidget() finds, so its widget is compared
    // separately.
    if (c->previewDirectory()->widget_preview() == shown)
        return c->previewDirectory()->type();
    return QStringLiteral("?");
}

// Sorted, so that the comparison doesn't depend on the order in which the list cycles.
QStringList cycleTypes(troskar::PreviewDir& p)
{
    QStringList out;
    for (orv::Preview* prev : p.contextPreviews()->cycleList())
        out << prev->type();
    out.sort();
    return out;
}

} // namespace

TEST(PreviewDirContext, SelectedEntryOpensInTheFittingPreviewWithItsCycleList)
{
    QTemporaryDir dir;
    // On failure ASSERT_TRUE leaves only the lambda, and the test runs on; the file then shows up
    // below as a missing row. The bytes are flushed and the file is closed when f goes out of
    // scope.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("a.xml"), "<?xml version=\"1.0\"?>\n<root><child/></root>\n");
    write(QStringLiteral("b.cpp"), "int main() { return 0; }\n");
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("c.png"))));
    write(QStringLiteral("d.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>\n");
    write(QStringLiteral("e_text"), "plain words in a file without extension\n");
    // The length 7 is passed because the data contains zero bytes, at which a plain C string would
    // end. Repeated 100 times it makes 700 bytes.
    write(QStringLiteral("f_binary"), QByteArray("\x00\x01\x02\xff\xfe\x00\x10", 7).repeated(100));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("g_sub")));

    troskar::PreviewDir p;
    p.ini();
    p.open_file(QFileInfo(dir.path()));
    ASSERT_NE(p.contextPreviews(), nullptr);
    EXPECT_EQ(p.contextPreviews()->getName(), QStringLiteral("CONTEXT-RIGHT-DIR"));
    // the folder itself shows as the simple report
    EXPECT_EQ(shownType(p), QStringLiteral("PreviewDirSimple"));

    struct Case
    {
        const char* name;
        const char* shown;
        QStringList cycle; // sorted type names
    };
    // The shown type and the cycle list are separate results: d.svg opens as an image while its
    // cycle holds XML, text and hex. e_text and f_binary have no extension, so only their content
    // can tell them apart. A folder has nothing to cycle through.
    const Case cases[] = {
        {"a.xml", "PreviewXml", {"PreviewAscii", "PreviewHex", "PreviewXml"}},
        {"b.cpp", "PreviewAscii", {"PreviewAscii", "PreviewHex"}},
        {"c.png", "PreviewImage", {"PreviewHex", "PreviewImage"}},
        {"d.svg", "PreviewImage", {"PreviewAscii", "PreviewHex", "PreviewXml"}},
        {"e_text", "PreviewAscii", {"PreviewAscii", "PreviewHex"}},
        {"f_binary", "PreviewHex", {"PreviewAscii", "PreviewHex"}},
        {"g_sub", "PreviewDirSimple", {}},
    };
    for (const Case& k : cases) {
        // Folders sort first, so g_sub lies in row 0 although it is the last case. Rows are
        // therefore looked up by name, and a missing entry gives -1, which the assertion stops.
        const int row = static_cast<int>(names(p).indexOf(QString::fromLatin1(k.name)));
        ASSERT_GE(row, 0) << k.name;
        p.table()->selectRow(row);
        // Read right after selectRow() without a wait, so the selection has to switch the preview
        // within that call.
        EXPECT_EQ(shownType(p), QString::fromLatin1(k.shown)) << k.name;
        EXPECT_EQ(cycleTypes(p), k.cycle) << k.name;
        EXPECT_EQ(p.contextPreviews()->currentFile().fileName(), QString::fromLatin1(k.name));
    }
}
