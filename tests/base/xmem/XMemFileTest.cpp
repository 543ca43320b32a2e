/*
 * Checks that a memory block loaded from a file carries a MIME type beside its bytes. Loading
 * derives the type from the file name unless one was set before, copying and moving hand it on,
 * and setString() and clear() drop it. The load tests write their input into a temporary folder
 * first.
 */
#include <orv/XMemFile.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/TestFiles.h"

#include <gtest/gtest.h>

using orv::XMemFile;

using orvtest::writeFile;


TEST(XMemFile, LoadSetsMimeTypeFromExtension)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "Picture.JPG", "0123456789");
    XMemFile file;
    ASSERT_TRUE(file.loadFromFile(path, 0));
    EXPECT_EQ(file.size(), 10u);
    EXPECT_TRUE(file.getMimeType().isSubType_jpeg());
    EXPECT_EQ(file.getMimeType().url(), path);

    // A type set before the load wins over the .JPG extension. The second argument limits the read
    // to 5 bytes, where 0 above read all 10.
    XMemFile part;
    part.setMimeType(orv::XMimeType("text", "plain"));
    ASSERT_TRUE(part.loadFromFile(path, 5));
    EXPECT_EQ(part.size(), 5u);
    EXPECT_TRUE(part.getMimeType().isText());

    XMemFile missing("keep");
    EXPECT_FALSE(missing.loadFromFile(dir.filePath("missing.txt"), 0));
    EXPECT_TRUE(missing.isOrvError(orv::ORV_ERROR_CANNOT_READ_RESOURCE));
    EXPECT_FALSE(XMemFile().loadFromFile(writeFile(dir, "empty.txt", QByteArray()), 0));
}

TEST(XMemFile, FromFileEndsWithOneNul)
{
    QTemporaryDir dir;
    const QString text = XMemFile::fromFile(writeFile(dir, "abc.txt", "abc"));
    // The size includes the added zero: 3 bytes of text and one NUL make 4.
    ASSERT_EQ(text.size(), 4);
    EXPECT_EQ(text.left(3), QString("abc"));
    EXPECT_EQ(text.at(3), QChar(0));
    EXPECT_TRUE(XMemFile::fromFile(dir.filePath("missing")).isEmpty());
    EXPECT_EQ(XMemFile::fromFile(QFileInfo(dir.filePath("abc.txt"))), text);
}

TEST(XMemFile, CopiesKeepSerialAndMime)
{
    XMemFile a("data");
    a.setMimeType(orv::XMimeType("image", "png"));
    XMemFile b(a);
    // Copy construction keeps the serial here, whereas a copy constructed XMem gets a different
    // one.
    EXPECT_EQ(b.getCounterMemBlock(), a.getCounterMemBlock());
    EXPECT_TRUE(b.getMimeType().isSubType_png());
    EXPECT_EQ(b.get_string(), QString("data"));
    XMemFile c(std::move(b));
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(c.getCounterMemBlock(), a.getCounterMemBlock());
    EXPECT_TRUE(c.hasMimeType());
    c.setString("other");
    EXPECT_FALSE(c.hasMimeType());
    c.setMimeType(orv::XMimeType("image", "png"));
    c.clear();
    EXPECT_FALSE(c.hasMimeType());
    EXPECT_TRUE(c.isEmpty());
}
