// The names of a folder as the tree's watcher reads them: kept as bytes, found by the text the
// folder's model makes of the same bytes.
#include <orv/lumex/FolderNames.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

using orv::FolderNames;

TEST(FolderNames, EachNameIsFoundByItsDecodedTextAndOthersAreNot)
{
    // ASCII, Latin-1, other scripts, a pair of UTF-16 units, bytes that are no UTF-8, the longest
    // name, and names that differ only in case or by a unit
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
    // enough names for many blocks
    for (int i = 0; i < 30000; ++i)
        bytes.push_back("n" + QByteArray::number(i) + (i % 3 == 0 ? "\xc3\xbc" : "") + ".log");
    FolderNames names;
    for (const QByteArray& b : bytes)
        names.add(b.constData(), b.size());
    names.index();
    ASSERT_EQ(names.count(), static_cast<int>(bytes.size()));
    for (int i = 0; i < names.count(); ++i) {
        const QString text = QFile::decodeName(bytes[static_cast<size_t>(i)]);
        ASSERT_EQ(names.name(i), text) << i;
        ASSERT_EQ(names.find(text), i) << i << " " << text.toStdString();
    }
    for (const QString& other :
         {QStringLiteral("a.TXT"), QStringLiteral("caf.txt"), QStringLiteral("cafe.txt"), QStringLiteral("bad.txt"),
          QStringLiteral("n1.lo"), QStringLiteral("n0.log"), QString::fromUtf8("n1\xc3\xbc.log"),
          QString(254, QLatin1Char('x')), QStringLiteral("hidden")})
        EXPECT_EQ(names.find(other), -1) << other.toStdString();
}

TEST(FolderNames, NothingIsFoundInAnEmptyFolderOrBeforeTheIndex)
{
    FolderNames names;
    EXPECT_EQ(names.find(QStringLiteral("a")), -1);
    names.add("a", 1);
    EXPECT_EQ(names.find(QStringLiteral("a")), -1);
    names.index();
    EXPECT_EQ(names.find(QStringLiteral("a")), 0);
    FolderNames none;
    none.index();
    EXPECT_EQ(none.find(QString()), -1);
}
