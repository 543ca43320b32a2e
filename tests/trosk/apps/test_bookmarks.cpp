/*
 * Checks the bookmark store: a tree with a list of title and path pairs, its list operations, and
 * its file, which holds the plain tree stream. The caller owns the tree and hands it to the
 * Bookmarks functions, while the file path is shared state set by set_file. As nothing in the file
 * proves its content, load has to judge the bytes: what save could not have written is moved
 * aside, reported through LoadNotice and replaced in memory by an empty list. A missing or empty
 * file, or a folder in its place, leaves the list in memory alone.
 */
#include "gui/apps/Bookmarks.h"
#include "gui/apps/LoadNotice.h"
#include "gui/apps/StoreFiles.h"

#include "common/FileSizeLimit.h"
#include "common/LogCapture.h"
#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

using namespace troskar;

namespace {

// One bookmark, title "tmp", a six-character path: the byte layout of the store file.
const char* const GOLDEN_ONE =
    "00 00 00 00 00 00 00 05 58 54 72 65 65 00 00 00 01 00 00 00 00 00 00 00 09 62 6f 6f 6b 6d 61 72 6b 73 03 "
    "0a 58 54 72 65 65 41 72 72 61 79 00 00 00 0a 00 58 00 54 00 72 00 65 00 65 00 00 00 00 00 00 00 01 00 00 "
    "00 02 00 00 00 00 00 00 00 04 70 61 74 68 01 07 51 53 74 72 69 6e 67 00 00 00 00 00 00 00 06 2f 75 2f 74 "
    "6d 70 00 00 00 00 00 00 00 05 74 69 74 6c 65 01 07 51 53 74 72 69 6e 67 00 00 00 00 00 00 00 03 74 6d 70";

// The spaces only make the dump readable; two digits make one byte, 140 bytes in all for
// GOLDEN_ONE.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

class BookmarkStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("trosk-bookmarks.bin"));
        Bookmarks::set_file(QFileInfo(path));
        tree.clear();
    }

    QTemporaryDir dir;
    QString path;
    // The list under test. Each test starts with no "bookmarks" key at all, which is not the same
    // as an empty list.
    orv::XTree tree;
};

} // namespace

TEST_F(BookmarkStore, OneBookmarkGivesTheGoldenFile)
{
    // A pair is written title first, path second.
    Bookmarks::add_bookmark(tree, {QStringLiteral("tmp"), QStringLiteral("/u/tmp")});
    ASSERT_TRUE(Bookmarks::save(tree));
    const QByteArray bytes = orvtest::readFile(path);
    EXPECT_EQ(bytes.size(), 140);
    // The comparison goes through spaced hex text so that a failure shows which bytes differ.
    EXPECT_EQ(bytes.toHex(' '), hex(GOLDEN_ONE).toHex(' '));

    orv::XTree loaded;
    ASSERT_TRUE(Bookmarks::load(loaded));
    const auto list = Bookmarks::from_tree(loaded);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], BookmarkPair(QStringLiteral("tmp"), QStringLiteral("/u/tmp")));
}

TEST_F(BookmarkStore, EmptyListAfterRemovalGivesSixtyEightBytes)
{
    Bookmarks::add_bookmark(tree, {QStringLiteral("tmp"), QStringLiteral("/u/tmp")});
    Bookmarks::remove_bookmark(tree, QStringLiteral("/u/tmp"));
    // Removing the last bookmark leaves the key with an empty array. That is what lets save write
    // the file, so a user can empty the list for good.
    EXPECT_TRUE(tree.containsKey(Bookmarks::KEY_BOOKMARKS));
    ASSERT_TRUE(Bookmarks::save(tree));
    const QByteArray bytes = orvtest::readFile(path);
    EXPECT_EQ(bytes.size(), 68);
    // The first 60 bytes run from the tree name to the element type of the array. The 64-bit count
    // follows, now 0, and no element after it: 60 + 8 = 68.
    EXPECT_EQ(bytes, hex(GOLDEN_ONE).left(60) + QByteArray(8, '\0'));
}

TEST_F(BookmarkStore, AnEmptyStoreIsNeverWritten)
{
    ASSERT_FALSE(orvtest::writeFile(dir, QStringLiteral("trosk-bookmarks.bin"), hex(GOLDEN_ONE)).isEmpty());
    // The tree has no "bookmarks" key, so there is no list to save. Writing it would wipe the
    // stored bookmarks.
    EXPECT_FALSE(Bookmarks::save(tree));
    EXPECT_EQ(orvtest::readFile(path), hex(GOLDEN_ONE));
}

TEST_F(BookmarkStore, ListOperations)
{
    const QString a = QStringLiteral("/a"), b = QStringLiteral("/b"), c = QStringLiteral("/c");
    EXPECT_FALSE(Bookmarks::contains(tree, a));
    EXPECT_TRUE(Bookmarks::from_tree(tree).empty());
    Bookmarks::add_bookmark(tree, {QStringLiteral("A"), a});
    Bookmarks::add_bookmark(tree, {QStringLiteral("B"), b});
    // The path decides whether a bookmark is already there; the title plays no part.
    Bookmarks::add_bookmark(tree, {QStringLiteral("again"), a});
    Bookmarks::add_bookmark(tree, {QStringLiteral("C"), c});
    EXPECT_EQ(Bookmarks::from_tree(tree), (std::vector<BookmarkPair>{{"A", a}, {"B", b}, {"C", c}}))
        << "adding a present path changes nothing, not even the title";
    EXPECT_TRUE(Bookmarks::contains(tree, b));
    // Paths are compared with regard to case.
    EXPECT_FALSE(Bookmarks::contains(tree, QStringLiteral("/B")));
    EXPECT_FALSE(Bookmarks::contains(tree, QString()));

    Bookmarks::set_bookmark(tree, {QStringLiteral("Bee"), b});
    EXPECT_EQ(Bookmarks::get_bookmark(tree, b), BookmarkPair(QStringLiteral("Bee"), b));
    // An unknown path gives an empty pair, not an error, so a caller has to test for it.
    EXPECT_EQ(Bookmarks::get_bookmark(tree, QStringLiteral("/none")), BookmarkPair());
    // set_bookmark only changes an entry that exists, and removing an unknown path does nothing:
    // the count stays at 3.
    Bookmarks::set_bookmark(tree, {QStringLiteral("x"), QStringLiteral("/none")});
    Bookmarks::remove_bookmark(tree, QStringLiteral("/none"));
    EXPECT_EQ(Bookmarks::from_tree(tree).size(), 3u);

    Bookmarks::remove_bookmark(tree, b);
    EXPECT_EQ(Bookmarks::from_tree(tree), (std::vector<BookmarkPair>{{"A", a}, {"C", c}}));

    // an empty path is never contained, so it is always appended
    Bookmarks::add_bookmark(tree, {QStringLiteral("e1"), QString()});
    Bookmarks::add_bookmark(tree, {QStringLiteral("e2"), QString()});
    // Two were left after the removal of "/b", and both entries with an empty path were added.
    EXPECT_EQ(Bookmarks::from_tree(tree).size(), 4u);
    EXPECT_EQ(Bookmarks::toString({QStringLiteral("t"), QStringLiteral("/p")}), QStringLiteral("t,/p"));
}

TEST_F(BookmarkStore, DuplicatesFromAFileActOnTheFirst)
{
    // to_tree stores the pairs as given, without the check for a present path that add_bookmark
    // makes, so it can stand in for a file with duplicates.
    Bookmarks::to_tree(tree, {{"one", "/d"}, {"two", "/d"}, {"", "/x"}});
    Bookmarks::set_bookmark(tree, {QStringLiteral("first"), QStringLiteral("/d")});
    EXPECT_EQ(Bookmarks::from_tree(tree), (std::vector<BookmarkPair>{{"first", "/d"}, {"two", "/d"}, {"", "/x"}}));
    // Only the first "/d" goes; the second one then becomes the entry that the path finds.
    Bookmarks::remove_bookmark(tree, QStringLiteral("/d"));
    EXPECT_EQ(Bookmarks::from_tree(tree), (std::vector<BookmarkPair>{{"two", "/d"}, {"", "/x"}}));
}

TEST_F(BookmarkStore, MissingFileLeavesTheStore)
{
    Bookmarks::add_bookmark(tree, {QStringLiteral("keep"), QStringLiteral("/k")});
    EXPECT_FALSE(Bookmarks::load(tree));
    EXPECT_EQ(Bookmarks::from_tree(tree).size(), 1u);
    // A file of zero bytes counts as missing, not as damaged: the list stays and no copy is kept.
    ASSERT_FALSE(orvtest::writeFile(dir, QStringLiteral("trosk-bookmarks.bin"), QByteArray()).isEmpty());
    EXPECT_FALSE(Bookmarks::load(tree));
    EXPECT_EQ(Bookmarks::from_tree(tree).size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bad")));
}

TEST_F(BookmarkStore, UnreadableFileIsKeptAsBad)
{
    const QByteArray golden = hex(GOLDEN_ONE);
    QByteArray otherType = golden;
    // Eight length bytes and the "X" come first, so index 9 is the "T" of the tree name.
    otherType[9] = 'X'; // "XXree"
    // The cut at 100 falls inside the length of the path value, which takes up bytes 93 to 100.
    const QByteArray rows[] = {golden.left(100), otherType, QByteArray("not a tree at all")};
    for (const QByteArray& damaged : rows) {
        Bookmarks::set_file(QFileInfo(path));
        ASSERT_FALSE(orvtest::writeFile(dir, QStringLiteral("trosk-bookmarks.bin"), damaged).isEmpty());
        // The old entry has to disappear: after a damaged file the list is empty, while a missing
        // file would leave it.
        Bookmarks::to_tree(tree, {{"old", "/old"}});
        EXPECT_FALSE(Bookmarks::load(tree));
        EXPECT_TRUE(Bookmarks::from_tree(tree).empty());
        EXPECT_EQ(orvtest::readFile(path + QStringLiteral(".bad")), damaged);

        Bookmarks::add_bookmark(tree, {QStringLiteral("tmp"), QStringLiteral("/u/tmp")});
        EXPECT_TRUE(Bookmarks::save(tree));
        // Nothing of the failed load gets into the next save; the result is the golden file byte
        // for byte.
        EXPECT_EQ(orvtest::readFile(path), golden);
        EXPECT_EQ(orvtest::readFile(path + QStringLiteral(".bad")), damaged);
        QFile::remove(path + QStringLiteral(".bad"));
    }
}

TEST_F(BookmarkStore, NoSaveOverAFileThatCouldNotBeMovedAside)
{
    const QByteArray damaged("garbage that is not a tree");
    // a name with no room for the suffix of a kept copy ("<name>.bad" is longer than a name may be)
    const QString name = QString(250, QLatin1Char('b')) + QStringLiteral(".bin");
    // The name has 254 characters, and ".bad" would bring it to 258, past the usual limit of 255.
    const QString longPath = orvtest::writeFile(dir, name, damaged);
    ASSERT_FALSE(longPath.isEmpty());
    Bookmarks::set_file(QFileInfo(longPath));
    EXPECT_FALSE(Bookmarks::load(tree));
    EXPECT_TRUE(Bookmarks::isSaveRefused());
    Bookmarks::add_bookmark(tree, {QStringLiteral("new"), QStringLiteral("/n")});
    // The tree now has a list to save, so the refusal comes from the file that is still in place.
    EXPECT_FALSE(Bookmarks::save(tree));
    EXPECT_EQ(orvtest::readFile(longPath), damaged);
    LoadNotice::clear();
}

TEST_F(BookmarkStore, ElementsWithMissingKeys)
{
    orv::XTreeArray array;
    orv::XTree* elements = array.createArray<orv::XTree>(2);
    // Each element lacks one of the two keys, and from_tree reads the missing one as an empty
    // text.
    elements[0].setString(QStringLiteral("path"), QStringLiteral("/no-title"));
    elements[1].setString(QStringLiteral("title"), QStringLiteral("no path"));
    tree.set(Bookmarks::KEY_BOOKMARKS, std::move(array));
    EXPECT_EQ(Bookmarks::from_tree(tree), (std::vector<BookmarkPair>{{"", "/no-title"}, {"no path", ""}}));
    EXPECT_TRUE(Bookmarks::contains(tree, QStringLiteral("/no-title")));
    // The second element has an empty path, yet an empty path finds nothing, in line with
    // contains.
    EXPECT_EQ(Bookmarks::get_bookmark(tree, QString()), BookmarkPair());
}

namespace {

// The copies a failed load kept aside beside the store file.
QStringList keptAside(const QString& dirPath)
{
    // Folders and hidden entries are listed too, so that something unexpected beside the store
    // shows up in the counts.
    return QDir(dirPath).entryList({QStringLiteral("trosk-bookmarks.bin.*")}, QDir::Files | QDir::Dirs | QDir::Hidden);
}

void removeKeptAside(const QString& dirPath)
{
    for (const QString& name : keptAside(dirPath))
        QDir(dirPath).remove(name);
}

} // namespace

// The format has no digest: a load that leaves bytes over, or reads values save never writes,
// is a damaged file like one that does not parse. Here the end of a three-bookmark file is
// zeroed from every offset on.
TEST_F(BookmarkStore, ZeroedTailAtEveryOffsetIsADamagedFile)
{
    Bookmarks::to_tree(tree, {{"one", "/data/one"}, {"two", "/data/two"}, {"three", "/data/three"}});
    ASSERT_TRUE(Bookmarks::save(tree));
    const QByteArray good = orvtest::readFile(path);
    // Makes sure that the file really holds the three bookmarks, so the loop covers keys, lengths,
    // types and values of several elements.
    ASSERT_GT(good.size(), 200);
    int accepted = 0;
    for (int k = 0; k < good.size(); ++k) {
        // The length stays the same: k bytes are kept and the rest is zero. With k = 0 the whole
        // file is zero.
        const QByteArray damaged = good.left(k) + QByteArray(good.size() - k, '\0');
        // Zeroing bytes that are zero already leaves a good file, which load would accept.
        if (damaged == good)
            continue;
        SCOPED_TRACE(k);
        // Copies and notices of the offset before would spoil the counts of exactly one below.
        removeKeptAside(dir.path());
        LoadNotice::clear();
        Bookmarks::set_file(QFileInfo(path));
        ASSERT_FALSE(orvtest::writeFile(dir, QStringLiteral("trosk-bookmarks.bin"), damaged).isEmpty());
        Bookmarks::to_tree(tree, {{"old", "/old"}});
        if (Bookmarks::load(tree)) {
            // Accepted files are counted and not failed on the spot, so one run covers all offsets
            // and the total shows how many got through.
            ++accepted;
            continue;
        }
        EXPECT_TRUE(Bookmarks::from_tree(tree).empty());
        EXPECT_FALSE(QFileInfo::exists(path));
        ASSERT_EQ(keptAside(dir.path()).size(), 1);
        EXPECT_EQ(orvtest::readFile(dir.filePath(keptAside(dir.path()).at(0))), damaged);
        // the notice names the copy that holds the bytes
        EXPECT_EQ(LoadNotice::pending(), QStringList{dir.filePath(keptAside(dir.path()).at(0))});
    }
    EXPECT_EQ(accepted, 0);
    removeKeptAside(dir.path());
    LoadNotice::clear();
}

// Values the store never writes, in a file that parses to its last byte.
TEST_F(BookmarkStore, ImpossibleValuesAreADamagedFile)
{
    const QByteArray golden = hex(GOLDEN_ONE);
    // Works on a copy of the golden bytes and replaces each place where the pattern occurs. "tmp"
    // stands in both the path and the title, so the row for the title includes the length byte 3
    // to hit that one alone.
    auto replaced = [&golden](const QByteArray& from, const QByteArray& to) {
        QByteArray b = golden;
        return b.replace(from, to);
    };
    struct Row
    {
        const char* name;
        // Bytes with a NUL inside are given with their length, as a plain literal would end at the
        // NUL. Where a value is changed, its length stays the same, so the rest of the file still
        // parses.
        QByteArray bytes;
    } rows[] = {
        {"bytes after the list", golden + QByteArray("\0\0\0\0", 4)},
        {"NUL in the path", replaced(QByteArray("/u/tmp"), QByteArray("/u\0tmp", 6))},
        {"NUL in the title", replaced(QByteArray("\x03tmp", 4), QByteArray("\x03t\0p", 4))},
        {"an unknown element key", replaced(QByteArray("title"), QByteArray("titel"))},
        {"an empty key", replaced(QByteArray("\0\0\0\0\0\0\0\x05title", 13), QByteArray(8, '\0'))},
        {"the list under another key", replaced(QByteArray("bookmarks"), QByteArray("bookmarkz"))},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A pattern that is not found would leave the golden file, and the row would test nothing.
        ASSERT_NE(r.bytes, golden);
        removeKeptAside(dir.path());
        LoadNotice::clear();
        Bookmarks::set_file(QFileInfo(path));
        ASSERT_FALSE(orvtest::writeFile(dir, QStringLiteral("trosk-bookmarks.bin"), r.bytes).isEmpty());
        EXPECT_FALSE(Bookmarks::load(tree));
        EXPECT_TRUE(Bookmarks::from_tree(tree).empty());
        ASSERT_EQ(keptAside(dir.path()).size(), 1);
        EXPECT_EQ(LoadNotice::pending(), QStringList{dir.filePath(keptAside(dir.path()).at(0))});
    }
    removeKeptAside(dir.path());
    LoadNotice::clear();

    // what the editor lets one store loads back: empty titles and paths
    Bookmarks::set_file(QFileInfo(path));
    // The other side of the rule: an empty title or path is a value that save does write, so load
    // must not take it for damage.
    Bookmarks::to_tree(tree, {{"", "/no-title"}, {"no path", ""}});
    ASSERT_TRUE(Bookmarks::save(tree));
    orv::XTree loaded;
    ASSERT_TRUE(Bookmarks::load(loaded));
    EXPECT_EQ(Bookmarks::from_tree(loaded), (std::vector<BookmarkPair>{{"", "/no-title"}, {"no path", ""}}));
    EXPECT_TRUE(LoadNotice::pending().isEmpty());
}

// Each start with another damaged file keeps another copy: none is dropped, whatever their number;
// a version kept before is kept once.
TEST_F(BookmarkStore, EveryDistinctDamagedVersionIsKept)
{
    LoadNotice::clear();
    const int versions = 8;
    for (int i = 0; i < versions; ++i) {
        SCOPED_TRACE(i);
        Bookmarks::set_file(QFileInfo(path));
        // The contents run from "damaged 0" to "damaged 7", so no two versions are equal.
        ASSERT_FALSE(orvtest::writeFile(dir, QStringLiteral("trosk-bookmarks.bin"),
                                        QByteArray("damaged ") + QByteArray::number(i))
                         .isEmpty());
        EXPECT_FALSE(Bookmarks::load(tree));
        EXPECT_FALSE(Bookmarks::isSaveRefused());
        EXPECT_FALSE(QFileInfo::exists(path));
        // One more copy each time: none of the earlier ones is replaced.
        EXPECT_EQ(keptAside(dir.path()).size(), i + 1);
    }
    for (int i = 0; i < versions; ++i) {
        // Version 0 is in ".bad", version 1 in ".bad.2" and version 7 in ".bad.8".
        const QString kept = path + (i == 0 ? QStringLiteral(".bad") : QStringLiteral(".bad.%1").arg(i + 1));
        EXPECT_EQ(orvtest::readFile(kept), QByteArray("damaged ") + QByteArray::number(i)) << i;
    }
    // the same damaged bytes again: moved out of the way, already kept
    ASSERT_FALSE(orvtest::writeFile(dir, QStringLiteral("trosk-bookmarks.bin"), QByteArray("damaged 2")).isEmpty());
    // "damaged 2" is already in ".bad.3", so the file goes away without a ninth copy, and saving
    // stays allowed.
    EXPECT_FALSE(Bookmarks::load(tree));
    EXPECT_FALSE(Bookmarks::isSaveRefused());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(keptAside(dir.path()).size(), versions);
    // each load named the copy that holds its bytes; the last one the copy kept before
    QStringList copies;
    for (int i = 0; i < versions; ++i)
        copies << path + (i == 0 ? QStringLiteral(".bad") : QStringLiteral(".bad.%1").arg(i + 1));
    // Nine loads give eight names: the last one points to ".bad.3", which is listed already and is
    // not added again.
    EXPECT_EQ(LoadNotice::pending(), copies);
    removeKeptAside(dir.path());
    LoadNotice::clear();
}

// A folder in the file's place is left alone and told at the start; the list in memory stays, and
// it is not taken as saved.
TEST_F(BookmarkStore, FolderInPlaceOfTheFileIsTold)
{
    LoadNotice::clear();
    // The inner folder shows afterwards that the content was not touched either.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("trosk-bookmarks.bin/inside")));
    Bookmarks::to_tree(tree, {{"keep", "/k"}});
    EXPECT_FALSE(Bookmarks::load(tree));
    EXPECT_EQ(Bookmarks::from_tree(tree).size(), 1u);
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
    EXPECT_TRUE(keptAside(dir.path()).isEmpty());
    // There is no copy to name here, so the notice holds the path itself.
    EXPECT_EQ(LoadNotice::pending(), QStringList{path});
    EXPECT_TRUE(LoadNotice::text().contains(path + QStringLiteral(" (it is a folder, not a file)")));
    EXPECT_TRUE(LoadNotice::text().startsWith(QStringLiteral("These files could not be read and are left as they are")))
        << LoadNotice::text().toStdString();

    // The list counts as settled right after the load, even a failed one. A change ends that, the
    // failed save does not restore it, and settle accepts the list as it stands without writing
    // it.
    EXPECT_TRUE(Bookmarks::isSettled(tree));
    Bookmarks::add_bookmark(tree, {QStringLiteral("new"), QStringLiteral("/n")});
    EXPECT_FALSE(Bookmarks::isSettled(tree));
    EXPECT_FALSE(Bookmarks::save(tree));
    EXPECT_FALSE(Bookmarks::isSettled(tree));
    Bookmarks::settle(tree);
    EXPECT_TRUE(Bookmarks::isSettled(tree));
    LoadNotice::clear();
}

TEST_F(BookmarkStore, AFullDiskKeepsTheStoredListByteForByte)
{
    Bookmarks::add_bookmark(tree, {QStringLiteral("tmp"), QStringLiteral("/u/tmp")});
    // A good file has to be there first, as the test is about what a failed write does to it.
    ASSERT_TRUE(Bookmarks::save(tree));
    const struct
    {
        const char* name;
        std::function<bool()> save;
    } writers[] = {
        {"Bookmarks::save",
         [this] {
             Bookmarks::add_bookmark(tree, {QStringLiteral("more"), QStringLiteral("/u/more")});
             // the reason is given for the box
             QString why;
             // Gives false only when the save failed and gave the expected reason. A wrong reason
             // counts as a successful save, so the check below reports it. "File too large" is the
             // system's text for a write beyond the file size limit.
             return Bookmarks::save(tree, &why) || !why.contains(QStringLiteral("File too large"));
         }},
        {"StoreFiles::writeAtomic", [this] { return StoreFiles::writeAtomic(path, QByteArray(4000, 'n')); }},
    };
    // In this style the child starts the test program anew and runs this test from its beginning,
    // with its own fixture. What the check changes in its process can't reach the other tests. The
    // child leaves through _Exit, which runs no destructors, hence the removal of its folder by
    // hand.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    for (const auto& writer : writers) {
        // the child's folder is its own: it removes it
        EXPECT_EXIT(
            {
                const int bad = orvtest::checkSaveOnFullDisk(path, writer.save, 64);
                dir.remove();
                std::_Exit(bad);
            },
            testing::ExitedWithCode(0), "")
            << writer.name;
    }
}
