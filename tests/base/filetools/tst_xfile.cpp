/*
 * Checks XFile, which collects output and puts it in place of the target only when close()
 * succeeds, and its maker of temporary file names. The tests write through an XFile and read the
 * target back with a plain QFile, before and after closing. An object that could not be opened
 * reports itself as invalid, and writing to it ends the process, so callers have to check
 * is_valid() first.
 */
#include <orv/XTextFile.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <sys/stat.h>

using orv::XFile;

namespace {

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

// The second argument of write() adds a line feed; write_cstring() adds none, so z follows the
// euro sign directly. Once closed, the object is no longer valid.
TEST(XFile, WritesUtf8Lines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    {
        XFile f(path, XFile::MODE_WRITE);
        ASSERT_TRUE(f.is_valid());
        EXPECT_TRUE(f.write(QStringLiteral("ab"), true));
        EXPECT_TRUE(f.write(QString::fromUtf8("ä€"), false));
        EXPECT_TRUE(f.write_cstring(""));
        EXPECT_TRUE(f.write_cstring("z"));
        EXPECT_TRUE(f.close());
        EXPECT_FALSE(f.is_valid());
    }
    EXPECT_EQ(contents(path), QByteArray("ab\n\xC3\xA4\xE2\x82\xAC"
                                         "z"));
}

// The arguments are the number of letters, the number of lines and whether each line starts with
// its number, counted from 1 in six digits. A count of 0 writes nothing, so 3 + 0 + 1 lines come
// out.
TEST(XFile, RandomLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("rand.txt"));
    {
        XFile f(path, XFile::MODE_WRITE);
        ASSERT_TRUE(f.write_random_line(4, 3, true));
        ASSERT_TRUE(f.write_random_line(5, 0, false));
        ASSERT_TRUE(f.write_random_line(6, 1, false));
        ASSERT_TRUE(f.close());
    }
    const QStringList lines = QString::fromLatin1(contents(path)).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 5); // four lines and the empty rest after the last line feed
    const QRegularExpression numbered(QStringLiteral("^00000[1-3]_[A-Z]{4}$"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(numbered.match(lines[i]).hasMatch()) << lines[i].toStdString();
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("00000%1_").arg(i + 1)));
    }
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{6}$")).match(lines[3]).hasMatch());
}

// Nothing reaches the target before close(): an object dropped without it (an early return) leaves
// the old file byte for byte, and no temporary file stays beside it.
TEST(XFile, OnlyCloseReplacesTheTarget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("keep.txt"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old text\n");
    }
    {
        XFile f(path, XFile::MODE_WRITE);
        ASSERT_TRUE(f.is_valid());
        EXPECT_TRUE(f.write(QStringLiteral("new"), true));
        // Adds more than 100000 bytes, so that the check below also covers output too large for a
        // small buffer.
        EXPECT_TRUE(f.write_random_line(1000, 100, true));
        EXPECT_EQ(contents(path), QByteArray("the old text\n"));
    }
    EXPECT_EQ(contents(path), QByteArray("the old text\n"));
    // Hidden files are listed as well, since a temporary file may have a name that starts with a
    // dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.txt")});

    XFile f(path, XFile::MODE_WRITE);
    EXPECT_TRUE(f.write(QStringLiteral("new"), true));
    EXPECT_TRUE(f.close());
    EXPECT_EQ(contents(path), QByteArray("new\n"));
    // closed once: a second close has nothing to put in place
    QString why;
    // A failed close also has to fill in the reason.
    EXPECT_FALSE(f.close(&why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(contents(path), QByteArray("new\n"));
}

// Read mode gives an invalid object and must not create the file. A missing folder is not created
// either; it makes the object invalid.
TEST(XFile, NotOpened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    XFile readMode(dir.filePath(QStringLiteral("r.txt")), XFile::MODE_READ);
    EXPECT_FALSE(readMode.is_valid());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("r.txt"))));
    XFile noFolder(dir.filePath(QStringLiteral("missing/x.txt")), XFile::MODE_WRITE);
    EXPECT_FALSE(static_cast<bool>(noFolder));
}

TEST(XFileDeath, WriteWithoutFileIsFatal)
{
    XFile f(QStringLiteral("/nonexistent-folder/x.txt"), XFile::MODE_WRITE);
    // EXPECT_EXIT runs the write in a child process, because it ends with exit code 1 instead of
    // returning false. The empty pattern accepts any error output.
    EXPECT_EXIT(f.write(QStringLiteral("x"), true), ::testing::ExitedWithCode(1), "");
}

TEST(XFile, TemporaryFilesAreFreshAndPrivate)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Directs the temporary names into this test's folder, which is removed with all files at the
    // end.
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    // The first argument is the number of random capital letters, the second adds .txt.
    const QString a = XFile::createTmpFileName(8, false);
    const QString b = XFile::createTmpFileName(16, true);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_EQ(QFileInfo(a).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{8}$")).match(QFileInfo(a).fileName()).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{16}\\.txt$")).match(QFileInfo(b).fileName()).hasMatch());
    // the file exists right away, owned by us and readable by nobody else
    struct stat st;
    // lstat does not follow links, so a symbolic link under this name would fail the check for a
    // regular file.
    ASSERT_EQ(::lstat(QFile::encodeName(b).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // the caller then writes into it
    XFile f(b, XFile::MODE_WRITE);
    ASSERT_TRUE(f.is_valid());
    EXPECT_TRUE(f.write(QStringLiteral("output"), true));
}

TEST(XFile, TemporaryNameNeverReusesAnExistingFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    // with one letter there are only 26 names: all of them must come out distinct
    QSet<QString> names;
    for (int i = 0; i < 26; ++i) {
        const QString n = XFile::createTmpFileName(1, false);
        if (n.isEmpty())
            break; // gave up after many taken names: acceptable, never a duplicate
        EXPECT_FALSE(names.contains(n));
        names.insert(n);
    }
    // Names are drawn at random, and the maker may give up once many are taken, so fewer than 26
    // are accepted; the bound of 10 still catches one that gives up early.
    EXPECT_GE(names.size(), 10);
}
