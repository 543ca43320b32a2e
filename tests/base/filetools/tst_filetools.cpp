/*
 * Runs the file helpers on real files and folders that each test makes in its own temporary
 * folder, or on plain path strings where the helper only works on names. Tables of cases hold the
 * rules for extensions, shortened paths and numbered names. The last test is a sequence instead:
 * each call of keepDistinctCopy depends on the copies the calls before it left behind. Some tests
 * also set process-wide state, namely environment variables and the application name.
 */
#include <orv/FileTools.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/stat.h>

using namespace orv;

namespace {

// Creates the file or replaces its contents, and hands the path back so that a call can stand
// inside another one. A failure is recorded with ADD_FAILURE, since the ASSERT macros need a
// function returning void; the test then goes on.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

} // namespace

TEST(FileTools, ExistenceAndNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = writeFile(dir.filePath(QStringLiteral("archive.TAR.GZ")), "12345");
    EXPECT_TRUE(fileExists(file));
    EXPECT_TRUE(fileExists(file.toUtf8().constData()));
    // A folder exists but is no file, and dirExists below draws the same line the other way round.
    EXPECT_FALSE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(QString()));
    EXPECT_FALSE(fileExists(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(dirExists(dir.path()));
    EXPECT_FALSE(dirExists(file));
    EXPECT_EQ(getFileLength(file), 5);
    // A missing file gives -1, which keeps it apart from an empty one of length 0.
    EXPECT_EQ(getFileLength(dir.filePath(QStringLiteral("missing"))), -1);
    EXPECT_EQ(getPureFilename(file), QStringLiteral("archive.TAR.GZ"));

    struct ExtCase
    {
        const char* path;
        bool lower;
        const char* ext;
    };
    // Only the part after the last dot of the file name counts: archive.TAR.GZ gives gz, and the
    // dot in the folder x.y gives noext no extension. A leading dot counts too, so .hidden has the
    // extension hidden.
    for (const ExtCase& c :
         {ExtCase{"a", true, ""}, ExtCase{"archive.TAR.GZ", true, "gz"}, ExtCase{"archive.TAR.GZ", false, "GZ"},
          ExtCase{"/x.y/noext", true, ""}, ExtCase{".hidden", true, "hidden"}}) {
        EXPECT_EQ(getFileExtension(QString::fromUtf8(c.path), c.lower), QString::fromUtf8(c.ext)) << c.path;
    }
    EXPECT_EQ(getRelPath(QStringLiteral("/a/b"), QStringLiteral("/a/b/c/d.txt")), QStringLiteral("c/d.txt"));
}

TEST(FileTools, Unicode_paths)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir.filePath(QString::fromUtf8("Файл-中文.txt")), "x\n");
    EXPECT_TRUE(fileExists(path));
    EXPECT_TRUE(fileExists(path.toUtf8().constData()));
    EXPECT_TRUE(is_text_file(path));
    EXPECT_EQ(readAsciiFile(path), QStringLiteral("x\n"));
}

// The second argument tells whether the whole path is a folder. With false the last part is taken
// as a file name and left out, so x/y/file.txt makes x and x/y only; with true p/q is made in
// full.
TEST(FileTools, MakeFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(mkDirPath(dir.filePath(QStringLiteral("x/y/file.txt")), false));
    EXPECT_TRUE(dirExists(dir.filePath(QStringLiteral("x/y"))));
    EXPECT_FALSE(dirExists(dir.filePath(QStringLiteral("x/y/file.txt"))));
    EXPECT_TRUE(mkDirPath(dir.filePath(QStringLiteral("p/q")), true));
    EXPECT_TRUE(dirExists(dir.filePath(QStringLiteral("p/q"))));
    EXPECT_TRUE(mkDirPath(dir.filePath(QStringLiteral("p/q")), true)); // already there
    // With the file name taken off, no folder is left to make here, and only the root in the next
    // line. Both give false, so false does not have to mean that creating a folder failed.
    EXPECT_FALSE(mkDirPath(QStringLiteral("file.txt"), false));
    EXPECT_FALSE(mkDirPath(QStringLiteral("/file.txt"), false));
}

// The maximum decides whether a path is shortened, but it does not cap the result: with 10 given,
// C:\...\file.txt still has 15 characters because the file name is kept whole. A name without
// separators has nothing to drop and stays as it is, however long.
TEST(FileTools, ShortenedPaths)
{
    struct Case
    {
        const char* path;
        int max;
        const char* expect;
    };
    const Case cases[] = {
        {"C:\\Users\\me\\deep\\file.txt", 10, "C:\\...\\file.txt"},
        {"/home/user/projects/deep/file.txt", 10, "/home\\.../file.txt"},
        {"home/user/projects/file.txt", 10, "home\\.../file.txt"},
        {"short", 10, "short"},
        {"averyveryverylongnamewithoutseparators", 10, "averyveryverylongnamewithoutseparators"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortenFilePath(QString::fromUtf8(c.path), c.max), QString::fromUtf8(c.expect)) << c.path;
}

// Digits at the end are read as a number, raised by one and padded with zeros to the width: copy9
// with width 3 becomes copy010. Without such digits the count starts at 1.
TEST(FileTools, NextNumberOfAName)
{
    struct Case
    {
        const char* text;
        unsigned int width;
        const char* expect;
    };
    // The width is a minimum, so x99 with width 1 grows to x100. Text that is empty or all digits
    // comes back unchanged, and so does abc with the widths 0 and 7.
    const Case cases[] = {
        {"notepad", 3, "notepad001"},
        {"notepad001", 3, "notepad002"},
        {"copy9", 3, "copy010"},
        {"123", 3, "123"},
        {"abc", 0, "abc"},
        {"abc", 2, "abc01"},
        {"", 3, ""},
        {"x99", 1, "x100"},
        {"abc", 7, "abc"},
        {"n99999999999", 3, "n001"}, // too large for an int: counts as 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(get_string_number(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.expect)) << c.text;
}

TEST(FileTools, WholeFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The length is given because QByteArray would otherwise stop at the inner NUL; 15 also takes
    // in the NUL that ends the literal. The literal is split so that the e is not read as one more
    // digit of \x9F.
    const QByteArray bytes("Gr\xC3\xBC\xC3\x9F"
                           "e\n\0after",
                           15);
    const QString path = dir.filePath(QStringLiteral("out/data.bin"));
    // The folder has to be made first: writing does not create it, as the failing write to
    // no/such/folder below shows.
    ASSERT_TRUE(mkDirPath(path, false));
    ASSERT_TRUE(writeByteArrayToFile(bytes, path));
    EXPECT_EQ(readAsciiFileByteArray(path), bytes);
    EXPECT_EQ(readAsciiFile(path), QString::fromUtf8("Grüße\n")); // the text ends at the NUL
    ASSERT_TRUE(writeByteArrayToFile(QByteArray("new"), path));   // replaces the old contents
    EXPECT_EQ(readAsciiFileByteArray(path), QByteArray("new"));

    EXPECT_EQ(readAsciiFile(dir.filePath(QStringLiteral("missing"))), QString());
    EXPECT_TRUE(readAsciiFileByteArray(dir.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_FALSE(writeByteArrayToFile(bytes, dir.filePath(QStringLiteral("no/such/folder/x"))));

    // Opening a pipe for reading normally waits for a writer, so without the refusal this test
    // would hang instead of failing.
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(readAsciiFileByteArray(fifo).isEmpty()); // refused, not blocked on
    EXPECT_EQ(readAsciiFile(fifo), QString());
}

// Only the name is judged, in any letter case; none of these files has to exist. The last
// extension decides, so a.png.txt is no image, and png without a dot has no extension.
TEST(FileTools, ImagesByName)
{
    for (const char* p : {"a.jpg", "b.JPEG", "/x/c.png", "d.ico", "e.GIF", "f.bmp", "g.svg"})
        EXPECT_TRUE(canBe_QImage(QString::fromUtf8(p))) << p;
    for (const char* p : {"", "a.tif", "png", "a.png.txt", "x"})
        EXPECT_FALSE(canBe_QImage(QString::fromUtf8(p))) << p;
    EXPECT_TRUE(canBe_QImage(QFileInfo(QStringLiteral("/tmp/z.Png"))));
}

// The suffix starts after the last dot and the base ends before the first one, so the middle part,
// final, is in neither.
TEST(FileTools, EnvironmentOfAFile)
{
    fileInfo_to_env(QFileInfo(QStringLiteral("/data/my dir/report.final.pdf")));
    EXPECT_STREQ(std::getenv("G_PATH"), "/data/my dir/report.final.pdf");
    EXPECT_STREQ(std::getenv("G_DIR"), "/data/my dir");
    EXPECT_STREQ(std::getenv("G_FILE"), "report.final.pdf");
    EXPECT_STREQ(std::getenv("G_SUFFIX"), "pdf");
    EXPECT_STREQ(std::getenv("G_BASE"), "report");
}

TEST(FileTools, ApplicationNameAndTempFolder)
{
    set_application_name(nullptr);
    // Both the folder and the ending .bin are taken off.
    set_application_name("/usr/bin/troskar.bin");
    EXPECT_EQ(application_name(), QStringLiteral("troskar"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    // An empty name gives the temporary folder itself. Both sides are made canonical because the
    // folder may be reached through a symbolic link.
    EXPECT_EQ(QDir(getTmpFilename(QString())).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_TRUE(getTmpFilename(QStringLiteral("x.txt")).endsWith(QStringLiteral("/x.txt")));
    EXPECT_EQ(ensureNativePath(QStringLiteral("a/b")), QStringLiteral("a/b"));
}

// keepDistinctCopy moves the file aside and returns its new name: the path plus .bad for the first
// copy, then .bad.2, .bad.3 and so on. If a kept copy has the same contents, that copy's name is
// returned and no new one appears; either way the original path is free afterwards.
TEST(FileTools, DistinctCopiesAreAllKeptEqualOnesOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.bin"));
    auto read = [](const QString& name) {
        QFile f(name);
        // The marker differs from the contents of every row, so a missing copy cannot pass for the
        // empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    const QString bad = QStringLiteral(".bad");
    struct Row
    {
        const char* contents;
        const char* kept; // the name given, after the path
    };
    // The order matters, as each row meets the copies of the rows before it. The second v1 finds
    // .bad.2 again and uses up no number, so the next new contents get .bad.8.
    const Row rows[] = {
        {"v0", ".bad"},    {"v1", ".bad.2"}, {"v2", ".bad.3"}, {"v3", ".bad.4"},
        {"v4", ".bad.5"},  {"v5", ".bad.6"}, {"v6", ".bad.7"}, {"v1", ".bad.2"}, // kept before: once
        {"v1 ", ".bad.8"},                                                       // same start, another length
        {"", ".bad.9"},    {"", ".bad.9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.contents);
        writeFile(path, QByteArray(row.contents));
        EXPECT_EQ(keepDistinctCopy(path, bad), path + QString::fromLatin1(row.kept));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(read(path + QString::fromLatin1(row.kept)), QByteArray(row.contents));
    }
    // The first and a later copy are read again to show that later calls did not overwrite them.
    EXPECT_EQ(read(path + QStringLiteral(".bad")), QByteArray("v0"));
    EXPECT_EQ(read(path + QStringLiteral(".bad.7")), QByteArray("v6"));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bad.10")));

    // the next number follows the highest one, gaps and other names aside
    writeFile(path + QStringLiteral(".bad.40"), "user's");
    writeFile(path + QStringLiteral(".bad.x"), "not a copy");
    // Were the leading zero accepted, this would count as 41 and the next copy would get 42.
    writeFile(path + QStringLiteral(".bad.041"), "not a copy");
    writeFile(path, "v7");
    EXPECT_EQ(keepDistinctCopy(path, bad), path + QStringLiteral(".bad.41"));

    // a folder in the way is moved like a file and never taken for an equal copy
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    EXPECT_EQ(keepDistinctCopy(path, bad), path + QStringLiteral(".bad.42"));
    EXPECT_TRUE(QFileInfo(path + QStringLiteral(".bad.42/inside")).isDir());
    writeFile(path, "v8");
    // The number of the moved folder counts as taken too, so 43 follows.
    EXPECT_EQ(keepDistinctCopy(path, bad), path + QStringLiteral(".bad.43"));

    // With nothing to keep, the returned name is empty.
    EXPECT_EQ(keepDistinctCopy(dir.filePath(QStringLiteral("missing.bin")), bad), QString());
}
