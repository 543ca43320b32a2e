// The directory preview of a large folder: a listing that comes back after another folder was shown,
// or after the loading was cancelled, is dropped; the table's rows come whole from a listing made off
// the GUI thread; a sort asked for by a header click keeps the rows until the sorted ones replace
// them; the thumbnail view makes its tiles a page at a time.
#include "common/ProcessUntil.h"

#include "dir/FolderTable.h"
#include "dir/LimitedPreviewContainer.h"
#include "dir/PanThumb.h"
#include "dir/PanelThumbs.h"
#include "dir/PreviewDir.h"
#include "dir/PreviewDirSimple.h"

#include <orv/StringTools.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XScrollArea.h>
#include <orv/lumex/XThumb.h>
#include <orv/lumex/XVScrollPanel.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using orvtest::processUntil;

// more entries than the table lists at once
constexpr int LARGE_FOLDER_FILES = 6000;

struct Made
{
    QString name;
    int size;
    bool dir;
};

// a folder of files with names in both cases and sizes that repeat, and a few folders
class LargeFolder
{
public:
    LargeFolder()
    {
        for (int i = 0; i < LARGE_FOLDER_FILES; ++i) {
            const QString name = QString::asprintf(i % 2 ? "F%05d.txt" : "f%05d.txt", (i * 7919) % LARGE_FOLDER_FILES);
            const int size = (i * 13) % 50;
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(size, 'x')) != size)
                return;
            made.push_back({name, size, false});
        }
        for (const char* name : {"sub_b", "Sub_a"}) {
            QDir(dir.path()).mkdir(QString::fromLatin1(name));
            made.push_back({QString::fromLatin1(name), 0, true});
        }
        valid = true;
    }

    QString path() const { return dir.path(); }
    bool isValid() const { return valid && dir.isValid(); }

    // the names folders first, then by size (largest first) or by name, case ignored
    QStringList expected(bool bySize) const
    {
        std::vector<Made> rows = made;
        std::sort(rows.begin(), rows.end(), [bySize](const Made& a, const Made& b) {
            if (a.dir != b.dir)
                return a.dir;
            if (bySize && !a.dir && a.size != b.size)
                return a.size > b.size;
            return a.name.toLower() < b.name.toLower();
        });
        QStringList out;
        for (const Made& m : rows)
            out << m.name;
        return out;
    }

private:
    QTemporaryDir dir;
    std::vector<Made> made;
    bool valid = false;
};

QVariant largeCell(troskar::PreviewDir& p, int row, int column, int role = Qt::DisplayRole)
{
    QAbstractItemModel* m = p.table()->model();
    return m->data(m->index(row, column), role);
}

QStringList largeTableNames(troskar::PreviewDir& p)
{
    QStringList out;
    for (int r = 0; r < p.table()->rowCount(); ++r)
        out << largeCell(p, r, 0).toString();
    return out;
}

// the numbers of rows the table showed at each turn of the event loop
class RowWatch
{
public:
    explicit RowWatch(troskar::PreviewDir& p)
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this, &p] {
            seen.insert(p.table()->rowCount());
            ++turns;
        });
        timer.start();
    }
    std::set<int> seen;
    int turns = 0;

private:
    QTimer timer;
};

} // namespace

TEST(PreviewDirLarge, RowsComeWholeWhileTheEventLoopTurnsAndASortKeepsThemUntilTheSortedOnesCome)
{
    LargeFolder big;
    ASSERT_TRUE(big.isValid());
    QTemporaryDir small;
    for (const char* name : {"one.txt", "two.txt"}) {
        QFile f(small.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const int all = LARGE_FOLDER_FILES + 2;
    troskar::PreviewDir p;
    p.ini();
    p.widget_preview()->resize(800, 600);
    p.widget_preview()->show();

    // another folder shown before the large one's listing comes back: that listing is dropped
    {
        RowWatch watch(p);
        p.open_file(QFileInfo(big.path()));
        p.open_file(QFileInfo(small.path()));
        EXPECT_EQ(largeTableNames(p), (QStringList{"one.txt", "two.txt"}));
        QThreadPool::globalInstance()->waitForDone();
        // the workers' hand-overs to the GUI thread were posted before they ended: a call posted now
        // comes after them
        bool handedOver = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&handedOver] { handedOver = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(processUntil([&handedOver] { return handedOver; }));
        EXPECT_EQ(largeTableNames(p), (QStringList{"one.txt", "two.txt"}));
        for (int n : watch.seen)
            EXPECT_LE(n, 2);
    }
    // the loading cancelled (as a quit does) before the large folder's listing comes back: no row comes
    {
        RowWatch watch(p);
        p.open_file(QFileInfo(big.path()));
        p.cancel_loading();
        QThreadPool::globalInstance()->waitForDone();
        processUntil([] { return false; }, 200);
        EXPECT_EQ(p.table()->rowCount(), 0);
        for (int n : watch.seen)
            EXPECT_EQ(n, 0);
    }

    RowWatch watch(p);
    p.open_file(QFileInfo(big.path()));
    // listed off the GUI thread: the rows are not there yet, nor the counts of the report beside
    EXPECT_EQ(p.table()->rowCount(), 0);
    auto* simple = dynamic_cast<troskar::PreviewDirSimple*>(p.limitedContainer()->previewDirectory());
    ASSERT_NE(simple, nullptr);
    EXPECT_TRUE(simple->browser()->toPlainText().contains(QStringLiteral("Files\n\u2026")))
        << simple->browser()->toPlainText().toStdString();
    ASSERT_TRUE(processUntil([&] { return p.table()->rowCount() == all; }));
    ASSERT_TRUE(processUntil([&] { return !simple->browser()->toPlainText().contains(QStringLiteral("\u2026")); }));
    const QString report = simple->browser()->toPlainText();
    EXPECT_TRUE(report.contains(QStringLiteral("Subdirs\n2\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Files\n") + orv::format1000(LARGE_FOLDER_FILES)))
        << report.toStdString();
    // never a part of the folder: no row is made ahead of the listing's end
    for (int n : watch.seen)
        EXPECT_TRUE(n == 0 || n == all) << n << " rows shown at a turn";
    EXPECT_GE(watch.turns, 1);

    EXPECT_EQ(largeTableNames(p), big.expected(false));
    const QStringList byName = big.expected(false);
    for (int row : {2, 3, all / 2, all - 1}) {
        const QString file = big.path() + QLatin1Char('/') + byName.at(row);
        const QFileInfo fi(file);
        EXPECT_EQ(largeCell(p, row, 1).toString(), orv::format1000(fi.size())) << row;
        EXPECT_EQ(largeCell(p, row, 2).toString(), fi.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm")))
            << row;
        EXPECT_TRUE(largeCell(p, row, 2, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
        EXPECT_FALSE(largeCell(p, row, 0, Qt::DecorationRole).value<QIcon>().isNull()) << row;
        EXPECT_EQ(p.entries().at(row).absoluteFilePath(), fi.absoluteFilePath());
    }

    // a click on the size header: the rows stay as they are until the sorted ones replace them
    watch.seen.clear();
    emit p.table()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(p.table()->rowCount(), all);
    EXPECT_EQ(largeTableNames(p), byName);
    const QStringList bySize = big.expected(true);
    ASSERT_TRUE(processUntil([&] { return largeCell(p, all - 1, 0).toString() == bySize.last(); }));
    EXPECT_EQ(largeTableNames(p), bySize);
    EXPECT_EQ(watch.seen, std::set<int>{all});
    const QIcon up = p.table()->model()->headerData(1, Qt::Horizontal, Qt::DecorationRole).value<QIcon>();
    EXPECT_FALSE(up.isNull());
}

TEST(PreviewDirLarge, ThumbnailTilesAreMadeAPageAtATimeAsTheViewNearsTheirEnd)
{
    QTemporaryDir dir;
    const int count = 1000;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << QString::asprintf("t%04d.txt", i);
        QFile f(dir.filePath(names.last()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    troskar::PanelThumbs panel;
    panel.resize(600, 400);
    panel.show();
    panel.set_dir(nullptr, dir.path(), 64);
    const size_t first = panel.thumbs().size();
    EXPECT_GT(first, 0u);
    EXPECT_LT(first, static_cast<size_t>(count) / 2);

    // scrolled to the end again and again: every entry comes, in order
    QScrollBar* bar = panel.scrollArea()->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(processUntil([&] {
        bar->setValue(bar->maximum());
        return panel.thumbs().size() == static_cast<size_t>(count);
    }));
    QStringList shown;
    for (troskar::PanThumb* t : panel.thumbs())
        shown << t->file().fileName();
    EXPECT_EQ(shown, names);
}
