// The search flow without a window: the filter of a form, the stages of a search, their ends and
// the texts that tell how a search went.
#include "gui/SearchFlow.h"

#include "dadi/FileSearch_p.h"

#include "common/ProcessUntil.h"
#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <orv/XDirInfo.h>
#include <orv/lumex/XDateEdit.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

using orvtest::processUntil;
using troskar::SearchFlow;

namespace {

// Gives local midnight of a day in milliseconds since the epoch. Bounds worked out with it hold in
// whatever time zone the test runs: flowTestLocalMs(2021, 1, 1) - 1 is the last millisecond of
// 2020 there.
long long flowTestLocalMs(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
}

// Runs a SearchFlow without a window. The listeners do no more than count, and a test processes
// events until the counters show the end it waits for. A name search raises scanned alone; a
// content search raises scanned and done, and the tests wait for both rather than rely on their
// order. A test that searches more than once sets the counters back before the next start.
class SearchFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        flow.listenerScanned += [this]() { ++scanned; };
        flow.listenerDone += [this]() { ++done; };
        flow.listenerRestart += [this]() { ++restarted; };
    }

    // cancel() makes the state idle but does not wait for the work to end, so events are processed
    // until nothing is busy. Otherwise the flow and the folder could be destroyed while a search
    // still uses them.
    void TearDown() override
    {
        flow.cancel();
        processUntil([this]() { return !flow.isBusy(); });
    }

    // An ASSERT in here leaves this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // end the test as well.
    void start(const SearchFlow::Form& form)
    {
        // Begins as true so that a call which does not write the flag fails the check below.
        bool refused = true;
        orv::dadi::XFilter filter = SearchFlow::filter_from_form(form, &refused);
        ASSERT_FALSE(refused);
        ASSERT_TRUE(flow.start(dir.path(), std::move(filter), false, 2));
    }

    // writes a file below the folder, making its folders
    void put(const QString& name, const QByteArray& data)
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path()));
        ASSERT_FALSE(orvtest::writeFile(dir, name, data).isEmpty()) << name.toStdString();
    }

    // Sets the pattern bit alone, so no content search follows the scan.
    static SearchFlow::Form names(const char* pattern)
    {
        SearchFlow::Form form;
        form.flags = SearchFlow::FLAG_PATTERN;
        form.pattern = QString::fromUtf8(pattern);
        return form;
    }

    // Sets the content bit alone, so no name, size or text file row takes files away before the
    // content is searched.
    static SearchFlow::Form content(const char* expression)
    {
        SearchFlow::Form form;
        form.flags = SearchFlow::FLAG_CONTENT;
        form.content = QString::fromUtf8(expression);
        return form;
    }

    // Declared before the flow and so destroyed after it: the folder is there for as long as the
    // flow is.
    QTemporaryDir dir;
    SearchFlow flow;
    int scanned = 0;
    int done = 0;
    int restarted = 0;
};

} // namespace

// The same filled form is turned into a filter twice, first with no bits and then with all of its
// rows. What a field holds must not matter while its bit is off.
TEST_F(SearchFlowTest, FormRowsTakePartOnlyWithTheirBits)
{
    SearchFlow::Form form;
    // Two patterns parted by a semicolon, with blanks around them that must not become part of a
    // pattern or make a third.
    form.pattern = QStringLiteral(" *.a; *.b ");
    form.notPattern = QStringLiteral("x*");
    // With MARK the date stands for its whole year: 2020-06-15 becomes the range from the start of
    // 2020-01-01 to one millisecond before 2021-01-01.
    form.timeArea = orv::XFileFilter::MARK;
    form.date1 = QDate(2020, 6, 15);
    // A range with its first size only. The row is dropped, giving NO_AREA, instead of taking the
    // missing size as a bound.
    form.sizeArea = orv::XFileFilter::BETWEEN;
    form.size1 = QStringLiteral("1kb");
    form.content = QStringLiteral("needle");
    form.textFileExtensions = {QStringLiteral("txt")};

    // Called without the second argument: the flag for a refused expression is optional.
    const orv::dadi::XFilter none = SearchFlow::filter_from_form(form);
    EXPECT_FALSE(none.fileFilter.has_Pattern());
    EXPECT_FALSE(none.fileFilter.has_time_filter());
    EXPECT_FALSE(none.fileFilter.has_TextFile_extensions());
    EXPECT_FALSE(none.has_content_filter());

    form.flags = SearchFlow::FLAG_PATTERN | SearchFlow::FLAG_NOT_PATTERN | SearchFlow::FLAG_TIME | SearchFlow::FLAG_SIZE
                 | SearchFlow::FLAG_TEXT_FILES | SearchFlow::FLAG_CONTENT;
    bool refused = true;
    const orv::dadi::XFilter all = SearchFlow::filter_from_form(form, &refused);
    EXPECT_FALSE(refused);
    EXPECT_EQ(all.fileFilter.arPattern.size(), 2);
    EXPECT_EQ(all.fileFilter.arNotPattern.size(), 1);
    EXPECT_EQ(all.fileFilter.areaTime, orv::XFileFilter::BETWEEN) << "a year is a range";
    EXPECT_EQ(all.fileFilter.time1, flowTestLocalMs(2020, 1, 1));
    EXPECT_EQ(all.fileFilter.time2, flowTestLocalMs(2021, 1, 1) - 1);
    EXPECT_EQ(all.fileFilter.areaSize, orv::XFileFilter::NO_AREA) << "a range without its second size";
    EXPECT_TRUE(all.fileFilter.has_TextFile_extensions());
    EXPECT_TRUE(all.has_content_filter());
    EXPECT_EQ(all.widgetProblem, nullptr);

    // The open bracket is not closed. The expression is dropped and its problem told, while the
    // name patterns of the same form are still there.
    form.content = QStringLiteral("(needle");
    const orv::dadi::XFilter bad = SearchFlow::filter_from_form(form, &refused);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(bad.problem.isEmpty());
    EXPECT_FALSE(bad.has_content_filter());
    EXPECT_EQ(bad.fileFilter.arPattern.size(), 2) << "the other rows stay";
}

// A size text that cannot be read leaves its row out with the reason, never searched as 0; the other
// rows stay.
TEST_F(SearchFlowTest, SizeThatCannotBeReadIsRefused)
{
    using A = orv::XFileFilter;
    struct Case
    {
        unsigned int area;
        const char* size1;
        const char* size2;
        const char* reason; // empty: read
    };
    const char* unreadable = "Not a size; e.g. 12, 1.5 kB, 10 MiB";
    const char* tooLarge = "Size too large: below 16 EiB";
    // "99999pb" is about 1.0e20 bytes, above 16 EiB, which is about 1.8e19. "1e30" is read as a
    // number with an exponent and is therefore too large, not unreadable. "-5" and the grouped
    // "1.000.000" are no sizes at all. In a range one unreadable bound is enough to refuse the
    // row, whichever of the two it is.
    const Case cases[] = {
        {A::AFTER, "12 B", "", ""},
        {A::BEFORE, "1 k", "", ""},
        {A::AFTER, "10 xb", "", unreadable},
        {A::BEFORE, "-5", "", unreadable},
        {A::EQUAL, "1.000.000", "", unreadable},
        {A::AFTER, "99999pb", "", tooLarge},
        {A::BEFORE, "1e30", "", tooLarge},
        {A::BETWEEN, "1k", "10 MiB", ""},
        {A::BETWEEN, "1k", "10 MiBs", unreadable},
        {A::BETWEEN, "1 zz", "10 MiB", unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size1 << " / " << c.size2);
        SearchFlow::Form form;
        form.flags = SearchFlow::FLAG_SIZE | SearchFlow::FLAG_PATTERN;
        form.pattern = QStringLiteral("*.txt");
        form.sizeArea = c.area;
        form.size1 = QString::fromUtf8(c.size1);
        form.size2 = QString::fromUtf8(c.size2);
        bool contentRefused = true;
        // Holds text beforehand, so the rows without a reason prove that the call empties it.
        QString sizeRefused = QStringLiteral("left from before");
        const orv::XFileFilter ff = SearchFlow::filter_from_form(form, &contentRefused, &sizeRefused).fileFilter;
        // A size that cannot be read is told through its own argument and must not pass for a
        // refused content expression.
        EXPECT_FALSE(contentRefused);
        EXPECT_EQ(sizeRefused.toStdString(), c.reason);
        // Both sides are truth values: the row is left out exactly when a reason is given.
        EXPECT_EQ(ff.areaSize == A::NO_AREA, *c.reason != 0);
        EXPECT_EQ(ff.arPattern.size(), 1);
    }
}

// A file at and around each bound of the time and size rows, in local days of several zones (one that
// begins at 01:00, one of 25 and one of 23 hours among them): "<=", "=" and ">=" take what their
// labels say, a date the whole day as the row's date edit holds it.
TEST_F(SearchFlowTest, TimeAndSizeRowsTakeTheirBounds)
{
    using A = orv::XFileFilter;
    // Used as an index into the moments array in the loop below, so the two must keep the same
    // order.
    enum Moment { LAST_BEFORE, FIRST, NOON, LAST, FIRST_AFTER };
    struct Case
    {
        unsigned int flag;
        unsigned int area;
        // The bounds are for the size rows; the time rows leave them empty and take their dates
        // from the date edit.
        const char* bound1;
        const char* bound2;
        // Number of bytes written to the file. "1k" is 1000 and "1 KiB" is 1024. "0,001 k" is 1
        // byte, with the comma as decimal sign, and "0.0117 KiB" is about 11.98 bytes, so a file
        // of 12 lies just outside that range.
        int size;
        Moment moment;
        bool taken;
    };
    // clang-format off
    const Case cases[] = {
        {SearchFlow::FLAG_SIZE, A::BEFORE, "12", "", 11, NOON, true},
        {SearchFlow::FLAG_SIZE, A::BEFORE, "12", "", 12, NOON, true},
        {SearchFlow::FLAG_SIZE, A::BEFORE, "12", "", 13, NOON, false},
        {SearchFlow::FLAG_SIZE, A::EQUAL, "12", "", 11, NOON, false},
        {SearchFlow::FLAG_SIZE, A::EQUAL, "12", "", 12, NOON, true},
        {SearchFlow::FLAG_SIZE, A::EQUAL, "12", "", 13, NOON, false},
        {SearchFlow::FLAG_SIZE, A::AFTER, "12", "", 11, NOON, false},
        {SearchFlow::FLAG_SIZE, A::AFTER, "12", "", 12, NOON, true},
        {SearchFlow::FLAG_SIZE, A::AFTER, "12", "", 13, NOON, true},
        {SearchFlow::FLAG_SIZE, A::AFTER, "0", "", 0, NOON, true},
        {SearchFlow::FLAG_SIZE, A::BETWEEN, "11", "12", 10, NOON, false},
        {SearchFlow::FLAG_SIZE, A::BETWEEN, "11", "12", 11, NOON, true},
        {SearchFlow::FLAG_SIZE, A::BETWEEN, "11", "12", 12, NOON, true},
        {SearchFlow::FLAG_SIZE, A::BETWEEN, "11", "12", 13, NOON, false},
        {SearchFlow::FLAG_SIZE, A::BEFORE, "12 B", "", 12, NOON, true},
        {SearchFlow::FLAG_SIZE, A::BEFORE, "12 B", "", 13, NOON, false},
        {SearchFlow::FLAG_SIZE, A::AFTER, "12 B", "", 11, NOON, false},
        {SearchFlow::FLAG_SIZE, A::AFTER, "12 B", "", 12, NOON, true},
        {SearchFlow::FLAG_SIZE, A::BEFORE, "1k", "", 1000, NOON, true},
        {SearchFlow::FLAG_SIZE, A::BEFORE, "1k", "", 1001, NOON, false},
        {SearchFlow::FLAG_SIZE, A::EQUAL, "1 KiB", "", 1024, NOON, true},
        {SearchFlow::FLAG_SIZE, A::AFTER, "1KiB", "", 1023, NOON, false},
        {SearchFlow::FLAG_SIZE, A::BETWEEN, "0,001 k", "0.0117 KiB", 1, NOON, true},
        {SearchFlow::FLAG_SIZE, A::BETWEEN, "0,001 k", "0.0117 KiB", 12, NOON, false},
        {SearchFlow::FLAG_TIME, A::BEFORE, "", "", 1, FIRST, true},
        {SearchFlow::FLAG_TIME, A::BEFORE, "", "", 1, NOON, true},
        {SearchFlow::FLAG_TIME, A::BEFORE, "", "", 1, LAST, true},
        {SearchFlow::FLAG_TIME, A::BEFORE, "", "", 1, FIRST_AFTER, false},
        {SearchFlow::FLAG_TIME, A::EQUAL, "", "", 1, LAST_BEFORE, false},
        {SearchFlow::FLAG_TIME, A::EQUAL, "", "", 1, FIRST, true},
        {SearchFlow::FLAG_TIME, A::EQUAL, "", "", 1, NOON, true},
        {SearchFlow::FLAG_TIME, A::EQUAL, "", "", 1, LAST, true},
        {SearchFlow::FLAG_TIME, A::EQUAL, "", "", 1, FIRST_AFTER, false},
        {SearchFlow::FLAG_TIME, A::AFTER, "", "", 1, LAST_BEFORE, false},
        {SearchFlow::FLAG_TIME, A::AFTER, "", "", 1, FIRST, true},
        {SearchFlow::FLAG_TIME, A::AFTER, "", "", 1, LAST, true},
        {SearchFlow::FLAG_TIME, A::BETWEEN, "", "", 1, LAST_BEFORE, false},
        {SearchFlow::FLAG_TIME, A::BETWEEN, "", "", 1, FIRST, true},
        {SearchFlow::FLAG_TIME, A::BETWEEN, "", "", 1, LAST, true},
        {SearchFlow::FLAG_TIME, A::BETWEEN, "", "", 1, FIRST_AFTER, false},
    };
    // clang-format on
    // Chile's clocks: 2026-09-06 begins at 01:00, 2026-04-04 has 25 hours; Europe's 2026-03-29 has 23
    const char* chile = "<-04>4<-03>,M9.1.6/24,M4.1.6/24";
    // The zones are POSIX rules, in which the sign counts westward: "XYZ+9" is nine hours behind
    // UTC and "ABC-5:30" is ahead of it. "M9.1.6/24" means 24:00 on the first Saturday of
    // September; in 2026 that is the 5th, which is why the 6th begins an hour late.
    struct Zone
    {
        const char* tz;
        QDate day;
        long long hours;
    } const zones[] = {
        {"UTC0", QDate(2024, 3, 10), 24},  {"ABC-5:30", QDate(2024, 3, 10), 24},
        {"XYZ+9", QDate(2024, 3, 10), 24}, {chile, QDate(2026, 9, 6), 23},
        {chile, QDate(2026, 4, 4), 25},    {"CET-1CEST,M3.5.0,M10.5.0/3", QDate(2026, 3, 29), 23},
    };
    // The variable belongs to the whole process, so its value is kept here and put back after the
    // loop.
    const QByteArray zoneBefore = qgetenv("TZ");
    const QString file = dir.filePath(QStringLiteral("f.txt"));
    for (const Zone& zone : zones) {
        // Comes before any local time of this round is worked out: the date edit, the moments and
        // the filter all have to use the same zone.
        qputenv("TZ", zone.tz);
        const QDate day = zone.day;
        // the date as a user sets it
        orv::XDateEdit edit;
        edit.setDate(day);
        // startOfDay gives the first moment that exists on that day, which is 01:00 where the
        // clocks skip midnight.
        const QDateTime first = day.startOfDay(Qt::LocalTime);
        const QDateTime next = day.addDays(1).startOfDay(Qt::LocalTime);
        ASSERT_EQ(first.date(), day);
        // Makes sure that the zone rule has really taken effect: the short day must have
        // 82,800,000 ms and the long one 90,000,000. Without this the rows could pass on ordinary
        // days of 24 hours.
        ASSERT_EQ(next.toMSecsSinceEpoch() - first.toMSecsSinceEpoch(), zone.hours * 3600000) << zone.tz;
        // In the order of Moment. NOON is twelve hours after the day's start, so the clock shows
        // 13:00 on the day that begins at 01:00; what matters is that it lies well inside the day.
        const QDateTime moments[] = {first.addMSecs(-1), first, first.addSecs(12 * 3600), next.addMSecs(-1), next};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << zone.tz << " " << day.toString(Qt::ISODate).toStdString() << " row "
                                            << (&c - cases) << " size " << c.size << " moment " << c.moment);
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(QByteArray(c.size, 'x')), c.size);
            // The bytes must be on their way to the file before its time is set, since a write at
            // close() would give the file a new modification time.
            ASSERT_TRUE(f.flush());
            ASSERT_TRUE(f.setFileTime(moments[c.moment], QFileDevice::FileModificationTime));
            f.close();
            // Made anew for each case, as a QFileInfo may keep the size and time it has read once.
            const QFileInfo info(file);
            // The moments around a bound are 1 ms apart, so a file system that stores coarser
            // times would spoil the case; that is ruled out here.
            ASSERT_EQ(info.lastModified().toMSecsSinceEpoch(), moments[c.moment].toMSecsSinceEpoch());

            SearchFlow::Form form;
            form.flags = c.flag;
            // The row that is not under test gets area 0 as well as no flag.
            form.timeArea = c.flag == SearchFlow::FLAG_TIME ? c.area : 0;
            form.sizeArea = c.flag == SearchFlow::FLAG_SIZE ? c.area : 0;
            // a range of dates from the day to the day
            form.date1 = edit.date();
            form.date2 = edit.date();
            form.size1 = QString::fromUtf8(c.bound1);
            form.size2 = QString::fromUtf8(c.bound2);
            const orv::XFileFilter ff = SearchFlow::filter_from_form(form).fileFilter;
            // The filter is asked directly about the file, so no search has to run for each case
            // and zone.
            EXPECT_EQ(ff.match(info), c.taken);
        }
    }
    // qgetenv gives a null array for a variable that was not set, which differs from one set to
    // nothing; the first is unset again, the second restored.
    if (zoneBefore.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zoneBefore);
}

// Follows a name search through its stages: scanning and busy right after the start, then idle
// with SCAN_LISTED once the scan has been told. The list can be read from that moment.
TEST_F(SearchFlowTest, NameSearchListsTheKeptFiles)
{
    put(QStringLiteral("a.txt"), "x");
    put(QStringLiteral("sub/b.txt"), "x");
    put(QStringLiteral("c.md"), "x");
    ASSERT_NO_FATAL_FAILURE(start(names("*.txt")));
    EXPECT_EQ(flow.state(), static_cast<unsigned int>(SearchFlow::DADI_SCAN));
    EXPECT_TRUE(flow.isBusy());
    ASSERT_TRUE(processUntil([this]() { return scanned == 1; }));
    EXPECT_FALSE(flow.isBusy());
    EXPECT_EQ(flow.scanEnd(), SearchFlow::SCAN_LISTED);
    EXPECT_EQ(flow.state(), static_cast<unsigned int>(SearchFlow::DADI_IDLE)) << "a listing has no later stage";
    QStringList listed;
    for (const QFileInfo& fi : flow.listed_files())
        listed << fi.fileName();
    // Sorted because the order in which folders are walked is not part of what is promised.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    // The caller passes the number of matches. Here 3 files were walked and 2 listed, and c.md is
    // the one the pattern refused.
    EXPECT_EQ(flow.scan_end_text(2).toStdString(),
              "files: total:3, files match:2, 1 file left out by the filter: File Name Pattern");
    EXPECT_EQ(flow.counters_text(), QString()) << "no content expression, no counters";
    // The done listener belongs to content searches; a listing ends with the scan.
    EXPECT_EQ(done, 0);
}

// A listing keeps the files it lists, not the files it walked: no list of the folder's files and no
// cached copy of it stays behind, and each file it passed over is counted once, under the first
// part that refused it (a file the names refuse too).
TEST_F(SearchFlowTest, NameSearchKeepsWhatItListsNotWhatItWalked)
{
    for (int i = 0; i < 3; ++i)
        put(QStringLiteral("sub/doc%1.rst").arg(i), "text\n");
    put(QStringLiteral("image.png"), "text\n");
    put(QStringLiteral("hit.r"), "needle\n");
    put(QStringLiteral(".hidden.rst"), "text\n");
    struct Case
    {
        const char* pattern;
        const char* notPattern;
        QStringList listed;
        const char* expected; // the end line in full
    };
    // Six files are walked. With "*" the text filter refuses image.png and the hidden row
    // .hidden.rst, so 4 match. With "*.png" the text filter still comes first for image.png, and
    // the pattern refuses the other 5, among them .hidden.rst, so the hidden row is not named.
    const Case cases[] = {
        {"*",
         "",
         {"doc0.rst", "doc1.rst", "doc2.rst", "hit.r"},
         "files: total:6, files match:4, 2 files left out by the filter: Text Files only (1), Hidden Files ( .xy ) "
         "(1)"},
        {"*.r*",
         "doc1*",
         {"doc0.rst", "doc2.rst", "hit.r"},
         "files: total:6, files match:3, 3 files left out by the filter: Text Files only (1), File Name NOT Pattern "
         "(1), Hidden Files ( .xy ) (1)"},
        {"*.png",
         "",
         {},
         "files: total:6, files match:0, 6 files left out by the filter: Text Files only (1), File "
         "Name Pattern (5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " not " + c.notPattern);
        SearchFlow::Form form = names(c.pattern);
        form.flags |= SearchFlow::FLAG_TEXT_FILES;
        form.textFileExtensions = {QStringLiteral("rst"), QStringLiteral("r")};
        if (*c.notPattern) {
            form.flags |= SearchFlow::FLAG_NOT_PATTERN;
            form.notPattern = QString::fromUtf8(c.notPattern);
        }
        scanned = 0;
        ASSERT_NO_FATAL_FAILURE(start(form));
        ASSERT_TRUE(processUntil([this]() { return scanned == 1; }));
        ASSERT_EQ(flow.scanEnd(), SearchFlow::SCAN_LISTED);
        // Read after the scan has ended, when a list of walked files still in place would be held
        // for nothing.
        EXPECT_TRUE(flow.scanThread().dirInfo.arFile.empty()) << "the walked files are not kept";
        EXPECT_FALSE(orv::XDirInfo::cacheDir.containsKey(dir.path(), false)) << "nor a cached copy of them";
        // Hands the list over and leaves the flow's own one empty. The count for the end line is
        // therefore taken from the vector received here.
        std::vector<QFileInfo> files = flow.take_listed_files();
        QStringList listed;
        for (const QFileInfo& fi : files)
            listed << fi.fileName();
        listed.sort();
        EXPECT_EQ(listed, c.listed);
        EXPECT_TRUE(flow.listed_files().empty()) << "taken, not copied";
        // Still works after the list is gone: the number of matches comes in as an argument and
        // the rest from the counts of the scan.
        EXPECT_EQ(flow.scan_end_text(files.size()), QString::fromUtf8(c.expected));
    }
}

// Hidden files passed over while their row is off are left out as the files of any other part are:
// counted under the row's name when no other row refused them, a second search from the cache too;
// the hidden folder not entered is told.
TEST_F(SearchFlowTest, HiddenFilesPassedOverAreCountedUnderTheirRow)
{
    // The walk meets a.txt and .hidden.txt, so the total is 2. The file inside .config does not
    // count towards it, since that folder is told as not searched instead of being entered.
    put(QStringLiteral("a.txt"), "needle\n");
    put(QStringLiteral(".hidden.txt"), "needle\n");
    put(QStringLiteral(".config/inner.txt"), "needle\n");
    struct Case
    {
        const char* name;
        SearchFlow::Form form;
        const char* expected; // the end line in full
    };
    // The first two rows are the same on purpose, so that the second one can be answered from the
    // cache and must still count the hidden file. With "a*" the name row refuses .hidden.txt
    // first, and the hidden row is then not named.
    const Case cases[] = {
        {"names", names("*.txt"),
         "files: total:2, files match:1, hidden folders not searched:1, 1 file left out by the filter: Hidden Files ( "
         ".xy )"},
        {"names again, from the cache", names("*.txt"),
         "files: total:2, files match:1, hidden folders not searched:1, 1 file left out by the filter: Hidden Files ( "
         ".xy )"},
        {"names that refuse the hidden file", names("a*"),
         "files: total:2, files match:1, hidden folders not searched:1, 1 file left out by the filter: File Name "
         "Pattern"},
        {"content", content("needle"),
         ", hidden folders not searched:1, 1 file left out by the filter: Hidden Files ( .xy )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        done = 0;
        scanned = 0;
        ASSERT_NO_FATAL_FAILURE(start(c.form));
        // True for a content search, which has to be waited for until done as well and reports
        // through content_end_text().
        const bool fed = c.form.flags & SearchFlow::FLAG_CONTENT;
        ASSERT_TRUE(processUntil([this, fed]() { return scanned == 1 && (!fed || done == 1); }));
        const QString text = fed ? flow.content_end_text() : flow.scan_end_text(1);
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.expected))) << text.toStdString();
        // Checks name searches only; for a content search the condition is true from the start.
        EXPECT_TRUE(fed || text.startsWith(QStringLiteral("files:"))) << text.toStdString();
        flow.hand_over_results();
    }
}

// Every file the walk passed over is counted once, under the first row that refused it (text files,
// name pattern, NOT pattern, time, size, then hidden files), the same in a content search and in a
// name search; the files of a hidden folder are not walked: the folder is told as not searched. The
// name search's total is the files searched and those left out, in its end line and its summary.
TEST_F(SearchFlowTest, BothSearchesCountEachFileLeftOutOnceUnderTheFirstRowThatRefusedIt)
{
    // No bit at all, so no row counted below is equal to it.
    constexpr unsigned int kNone = 0; // searched
    const struct
    {
        const char* path;
        unsigned int row; // the row it is told under
    } files[] = {
        {"a.txt", kNone},
        {"c.c", kNone},
        {"sub/d.txt", kNone},
        {"b.txt", SearchFlow::FLAG_NOT_PATTERN},
        {"notes.md", SearchFlow::FLAG_PATTERN},
        {"b.png", SearchFlow::FLAG_TEXT_FILES}, // the NOT pattern refuses it too
        {"pic.png", SearchFlow::FLAG_TEXT_FILES},
        {".h.txt", SearchFlow::FLAG_HIDDEN},
        {".h.png", SearchFlow::FLAG_TEXT_FILES}, // hidden, the pattern refuses it too
    };
    for (const auto& f : files)
        put(QString::fromUtf8(f.path), "needle\n");
    // Not in the table, as it may appear in no count: its folder is reported as one hidden folder
    // not searched.
    put(QStringLiteral(".git/in.txt"), "needle\n");
    // the rows in the order they are told, with the count of each
    std::vector<std::pair<unsigned int, unsigned long long>> parts;
    unsigned long long leftOut = 0;
    // The rows go in the order in which the filter asks them, and this is also the order in which
    // the note names them. The table gives 3 for text files, 1 for the pattern, 1 for the NOT
    // pattern and 1 for hidden files, so 6 of the 9 files are left out.
    for (const unsigned int row : {SearchFlow::FLAG_TEXT_FILES, SearchFlow::FLAG_PATTERN, SearchFlow::FLAG_NOT_PATTERN,
                                   SearchFlow::FLAG_HIDDEN}) {
        const auto n = static_cast<unsigned long long>(
            std::count_if(std::begin(files), std::end(files), [row](const auto& f) { return f.row == row; }));
        parts.emplace_back(row, n);
        leftOut += n;
    }
    // Built with the same function the flow's texts are compared against. This test is about the
    // counts; the wording of the note is checked with literal texts in another one.
    const QString note = SearchFlow::left_out_note(leftOut, parts);
    const QString hiddenFolders = QStringLiteral(", hidden folders not searched:1");
    for (const bool withContent : {true, false}) {
        SCOPED_TRACE(withContent ? "content" : "names");
        // The name search starts from an empty form and gets its rows from the flags set next; it
        // differs from the other one in lacking the content expression.
        SearchFlow::Form form = withContent ? content("needle") : SearchFlow::Form();
        form.flags |= SearchFlow::FLAG_TEXT_FILES | SearchFlow::FLAG_PATTERN | SearchFlow::FLAG_NOT_PATTERN;
        // "md" is in the list so that notes.md passes the text row and is refused by the pattern,
        // which gives that row a file of its own.
        form.textFileExtensions = {QStringLiteral("txt"), QStringLiteral("c"), QStringLiteral("md")};
        form.pattern = QStringLiteral("*.txt, *.c");
        form.notPattern = QStringLiteral("b*");
        done = 0;
        scanned = 0;
        ASSERT_NO_FATAL_FAILURE(start(form));
        ASSERT_TRUE(processUntil([this, withContent]() { return scanned == 1 && (!withContent || done == 1); }));
        if (withContent) {
            // The engine is given just the 3 files that passed; those left out must not reach it.
            EXPECT_EQ(flow.engine().countFiles(), 3u);
            const QString text = flow.content_end_text();
            EXPECT_TRUE(text.endsWith(hiddenFolders + note)) << text.toStdString() << "\n" << note.toStdString();
            flow.hand_over_results();
        } else {
            const unsigned long long kept = flow.listed_files().size();
            EXPECT_EQ(kept, 3u);
            // Nine, the size of the table: 3 searched and 6 left out, without the file in the
            // hidden folder.
            const unsigned long long total = std::size(files);
            EXPECT_EQ(
                flow.scan_end_text(kept).toStdString(),
                (QStringLiteral("files: total:%1, files match:3").arg(total) + hiddenFolders + note).toStdString());
            EXPECT_EQ(flow.listed_stats(kept).filesTotal.load(), total) << "the summary's total";
        }
    }
}

// Three files are searched and two have hits, 1 and 2 of them, which gives 3 hits in 2 results.
// none.txt counts in the total but gives no result.
TEST_F(SearchFlowTest, ContentSearchEndsDoneAndHandsOverItsResults)
{
    put(QStringLiteral("one.txt"), "needle\n");
    put(QStringLiteral("two.txt"), "needle needle\n");
    put(QStringLiteral("none.txt"), "hay\n");
    ASSERT_NO_FATAL_FAILURE(start(content("needle")));
    ASSERT_TRUE(processUntil([this]() { return done == 1 && scanned == 1; }));
    EXPECT_FALSE(flow.isBusy());
    EXPECT_EQ(flow.state(), static_cast<unsigned int>(SearchFlow::DADI_DONE));
    EXPECT_FALSE(flow.wasCancelled());
    EXPECT_TRUE(flow.content_end_text().startsWith(QStringLiteral("files-total:3 => ")))
        << flow.content_end_text().toStdString();
    EXPECT_TRUE(flow.counters_text().endsWith(QStringLiteral("hits:3"))) << flow.counters_text().toStdString();
    EXPECT_EQ(flow.hand_over_results().size(), 2u);
    bool first = false;
    // Asked after the results have been handed over: with no search running, nothing may be given
    // out a second time.
    EXPECT_TRUE(flow.take_fresh_results(&first).empty()) << "nothing runs any more";
}

// Runs both kinds of search on one flow in both orders, so that a filter, list or result kept from
// the first search would change the outcome of the second.
TEST_F(SearchFlowTest, NameAndContentSearchesEndInEitherOrder)
{
    put(QStringLiteral("a.txt"), "needle\n");
    put(QStringLiteral("sub/b.txt"), "hay\n");
    put(QStringLiteral("c.md"), "needle needle\n");
    const auto listed = [this]() {
        QStringList names;
        for (const QFileInfo& fi : flow.listed_files())
            names << fi.fileName();
        names.sort();
        return names;
    };
    // Gives each result as its file name and number of hits, such as "c.md 2". Paths are kept as
    // encoded bytes and have to be decoded before they can be compared as text.
    const auto found = [this]() {
        QStringList names;
        for (const troskar::FileResult& r : flow.hand_over_results())
            names << QFileInfo(QFile::decodeName(r.encodedPath())).fileName() + QLatin1Char(' ')
                         + QString::number(r.countHits());
        names.sort();
        return names;
    };
    const QStringList txt = {QStringLiteral("a.txt"), QStringLiteral("b.txt")};
    // c.md is expected here although the name search refuses it: its pattern must not carry over
    // into the content search.
    const QStringList needles = {QStringLiteral("a.txt 1"), QStringLiteral("c.md 2")};
    for (const bool namesFirst : {true, false}) {
        SCOPED_TRACE(namesFirst ? "names, then content" : "content, then names");
        for (int round = 0; round < 2; ++round) {
            // With namesFirst, round 0 searches names and round 1 content; without it, round 0
            // compares true with false and searches content, and round 1 searches names.
            const bool byName = (round == 0) == namesFirst;
            scanned = done = 0;
            ASSERT_NO_FATAL_FAILURE(start(byName ? names("*.txt") : content("needle")));
            ASSERT_TRUE(processUntil([&]() { return scanned == 1 && (byName || done == 1); }));
            EXPECT_FALSE(flow.isBusy());
            if (byName) {
                EXPECT_EQ(flow.scanEnd(), SearchFlow::SCAN_LISTED);
                EXPECT_EQ(flow.state(), static_cast<unsigned int>(SearchFlow::DADI_IDLE));
                EXPECT_EQ(listed(), txt);
            } else {
                EXPECT_EQ(flow.state(), static_cast<unsigned int>(SearchFlow::DADI_DONE));
                EXPECT_EQ(found(), needles);
            }
        }
    }
}

// The state and the end of the scan are two things. cancel() sets the state to idle at once, but
// the scan listener is still called later, when the scan has ended.
TEST_F(SearchFlowTest, CancelIsIdleAtOnceAndTheScanEndsCancelled)
{
    for (int i = 0; i < 50; ++i)
        put(QStringLiteral("d%1/f.txt").arg(i), "x");
    ASSERT_NO_FATAL_FAILURE(start(names("*.txt")));
    // No events are processed since the start, so the end of the scan cannot have been told yet,
    // however quickly the 50 folders were walked.
    flow.cancel();
    EXPECT_EQ(flow.state(), static_cast<unsigned int>(SearchFlow::DADI_IDLE));
    ASSERT_TRUE(processUntil([this]() { return scanned == 1; }));
    // The end must read as cancelled and not as a list that is ready to show.
    EXPECT_EQ(flow.scanEnd(), SearchFlow::SCAN_CANCELLED);
    EXPECT_EQ(flow.state(), static_cast<unsigned int>(SearchFlow::DADI_IDLE));
    EXPECT_FALSE(flow.restartDue());
}

// stop_for_restart() puts off the news until the old search has ended completely and then calls
// the restart listener once, in place of done. Both kinds of search are stopped this way, and in
// the end a cancel withdraws a restart that is already due.
TEST_F(SearchFlowTest, StopForRestartTellsOnceWhenScanAndEngineHaveEnded)
{
    // Two blocks of 65,536 bytes around the needle make 131,079 bytes a file, about 26 MB over the
    // 200 files, so there is real work left when the stop comes right after the start.
    QByteArray block(64 * 1024, 'x');
    for (int i = 0; i < 200; ++i)
        put(QStringLiteral("d%1/f%1.txt").arg(i), block + "needle\n" + block);
    const struct
    {
        const char* name;
        SearchFlow::Form form;
    } cases[] = {{"content", content("needle")}, {"names", names("*.txt")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scanned = done = restarted = 0;
        ASSERT_NO_FATAL_FAILURE(start(c.form));
        flow.stop_for_restart();
        EXPECT_TRUE(flow.restartDue());
        ASSERT_TRUE(processUntil([this]() { return restarted != 0; }));
        EXPECT_FALSE(flow.isBusy()) << "told only when nothing of the stopped search runs";
        // The condition is never true, so this processes events for 100 ms, in which a second
        // restart or a late done would arrive.
        processUntil([]() { return false; }, 100);
        EXPECT_EQ(restarted, 1);
        EXPECT_EQ(done, 0) << "the stopped search's end is no end of a search to show";
        EXPECT_FALSE(flow.restartDue());
        // Results found before the stop are dropped, as otherwise they could mix with those of the
        // next search.
        EXPECT_EQ(flow.engine().countResults(), 0u) << "nothing of the stopped search is kept";
        EXPECT_NE(flow.state(), static_cast<unsigned int>(SearchFlow::DADI_DONE));
        EXPECT_NE(flow.state(), static_cast<unsigned int>(SearchFlow::DADI_CANCELLED));
    }
    // a cancel after a stop for a new search: no new search is due
    ASSERT_NO_FATAL_FAILURE(start(content("needle")));
    flow.stop_for_restart();
    // The later call wins: the cancel takes back the restart that the stop had asked for.
    flow.cancel();
    ASSERT_TRUE(processUntil([this]() { return !flow.isBusy(); }));
    processUntil([]() { return false; }, 100);
    // Still 1 from the last round of the loop above, so the stop followed by a cancel has added
    // nothing.
    EXPECT_EQ(restarted, 1);
}

// A cancelled search is idle to look at but may still be busy. start() goes by the second: it
// returns false, begins no scan and keeps the filter of the search that is ending. Callers
// therefore have to check its result or wait until isBusy() is false.
TEST_F(SearchFlowTest, AStartBeforeTheLastSearchHasEndedIsRefusedAndLeavesTheFlowIdle)
{
    put(QStringLiteral("one.txt"), "needle\n");
    put(QStringLiteral("two.txt"), "needle hay needle\n");
    put(QStringLiteral("none.txt"), "hay\n");
    ASSERT_NO_FATAL_FAILURE(start(content("needle")));
    flow.cancel();
    // the engine's end is told in this thread: until then the cancelled search still ends
    ASSERT_TRUE(flow.isBusy());
    // Both kinds are tried, as a name search must not slip past an engine that is still ending.
    for (const SearchFlow::Form& form : {content("hay"), names("*.txt")}) {
        EXPECT_FALSE(flow.start(dir.path(), SearchFlow::filter_from_form(form), false, 2));
        EXPECT_EQ(flow.state(), static_cast<unsigned int>(SearchFlow::DADI_IDLE));
        EXPECT_FALSE(flow.restartDue());
    }
    ASSERT_TRUE(processUntil([this]() { return !flow.isBusy(); }));
    EXPECT_EQ(scanned, 1) << "no second scan was started";
    // The refused calls passed other filters, "hay" and "*.txt", and neither may replace the one
    // in use.
    EXPECT_EQ(flow.filter().contentFilter.dadiString, QStringLiteral("needle"));

    // once it has ended a new search starts and finds what it looks for
    done = scanned = 0;
    ASSERT_NO_FATAL_FAILURE(start(content("needle")));
    ASSERT_TRUE(processUntil([this]() { return done == 1 && scanned == 1; }));
    EXPECT_EQ(flow.state(), static_cast<unsigned int>(SearchFlow::DADI_DONE));
    // One hit in one.txt and two in two.txt; hits left from the cancelled search would raise the
    // number.
    EXPECT_EQ(flow.engine().countHits(), 3u);
    EXPECT_EQ(flow.hand_over_results().size(), 2u);
}

// "Nothing found" names the terms as they were read: "|" without blanks is part of the word.
TEST_F(SearchFlowTest, NothingFoundNamesTheTermsAsTheyWereRead)
{
    put(QStringLiteral("a.txt"), "error warning\n");
    struct Case
    {
        const char* expression;
        bool regEx;
        const char* expected;
    };
    // The file holds both "error" and "warning", yet "error|warning" finds nothing, as it is
    // looked for as a single word. With blanks around it the operator parts two terms, which are
    // then named one by one. A negated term is named without its "~", and a regular expression is
    // named as a whole.
    const Case cases[] = {
        {"error|warning", false, "Nothing found for \"error|warning\""},
        {"panic | fault", false, "Nothing found for \"panic\", \"fault\""},
        {"\"disk full\" & ~error", false, "Nothing found for \"disk full\", \"error\""},
        {"err(x|y)", true, "Nothing found for \"err(x|y)\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        SearchFlow::Form form = content(c.expression);
        form.regEx = c.regEx;
        done = 0;
        scanned = 0;
        ASSERT_NO_FATAL_FAILURE(start(form));
        ASSERT_TRUE(processUntil([this]() { return done == 1 && scanned == 1; }));
        // Compared in full: no file was left out or read in part, so nothing may follow the terms.
        EXPECT_EQ(flow.content_end_text().toStdString(), c.expected);
        flow.hand_over_results();
    }
}

// The end line takes the lines its room has before it shortens anything: the hit total of a large
// search stays in sight where two lines hold the whole line; on one line the figures give way first,
// the left-out count and the parts' names stay.
TEST(SearchFlowEndLine, FitShortensOnlyWhatDoesNotFitOnTheLinesItHas)
{
    using Parts = std::vector<std::pair<unsigned int, unsigned long long>>;
    // The two counts add up to the 22894 passed below as the number of files left out.
    const Parts parts = {{SearchFlow::FLAG_TEXT_FILES, 20000}, {SearchFlow::FLAG_PATTERN, 2894}};
    const SearchFlow::EndLine line =
        SearchFlow::end_line(QStringLiteral("files-total:80.123 => 1.2 GB, files-match:3.701, match-total:9.999 - "
                                            "1,234 sec"),
                             QStringLiteral("files-match:3.701, match-total:9.999"), 22894, parts);
    // The widths depend on the font of the machine, so each room below is worked out from measured
    // text instead of fixed pixels.
    const QFontMetrics metrics{QFont()};
    const int whole = metrics.horizontalAdvance(line.text);
    const int high = metrics.lineSpacing();
    // A line break takes the place of a blank, so turning it back gives text that can be compared
    // with the line in one piece.
    const auto read = [](QString s) { return s.replace(QLatin1Char('\n'), QLatin1Char(' ')); };
    // The rooms for several lines have some slack, since lines break at blanks and cannot be
    // filled exactly: two lines of 2/3 give 4/3 of the width needed, three of 9/20 give 1.35. The
    // last room is 20 pixels too narrow for the counts with the brief note and so forces the terse
    // one.
    const struct
    {
        const char* name;
        QSize room;
        QString expected; // the lines read as one
    } cases[] = {
        {"one line wide enough", QSize(whole, high), line.text},
        {"two lines", QSize(whole * 2 / 3, 2 * high), line.text},
        {"three narrower lines", QSize(whole * 9 / 20, 3 * high), line.text},
        {"one line: the figures that matter most", QSize(whole * 5 / 6, high), line.counts + line.brief},
        {"one shorter line: the parts' short names",
         QSize(metrics.horizontalAdvance(line.counts + line.brief) - 20, high),
         line.counts + QStringLiteral(", ") + line.terse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = line.fit(metrics, c.room);
        EXPECT_EQ(read(shown).toStdString(), c.expected.toStdString());
        // Not only the text but also its shape has to fit: no more lines than the height holds,
        // and no line wider than the room.
        EXPECT_LE(shown.count(QLatin1Char('\n')) + 1, c.room.height() / high);
        for (const QString& l : shown.split(QLatin1Char('\n')))
            EXPECT_LE(metrics.horizontalAdvance(l), c.room.width()) << l.toStdString();
    }
    // shorter still: the hit total is cut, the left-out count and the parts stay
    const QString narrow =
        line.fit(metrics, QSize(metrics.horizontalAdvance(line.counts + QStringLiteral(", ") + line.terse) - 20, high));
    // With 20 pixels less than the terse form needs, the line goes back to the brief note and cuts
    // the counts in front of it, with an ellipsis at the cut.
    EXPECT_TRUE(narrow.endsWith(line.brief)) << narrow.toStdString();
    EXPECT_TRUE(narrow.contains(QChar(0x2026))) << narrow.toStdString();
}

// Calls the note function directly, without a search, so that numbers and mixtures of parts can be
// tried that would be costly to build from files.
TEST_F(SearchFlowTest, LeftOutNoteCountsOneFileAsOneAndEachPartItsOwn)
{
    using Parts = std::vector<std::pair<unsigned int, unsigned long long>>;
    struct Case
    {
        const char* name;
        unsigned long long leftOut;
        Parts parts;
        const char* expected;
        const char* brief; // the end line's short form: the count and the parts' names
    };
    // The note is empty when nothing was left out, and also when there is no part to name, even if
    // 3 files are missing. A single part has no count of its own, as it would repeat the total.
    // Several parts show theirs, (2) and (1) for a total of 3, unless the counts are 0, when the
    // names stand alone. Thousands are grouped with a point: 1234 becomes "1.234".
    const Case cases[] = {
        {"none left out", 0, {{SearchFlow::FLAG_TEXT_FILES, 0}}, "", ""},
        {"no part to name", 3, {}, "", ""},
        {"one file",
         1,
         {{SearchFlow::FLAG_TEXT_FILES, 1}},
         ", 1 file left out by the filter: Text Files only",
         ", 1 left out: Text Files only"},
        {"parts with counts",
         3,
         {{SearchFlow::FLAG_TEXT_FILES, 2}, {SearchFlow::FLAG_SIZE, 1}},
         ", 3 files left out by the filter: Text Files only (2), File Size (1)",
         ", 3 left out: Text Files only, File Size"},
        {"parts without counts",
         1234,
         {{SearchFlow::FLAG_TEXT_FILES, 0}, {SearchFlow::FLAG_PATTERN, 0}},
         ", 1.234 files left out by the filter: Text Files only, File Name Pattern",
         ", 1.234 left out: Text Files only, File Name Pattern"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SearchFlow::left_out_note(c.leftOut, c.parts), QString::fromUtf8(c.expected)) << c.name;
        // The third argument asks for the short form, which gives the total but no count for a
        // part.
        EXPECT_EQ(SearchFlow::left_out_note(c.leftOut, c.parts, true), QString::fromUtf8(c.brief)) << c.name;
    }
}

// A fed search names only the parts of the filter that left files out, each with its own count
// when several did; a part that took every file is not named.
TEST_F(SearchFlowTest, LeftOutNoteOfAFedSearchNamesThePartsThatLeftFilesOut)
{
    for (int i = 0; i < 3; ++i)
        put(QStringLiteral("doc%1.rst").arg(i), "text\n");
    put(QStringLiteral("image.png"), "text\n");
    put(QStringLiteral("hit.r"), "needle\n");
    struct Case
    {
        const char* pattern;
        const char* notPattern;
        const char* expected; // after "Nothing found" or the counts
    };
    // Five files are walked. With "*.r" the text filter refuses image.png and the pattern the
    // three .rst files, so 4 are left out. "*.r*" and "*" take every file that reaches them, so
    // the pattern row is on but not named. With "doc*" as NOT pattern the three documents go under
    // that row instead.
    const Case cases[] = {
        {"*.r", "", ", 4 files left out by the filter: Text Files only (1), File Name Pattern (3)"},
        {"*.rst", "", ", 2 files left out by the filter: Text Files only (1), File Name Pattern (1)"},
        {"*.r*", "", ", 1 file left out by the filter: Text Files only"},
        {"*", "", ", 1 file left out by the filter: Text Files only"},
        {"*", "doc*", ", 4 files left out by the filter: Text Files only (1), File Name NOT Pattern (3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " not " + c.notPattern);
        SearchFlow::Form form = content("needle");
        // Both rows are on in each case, so a part missing from the note is missing because it
        // refused nothing, not because it was off.
        form.flags |= SearchFlow::FLAG_PATTERN | SearchFlow::FLAG_TEXT_FILES;
        form.pattern = QString::fromUtf8(c.pattern);
        if (*c.notPattern) {
            form.flags |= SearchFlow::FLAG_NOT_PATTERN;
            form.notPattern = QString::fromUtf8(c.notPattern);
        }
        form.textFileExtensions = {QStringLiteral("rst"), QStringLiteral("r")};
        done = 0;
        scanned = 0;
        ASSERT_NO_FATAL_FAILURE(start(form));
        ASSERT_TRUE(processUntil([this]() { return done == 1 && scanned == 1; }));
        const QString text = flow.content_end_text();
        // The beginning differs between the cases: just hit.r holds the needle, and where it is
        // left out the text starts with "Nothing found".
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.expected))) << text.toStdString();
        flow.hand_over_results();
    }
}

// A file not searched to its end (here one that shrinks while it is read) is no match unless
// it has hits: it is neither listed nor counted among the matches, and the end line says how
// many files were not searched to their end.
TEST_F(SearchFlowTest, AFileNotSearchedToItsEndIsNoMatchAndIsToldApart)
{
    // The hook is set for the whole program and not for this flow. The guard takes it out on each
    // way out of the test, also when an ASSERT returns early.
    struct HookGuard
    {
        ~HookGuard() { troskar::setSizeTakenHook(nullptr); }
    } guard;
    // past the size read at once: read in chunks after its size was taken
    const QByteArray hay = QByteArray("hay and more hay\n").repeated(40000);
    struct Case
    {
        const char* name;
        bool withMatch;
        const char* expectedStart;
        const char* expectedNote;
    };
    // The file that shrinks still counts in files-total, which is 2 beside the match, but not in
    // files-match. When it is alone, the text says that nothing was found and adds the unfinished
    // file, so that the user can tell this from a complete search. That text is covered by its
    // start, hence no further note to look for.
    const Case cases[] = {
        {"beside a match", true, "files-total:2 => ", ", files-match:1, match-total:1 - "},
        {"alone", false, "Nothing found for \"needle\", 1 file not searched to its end", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew in each case, because the case before has cut it to half its size.
        put(QStringLiteral("shrinks.txt"), hay);
        // Takes away the match of the first case, so that the second one searches the shrinking
        // file alone.
        QFile::remove(dir.filePath(QStringLiteral("one.txt")));
        if (c.withMatch)
            put(QStringLiteral("one.txt"), "needle\n");
        const QString shrinking = QFileInfo(dir.filePath(QStringLiteral("shrinks.txt"))).absoluteFilePath();
        // Called with the path of a file once its size has been taken. Halving the file at that
        // point, from 680,000 to 340,000 bytes, makes the reader meet the end earlier than the
        // size promised. Other files pass through untouched.
        troskar::setSizeTakenHook([shrinking](const QString& path) {
            if (QFileInfo(path).absoluteFilePath() == shrinking)
                QFile::resize(path, QFileInfo(path).size() / 2);
        });
        done = 0;
        scanned = 0;
        ASSERT_NO_FATAL_FAILURE(start(content("needle")));
        ASSERT_TRUE(processUntil([this]() { return done == 1 && scanned == 1; }));
        troskar::setSizeTakenHook(nullptr);
        // Without this the texts below could be judged although the file was read whole, for
        // example if the hook had not matched its path.
        ASSERT_EQ(flow.engine().countFilesIncomplete(), 1u) << "the file shrank while it was searched";
        const QString text = flow.content_end_text();
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.expectedStart))) << text.toStdString();
        if (c.expectedNote) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.expectedNote))) << text.toStdString();
            // The note stands at the very end, after the time, and says "1 file" for a single one.
            EXPECT_TRUE(text.endsWith(QStringLiteral(" sec, 1 file not searched to its end"))) << text.toStdString();
        }
        const std::vector<troskar::FileResult> listed = flow.hand_over_results();
        // The unfinished file has no hits and so may not be listed: one result beside the match,
        // none when it is alone.
        ASSERT_EQ(listed.size(), c.withMatch ? 1u : 0u);
        if (c.withMatch) {
            EXPECT_EQ(QFileInfo(QFile::decodeName(listed[0].encodedPath())).fileName(), QStringLiteral("one.txt"));
        }
    }
}
