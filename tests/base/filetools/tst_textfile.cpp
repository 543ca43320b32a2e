/*
 * Checks how is_text_file tells text from binary data by the bytes at the start of a file,
 * whatever its name. The table writes one file per case and asks both the path form and the
 * QFileInfo form, which must agree. A second test covers paths that are no text file whatever
 * their bytes: empty, missing, a folder or a pipe.
 */
#include <orv/FileTools.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using orv::is_text_file;

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << name.toStdString();
    return path;
}

} // namespace

TEST(TextFile, Table)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The head that is examined ends after 1024 bytes: the control byte at index 2000 goes unseen,
    // while the one at index 1023, the last of the head, makes the file binary.
    QByteArray badLate(1 << 20, 'a');
    badLate[2000] = '\x01';
    QByteArray badEarly(2000, 'a');
    badEarly[1023] = '\x01';
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool text;
    };
    // The two markup starts let a file pass in spite of the control bytes after them, but only
    // from 9 bytes on: the case of 8 bytes is refused for its \x01. Sizes are given where the data
    // holds a NUL or the count matters.
    const Case cases[] = {
        {"ascii", "hello\tworld\r\nline\bback\n", true},
        {"utf8 german", "Grüße aus Köln\nÄrger\n", true},
        {"utf8 russian", "Привет, мир\n", true},
        {"utf8 cjk", "中文文本\n", true},
        {"latin1",
         "Gr\xFC\xDF"
         "e\n",
         true},
        {"del",
         "a\x7f"
         "b\n",
         true},
        {"nul", QByteArray("ab\0cd\n", 6), false},
        {"form feed",
         "a\x0c"
         "b\n",
         false},
        {"vertical tab",
         "a\x0b"
         "b\n",
         false},
        {"escape", "\x1b[1m\n", false},
        {"bad byte after the head", badLate, true},
        {"bad byte at the end of the head", badEarly, false},
        {"xml declaration", QByteArray("<?xml ver\x01\x02\x03", 12), true},
        {"doctype", QByteArray("<!DOCTYPE\x01\x02", 11), true},
        {"shortcut needs 9 bytes", QByteArray("<?xml  \x01", 8), false},
        {"binary",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01\0\0",
                    9),
         false},
    };
    int i = 0;
    for (const Case& c : cases) {
        const QString path = writeFile(dir, QStringLiteral("f%1").arg(i++), c.bytes);
        EXPECT_EQ(is_text_file(path), c.text) << c.name;
        EXPECT_EQ(is_text_file(QFileInfo(path)), c.text) << c.name;
    }
}

TEST(TextFile, ThingsThatAreNotTextFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(is_text_file(writeFile(dir, QStringLiteral("empty"), QByteArray())));
    EXPECT_FALSE(is_text_file(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(is_text_file(dir.path()));
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(is_text_file(fifo)); // never opened: no writer would ever come
}
