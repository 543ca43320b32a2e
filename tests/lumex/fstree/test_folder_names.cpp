// The names of a folder's rows as the tree's watcher looks them up: a name read from the disk, as
// bytes, finds the rows whose text the folder's model made of the same bytes.
#include <orv/lumex/FolderNames.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <vector>

using orv::FolderNames;

TEST(FolderNames, ANameOnDiskFindsTheRowsOfItsDecodedTextAndNoOthers)
{
    // ASCII, Latin-1, other scripts, a pair of UTF-16 units, bytes that are no UTF-8, the longest
    // name, the empty one, names that differ only in case or by a unit, and one row twice
    std::vector<QByteArray> bytes = {
        "a.txt",
        "A.txt",
        "caf\xc3\xa9.txt",
        "CAF\xc3\x89.txt",
        "\xe6\x97\xa5\xe6\x9c\xac.txt",
        "\xf0\x9f\x98\x80.txt",
        "bad\xff.txt",
        ".hidden",
        QByteArray(255, 'x'),
        "",
    };
    for (int i = 0; i < 3000; ++i)
        bytes.push_back("n" + QByteArray::number(i) + (i % 3 == 0 ? "\xc3\xbc" : "") + ".log");
    QList<QString> rows;
    for (const QByteArray& b : bytes)
        rows << QFile::decodeName(b);
    rows << QStringLiteral("a.txt"); // the same name in a second row
    const FolderNames names(rows);
    ASSERT_EQ(names.count(), rows.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::vector<bool> found(static_cast<size_t>(rows.size()), false);
        ASSERT_TRUE(names.markRows(bytes[i].constData(), bytes[i].size(), found)) << i;
        std::vector<bool> expected(found.size(), false);
        expected[i] = true;
        if (i == 0)
            expected.back() = true;
        ASSERT_EQ(found, expected) << i << " " << bytes[i].toStdString();
    }
    for (const QByteArray& other :
         {QByteArray("a.TXT"), QByteArray("caf.txt"), QByteArray("cafe.txt"), QByteArray("bad.txt"),
          QByteArray("bad\xfe.txt"), QByteArray("n1.lo"), QByteArray("n0.log"), QByteArray("n1\xc3\xbc.log"),
          QByteArray(254, 'x'), QByteArray("hidden")}) {
        std::vector<bool> found(static_cast<size_t>(rows.size()), false);
        EXPECT_FALSE(names.markRows(other.constData(), other.size(), found)) << other.toStdString();
        EXPECT_EQ(found, std::vector<bool>(found.size(), false)) << other.toStdString();
    }
}

TEST(FolderNames, NoRowsFindNothing)
{
    const FolderNames none{QList<QString>()};
    std::vector<bool> found;
    EXPECT_FALSE(none.markRows("a", 1, found));
    EXPECT_FALSE(none.markRows("", 0, found));
}
