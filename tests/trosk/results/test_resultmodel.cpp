#include <gui/FileResultModel.h>

#include "common/HostileTree.h"
#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

using troskar::FileResult;
using troskar::FileResultModel;

namespace {

struct Entry
{
    const char* folder;
    const char* name;
    qint64 size;
    int minutes; // modification time after the base time
    int hits;
};

// Unique keys in every column, so each sort has exactly one answer. The folders "dirA-x" and
// "dirA/sub" check that Path orders the whole path text, not the folder and then the name.
// clang-format off
const std::vector<Entry> kEntries = {
    {"dirA", "b.txt", 300, 2, 1},
    {"dirA", "A.txt", 100, 3, 12},
    {"dirB", "c.txt", 200, 1, 5},
    {"dirA-x", "a.md", 50, 5, 7},
    {"dirA/sub", "Z.txt", 0, 4, 3},
};
// clang-format on

// Sets the modification time of the file name at the bottom of a chain of makeDeepChain.
bool setDeepFileTime(const QString& root, const char* name, const QDateTime& time)
{
    int cur = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (cur >= 0) {
        const int next = ::openat(cur, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (next < 0)
            break;
        ::close(cur);
        cur = next;
    }
    if (cur < 0)
        return false;
    struct timespec ts[2];
    ts[0].tv_sec = ts[1].tv_sec = time_t(time.toSecsSinceEpoch());
    ts[0].tv_nsec = ts[1].tv_nsec = 0;
    const bool ok = ::utimensat(cur, name, ts, 0) == 0;
    ::close(cur);
    return ok;
}

class ResultModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QDateTime base(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
        for (const Entry& e : kEntries) {
            ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(e.folder)));
            const QString path = dir.filePath(QString::fromLatin1(e.folder) + '/' + QString::fromLatin1(e.name));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(e.size));
            ASSERT_TRUE(f.setFileTime(base.addSecs(60 * e.minutes), QFileDevice::FileModificationTime));
            f.close();
            paths.push_back(path);
        }
    }

    std::vector<FileResult> results() const
    {
        std::vector<FileResult> out;
        for (std::size_t i = 0; i < kEntries.size(); ++i) {
            FileResult r;
            r.fileInfo = QFileInfo(paths[i]);
            for (int h = 0; h < kEntries[i].hits; ++h)
                r.ramLayer.add_mark(orv::dadi::XRam(h * 10, h * 10 + 3));
            out.push_back(std::move(r));
        }
        return out;
    }

    std::vector<QFileInfo> infos() const
    {
        std::vector<QFileInfo> out;
        for (const QString& p : paths)
            out.emplace_back(p);
        return out;
    }

    void setFull()
    {
        auto list = results();
        model.setColumnCount(FileResultModel::COLUMN_COUNT);
        model.set_results(std::move(list));
    }

    void setBasic()
    {
        auto list = infos();
        model.setColumnCount(FileResultModel::COLUMN_COUNT);
        model.set_file_infos(std::move(list));
    }

    std::string names() const
    {
        std::string out;
        for (int row = 0; row < model.rowCount(); ++row)
            out += (row ? " " : "") + model.fromRow(row).fileName().toStdString();
        return out;
    }

    QString text(int row, int column) const { return model.data(model.index(row, column)).toString(); }

    QTemporaryDir dir;
    std::vector<QString> paths;
    FileResultModel model;
};

struct SortCase
{
    bool basic;
    int column;
    bool ascending;
    const char* expected;
};

} // namespace

TEST_F(ResultModelTest, SortTable)
{
    // clang-format off
    const std::vector<SortCase> cases = {
        {false, 0, true, "a.md A.txt b.txt c.txt Z.txt"},
        {false, 0, false, "Z.txt c.txt b.txt A.txt a.md"},
        {false, 1, true, "Z.txt a.md A.txt c.txt b.txt"},
        {false, 1, false, "b.txt c.txt A.txt a.md Z.txt"},
        {false, 2, true, "c.txt b.txt A.txt Z.txt a.md"},
        {false, 2, false, "a.md Z.txt A.txt b.txt c.txt"},
        {false, 3, true, "b.txt Z.txt c.txt a.md A.txt"},
        {false, 3, false, "A.txt a.md c.txt Z.txt b.txt"},
        {false, 4, true, "a.md A.txt b.txt Z.txt c.txt"},
        {false, 4, false, "c.txt Z.txt b.txt A.txt a.md"},
        {true, 0, true, "a.md A.txt b.txt c.txt Z.txt"},
        {true, 1, false, "b.txt c.txt A.txt a.md Z.txt"},
        {true, 2, true, "c.txt b.txt A.txt Z.txt a.md"},
        {true, 3, true, "b.txt A.txt c.txt a.md Z.txt"}, // basic mode has no hits: order kept
        {true, 4, true, "a.md A.txt b.txt Z.txt c.txt"},
        {true, 4, false, "c.txt Z.txt b.txt A.txt a.md"},
        {false, 5, true, "b.txt A.txt c.txt a.md Z.txt"}, // no such column: order kept
        {false, -1, false, "b.txt A.txt c.txt a.md Z.txt"},
    };
    // clang-format on
    for (const SortCase& c : cases) {
        SCOPED_TRACE(std::string(c.basic ? "basic" : "full") + " column " + std::to_string(c.column)
                     + (c.ascending ? " up" : " down"));
        c.basic ? setBasic() : setFull();
        model.sort_column(c.column, c.ascending);
        EXPECT_EQ(names(), c.expected);
    }
}

TEST_F(ResultModelTest, SortingAgainAndAcrossColumnsKeepsRowsAndRecordsTogether)
{
    setFull();
    model.sort_column(1, true);
    model.sort_column(3, false);
    model.sort_column(3, false);
    EXPECT_EQ(names(), "A.txt a.md c.txt Z.txt b.txt");
    // the record handed out for a row is that row's file with its own marks
    for (int row = 0; row < model.rowCount(); ++row) {
        const FileResult& r = model.fileResultFromRow(row);
        EXPECT_EQ(r.fileInfo.fileName(), text(row, 0));
        EXPECT_EQ(QString::number(r.ramLayer.size()), text(row, 3));
    }
}

TEST_F(ResultModelTest, CellsOfFullMode)
{
    setFull();
    // A.txt, after sorting by hits
    model.sort_column(3, false);
    EXPECT_EQ(text(0, 0), QStringLiteral("A.txt"));
    EXPECT_EQ(text(0, 1), QStringLiteral("100"));
    EXPECT_EQ(text(0, 2), QFileInfo(paths[1]).lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm")));
    EXPECT_EQ(text(0, 3), QStringLiteral("12"));
    EXPECT_EQ(text(0, 4), dir.filePath(QStringLiteral("dirA")));
    EXPECT_FALSE(model.data(model.index(0, 5)).isValid());

    EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    EXPECT_EQ(model.data(model.index(0, 3), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::TextAlignmentRole).isValid());
    EXPECT_TRUE(model.data(model.index(0, 0), Qt::DecorationRole).canConvert<QIcon>());
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::DecorationRole).isValid());
    EXPECT_NE(model.data(model.index(0, 2), Qt::BackgroundRole), model.data(model.index(1, 2), Qt::BackgroundRole));
    EXPECT_EQ(model.data(model.index(0, 2), Qt::BackgroundRole), model.data(model.index(2, 2), Qt::BackgroundRole));
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.hits(), 28u);
}

TEST_F(ResultModelTest, LargeSizesAreGroupedByThousands)
{
    QFile f(dir.filePath(QStringLiteral("big.bin")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(1234567));
    f.close();
    std::vector<QFileInfo> list{QFileInfo(f.fileName())};
    model.setColumnCount(5);
    model.set_file_infos(std::move(list));
    EXPECT_EQ(text(0, 1), QStringLiteral("1.234.567"));
}

// A name or folder with an invisible format character reads as it is: "rtl\u202Eexe.txt" would show
// as "rtltxt.exe"; the row's file keeps the name.
TEST_F(ResultModelTest, FormatCharactersOfNamesAndPathsAreShownWrittenOut)
{
    const QString folder = dir.filePath(QStringLiteral("in\u2067side"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("rtl\u202Eexe.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    std::vector<QFileInfo> list{QFileInfo(path)};
    model.setColumnCount(5);
    model.set_file_infos(std::move(list));
    EXPECT_EQ(text(0, 0).toStdString(), "rtl<U+202E>exe.txt");
    EXPECT_EQ(text(0, 4).toStdString(), dir.filePath(QStringLiteral("in<U+2067>side")).toStdString());
    EXPECT_EQ(model.fromRow(0).absoluteFilePath(), path);
}

// A file whose path is past the system's path limit (QFileInfo reads no size and no time there)
// shows its size and time, and sorts by them, in both modes.
TEST_F(ResultModelTest, AFilePastThePathLimitShowsItsSizeAndDateAndSortsByThem)
{
    const QByteArray deep = orvtest::makeDeepChain(dir.path(), 2100, "deep.txt", QByteArray(250, 'x'));
    ASSERT_FALSE(deep.isEmpty());
    ASSERT_GE(deep.size(), PATH_MAX);
    const QDateTime changed(QDate(2024, 3, 1), QTime(10, 6), Qt::UTC); // after every other entry
    ASSERT_TRUE(setDeepFileTime(dir.path(), "deep.txt", changed));
    const QString path = QFile::decodeName(deep);
    for (const bool basic : {true, false}) {
        SCOPED_TRACE(basic ? "file list" : "results");
        if (basic) {
            auto list = infos();
            list.emplace_back(path);
            model.setColumnCount(FileResultModel::COLUMN_COUNT);
            model.set_file_infos(std::move(list));
        } else {
            auto list = results();
            FileResult r;
            r.pathBytes = deep;
            list.push_back(std::move(r));
            model.setColumnCount(FileResultModel::COLUMN_COUNT);
            model.set_results(std::move(list));
        }
        const int last = model.rowCount() - 1;
        ASSERT_EQ(model.fromRow(last).fileName(), QStringLiteral("deep.txt"));
        EXPECT_EQ(text(last, FileResultModel::COLUMN_SIZE), QStringLiteral("250"));
        EXPECT_EQ(text(last, FileResultModel::COLUMN_DATE),
                  changed.toLocalTime().toString(QStringLiteral("yyyy/MM/dd - hh:mm")));
        model.sort_column(FileResultModel::COLUMN_SIZE, true);
        EXPECT_EQ(names(), "Z.txt a.md A.txt c.txt deep.txt b.txt");
        model.sort_column(FileResultModel::COLUMN_DATE, true);
        EXPECT_EQ(names(), "c.txt b.txt A.txt Z.txt a.md deep.txt");
    }
}

TEST_F(ResultModelTest, TakesTheListsOverAndKeepsTheOtherMode)
{
    auto list = results();
    model.set_results(std::move(list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(model.isBasicMode());

    auto files = infos();
    files.resize(2);
    model.set_file_infos(std::move(files));
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(model.isBasicMode());
    EXPECT_EQ(model.size(), 2u);
    // the rows beyond the current list are empty, though the row count says five
    EXPECT_FALSE(model.data(model.index(3, 0)).isValid());
    EXPECT_TRUE(model.fromRow(3).filePath().isEmpty());
}

// A list another takes the place of is freed, also one of the other mode: a name search of a
// large tree followed by content searches does not keep the files of the name search.
TEST_F(ResultModelTest, ANewListFreesTheListsBeforeInBothModes)
{
    std::vector<QFileInfo> many(5000, QFileInfo(QStringLiteral("/tmp/x.txt")));
    model.set_file_infos(std::move(many));
    auto list = results();
    const std::size_t count = list.size();
    model.set_results(std::move(list));
    EXPECT_EQ(model.held(), count) << "the files of the name search are gone";
    EXPECT_EQ(model.size(), count);

    std::vector<FileResult> dense(5000, results().front());
    model.set_results(std::move(dense));
    auto files = infos();
    files.resize(2);
    model.set_file_infos(std::move(files));
    EXPECT_EQ(model.held(), 2u) << "the results of the content search are gone";
    EXPECT_EQ(model.size(), 2u);
}

TEST_F(ResultModelTest, WrongRowsAndModesGiveEmptyRecordsAndErrorLines)
{
    LogCapture log;
    setFull();
    EXPECT_TRUE(model.fileResultFromRow(-1).fileInfo.filePath().isEmpty());
    EXPECT_TRUE(model.fileResultFromRow(5).fileInfo.filePath().isEmpty());
    EXPECT_TRUE(model.fromRow(7).filePath().isEmpty());
    setBasic();
    EXPECT_TRUE(model.fileResultFromRow(0).fileInfo.filePath().isEmpty());
    EXPECT_EQ(model.hits(), 0u);
    EXPECT_EQ(text(0, 3), QStringLiteral("0"));
    EXPECT_EQ(model.fromRow(0).fileName(), QStringLiteral("b.txt"));

    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("FileResultModel::fileResultFromRow, row:-1, but rowCount():5")), nullptr);
    EXPECT_NE(log.find(lines, QStringLiteral("FileResultModel::fileResultFromRow, row:5, but rowCount():5")), nullptr);
    EXPECT_NE(log.find(lines, QStringLiteral("FileResultModel::fromRow, row:7, but rowCount():5")), nullptr);
    EXPECT_NE(log.find(lines, QStringLiteral("FileResultModel::fileResultFromRow, row:0 - BASIC MODE VORBIDDEN")),
              nullptr);
    EXPECT_NE(log.find(lines, QStringLiteral("FileResultModel::hits(), we are in basic mode !")), nullptr);
    EXPECT_NE(log.find(lines, QStringLiteral("FileResultModel::data_simple, SHOULD NOT BE HERE")), nullptr);
}

// Painting asks the icon provider once per kind of file, not once per cell and paint.
TEST_F(ResultModelTest, IconsAreLookedUpOncePerKindOfFile)
{
    std::vector<QFileInfo> list;
    for (int i = 0; i < 50; ++i)
        list.emplace_back(dir.filePath(QStringLiteral("many/f%1.%2").arg(i).arg(i % 2 ? "ICONX" : "iconx")));
    for (int i = 0; i < 50; ++i)
        list.emplace_back(dir.filePath(QStringLiteral("many/g%1.icony").arg(i)));
    model.setColumnCount(5);
    model.set_file_infos(std::move(list));
    const std::size_t before = FileResultModel::iconLookups();
    for (int paint = 0; paint < 3; ++paint) {
        for (int row = 0; row < model.rowCount(); ++row)
            ASSERT_TRUE(model.data(model.index(row, 0), Qt::DecorationRole).isValid());
        model.sort_column(0, paint % 2 == 0);
    }
    EXPECT_EQ(FileResultModel::iconLookups() - before, 2u);
}

// Enough rows to sort on several threads: the orders must equal plain sorts of the folded texts,
// including folders that are prefixes of other folders.
TEST_F(ResultModelTest, LargeListsSortLikeTheFoldedPathTexts)
{
    const int n = 60000;
    const char* const parts[] = {"a", "A-b", "a/b", "a/b-c", "Ä", "z", "a/B/c"};
    // letters outside the basic plane fold too (Deseret capital and small long I)
    const char* const heads[] = {"x", "X", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", "longer-name-"};
    std::mt19937 rnd(4242);
    std::vector<QFileInfo> list;
    for (int i = 0; i < n; ++i) {
        list.emplace_back(QStringLiteral("/r/%1/%2%3.txt")
                              .arg(QString::fromUtf8(parts[rnd() % 7]))
                              .arg(QString::fromUtf8(heads[rnd() % 5]))
                              .arg(rnd() % 5000));
    }
    std::vector<QString> byPath, byName;
    for (const QFileInfo& fi : list) {
        byPath.push_back(fi.absoluteFilePath().toCaseFolded());
        byName.push_back(fi.fileName().toCaseFolded());
    }
    std::sort(byPath.begin(), byPath.end());
    std::sort(byName.begin(), byName.end());
    model.setColumnCount(5);
    model.set_file_infos(std::move(list));

    auto keys = [this](bool path) {
        std::vector<QString> out;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QFileInfo fi = model.fromRow(row);
            out.push_back((path ? fi.absoluteFilePath() : fi.fileName()).toCaseFolded());
        }
        return out;
    };
    model.sort_column(4, true);
    EXPECT_TRUE(keys(true) == byPath);
    model.sort_column(0, false);
    std::reverse(byName.begin(), byName.end());
    EXPECT_TRUE(keys(false) == byName);
    model.sort_column(4, false);
    std::reverse(byPath.begin(), byPath.end());
    EXPECT_TRUE(keys(true) == byPath);
}

// Paths given in another form than the clean absolute one sort by their clean form.
TEST_F(ResultModelTest, UncleanAndRelativePathsSortByTheirAbsoluteForm)
{
    const QString base = dir.path();
    std::vector<QFileInfo> list{QFileInfo(base + "/dirB/./c.txt"), QFileInfo(base + "/dirA//b.txt"),
                                QFileInfo(base + "/dirB/../dirA/A.txt"), QFileInfo(base + "/dirA-x/a.md")};
    model.setColumnCount(5);
    model.set_file_infos(std::move(list));
    model.sort_column(4, true);
    EXPECT_EQ(names(), "a.md A.txt b.txt c.txt");
}

// Names and paths in Qt's case-insensitive order: letters that fold outside ASCII (the Kelvin
// sign folds to 'k'), letters outside the basic plane, units above the surrogates, names that
// begin with other names, and long common beginnings that take several rounds to tell apart.
TEST_F(ResultModelTest, NamesAndPathsFollowQtsCaseInsensitiveOrder)
{
    // clang-format off
    const char* const names[] = {
        "\xE2\x84\xAA" "elvin", "kelvin", "KELVIN.txt", "Kelvin", "\xC3\x84rger", "\xC3\xA4rmel", "zebra", "\xC3\x89" "clair",
        "\xC3\x9F", "ss", "\xCE\xA3\xCE\xB1", "\xCF\x83\xCE\xB1", "\xCF\x82", "\xF0\x90\x90\x80" "x", "\xF0\x90\x90\xA8" "y",
        "\xEE\x80\x80" "private", "a", "A", "ab", "a-very-long-common-beginning-1", "A-VERY-LONG-COMMON-BEGINNING-10",
        "a-very-long-common-beginning-2", "a-very-long-common-beginning-", "a-very-long-common-beginning-1.txt",
        "[bracket]", "_under", "~tilde", "0digit", "\xE6\x97\xA5\xE6\x9C\xAC"};
    const char* const folders[] = {"/r/x", "/r/X/sub", "/r/x-y", "/r/\xC3\x84", "/r/\xC3\xA4/b", "/r"};
    std::vector<QFileInfo> list;
    int i = 0;
    for (const char* name : names) {
        for (int copy = 0; copy < 2; ++copy)
            list.emplace_back(QString::fromUtf8(folders[(i++) % 6]) + '/' + QString::fromUtf8(name));
    }
    // clang-format on
    model.setColumnCount(5);
    model.set_file_infos(std::move(list));

    struct Case
    {
        int column;
        bool ascending;
    };
    for (const Case c : {Case{0, true}, Case{0, false}, Case{4, true}, Case{4, false}}) {
        SCOPED_TRACE("column " + std::to_string(c.column) + (c.ascending ? " up" : " down"));
        model.sort_column(c.column, c.ascending);
        auto key = [&](int row) {
            const QFileInfo fi = model.fromRow(row);
            return c.column == 0 ? fi.fileName() : fi.absoluteFilePath();
        };
        for (int row = 1; row < model.rowCount(); ++row) {
            const int order = QString::compare(key(row - 1), key(row), Qt::CaseInsensitive);
            EXPECT_TRUE(c.ascending ? order <= 0 : order >= 0)
                << key(row - 1).toStdString() << " / " << key(row).toStdString();
        }
    }
}

// Dates sort by the instant, also across a change of daylight-saving time where the local
// wall clock runs back: 02:30 summer time comes before 02:10 winter time of the same night.
TEST_F(ResultModelTest, DatesSortByTheInstantAcrossDaylightSavingChanges)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin")))
        GTEST_SKIP() << "no zone data for Europe/Berlin";
    const QByteArray oldTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Berlin");
    ::tzset();

    struct Stamp
    {
        const char* name;
        const char* utc;
    };
    // listed out of order; names spell the expected order
    // clang-format off
    const std::vector<Stamp> stamps = {
        {"5-winter-0210", "2024-10-27T01:10:00Z"}, {"3-summer-0230", "2024-10-27T00:30:00Z"},
        {"6-winter-0240", "2024-10-27T01:40:00Z"}, {"1-winter-0159", "2024-03-31T00:59:00Z"},
        {"4-summer-0250", "2024-10-27T00:50:00Z"}, {"2-summer-0301", "2024-03-31T01:01:00Z"},
        {"7-winter-0230", "2024-10-27T01:30:00Z"},
    };
    // clang-format on
    std::vector<QFileInfo> list;
    for (const Stamp& s : stamps) {
        const QString path = dir.filePath(QStringLiteral("dst/") + QLatin1String(s.name));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("dst")));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::fromString(QLatin1String(s.utc), Qt::ISODate), QFileDevice::FileModificationTime));
        f.close();
        QFileInfo fi(path);
        fi.size(); // the metadata is read here, as the scan does
        list.push_back(fi);
    }
    model.setColumnCount(5);
    model.set_file_infos(std::move(list));
    model.sort_column(2, true);
    const std::string up = names();
    model.sort_column(2, false);
    const std::string down = names();

    if (hadTz)
        qputenv("TZ", oldTz);
    else
        qunsetenv("TZ");
    ::tzset();
    EXPECT_EQ(up, "1-winter-0159 2-summer-0301 3-summer-0230 4-summer-0250 5-winter-0210 7-winter-0230 6-winter-0240");
    EXPECT_EQ(down,
              "6-winter-0240 7-winter-0230 5-winter-0210 4-summer-0250 3-summer-0230 2-summer-0301 1-winter-0159");
}

namespace {

// The model's rows as file paths.
std::vector<QString> rowPaths(const FileResultModel& model)
{
    std::vector<QString> out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.push_back(model.fromRow(row).filePath());
    return out;
}

// The paths of a list ordered by a stable sort on `less` (ascending) or on its mirror
// (descending): equal keys keep their list order either way.
template <typename T, typename Less>
std::vector<QString> stableOrder(const std::vector<T>& list, bool ascending, Less less,
                                 const std::function<const QFileInfo&(const T&)>& info)
{
    std::vector<std::size_t> at(list.size());
    for (std::size_t i = 0; i < at.size(); ++i)
        at[i] = i;
    std::stable_sort(at.begin(), at.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? less(list[a], list[b]) : less(list[b], list[a]);
    });
    std::vector<QString> out;
    for (std::size_t i : at)
        out.push_back(info(list[i]).filePath());
    return out;
}

const QFileInfo& infoOfResult(const FileResult& r)
{
    return r.fileInfo;
}

const QFileInfo& infoOfInfo(const QFileInfo& fi)
{
    return fi;
}

} // namespace

// Size, Date and Hits keys with many ties and the edges of their number range (empty files,
// sizes past 32 bits, times before 1970 and at the epoch, a file that is gone and so has no
// time): each sort equals a stable sort on the QFileInfo getters, in both directions.
TEST_F(ResultModelTest, NumberColumnsOrderLikeAStableSortOfTheGetters)
{
    const qint64 sizes[] = {0, 1, 255, 256, 2047, 2048, 65536, qint64(1) << 31, (qint64(1) << 33) + 1, 300};
    // clang-format off
    const QDateTime instants[] = {
        QDateTime(QDate(1950, 6, 1), QTime(12, 0), Qt::UTC),
        QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59), Qt::UTC),
        QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1), Qt::UTC),
        QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC),
        QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8), Qt::UTC),
        QDateTime(QDate(2024, 3, 31), QTime(1, 30, 0, 1), Qt::UTC),
    };
    // clang-format on
    std::mt19937 rnd(99);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("nums")));
    std::vector<FileResult> full;
    for (int i = 0; i < 600; ++i) {
        const QString path = dir.filePath(QStringLiteral("nums/f%1").arg(i));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(sizes[rnd() % 10]));
        ASSERT_TRUE(f.setFileTime(instants[rnd() % 7], QFileDevice::FileModificationTime));
        f.close();
        FileResult r;
        r.fileInfo = QFileInfo(path);
        for (unsigned h = rnd() % 4; h > 0; --h)
            r.ramLayer.add_mark(orv::dadi::XRam(h, h + 1));
        full.push_back(std::move(r));
    }
    FileResult gone;
    gone.fileInfo = QFileInfo(dir.filePath(QStringLiteral("nums/gone")));
    full.insert(full.begin() + 300, gone);
    std::vector<QFileInfo> basic;
    for (const FileResult& r : full)
        basic.push_back(r.fileInfo);

    const auto bySize = [](const QFileInfo& a, const QFileInfo& b) { return a.size() < b.size(); };
    // by the instant; no time comes first
    const auto byDate = [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime x = a.lastModified();
        const QDateTime y = b.lastModified();
        if (!x.isValid() || !y.isValid())
            return !x.isValid() && y.isValid();
        return x.toMSecsSinceEpoch() < y.toMSecsSinceEpoch();
    };
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "up" : "down");
        model.setColumnCount(5);
        model.set_results(std::vector<FileResult>(full));
        model.sort_column(FileResultModel::COLUMN_SIZE, ascending);
        EXPECT_TRUE(rowPaths(model)
                    == stableOrder<FileResult>(
                        full, ascending,
                        [&](const FileResult& a, const FileResult& b) { return bySize(a.fileInfo, b.fileInfo); },
                        infoOfResult))
            << "Size, full";
        model.sort_column(FileResultModel::COLUMN_DATE, ascending);
        EXPECT_TRUE(rowPaths(model)
                    == stableOrder<FileResult>(
                        full, ascending,
                        [&](const FileResult& a, const FileResult& b) { return byDate(a.fileInfo, b.fileInfo); },
                        infoOfResult))
            << "Date, full";
        model.sort_column(FileResultModel::COLUMN_HITS, ascending);
        EXPECT_TRUE(rowPaths(model)
                    == stableOrder<FileResult>(
                        full, ascending,
                        [](const FileResult& a, const FileResult& b) { return a.countHits() < b.countHits(); },
                        infoOfResult))
            << "Hits, full";

        model.set_file_infos(std::vector<QFileInfo>(basic));
        model.sort_column(FileResultModel::COLUMN_DATE, ascending);
        EXPECT_TRUE(rowPaths(model) == stableOrder<QFileInfo>(basic, ascending, byDate, infoOfInfo)) << "Date, basic";
        model.sort_column(FileResultModel::COLUMN_SIZE, ascending);
        EXPECT_TRUE(rowPaths(model) == stableOrder<QFileInfo>(basic, ascending, bySize, infoOfInfo)) << "Size, basic";
    }
}

// Names and paths that are equal but for case, in lists long enough to be read and sorted on
// several threads: equal texts keep their list order in both directions, and folders that
// differ only in case sort as one.
TEST_F(ResultModelTest, EqualNamesAndPathsKeepTheirListOrderInBothDirections)
{
    const char* const names[] = {"a.txt",
                                 "A.TXT",
                                 "a.TXT",
                                 "\xC3\x84"
                                 "b",
                                 "\xC3\xA4"
                                 "B",
                                 "b",
                                 "B",
                                 "ab",
                                 "a"};
    const char* const folders[] = {"/r/x", "/r/X", "/r/x/y", "/r/X/Y", "/r", "/r/x-y"};
    std::mt19937 rnd(7);
    std::vector<QFileInfo> list;
    for (int i = 0; i < 40000; ++i) {
        list.emplace_back(QString::fromUtf8(folders[rnd() % 6]) + '/' + QString::fromUtf8(names[rnd() % 9]));
    }
    const auto byName = [](const QFileInfo& a, const QFileInfo& b) {
        return QString::compare(a.fileName(), b.fileName(), Qt::CaseInsensitive) < 0;
    };
    const auto byPath = [](const QFileInfo& a, const QFileInfo& b) {
        return QString::compare(a.absoluteFilePath(), b.absoluteFilePath(), Qt::CaseInsensitive) < 0;
    };
    model.setColumnCount(5);
    model.set_file_infos(std::vector<QFileInfo>(list));
    for (const bool ascending : {false, true}) {
        SCOPED_TRACE(ascending ? "up" : "down");
        model.sort_column(FileResultModel::COLUMN_PATH, ascending);
        EXPECT_TRUE(rowPaths(model) == stableOrder<QFileInfo>(list, ascending, byPath, infoOfInfo)) << "Path";
        model.sort_column(FileResultModel::COLUMN_NAME, ascending);
        EXPECT_TRUE(rowPaths(model) == stableOrder<QFileInfo>(list, ascending, byName, infoOfInfo)) << "Name";
    }
}

// A list handed over after another is sorted by its own keys, whatever was cached for the first.
TEST_F(ResultModelTest, AListHandedOverLaterSortsByItsOwnKeys)
{
    setFull();
    for (int column = 0; column < FileResultModel::COLUMN_COUNT; ++column)
        model.sort_column(column, true);
    // fewer entries, in another order, one of them new
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("dirC")));
    QFile extra(dir.filePath(QStringLiteral("dirC/0.txt")));
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    ASSERT_TRUE(extra.resize(150));
    extra.close();
    std::vector<QFileInfo> list{QFileInfo(paths[4]), QFileInfo(extra.fileName()), QFileInfo(paths[0]),
                                QFileInfo(paths[2])};
    model.set_file_infos(std::move(list));
    model.sort_column(FileResultModel::COLUMN_NAME, true);
    EXPECT_EQ(names(), "0.txt b.txt c.txt Z.txt");
    model.sort_column(FileResultModel::COLUMN_SIZE, false);
    EXPECT_EQ(names(), "b.txt c.txt 0.txt Z.txt");
    model.sort_column(FileResultModel::COLUMN_PATH, true);
    EXPECT_EQ(names(), "b.txt Z.txt c.txt 0.txt");
    model.sort_column(FileResultModel::COLUMN_DATE, true);
    EXPECT_EQ(names(), "c.txt b.txt Z.txt 0.txt"); // 0.txt was written now
}

// Results of a search fed by path bytes carry no file information: the model makes it when a
// row is shown, sorted by a file column or handed out. Handed in piece by piece (as rows come in
// while a search runs), they sort and show as the whole list with file information does.
TEST_F(ResultModelTest, ResultsByPathBytesInPiecesShowAndSortAsTheWholeList)
{
    FileResultModel whole;
    {
        auto list = results();
        whole.setColumnCount(FileResultModel::COLUMN_COUNT);
        whole.set_results(std::move(list));
    }
    std::vector<FileResult> bytesOnly = results();
    for (FileResult& r : bytesOnly) {
        r.pathBytes = QFile::encodeName(r.fileInfo.filePath());
        r.fileInfo = FileResult::emptyInfo();
    }
    model.setColumnCount(FileResultModel::COLUMN_COUNT);
    // two results first, then none, then the rest
    const std::size_t pieces[] = {2, 0, bytesOnly.size() - 2};
    std::size_t at = 0;
    for (std::size_t count : pieces) {
        std::vector<FileResult> piece(bytesOnly.begin() + std::ptrdiff_t(at),
                                      bytesOnly.begin() + std::ptrdiff_t(at + count));
        at += count;
        model.append_results(std::move(piece));
        EXPECT_TRUE(piece.empty());
        model.sort_column(FileResultModel::COLUMN_HITS, false);
        EXPECT_EQ(model.size(), at);
    }
    for (int column = 0; column < FileResultModel::COLUMN_COUNT; ++column) {
        for (const bool ascending : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "column " << column << (ascending ? " up" : " down"));
            model.sort_column(column, ascending);
            whole.sort_column(column, ascending);
            EXPECT_EQ(rowPaths(model), rowPaths(whole));
            for (int row = 0; row < model.rowCount(); ++row) {
                for (int c = 0; c < FileResultModel::COLUMN_COUNT; ++c)
                    EXPECT_EQ(text(row, c), whole.data(whole.index(row, c)).toString());
                const FileResult& r = model.fileResultFromRow(row);
                EXPECT_EQ(r.fileInfo.filePath(), whole.fileResultFromRow(row).fileInfo.filePath());
                EXPECT_EQ(r.countHits(), whole.fileResultFromRow(row).countHits());
            }
        }
    }
    // a list handed over later replaces the pieces
    setFull();
    EXPECT_EQ(model.size(), kEntries.size());
    model.sort_column(FileResultModel::COLUMN_HITS, false);
    EXPECT_EQ(names(), "A.txt a.md c.txt Z.txt b.txt");
}
