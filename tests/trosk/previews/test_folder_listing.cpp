// The folder table's listing: names of every kind kept as they are and sorted as QString compares
// them (folders first; case ignored by comparing the lowered texts, the names themselves breaking
// ties), whatever room each name is kept in.
#include "dir/FolderListing.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace {

// One entry as the test made it, kept apart from what the listing reports so that the two can be
// compared. A folder is recorded with size 0.
struct ListedName
{
    QString name;
    int size;
    bool dir;
};

// names as bytes: ASCII in both cases, Latin-1 letters, other scripts, a pair of UTF-16 units, bytes
// that are no UTF-8; some sizes repeat
const struct
{
    // Given to the system as they stand, not through QString, so that a name that is no valid
    // UTF-8 exists on disk too. The names must differ, since rows are looked up by name later.
    const char* bytes;
    int size; // -1: a folder
} kNames[] = {
    {"a.txt", 3},
    {"A.txt", 3},
    {"B.txt", 1},
    {"caf\xc3\xa9.txt", 2},
    {"CAF\xc3\x89.txt", 2},
    {"cafe.txt", 5},
    {"\xc3\xa9t\xc3\xa9", 0},
    {"\xc3\x89T\xc3\x89", 4},
    {"Zeta", 1},
    {"\xc3\x9f", 2},
    {"\xe6\x97\xa5\xe6\x9c\xac.txt", 2},
    {"\xf0\x9f\x98\x80.txt", 7},
    {"\xef\xbc\xa1.txt", 1},
    {"bad\xff.txt", 3},
    {"dir_\xc3\xa9", -1},
    {"DIR_a", -1},
    {"\xd0\x96\xd0\xb8\xd0\xb2", -1},
};

// Fills a fresh temporary folder with the entries of kNames and works out the wanted order from
// its own record of them, without asking the listing.
class FolderListingNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps googletest from running the test body, so no comparison
        // is made against a half-filled folder.
        ASSERT_TRUE(tmp.isValid());
        // Joined as bytes: a way through QString would lose the 0xff byte of one name.
        const QByteArray dir = QFile::encodeName(tmp.path()) + '/';
        for (const auto& n : kNames) {
            const QByteArray path = dir + n.bytes;
            if (n.size < 0) {
                ASSERT_EQ(::mkdir(path.constData(), 0700), 0) << n.bytes;
            } else {
                FILE* f = std::fopen(path.constData(), "w");
                ASSERT_NE(f, nullptr) << n.bytes;
                // Takes the first n.size bytes of an eight-byte text, so no size in kNames may
                // exceed 8. The largest is 7, and 0 leaves an empty file.
                std::fwrite("xxxxxxxx", 1, static_cast<size_t>(n.size), f);
                std::fclose(f);
            }
            // The name is recorded as Qt decodes it, which is the form the listing is compared in.
            // The -1 that marks a folder becomes size 0 and dir true.
            made.push_back({QFile::decodeName(QByteArray(n.bytes)), std::max(0, n.size), n.size < 0});
        }
    }

    // the order QString's compare gives
    QStringList expected(const troskar::FolderListing::Options& o) const
    {
        // Sorts a copy, so the record stays as made for the next set of options.
        std::vector<ListedName> rows = made;
        std::stable_sort(rows.begin(), rows.end(), [&o](const ListedName& a, const ListedName& b) {
            // Decided before the direction is looked at, so folders stay on top in a descending
            // order too.
            if (a.dir != b.dir)
                return a.dir;
            int r = 0;
            // Ascending by size means largest first: for 5 against 3 bytes r is 3 - 5 = -2, so the
            // 5-byte file comes first. Folders go on to the names.
            if (o.key == troskar::FolderListing::BY_SIZE && !a.dir)
                r = b.size - a.size;
            if (r == 0 && o.ignoreCase)
                r = a.name.toLower().compare(b.name.toLower());
            // Reached when size and lowered text tie: "A.txt" and "a.txt" are equal in lower case,
            // then 'A' (65) goes before 'a' (97). QString compares UTF-16 units, so the name
            // starting with the pair 0xD83D 0xDE00 goes before the one starting with 0xFF21,
            // though their UTF-8 bytes order the other way.
            if (r == 0)
                r = a.name.compare(b.name);
            // Equal entries give false in both directions, as std::stable_sort requires.
            // Descending turns the tie-breaks round as well.
            return o.ascending ? r < 0 : r > 0;
        });
        QStringList out;
        for (const ListedName& m : rows)
            out << m.name;
        return out;
    }

    QTemporaryDir tmp;
    std::vector<ListedName> made;
};

} // namespace

TEST_F(FolderListingNames, NamesOfEveryKindAreKeptAndSortedAsQStringComparesThem)
{
    // Two keys, two directions and two case rules give eight listings of the same unchanged
    // folder.
    for (const auto key : {troskar::FolderListing::BY_NAME, troskar::FolderListing::BY_SIZE}) {
        for (const bool ascending : {true, false}) {
            for (const bool ignoreCase : {true, false}) {
                troskar::FolderListing::Options o;
                o.key = key;
                o.ascending = ascending;
                o.ignoreCase = ignoreCase;
                const auto listing = troskar::FolderListing::list(tmp.path(), o);
                QStringList got;
                for (int row = 0; row < listing->count(); ++row)
                    got << listing->nameString(row);
                const QStringList want = expected(o);
                EXPECT_EQ(got, want) << "key " << key << " ascending " << ascending << " ignoreCase " << ignoreCase
                                     << "\n got: " << got.join(QLatin1Char('|')).toStdString()
                                     << "\nwant: " << want.join(QLatin1Char('|')).toStdString();
                // Three of the 17 names are folders, which leaves 14 files.
                EXPECT_EQ(listing->folders(), 3);
                EXPECT_EQ(listing->files(), static_cast<int>(made.size()) - 3);
                for (int row = 0; row < listing->count(); ++row) {
                    const auto m = std::find_if(made.begin(), made.end(), [&](const ListedName& x) {
                        return x.name == listing->nameString(row);
                    });
                    // Must be fatal: the lines below dereference m.
                    ASSERT_NE(m, made.end());
                    // A folder's size is compared with itself, which leaves it open, since it
                    // depends on the file system. Only file sizes are held to the record.
                    EXPECT_EQ(listing->at(row).size, m->dir ? listing->at(row).size : m->size);
                    EXPECT_EQ(listing->at(row).dir, m->dir);
                    if (!m->name.contains(QChar(0xfffd))) { // bytes no codec makes back
                        EXPECT_TRUE(listing->fileInfo(row).exists()) << m->name.toStdString();
                    }
                }
            }
        }
    }
}

namespace {

// Makes or overwrites a file of the given size. The file is closed on return, so a setTime after
// it has the last word on the modification time. A failed assertion leaves only this helper; the
// caller goes on.
void writeFile(const QString& path, int size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(QByteArray(size, 'x')), size);
}

// the entry's modification time set to the given seconds
void setTime(const QString& path, time_t seconds)
{
    // The first entry is the access time, the second the modification time. Both get whole
    // seconds, so equal arguments give equal times.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Turns each row into one text of name, size, time and kind, so comparing two lists checks the
// contents and the order of two listings at once.
QStringList rowsOf(const troskar::FolderListing& l)
{
    QStringList out;
    for (int row = 0; row < l.count(); ++row)
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(l.nameString(row))
                   .arg(l.at(row).size)
                   .arg(l.at(row).modifiedMs)
                   .arg(l.at(row).dir ? "dir" : "file");
    return out;
}

} // namespace

// A folder listed again: the listing shown comes back itself while the folder holds the same
// entries, any change of a name, a size, a time or a kind gives a new listing of what it holds now.
TEST(FolderListingAgain, UnchangedFolderGivesTheSameListingAnyChangeANewOne)
{
    // One change made between two listings of a folder, and whether the second call may hand back
    // the first listing.
    struct Case
    {
        const char* change;
        std::function<void(const QDir&)> make; // null: nothing changes
        bool same;
    };
    const Case cases[] = {
        {"nothing", nullptr, true},
        {"a hidden file added (hidden names not listed)", [](const QDir& d) { writeFile(d.filePath(".h"), 1); }, true},
        {"a size, the time kept",
         [](const QDir& d) {
             writeFile(d.filePath("b.txt"), 5);
             // Writing moved the time, so it is put back: the size, 3 before and 5 now, is what
             // has to give the change away.
             setTime(d.filePath("b.txt"), 1000000);
         },
         false},
        {"a time", [](const QDir& d) { setTime(d.filePath("b.txt"), 1000060); }, false},
        {"a file added", [](const QDir& d) { writeFile(d.filePath("new.txt"), 2); }, false},
        {"a file removed", [](const QDir& d) { ASSERT_TRUE(QFile::remove(d.filePath("c.txt"))); }, false},
        {"a name, size and time kept",
         [](const QDir& d) { ASSERT_TRUE(QFile::rename(d.filePath("c.txt"), d.filePath("d.txt"))); }, false},
        {"a file made a folder",
         [](const QDir& d) {
             ASSERT_TRUE(QFile::remove(d.filePath("c.txt")));
             ASSERT_TRUE(d.mkdir(QStringLiteral("c.txt")));
             // With the name and the time as before, the time cannot be what tells the new folder
             // from the old file.
             setTime(d.filePath("c.txt"), 1000000);
         },
         false},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so no change reaches the next one.
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QDir dir(tmp.path());
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            // The three files start with the same size and time, so renaming one leaves the name
            // as the only difference.
            writeFile(dir.filePath(QString::fromLatin1(name)), 3);
            setTime(dir.filePath(QString::fromLatin1(name)), 1000000);
        }
        ASSERT_TRUE(dir.mkdir(QStringLiteral("sub")));
        const troskar::FolderListing::Options options;
        const std::shared_ptr<const troskar::FolderListing> first = troskar::FolderListing::list(tmp.path(), options);
        // Calling an empty std::function would throw, so the case without a change is skipped
        // here.
        if (c.make)
            c.make(dir);
        const auto again = troskar::FolderListing::again(first, tmp.path(), options);
        ASSERT_NE(again, nullptr);
        // Compares the pointers, not the contents: "same" means the very object that was passed
        // in.
        EXPECT_EQ(again == first, c.same) << c.change;
        // Whichever object came back, its rows must match a listing made now, so a kept listing
        // cannot be out of date.
        EXPECT_EQ(rowsOf(*again), rowsOf(*troskar::FolderListing::list(tmp.path(), options))) << c.change;
    }
}

// Listed again with other options, of another folder or with none before: a new listing.
TEST(FolderListingAgain, OtherOptionsOrFolderGiveANewListing)
{
    QTemporaryDir tmp;
    QTemporaryDir other;
    ASSERT_TRUE(tmp.isValid() && other.isValid());
    writeFile(QDir(tmp.path()).filePath(QStringLiteral("a.txt")), 1);
    // With "a.txt" of 1 byte and "B.txt" of 2, the plain options put a.txt first, while
    // descending, by size and with case each put B.txt first.
    writeFile(QDir(tmp.path()).filePath(QStringLiteral("B.txt")), 2);
    const troskar::FolderListing::Options options;
    const std::shared_ptr<const troskar::FolderListing> first = troskar::FolderListing::list(tmp.path(), options);
    troskar::FolderListing::Options descending;
    descending.ascending = false;
    troskar::FolderListing::Options bySize;
    bySize.key = troskar::FolderListing::BY_SIZE;
    troskar::FolderListing::Options withCase;
    withCase.ignoreCase = false;
    troskar::FolderListing::Options hidden;
    hidden.hidden = true;
    // The hidden option gives the same rows here, as no hidden file exists, and must still give a
    // new listing: options are compared, not only rows.
    for (const auto& o : {descending, bySize, withCase, hidden}) {
        const auto again = troskar::FolderListing::again(first, tmp.path(), o);
        EXPECT_NE(again, first);
        EXPECT_EQ(rowsOf(*again), rowsOf(*troskar::FolderListing::list(tmp.path(), o)));
    }
    // The other folder was left empty, so a count of 0 shows that nothing was carried over from
    // the first listing.
    const auto elsewhere = troskar::FolderListing::again(first, other.path(), options);
    EXPECT_NE(elsewhere, first);
    EXPECT_EQ(elsewhere->count(), 0);
    const auto none = troskar::FolderListing::again(nullptr, tmp.path(), options);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(rowsOf(*none), rowsOf(*first));
}
