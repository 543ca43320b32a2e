/*
 * Checks which files XFileFilter lets through by size, time, suffix and name pattern, and how it
 * describes itself as text. The fixture writes real files into a temporary directory, so that
 * match reads their size and time from the file system. Tables of cases cover the bounds, and one
 * test holds the answers from a bare name against those from the full file information. The
 * remaining tests need no files: they call the wildcard matcher, the texts and the hashes
 * directly.
 */
#include <orv/XFileFilter.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/time.h>

using orv::XFileFilter;

namespace {

class FileFilterTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running without a directory.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A file of the given size; a modification time in ms since 1970 when set (may be negative).
    QFileInfo file(const QString& relative, qint64 size, qint64 mtimeMs = 0, bool setTime = false)
    {
        const QString path = dir.filePath(relative);
        // Creates the parent folders for paths such as "a/b.png"; open would fail without them.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // EXPECT is used because ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(static_cast<int>(size), 'x'));
        // Closed before the time is set, since a later flush would write the file and change its
        // time again.
        f.close();
        // A separate flag is needed because 0 is a real time, used by the MARK case.
        if (setTime) {
            struct timeval tv[2];
            for (auto& t : tv) {
                // Seconds are rounded down so that the microseconds are not negative. For -1 ms
                // this gives -1 s and 999000 us; for -86400000 ms it gives -86400 s and 0 us.
                t.tv_sec = static_cast<time_t>(mtimeMs / 1000 - (mtimeMs % 1000 < 0 ? 1 : 0));
                t.tv_usec = static_cast<suseconds_t>(((mtimeMs % 1000) + 1000) % 1000 * 1000);
            }
            EXPECT_EQ(utimes(path.toLocal8Bit().constData(), tv), 0);
        }
        // Made after the writing, so it reads the final size and time.
        return QFileInfo(path);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(FileFilterTest, SizeBoundsAreStrict)
{
    struct Case
    {
        XFileFilter::Area area;
        unsigned long long size1, size2;
        qint64 size;
        bool passes;
    };
    // BEFORE and AFTER leave out the bound itself, while BETWEEN takes both ends. AFTER ignores
    // size2, and MARK and NO_AREA let any size here pass.
    const Case cases[] = {
        {XFileFilter::BEFORE, 100, 0, 99, true},  {XFileFilter::BEFORE, 100, 0, 100, false},
        {XFileFilter::AFTER, 100, 5, 101, true},  {XFileFilter::AFTER, 100, 500, 100, false},
        {XFileFilter::EQUAL, 7, 0, 7, true},      {XFileFilter::EQUAL, 7, 0, 8, false},
        {XFileFilter::BETWEEN, 10, 20, 10, true}, {XFileFilter::BETWEEN, 10, 20, 20, true},
        {XFileFilter::BETWEEN, 10, 20, 9, false}, {XFileFilter::BETWEEN, 10, 20, 21, false},
        {XFileFilter::MARK, 10, 20, 50, true},    {XFileFilter::NO_AREA, 10, 20, 50, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        XFileFilter f;
        f.areaSize = c.area;
        f.size1 = c.size1;
        f.size2 = c.size2;
        // A new name per case keeps the files apart.
        EXPECT_EQ(f.match(file(QString("s%1").arg(n++), c.size)), c.passes)
            << XFileFilter::area_to_String(c.area).toStdString() << " size " << c.size;
    }
}

TEST_F(FileFilterTest, TimeBoundsIncludeTheBoundAndCompareSigned)
{
    // The odd milliseconds matter: a comparison in whole seconds would not notice the cases that
    // differ by 1 ms.
    const qint64 t = 1600000000123;
    struct Case
    {
        XFileFilter::Area area;
        qint64 time1, time2, mtime;
        bool passes;
    };
    // Unlike sizes, times equal to the bound pass for BEFORE and AFTER. A time before 1970 is
    // negative; compared as unsigned it would be huge and wrongly pass AFTER 0.
    const Case cases[] = {
        {XFileFilter::BEFORE, t, 0, t, true},
        {XFileFilter::BEFORE, t, 0, t + 1, false},
        {XFileFilter::AFTER, t, 0, t, true},
        {XFileFilter::AFTER, t, 0, t - 1, false},
        {XFileFilter::AFTER, 0, 0, -86400000, false}, // before 1970
        {XFileFilter::BEFORE, 0, 0, -86400000, true},
        {XFileFilter::EQUAL, t, 0, t, true},
        {XFileFilter::BETWEEN, t, t + 10, t + 10, true},
        {XFileFilter::BETWEEN, t, t + 10, t + 11, false},
        {XFileFilter::MARK, t, 0, 0, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        XFileFilter f;
        f.areaTime = c.area;
        f.time1 = c.time1;
        f.time2 = c.time2;
        const QFileInfo info = file(QString("t%1").arg(n++), 1, c.mtime, true);
        // Stops if the file system did not keep the milliseconds, because the cases would then
        // test a different time.
        ASSERT_EQ(info.lastModified().toMSecsSinceEpoch(), c.mtime);
        EXPECT_EQ(f.match(info), c.passes) << XFileFilter::area_to_String(c.area).toStdString() << " " << c.mtime;
    }
}

TEST_F(FileFilterTest, TextFileSuffixes)
{
    XFileFilter f;
    // Without suffixes in the set there is no restriction. Once one is there, a file without a
    // suffix is refused, case is ignored and the text after the last dot decides, so x.txt.bak
    // counts as bak.
    EXPECT_TRUE(f.match(file("README", 1)));
    f.textFileExtensions.insert("txt");
    EXPECT_TRUE(f.match(file("NOTES.TXT", 1)));
    EXPECT_FALSE(f.match(file("README", 1)));
    EXPECT_FALSE(f.match(file("x.txt.bak", 1)));
    EXPECT_TRUE(f.has_TextFile_extensions());
}

// A walk tells text files and name patterns from the name alone: the same parts as the file's
// information refuses, the suffix read after the last dot as a file information reads it.
TEST_F(FileFilterTest, TheNameRefusesWhatTheFileInformationRefuses)
{
    XFileFilter f;
    f.textFileExtensions = {QStringLiteral("txt"), QStringLiteral("bashrc")};
    f.setPattern(QStringLiteral("*.txt, .*, readme*"), false);
    f.setPattern(QStringLiteral("old*"), true);
    EXPECT_TRUE(f.patternsByName());
    EXPECT_TRUE(f.matchesByName()) << "text files are told by name";
    // Picked for the edges of reading a suffix: two dots, no dot, a dot at the end, and a dot at
    // the start, where .bashrc has the suffix bashrc.
    for (const char* name : {"a.txt", "A.TXT", "old.txt", "x.txt.bak", "README", "readme.", ".bashrc", ".h.png", "old",
                             "b.png", "notes.md.txt"}) {
        const QFileInfo info = file(QString::fromUtf8(name), 1);
        // Comparing the refusing parts is stricter than the yes or no below, as two different
        // reasons could give the same answer.
        EXPECT_EQ(f.nameRefusingParts(info.fileName()), f.refusingParts(info)) << name;
        EXPECT_EQ(f.matchName(info.fileName()), f.match(info)) << name;
        EXPECT_EQ(f.isTextFileName(info.fileName()), f.isTextFile(info)) << name;
    }
    // A copy, so that the time condition does not affect the check on f that follows. A time
    // cannot be told from a name.
    XFileFilter timed = f;
    timed.areaTime = XFileFilter::AFTER;
    EXPECT_FALSE(timed.matchesByName());
    // A pattern with "/" is matched against the absolute path, so the name alone no longer
    // decides.
    f.setPattern(QStringLiteral("*/old/*"), true);
    EXPECT_FALSE(f.patternsByName());
}

TEST_F(FileFilterTest, NamePatternsAreAnchoredGlobsWithoutCase)
{
    struct Case
    {
        const char* include;
        const char* exclude;
        const char* path;
        bool passes;
    };
    const Case cases[] = {
        {"*.txt", "", "Data/Notes.TXT", true},
        {"*.c", "", ".config/x/y.c", true},
        {"*.c", "", "y.cpp", false},
        {"MyFile*", "", "a/myfile_2.log", true},
        {"notes*", "", "old/notes.md", true},
        {"otes*", "", "notes.md", false},
        {"*bitmap*", "", "a/MyBitmap1.png", true},
        {"a*b*c", "", "aXbYbZc", true},
        {"*.txt", "*old*", "old/a.txt", true},    // exclude patterns without "/" look at the name only
        {"*.txt", "*/old/*", "old/a.txt", false}, // with "/" at the absolute path
        {"*.txt", "*old*", "new/old_a.txt", false},
        {"", "*.o", "x.o", false},
        {"", "*.o", "x.c", true},
        {"*.c,*.h", "", "k.h", true},
    };
    for (const Case& c : cases) {
        XFileFilter f;
        // An empty pattern adds nothing, so a row may leave out either side. A file passes if it
        // fits one of the include patterns, when there are some, and none of the exclude patterns.
        f.setPattern(c.include, false);
        f.setPattern(c.exclude, true);
        EXPECT_EQ(f.match(file(c.path, 1)), c.passes) << c.include << " ~" << c.exclude << " " << c.path;
    }
}

TEST(FileFilter, WildcardMatcher)
{
    EXPECT_TRUE(XFileFilter::wildcardMatch("abc", "abc"));
    // The whole text must fit: a pattern without a star at the end does not accept further
    // characters.
    EXPECT_FALSE(XFileFilter::wildcardMatch("abcd", "abc"));
    EXPECT_TRUE(XFileFilter::wildcardMatch("abc", "*"));
    EXPECT_TRUE(XFileFilter::wildcardMatch("", "*"));
    EXPECT_TRUE(XFileFilter::wildcardMatch("a.b.c", "*.c"));
    // The first star must be able to take more than the shortest piece: it may cover "x" or "xa",
    // as long as an a and a final b remain.
    EXPECT_TRUE(XFileFilter::wildcardMatch("xaaab", "*a*b"));
    EXPECT_FALSE(XFileFilter::wildcardMatch("xaaac", "*a*b"));
    // Ignoring case also holds for letters outside ASCII.
    EXPECT_TRUE(XFileFilter::wildcardMatch("\xC3\x84RGER", QString::fromUtf8("\xC3\xA4*")));
}

TEST(FileFilter, PatternsTextsAndHashes)
{
    XFileFilter f;
    EXPECT_EQ(f.toString().toStdString(), "");
    // Blanks, commas and semicolons separate patterns, and empty pieces between them are dropped.
    f.setPattern("*.c ,;*.h", false);
    EXPECT_EQ(f.arPattern, QStringList({"*.c", "*.h"}));
    // setPattern adds to the list instead of replacing it, and an empty text leaves it alone: 2 +
    // 1 + 0 = 3.
    f.setPattern("*.txt", false);
    f.setPattern("", false);
    EXPECT_EQ(f.arPattern.size(), 3);
    EXPECT_EQ(f.pattern(false).toStdString(), "*.c,*.h,*.txt");
    EXPECT_EQ(f.pattern(true).toStdString(), "");
    f.setPattern("*old*", true);
    EXPECT_EQ(f.toString().toStdString(), "{*.c*.h*.txt}~{*old*}");

    XFileFilter sizes;
    sizes.areaSize = XFileFilter::BETWEEN;
    sizes.size1 = 1000;
    sizes.size2 = 2000;
    // Numbers are grouped with a dot, so 1.000 means one thousand.
    EXPECT_EQ(sizes.toString().toStdString(), "SIZE:{>= 1.000 & <=2.000}");
    sizes.areaSize = XFileFilter::BEFORE;
    sizes.size1 = 5000;
    sizes.size2 = 0;
    EXPECT_EQ(sizes.toString().toStdString(), "SIZE:{< 5.000}");
    // from a size up, no upper bound (the size row's ">=")
    sizes.areaSize = XFileFilter::BETWEEN;
    sizes.size1 = 12;
    // The largest value means no upper limit, so that half of the text is left out.
    sizes.size2 = ~0ULL;
    EXPECT_EQ(sizes.toString().toStdString(), "SIZE:{>= 12}");

    XFileFilter times;
    times.areaTime = XFileFilter::BETWEEN;
    times.time1 = 1600000000123; // 2020-09-13 12:26 UTC
    // One day in milliseconds, which moves the printed date from the 13th to the 14th.
    times.time2 = times.time1 + 86400000;
    EXPECT_EQ(times.toString().toStdString(), "TIME:{>= 2020/09/13  <= 2020/09/14}");
    // a time test takes its bound: the time row's "<=" and ">=" read so
    times.areaTime = XFileFilter::AFTER;
    times.time2 = 0;
    EXPECT_EQ(times.toString().toStdString(), "TIME:{>= 2020/09/13}");
    times.areaTime = XFileFilter::BEFORE;
    EXPECT_EQ(times.toString().toStdString(), "TIME:{<= 2020/09/13}");
    times.areaTime = XFileFilter::EQUAL;
    EXPECT_EQ(times.toString().toStdString(), "TIME:{= 2020/09/13}");

    // A value outside the enumeration gives a fixed text.
    EXPECT_EQ(XFileFilter::area_to_String(XFileFilter::Area(9)).toStdString(), "UNKNOWN");
    EXPECT_EQ(XFileFilter::area_to_String_operator(XFileFilter::MARK).toStdString(), "<.>");

    orv::QHashFileInfo h;
    // The file hash ignores case in folders as well as in the name, so paths that differ just in
    // case get the same value. The string hash keeps them apart.
    EXPECT_EQ(h(QFileInfo("/tmp/Some/File.TXT")), h(QFileInfo("/tmp/some/file.txt")));
    orv::QHashString hs;
    EXPECT_NE(hs("abc"), hs("ABC"));
}
