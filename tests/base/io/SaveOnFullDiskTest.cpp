// Every writer of the library on a full disk: the save reports failure and nothing is lost.

#include <orv/FileTools.h>
#include <orv/SaveFile.h>
#include <orv/XByteArray.h>
#include <orv/XFileWriter.h>
#include <orv/XMem.h>
#include <orv/XNode.h>
#include <orv/XTextFile.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include "common/FileSizeLimit.h"
#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

namespace {

// Room for a few hundred bytes: every save below writes more, but less than the file buffer holds, so
// only the flush at the end meets the full disk.
constexpr unsigned long long LIMIT = 512;
// Plain letters look the same as raw bytes, as Latin-1 text and inside the XML, so one search for
// them fits each of the writers below.
const QByteArray NEW_BYTES(4000, 'n');

// One way to save. save writes NEW_BYTES to path and returns what the writer itself claims about
// success; the tests then compare that claim with the file on disk. A new writer of the library
// needs just one more entry in the table below.
struct Writer
{
    const char* name;
    std::function<bool(const QString& path)> save;
};

const Writer WRITERS[] = {
    {"saveFileBytes", [](const QString& path) { return orv::saveFileBytes(path, NEW_BYTES); }},
    {"XNode::saveNodeToXml",
     [](const QString& path) {
         orv::XNode node;
         node.setType(QStringLiteral("root"));
         node.setString(QStringLiteral("text"), QString::fromLatin1(NEW_BYTES));
         return node.saveNodeToXml(path, QStringLiteral("comment"));
     }},
    {"XTree::saveAsFile",
     [](const QString& path) {
         orv::XTree tree;
         tree.setString(QStringLiteral("text"), QString::fromLatin1(NEW_BYTES));
         return tree.saveAsFile(path, orv::XTypeSupporter::basicTypes());
     }},
    {"FileWriter",
     [](const QString& path) {
         orv::FileWriter writer;
         if (!writer.open(path))
             return false;
         // The result of the write is not looked at here, since commit has to report an earlier
         // error too.
         writer.write(NEW_BYTES);
         return writer.commit();
     }},
    {"FileWriter::close",
     [](const QString& path) {
         orv::FileWriter writer;
         if (!writer.open(path))
             return false;
         writer.writeLineAscii(QString::fromLatin1(NEW_BYTES));
         writer.close();
         // close gives no result here, so a failure of its last flush can only be seen by asking
         // the writer afterwards.
         return !writer.hasError();
     }},
    {"XFile",
     [](const QString& path) {
         orv::XFile file(path, orv::XFile::MODE_WRITE);
         // close is part of the answer: the bytes can still sit in the buffer after a successful
         // write and meet the full disk only there.
         return file.is_valid() && file.write(QString::fromLatin1(NEW_BYTES), true) && file.close();
     }},
    {"writeByteArrayToFile", [](const QString& path) { return orv::writeByteArrayToFile(NEW_BYTES, path); }},
    {"XMem::saveToFile", [](const QString& path) { return orv::XMem(NEW_BYTES).saveToFile(path, 0); }},
    {"XByteArray::saveToFile", [](const QString& path) { return orv::XByteArray(NEW_BYTES).saveToFile(path, 0); }},
};

} // namespace

TEST(SaveOnFullDisk, EveryWriterFailsAndKeepsTheOldFile)
{
    // In this style the child starts the test program afresh and runs only this case up to the
    // statement, rather than going on from a bare fork, which matters once the process has other
    // threads.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The size limit can't simply be taken back, so each writer meets it in a child process and
    // the parent stays unlimited. The exit code carries the result: 0 when all checks held, 16
    // when the old file could not be made, otherwise the value of checkSaveOnFullDisk. _Exit runs
    // no destructors, hence the explicit removal of the folder.
    for (const Writer& writer : WRITERS) {
        // the child makes its own folder and removes it: nothing else would
        EXPECT_EXIT(
            {
                QTemporaryDir dir;
                const QString path = orvtest::writeFile(dir, QStringLiteral("saved.file"), "the old content\n");
                const int bad = path.isEmpty() ? 16
                                               : orvtest::checkSaveOnFullDisk(
                                                   path, [&] { return writer.save(path); }, LIMIT);
                dir.remove();
                std::_Exit(bad);
            },
            testing::ExitedWithCode(0), "")
            << writer.name;
    }
}

// The counterpart without a limit: it shows that the failures above come from the full disk and
// not from a writer that fails in general.
TEST(SaveOnFullDisk, ASaveThatFitsStillSucceeds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.file"));
    for (const Writer& writer : WRITERS) {
        // Written again for each writer, so that each one replaces the same old content and not
        // the output of the one before. An empty path means that this preparation failed.
        ASSERT_TRUE(orvtest::writeFile(dir, QStringLiteral("saved.file"), "the old content\n").size());
        EXPECT_TRUE(writer.save(path)) << writer.name;
        // Some formats put their own text around the payload, so the test looks for the first 100
        // bytes instead of comparing the whole file.
        EXPECT_TRUE(orvtest::readFile(path).contains(NEW_BYTES.left(100))) << writer.name;
        EXPECT_EQ(orvtest::folderEntries(dir.path()), QStringList{QStringLiteral("saved.file")}) << writer.name;
    }
}

TEST(SaveOnFullDisk, TheReasonIsGiven)
{
    // The child's variables are lost to the parent, so the reason travels through stderr, where
    // EXPECT_EXIT looks for "File too large", the system's text for EFBIG. The exit code is 1 if
    // the save succeeded or gave no reason, which also covers a limit that could not be set.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("saved.file"));
            QString why;
            const bool saved = orvtest::limitFileSize(LIMIT) && orv::saveFileBytes(path, NEW_BYTES, &why);
            dir.remove();
            std::fprintf(stderr, "%s\n", qPrintable(why));
            std::_Exit(saved || why.isEmpty() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "File too large");
}

TEST(SaveFile, MakeFolderPathNamesWhatStoodInTheWay)
{
    QTemporaryDir dir;
    ASSERT_FALSE(orvtest::writeFile(dir, QStringLiteral("file"), "x").isEmpty());
    QString why;
    EXPECT_TRUE(orv::makeFolderPath(dir.filePath(QStringLiteral("a/b/c")), &why));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("a/b/c"))).isDir());
    // The folder exists by now, and asking for it again counts as success.
    EXPECT_TRUE(orv::makeFolderPath(dir.filePath(QStringLiteral("a/b/c")), &why));
    // "file" is a plain file, so no folder can be made below it. The reason has to hold its path
    // and the system's error text.
    EXPECT_FALSE(orv::makeFolderPath(dir.filePath(QStringLiteral("file/sub/folder")), &why));
    EXPECT_TRUE(why.contains(dir.filePath(QStringLiteral("file")))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("Not a directory"))) << why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("file/sub"))));
}
