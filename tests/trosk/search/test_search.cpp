// The search panel and the search flow of the main window, end to end on fixture folders.
#include "dadi/Trosk.h"
#include "gui/FileResultModel.h"
#include "gui/PanelResults.h"
#include "gui/WinTroskar.h"
#include "dir/XContainerPreviews.h"
#include "gui/config/WinTroskarConfig.h"

#include "common/MainWindowTest.h"
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XDateEdit.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XTreeViewFiles.h>
#include <orv/lumex/XTypedComboBox.h>
#include <orv/lumex/table/XTableViewClassic.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <memory>
#include <vector>

using orvtest::processUntil;
using troskar::WinTroskar;

namespace {

// Short names for the mode bits of the search form. They are single bits, so a test joins several
// with | to turn on more than one row.
constexpr unsigned int kPattern = WinTroskar::FLAG_PATTERN;
constexpr unsigned int kNotPattern = WinTroskar::FLAG_NOT_PATTERN;
constexpr unsigned int kTime = WinTroskar::FLAG_TIME;
constexpr unsigned int kSize = WinTroskar::FLAG_SIZE;
constexpr unsigned int kContent = WinTroskar::FLAG_CONTENT;

// Milliseconds since the epoch for a moment in local time. The form's dates are local days, so
// expected bounds built in UTC would be off by the zone's offset.
long long localMs(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss, ms), Qt::LocalTime).toMSecsSinceEpoch();
}

// The searches share one path: write files, open the window, select the folder and wait, fill the
// form, call on_dadi() and run events until finished() holds. Results arrive through the event
// loop, so rows, labels and the end state are read after that wait unless a test is about the
// moment right after the start.
class Search : public orvtest::MainWindowTest
{
protected:
    // The settings are changed after the new configuration is in place, or it would replace them.
    // Tests that need another number of threads set it before they open the window.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(useNewConfiguration());
        troskar::cfg.flagConfirmQuit = false;
        troskar::cfg.countThreads = 2;
    }

    // files with a hit in each, large enough that a search of all of them takes a while
    void writeWorkload(int count, const char* word)
    {
        // One block is 65536 bytes with a line break at every 64th. A file is two blocks around
        // the word, so 2 * 65536 + 7 = 131079 bytes for "needle", with its one hit in the middle.
        // Numbers are padded to four digits; a larger count writes the earlier files again.
        QByteArray block(64 * 1024, 'x');
        for (int i = 0; i < block.size(); i += 64)
            block[i] = '\n';
        for (int i = 0; i < count; ++i)
            write(QStringLiteral("load/f%1.txt").arg(i, 4, 10, QLatin1Char('0')), block + word + '\n' + block);
    }

    WinTroskar* openWindow() { return MainWindowTest::openWindow(QString(), QSize(1000, 600)); }

    // the search form as a user fills it: the rows of the bits, their texts
    static void fill(WinTroskar* w, unsigned int flags, const QString& pattern, const QString& content)
    {
        // Replaces the whole set of bits and not just those given, so modes of an earlier fill are
        // switched off. Only the two texts are written; the other fields of the form keep what
        // they had.
        w->filterFlags.set_flags(flags, true);
        w->comboPattern->setCurrentText(pattern);
        w->comboContent->setCurrentText(content);
    }

    // Being idle is not enough, as a search that was refused or stopped during its scan is idle
    // too, with the state DADI_IDLE. A content search ends in one of the two states; page 2 is
    // where a name search ends.
    static bool finished(WinTroskar* w)
    {
        return !w->isDadiBusy()
               && (w->searchFlow().state() == WinTroskar::DADI_DONE
                   || w->searchFlow().state() == WinTroskar::DADI_CANCELLED || w->stackDadi->currentIndex() == 2);
    }

    // Names in the order the table shows them, so that a test compares content and sorting at
    // once.
    static QStringList rowNames(WinTroskar* w)
    {
        QStringList out;
        troskar::FileResultModel& m = w->panelResults->resultModel();
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.fromRow(r).fileName();
        return out;
    }
};

// ---------------------------------------------------------------- the filter from the search form

TEST_F(Search, FilterFromTheForm)
{
    WinTroskar* w = openWindow();
    // The first members are typed into the form; those from the counts of patterns on are what the
    // filter must hold. The lower case s1 and s2 are the expected byte bounds, while size1 and
    // size2 are the texts entered.
    struct Case
    {
        const char* name;
        unsigned int flags;
        QString pattern, notPattern, size1, size2, content;
        unsigned int timeArea, sizeArea;
        QDate date1, date2;
        // expected
        int patterns, notPatterns;
        orv::XFileFilter::Area areaTime;
        long long time1, time2;
        orv::XFileFilter::Area areaSize;
        unsigned long long s1, s2;
        bool hasContent, problem;
    };
    // Read once, so that the date entered and the bound expected from it are the same day. In the
    // table a year is picked by any day in it: 15 June 2020 must give 1 January 00:00:00.000 to 31
    // December 23:59:59.999. Sizes count in thousands, so " 6gb " is 6000000000 bytes, spaces
    // ignored, and "from it up" is stored as BETWEEN with the largest number as its upper end.
    const QDate today = QDate::currentDate();
    using A = orv::XFileFilter;
    // clang-format off
    const Case cases[] = {
        {"blank pattern", kPattern, QStringLiteral("   "), {}, {}, {}, {}, 1, 1, today, today, 0, 0, A::NO_AREA, 0, 0,
         A::NO_AREA, 0, 0, false, false},
        {"three patterns", kPattern | kNotPattern, QStringLiteral("*.a; *.b,*.c"), QStringLiteral("x*; y*,z*"), {}, {}, {},
         1, 1, today, today, 3, 3, A::NO_AREA, 0, 0, A::NO_AREA, 0, 0, false, false},
        {"year", kTime, {}, {}, {}, {}, {}, A::MARK, 1, QDate(2020, 6, 15), today, 0, 0, A::BETWEEN,
         localMs(2020, 1, 1), localMs(2020, 12, 31, 23, 59, 59, 999), A::NO_AREA, 0, 0, false, false},
        {"range includes its last day", kTime, {}, {}, {}, {}, {}, A::BETWEEN, 1, QDate(2021, 3, 1), QDate(2021, 3, 3),
         0, 0, A::BETWEEN, localMs(2021, 3, 1), localMs(2021, 3, 3, 23, 59, 59, 999), A::NO_AREA, 0, 0, false, false},
        {"before today takes today", kTime, {}, {}, {}, {}, {}, A::BEFORE, 1, today, today, 0, 0, A::BEFORE,
         localMs(today.year(), today.month(), today.day(), 23, 59, 59, 999), 0, A::NO_AREA, 0, 0, false, false},
        {"time bit off", kPattern, QStringLiteral("*.txt"), {}, {}, {}, {}, A::MARK, 1, QDate(2020, 6, 15), today, 1, 0,
         A::NO_AREA, 0, 0, A::NO_AREA, 0, 0, false, false},
        {"size with unit, from it up", kSize, {}, {}, QStringLiteral(" 6gb "), {}, {}, 1, A::AFTER, today, today, 0, 0,
         A::NO_AREA, 0, 0, A::BETWEEN, 6000000000ull, ~0ull, false, false},
        {"size between", kSize, {}, {}, QStringLiteral("1kb"), QStringLiteral("2 mb"), {}, 1, A::BETWEEN, today, today, 0,
         0, A::NO_AREA, 0, 0, A::BETWEEN, 1000, 2000000, false, false},
        {"size between without second", kSize, {}, {}, QStringLiteral("1kb"), {}, {}, 1, A::BETWEEN, today, today, 0, 0,
         A::NO_AREA, 0, 0, A::NO_AREA, 0, 0, false, false},
        {"size without text", kSize, {}, {}, {}, {}, {}, 1, A::BEFORE, today, today, 0, 0, A::NO_AREA, 0, 0, A::NO_AREA,
         0, 0, false, false},
        {"empty content", kContent, {}, {}, {}, {}, QStringLiteral("  "), 1, 1, today, today, 0, 0, A::NO_AREA, 0, 0,
         A::NO_AREA, 0, 0, false, false},
        {"content", kContent, {}, {}, {}, {}, QStringLiteral("needle"), 1, 1, today, today, 0, 0, A::NO_AREA, 0, 0,
         A::NO_AREA, 0, 0, true, false},
        {"bad content keeps the rest", kContent | kPattern, QStringLiteral("*.txt"), {}, {}, {}, QStringLiteral("(abc"), 1,
         1, today, today, 1, 0, A::NO_AREA, 0, 0, A::NO_AREA, 0, 0, false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All controls are set in each round, even those a case does not use, because the window
        // is shared and a value left by the case before would leak into this one.
        w->filterFlags.set_flags(c.flags, true);
        w->comboPattern->setCurrentText(c.pattern);
        w->comboNotPattern->setCurrentText(c.notPattern);
        w->comboTimeArea->select(c.timeArea);
        w->dateTime1->setDate(c.date1);
        w->dateTime2->setDate(c.date2);
        w->comboSizeArea->select(c.sizeArea);
        w->editSize1->setText(c.size1);
        w->editSize2->setText(c.size2);
        w->comboContent->setCurrentText(c.content);

        const orv::dadi::XFilter f = w->filter_from_GUI();
        EXPECT_EQ(f.fileFilter.arPattern.size(), c.patterns);
        EXPECT_EQ(f.fileFilter.arNotPattern.size(), c.notPatterns);
        EXPECT_EQ(f.fileFilter.areaTime, c.areaTime);
        // Bounds are compared only where the area uses them. BEFORE keeps its single bound in
        // time1, the last millisecond of the chosen day, so time2 is looked at for BETWEEN alone.
        if (c.areaTime != A::NO_AREA) {
            EXPECT_EQ(f.fileFilter.time1, c.time1);
            if (c.areaTime == A::BETWEEN) {
                EXPECT_EQ(f.fileFilter.time2, c.time2);
            }
        }
        EXPECT_EQ(f.fileFilter.areaSize, c.areaSize);
        // A size area without its text falls back to NO_AREA, and so does BETWEEN when only the
        // first of its two sizes is given. An incomplete row thus leaves files of every size in.
        if (c.areaSize != A::NO_AREA) {
            EXPECT_EQ(f.fileFilter.size1, c.s1);
            if (c.areaSize == A::BETWEEN) {
                EXPECT_EQ(f.fileFilter.size2, c.s2);
            }
        }
        EXPECT_EQ(f.has_content_filter(), c.hasContent);
        // The filter names the widget that holds the bad input, or null when all is well. For
        // "(abc" that is the content box, while the pattern "*.txt" of the same form is still
        // counted above, so one bad field does not throw away the rest.
        EXPECT_EQ(f.widgetProblem, c.problem ? static_cast<QComboBox*>(w->comboContent) : nullptr);
    }
}

TEST_F(Search, DateRangeKeepsFilesOfItsLastDay)
{
    WinTroskar* w = openWindow();
    struct Case
    {
        const char* name;
        QDateTime modified;
        bool kept;
    };
    // clang-format off
    const Case cases[] = {
        {"first day, first second", QDateTime(QDate(2021, 3, 1), QTime(0, 0, 0), Qt::LocalTime), true},
        {"last day, afternoon", QDateTime(QDate(2021, 3, 3), QTime(15, 30), Qt::LocalTime), true},
        {"last day, last second", QDateTime(QDate(2021, 3, 3), QTime(23, 59, 59, 500), Qt::LocalTime), true},
        {"day after", QDateTime(QDate(2021, 3, 4), QTime(0, 0, 1), Qt::LocalTime), false},
        {"day before", QDateTime(QDate(2021, 2, 28), QTime(23, 59), Qt::LocalTime), false},
    };
    // clang-format on
    w->filterFlags.set_flags(kTime, true);
    w->comboTimeArea->select(orv::XFileFilter::BETWEEN);
    w->dateTime1->setDate(QDate(2021, 3, 1));
    w->dateTime2->setDate(QDate(2021, 3, 3));
    const orv::dadi::XFilter f = w->filter_from_GUI();
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a file of its own, t0.txt to t4.txt, so no time set for an earlier case
        // can be seen by a later one.
        const QString name = QStringLiteral("t%1.txt").arg(i++);
        write(name, "x");
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // setFileTime works on an open file only, hence the open before it. The file is closed
        // before the match, and a new QFileInfo is made there so that it reads the time just set.
        ASSERT_TRUE(file.setFileTime(c.modified, QFileDevice::FileModificationTime));
        file.close();
        EXPECT_EQ(f.fileFilter.match(QFileInfo(path(name))), c.kept);
    }
}

// ---------------------------------------------------------------- rows and modes of the form

TEST_F(Search, DadiModeBitsShowTheirRows)
{
    // One window goes through all cases, so each must also hide the rows the case before had
    // shown.
    WinTroskar* w = openWindow();
    struct Case
    {
        unsigned int flags;
        bool pattern, notPattern, time, size, content;
    };
    // clang-format off
    const Case cases[] = {
        {0, false, false, false, false, false},
        {kPattern, true, false, false, false, false},
        {kNotPattern | kSize, false, true, false, true, false},
        {kTime | kContent, false, false, true, false, true},
        {kPattern | kNotPattern | kTime | kSize | kContent, true, true, true, true, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        w->filterFlags.set_flags(c.flags, true);
        // isVisible() is true only if all parents are visible too, so this needs the shown window
        // that openWindow() gives.
        EXPECT_EQ(w->comboPattern->isVisible(), c.pattern);
        EXPECT_EQ(w->comboNotPattern->isVisible(), c.notPattern);
        EXPECT_EQ(w->panelTime->isVisible(), c.time);
        EXPECT_EQ(w->panelSize->isVisible(), c.size);
        EXPECT_EQ(w->panelContent->isVisible(), c.content);
    }
}

TEST_F(Search, FilterMenuHasOneEntryPerModeAndTogglesItsBit)
{
    WinTroskar* w = openWindow();
    // Exactly one bit is on, so exactly one entry of the menu may be checked.
    w->filterFlags.set_flags(kPattern, true);
    orv::XMenu menu(w);
    w->fill_filter_menu(menu);
    std::vector<orv::XAction*> modes;
    int separators = 0;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator()) {
            ++separators;
            continue;
        }
        // Every entry that is not a separator has to be an XAction, as the number of its mode is
        // read from ID(). Entries that cannot be checked are allowed but not counted as modes.
        auto* x = dynamic_cast<orv::XAction*>(a);
        ASSERT_NE(x, nullptr);
        if (a->isCheckable())
            modes.push_back(x);
    }
    EXPECT_EQ(separators, 2);
    ASSERT_EQ(modes.size(), 7u);
    for (orv::XAction* a : modes) {
        // The separator has a flag value of its own, which must end up as a line in the menu and
        // never as a mode the user can tick.
        EXPECT_NE(static_cast<unsigned int>(a->ID()), static_cast<unsigned int>(WinTroskar::FLAG_SEPARATOR));
        EXPECT_EQ(a->isChecked(), a->ID() == static_cast<int>(kPattern)) << a->text().toStdString();
    }
    orv::XAction* content = nullptr;
    for (orv::XAction* a : modes) {
        if (a->ID() == static_cast<int>(kContent))
            content = a;
    }
    ASSERT_NE(content, nullptr);
    content->trigger();
    // The bit is waited for because the change may come from the event loop after trigger() has
    // returned. Once it is set, the content row must be visible without further waiting.
    ASSERT_TRUE(processUntil([w]() { return w->filterFlags.isFlag(kContent); }, 5000));
    EXPECT_TRUE(w->panelContent->isVisible());
}

// ---------------------------------------------------------------- searches end to end

TEST_F(Search, ContentSearchEndsDoneWithRowsSortedByHits)
{
    // The files hold 1, 3, 0, 5 and 2 hits, which makes 11 hits in 4 files, the numbers expected
    // in the labels below. The two in two.md share one line, so it is hits that are counted and
    // not lines.
    write(QStringLiteral("one.txt"), "a needle here\n");
    write(QStringLiteral("three.txt"), "needle\nneedle\nneedle\n");
    write(QStringLiteral("none.txt"), "nothing\n");
    write(QStringLiteral("sub/five.txt"), "needle\nneedle\nneedle\nneedle\nneedle\n");
    write(QStringLiteral("sub/two.md"), "needle needle\n");
    WinTroskar* w = openWindow();
    ASSERT_TRUE(selectAndWait(w, dir.path()));
    fill(w, kContent, QString(), QStringLiteral("needle"));
    w->comboScope->select(orv::dadi::XContentFilter::File);
    w->on_dadi();
    // Read before any event runs: on_dadi() has to leave the idle state before it returns.
    EXPECT_NE(w->searchFlow().state(), static_cast<unsigned int>(WinTroskar::DADI_IDLE));
    ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));

    EXPECT_EQ(w->searchFlow().state(), static_cast<unsigned int>(WinTroskar::DADI_DONE));
    // Page 4 carries the report of a content search that has ended, whether completed or
    // cancelled; the label on it tells the two apart.
    EXPECT_EQ(w->stackDadi->currentIndex(), 4);
    EXPECT_EQ(rowNames(w), (QStringList{"five.txt", "three.txt", "two.md", "one.txt"}));
    troskar::FileResultModel& m = w->panelResults->resultModel();
    // Starts at row 1 to compare each row with the one above. Equal counts are allowed, as their
    // order is not fixed by hits.
    for (int r = 1; r < m.rowCount(); ++r)
        EXPECT_GE(m.fileResultFromRow(r - 1).countHits(), m.fileResultFromRow(r).countHits());
    EXPECT_TRUE(w->panelResults->isShowHits());
    EXPECT_FALSE(w->panelResults->table()->isColumnHidden(troskar::FileResultModel::COLUMN_HITS));
    EXPECT_TRUE(w->stacked->isCurrentWidget(w->panelResults));
    EXPECT_TRUE(w->labelDadiContents_result->text().startsWith(QStringLiteral("files-total:")))
        << w->labelDadiContents_result->text().toStdString();
    EXPECT_TRUE(w->labelDadiContents_result->text().contains(QStringLiteral("files-match:4, match-total:11")))
        << w->labelDadiContents_result->text().toStdString();
    EXPECT_TRUE(w->buttonResults->isEnabled());
    EXPECT_TRUE(w->labelDadiCounters->text().contains(QStringLiteral("hits:11")))
        << w->labelDadiCounters->text().toStdString();
    // the expression went into the history of its combo box, once
    w->on_dadi();
    ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));
    // The same expression was searched twice, yet the history has one entry: a repeated search
    // must not add a duplicate.
    EXPECT_EQ(w->comboContent->item_index(QStringLiteral("needle")) >= 0, true);
    EXPECT_EQ(w->comboContent->count(), 1);
}

TEST_F(Search, ContentSearchEndsWhenItsWorkersFillTheThreadPool)
{
    // the workers wait on pool threads for the files the scan hands them: the scan must not wait
    // behind them for a pool thread of its own
    writeWorkload(20, "needle");
    // As many workers as the pool has threads, so they can take all of them. The lower bound of 2
    // keeps several workers even where the pool has a single thread.
    troskar::cfg.countThreads = static_cast<unsigned int>(std::max(2, QThreadPool::globalInstance()->maxThreadCount()));
    WinTroskar* w = openWindow();
    ASSERT_TRUE(selectAndWait(w, dir.path()));
    fill(w, kContent, QString(), QStringLiteral("needle"));
    // the workers may or may not get their threads before the scan does: a few rounds
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        w->on_dadi();
        // If the scan had to queue behind the workers, both sides would wait for each other and
        // this wait would run out after 20 seconds. The timeout is how such a deadlock shows.
        ASSERT_TRUE(processUntil([w]() { return finished(w); }, 20000));
        EXPECT_EQ(w->searchFlow().state(), static_cast<unsigned int>(WinTroskar::DADI_DONE));
        EXPECT_EQ(w->panelResults->resultModel().rowCount(), 20);
    }
}

TEST_F(Search, ContentSearchWithoutHitsSaysNothingFound)
{
    write(QStringLiteral("a.txt"), "hay\n");
    WinTroskar* w = openWindow();
    ASSERT_TRUE(selectAndWait(w, dir.path()));
    fill(w, kContent, QString(), QStringLiteral("needle"));
    w->on_dadi();
    ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));
    // A search without hits still counts as done. Only the text and the disabled results button
    // tell it from one that found something.
    EXPECT_EQ(w->searchFlow().state(), static_cast<unsigned int>(WinTroskar::DADI_DONE));
    EXPECT_EQ(w->labelDadiContents_result->text(), QStringLiteral("Nothing found for \"needle\""));
    EXPECT_FALSE(w->buttonResults->isEnabled());
}

TEST_F(Search, NameOnlySearchHidesHitsAndSortsByPath)
{
    // The capital in "A.txt" tells the two ways of sorting apart when names of both cases meet,
    // and sub/a.txt shows that the path decides and not the name. c.md is there to be left out.
    write(QStringLiteral("b.txt"), "x");
    write(QStringLiteral("A.txt"), "x");
    write(QStringLiteral("c.md"), "x");
    write(QStringLiteral("sub/a.txt"), "x");
    WinTroskar* w = openWindow();
    ASSERT_TRUE(selectAndWait(w, dir.path()));
    fill(w, kPattern, QStringLiteral("*.txt"), QString());
    w->on_dadi();
    ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));

    EXPECT_EQ(w->stackDadi->currentIndex(), 2);
    EXPECT_FALSE(w->panelResults->isShowHits());
    EXPECT_TRUE(w->panelResults->table()->isColumnHidden(troskar::FileResultModel::COLUMN_HITS));
    troskar::FileResultModel& m = w->panelResults->resultModel();
    ASSERT_EQ(m.rowCount(), 3);
    QStringList paths;
    for (int r = 0; r < m.rowCount(); ++r)
        paths << m.fromRow(r).absoluteFilePath();
    // The expected order is made by sorting the shown paths again without regard to case, so the
    // test needs no knowledge of the temporary folder's name. The row count is asserted before,
    // since an empty list would pass this comparison.
    QStringList sorted = paths;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(paths, sorted);
    // Four files were seen, three match "*.txt", and c.md is the one left out, reported with the
    // filter that dropped it.
    EXPECT_EQ(w->labelScanDir_result->text(),
              QStringLiteral("files: total:4, files match:3, 1 left out: File Name Pattern"));
    // The pattern sits at index 0 of its history, the newest place, after the search.
    EXPECT_EQ(w->comboPattern->item_index(QStringLiteral("*.txt")), 0);
}

// The rows of a name search are held by the table alone, and a content search after it frees them.
TEST_F(Search, NameSearchFilesAreHeldByTheTableOnly)
{
    write(QStringLiteral("a.txt"), "needle\n");
    write(QStringLiteral("b.txt"), "x\n");
    write(QStringLiteral("sub/c.txt"), "x\n");
    WinTroskar* w = openWindow();
    ASSERT_TRUE(selectAndWait(w, dir.path()));
    fill(w, kPattern, QStringLiteral("*.txt"), QString());
    w->on_dadi();
    ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));
    ASSERT_EQ(w->panelResults->resultModel().rowCount(), 3);
    // A reference into the scan thread of the last search. Both its lists must be empty although
    // the label still reports 3 files, so the counts do not come from the lists at that point.
    const orv::XDirInfo& scanned = w->searchFlow().scanThread().dirInfo;
    EXPECT_TRUE(scanned.arFile.empty());
    EXPECT_TRUE(scanned.ar_filtered_files.empty());
    EXPECT_EQ(w->labelScanDir_result->text(), QStringLiteral("files: total:3, files match:3"));

    fill(w, kContent, QString(), QStringLiteral("needle"));
    w->on_dadi();
    ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));
    // Of the three files held after the name search, only the record of a.txt may be left, the one
    // with a hit.
    EXPECT_EQ(w->panelResults->resultModel().held(), 1u);
}

TEST_F(Search, ResultsStayWhileTheShownFolderIsReadAgain)
{
    write(QStringLiteral("a.txt"), "needle\n");
    write(QStringLiteral("sub/b.txt"), "needle\n");
    WinTroskar* w = openWindow();
    ASSERT_TRUE(selectAndWait(w, dir.path()));
    const QString shown = w->currentFile().absoluteFilePath();
    QStringList reloaded;
    // Notes each folder the tree reports as loaded, so the test can wait until the window's own
    // handlers have had the signal as well. The list is a local variable, which the listener
    // refers to.
    w->treeView->listenerDirectoryLoaded += [&reloaded](const QString& p) { reloaded << p; };
    struct Case
    {
        const char* name;
        unsigned int flags;
        const char* pattern;
        const char* content;
    };
    // clang-format off
    const Case cases[] = {
        {"names", kPattern, "*.txt", ""},
        {"content", kContent, "", "needle"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before ended on the sub folder, so the top folder has to be selected again, or
        // the second search would cover sub alone and find one file.
        ASSERT_TRUE(selectAndWait(w, dir.path()));
        fill(w, c.flags, QString::fromUtf8(c.pattern), QString::fromUtf8(c.content));
        w->on_dadi();
        ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));
        ASSERT_TRUE(w->stacked->isCurrentWidget(w->panelResults));
        const QString counters = w->labelDadiCounters->text();
        // a busy folder: the tree's model reads the shown folder again
        reloaded.clear();
        // The signal is sent by hand, which stands in for a real change on disk and makes the
        // moment predictable. The list was emptied just before, so an earlier report of the same
        // folder cannot end the wait.
        emit w->treeView->get_model_FS()->directoryLoaded(shown);
        ASSERT_TRUE(processUntil([&reloaded, shown]() { return reloaded.contains(shown); }, 10000));
        EXPECT_TRUE(w->stacked->isCurrentWidget(w->panelResults)) << "the results stay in front";
        EXPECT_EQ(w->labelDadiCounters->text(), counters);
        EXPECT_EQ(w->panelResults->resultModel().rowCount(), 2);
        // another folder shows its preview
        ASSERT_TRUE(selectAndWait(w, path(QStringLiteral("sub"))));
        // The counterpart to the checks above: a repeated load of the same folder keeps the
        // results in front, a change of folder does not.
        EXPECT_TRUE(w->stacked->isCurrentWidget(w->containerPreview));
        w->on_escape_key();
    }
}

TEST_F(Search, BadExpressionStartsNothing)
{
    write(QStringLiteral("a.txt"), "x");
    WinTroskar* w = openWindow();
    ASSERT_TRUE(selectAndWait(w, dir.path()));
    // The bracket is never closed, so no expression can be built from this text. The checks come
    // straight after on_dadi() with no events in between, so a search that had started would still
    // be seen as busy.
    fill(w, kContent, QString(), QStringLiteral("(needle"));
    w->on_dadi();
    EXPECT_FALSE(w->isDadiBusy());
    EXPECT_EQ(w->searchFlow().state(), static_cast<unsigned int>(WinTroskar::DADI_IDLE));
    EXPECT_EQ(w->stackDadi->currentIndex(), 0);
}

TEST_F(Search, EscapeMidSearchIsCancelledWithPartialRowsLabelled)
{
    // One worker makes the search last longer, which widens the time in which it can be cancelled.
    troskar::cfg.countThreads = 1;
    WinTroskar* w = openWindow();
    ASSERT_TRUE(selectAndWait(w, dir.path()));
    fill(w, kContent, QString(), QStringLiteral("needle"));
    // a loaded machine can finish a small workload before the first row is seen: grow it and search again
    int files = 0;
    bool busy = false;
    for (int round = 0; round < 3 && !busy; ++round) {
        // Each round has four times the files of the last: 400, 1600, 6400. All fit the four
        // digits of the file names.
        files = 400 << (2 * round);
        writeWorkload(files, "needle");
        w->on_dadi();
        // rows appear while the search runs
        ASSERT_TRUE(processUntil([w]() { return w->panelResults->resultModel().rowCount() > 0; }, 60000));
        // Asked right after the first row is seen. If the search is over already, its end state is
        // waited for before the next round writes the files again.
        busy = w->isDadiBusy();
        if (!busy) {
            ASSERT_TRUE(processUntil([w]() { return w->searchFlow().state() == WinTroskar::DADI_DONE; }, 30000));
        }
    }
    ASSERT_TRUE(busy) << "the search ended before it could be cancelled, even on " << files << " files";
    QTest::keyClick(w, Qt::Key_Escape);
    // No events have been run by the test since the key, so the form must come back without
    // waiting for the workers to stop.
    EXPECT_EQ(w->stackDadi->currentIndex(), 0) << "the form comes back at once";
    ASSERT_TRUE(processUntil([w]() { return !w->isDadiBusy(); }, 30000));
    // The state may change a little after the window stops being busy. The result of this wait is
    // not used, because the next line makes the same check and gives the better message.
    processUntil([w]() { return w->searchFlow().state() == WinTroskar::DADI_CANCELLED; }, 5000);

    EXPECT_EQ(w->searchFlow().state(), static_cast<unsigned int>(WinTroskar::DADI_CANCELLED));
    // The page changes twice: to the form at the key press, then to the report once the cancelled
    // search has ended. Rows found until then are kept, at most one for each file.
    EXPECT_EQ(w->stackDadi->currentIndex(), 4);
    EXPECT_TRUE(w->labelDadiContents_result->text().startsWith(QStringLiteral("CANCELLED")))
        << w->labelDadiContents_result->text().toStdString();
    EXPECT_GT(w->panelResults->resultModel().rowCount(), 0);
    EXPECT_LE(w->panelResults->resultModel().rowCount(), files);
}

TEST_F(Search, EscapeDuringTheScanLeavesTheFormShown)
{
    writeWorkload(50, "needle");
    WinTroskar* w = openWindow();
    ASSERT_TRUE(selectAndWait(w, dir.path()));
    fill(w, kPattern, QStringLiteral("*.txt"), QString());
    w->on_dadi();
    // Called with no events between it and the start, so nothing the scan posts to the window's
    // event loop can have been handled yet.
    w->on_escape_key();
    ASSERT_TRUE(processUntil([w]() { return !w->isDadiBusy(); }, 30000));
    // Gives late messages of the stopped scan time to arrive. They must not bring up a result
    // page, which is why the idle state and page 0 are checked only after this.
    QTest::qWait(50);
    EXPECT_EQ(w->searchFlow().state(), static_cast<unsigned int>(WinTroskar::DADI_IDLE));
    EXPECT_EQ(w->stackDadi->currentIndex(), 0);
}

TEST_F(Search, NewSearchStopsTheRunningOne)
{
    // The many "alpha" files keep the first search running while the second is started; the two
    // "beta" files are what the second must find.
    writeWorkload(300, "alpha");
    write(QStringLiteral("b1.txt"), "beta\n");
    write(QStringLiteral("b2.txt"), "beta beta\n");
    troskar::cfg.countThreads = 1;
    WinTroskar* w = openWindow();
    ASSERT_TRUE(selectAndWait(w, dir.path()));
    fill(w, kContent, QString(), QStringLiteral("alpha"));
    w->on_dadi();
    // Makes sure there is something to stop. Without it the test would also pass if the first
    // search had never run.
    ASSERT_TRUE(w->isDadiBusy());
    fill(w, kContent, QString(), QStringLiteral("beta"));
    w->on_dadi();
    // Being done is not enough to tell the searches apart, so the wait also asks for the second
    // expression in the editPattern field.
    ASSERT_TRUE(processUntil(
        [w]() {
            return !w->isDadiBusy() && w->searchFlow().state() == WinTroskar::DADI_DONE
                   && w->editPattern->text() == "beta";
        },
        60000));
    // Two rows only, 2 hits before 1: no "alpha" row of the stopped search may be left or arrive
    // late.
    EXPECT_EQ(rowNames(w), (QStringList{"b2.txt", "b1.txt"}));
    EXPECT_FALSE(w->labelDadiContents_result->text().startsWith(QStringLiteral("CANCELLED")));
}


TEST_F(Search, ContentBarShowsTheFilesAndBytesSearchedSoFar)
{
    troskar::cfg.countThreads = 1;
    WinTroskar* w = openWindow();
    ASSERT_TRUE(selectAndWait(w, dir.path()));
    fill(w, kContent, QString(), QStringLiteral("needle"));
    // Anchored at both ends, so the whole label must have this form. The dots allowed in the
    // counts separate thousands, and number() removes them: "1.600" is read as 1600.
    const QRegularExpression form(QStringLiteral("^searched: ([0-9.]+) of ([0-9.]+) files, [0-9.,]+ [KMG]?B$"));
    const auto number = [](const QString& text) { return QString(text).remove(QLatin1Char('.')).toULongLong(); };
    // a loaded machine can finish a small workload before its bar shows: grow it and search again
    QString seen;
    // The workload grows as 400, 1600, 6400 files, and the loop stops at the first round in which
    // the bar was seen.
    for (int round = 0; round < 3 && seen.isEmpty(); ++round) {
        writeWorkload(400 << (2 * round), "needle");
        w->on_dadi();
        // The condition has a side effect: it stores the first fitting text while the search is in
        // its content phase with page 3 shown. It also ends when the search does, so a round that
        // missed the bar does not wait for a minute.
        processUntil(
            [&]() {
                const QString text = w->labelDadiContents->text();
                const QRegularExpressionMatch m = form.match(text);
                // The match is tested before its groups are read, as the text may have another
                // form. A count of 0 is not accepted, so the bar must have shown real progress,
                // and never more files than there are in total.
                if (w->searchFlow().state() == WinTroskar::DADI_CONTENT && w->stackDadi->currentIndex() == 3
                    && m.hasMatch() && number(m.captured(1)) > 0 && number(m.captured(1)) <= number(m.captured(2)))
                    seen = text;
                return !seen.isEmpty() || finished(w);
            },
            60000);
        // The search has to be over before the next round writes the files, since its worker reads
        // the same ones.
        ASSERT_TRUE(processUntil([w]() { return finished(w); }, 60000));
    }
    EXPECT_FALSE(seen.isEmpty()) << "the bar said: " << w->labelDadiContents->text().toStdString();
}

TEST_F(Search, NewSearchClearsTheLastSearchsReportAndFile)
{
    write(QStringLiteral("one.txt"), "a needle here\n");
    write(QStringLiteral("two.txt"), "needle needle\n");
    WinTroskar* w = openWindow();
    ASSERT_TRUE(selectAndWait(w, dir.path()));
    // Tells whether the detail area shows the summary page, by the object name of its current
    // widget. An empty area counts as not shown.
    const auto summaryShown = [w]() {
        const QWidget* shown = w->panelResults->detail()->currentWidget();
        return shown && shown->objectName() == QStringLiteral("resultSummary");
    };
    const struct
    {
        const char* name;
        unsigned int flags;
        const char* pattern;
        const char* content;
    } cases[] = {{"after a name search", kPattern, "*.txt", ""}, {"after a content search", kContent, "", "needle"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(w, c.flags, QString::fromUtf8(c.pattern), QString::fromUtf8(c.content));
        w->on_dadi();
        ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));
        // The condition never holds, so this simply runs events for 100 ms. That lets whatever the
        // ended search shows last appear before it is looked at.
        processUntil([]() { return false; }, 100);
        // the report of the name search, or the first result of the content search, is shown
        ASSERT_TRUE(!w->panelResults->summary()->toPlainText().isEmpty() || !summaryShown());
        fill(w, kContent, QString(), QStringLiteral("needle"));
        w->on_dadi();
        // Checked right after on_dadi() with no events in between: the old report must be gone
        // when the new search starts, not when it ends. The page itself stays in front, now empty.
        EXPECT_TRUE(w->panelResults->summary()->toPlainText().isEmpty())
            << w->panelResults->summary()->toPlainText().toStdString();
        EXPECT_TRUE(summaryShown()) << "the detail area shows no file of the last search";
        // Lets the second search end, so that the next case starts from an idle window.
        ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));
    }
}

TEST_F(Search, ClosingTheWindowMidSearchIsClean)
{
    writeWorkload(300, "needle");
    troskar::cfg.countThreads = 2;
    // The QPointer turns null by itself when the window is destroyed, which lets the test see
    // whether that has happened.
    QPointer<WinTroskar> w = openWindow();
    ASSERT_TRUE(selectAndWait(w, dir.path()));
    fill(w, kContent, QString(), QStringLiteral("needle"));
    w->on_dadi();
    // A first row proves that the search is in full swing, with results on their way to the
    // window, at the moment it is closed.
    ASSERT_TRUE(processUntil([w]() { return w->panelResults->resultModel().rowCount() > 0; }, 30000));
    w->close();
    // Carries out a deletion that close() may have scheduled, which would otherwise wait for the
    // event loop. If that destroyed the window, the pointer is null and the delete after it does
    // nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete w.data(); // a window that does not delete itself on close
    ASSERT_TRUE(w.isNull());
    // what the search still posts finds no window
    QTest::qWait(200);
}

} // namespace
