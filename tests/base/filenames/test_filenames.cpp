// File names that are not valid UTF-8 and folders deeper than the kernel's path limit.
#include "common/HostileTree.h"

#include <orv/FileNames.h>
#include <orv/XDirInfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextDecoder>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <mutex>
#include <random>
#include <vector>

namespace {

// Copies by length and leaves bytes above 0x7f as they are.
QByteArray bytesOf(const std::string& s)
{
    return QByteArray(s.data(), static_cast<int>(s.size()));
}

// Compares pointers: the library's own codec must be the installed one. QFile::decodeName and
// encodeName convert with the locale codec on Unix, so the tests below rely on this.
TEST(FileNameCodec, IsTheLocaleCodecForAUtf8Locale)
{
    // the tests run in a UTF-8 (or C) locale
    EXPECT_EQ(QTextCodec::codecForLocale(), orv::escapingUtf8Codec());
}

TEST(FileNameCodec, EveryByteSequenceRoundTrips)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        // Invalid rows must also give back the same bytes, but without the replacement character,
        // since that would lose which byte stood there.
        bool valid; // valid UTF-8: decodes as Qt's UTF-8 does
    };
    const std::vector<Case> cases = {
        {"ascii", "plain.txt", true},
        {"two bytes", "caf\xc3\xa9.txt", true},
        {"three bytes", "\xe2\x82\xac", true},
        {"four bytes", "\xf0\x9f\x98\x80.txt", true},
        {"lone 0xff", "bad\xff.txt", false},
        {"latin-1", "caf\xe9.txt", false},
        {"cut sequence", "x\xe2\x82", false},
        {"cut then ascii", "\xe2\x82x", false},
        {"overlong slash", "\xc0\xaf", false},
        {"encoded surrogate", "\xed\xa0\x80", false},
        {"escape look-alike", "\xed\xb3\xbf", false},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false},
        {"lone continuation", "\x80\xbf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray raw = bytesOf(c.bytes);
        const QString text = QFile::decodeName(raw);
        EXPECT_EQ(QFile::encodeName(text), raw);
        if (c.valid)
            EXPECT_EQ(text, QString::fromUtf8(raw));
        else
            EXPECT_FALSE(text.contains(QChar(QChar::ReplacementCharacter)));
    }

    // every pair of bytes (no NUL: names never hold one) and many random runs
    for (int a = 1; a < 256; ++a)
        for (int b = 1; b < 256; ++b) {
            const char pair[2] = {static_cast<char>(a), static_cast<char>(b)};
            // The length is given because pair has no closing NUL. The loops cover 255 * 255 =
            // 65025 pairs.
            const QByteArray raw(pair, 2);
            ASSERT_EQ(QFile::encodeName(QFile::decodeName(raw)), raw) << a << " " << b;
        }
    // The fixed seed gives the same runs each time, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        // 1 to 12 bytes, left unset because the loop below fills each of them.
        QByteArray raw(1 + static_cast<int>(random() % 12), Qt::Uninitialized);
        // About three bytes in four fall in 0xc0 to 0xff and the rest in 0x80 to 0xff. There is no
        // ASCII and no NUL, and most sequences are broken off by the byte that follows.
        for (char& ch : raw)
            ch = static_cast<char>(random() % 4 == 0 ? 0x80 | (random() & 0x7f) : 0xc0 | (random() & 0x3f));
        ASSERT_EQ(QFile::encodeName(QFile::decodeName(raw)), raw) << raw.toHex().constData();
    }
}

TEST(FileNameCodec, ChunkedDecodingEqualsWholeDecoding)
{
    // Whole sequences of one to four bytes, with stray and cut ones in between.
    const QByteArray raw("a\xc3\xa9\xe2\x82\xac\xff\xf0\x9f\x98\x80\xe2\x82z\xed\xa0\x80!");
    const QString whole = orv::escapingUtf8Codec()->toUnicode(raw);
    // Two cuts split the 18 bytes into three pieces, some of them empty: 19 * 20 / 2 = 190 ways.
    for (int cut = 0; cut <= raw.size(); ++cut) {
        for (int cut2 = cut; cut2 <= raw.size(); ++cut2) {
            // New for each split, because a decoder carries unfinished bytes from one call to the
            // next. With cut = 2 the first piece ends in 0xc3, and the 0xa9 that completes it
            // comes later.
            QTextDecoder decoder(orv::escapingUtf8Codec());
            QString text = decoder.toUnicode(raw.constData(), cut);
            text += decoder.toUnicode(raw.constData() + cut, cut2 - cut);
            // The bytes end in plain ASCII, so nothing unfinished is left in the decoder after
            // this piece.
            text += decoder.toUnicode(raw.constData() + cut2, raw.size() - cut2);
            ASSERT_EQ(text, whole) << cut << " " << cut2;
        }
    }
    EXPECT_EQ(orv::escapingUtf8Codec()->fromUnicode(whole), raw);
}

// Gives each test a temporary folder and an empty listing cache. The cache is static, so listings
// kept by an earlier test would still be there without the clear.
class HostileTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        orv::XDirInfo::cacheDir.clear();
    }
    // Runs before the destructor of tmp, which removes the folder by path and would meet paths
    // longer than the kernel takes.
    void TearDown() override { orvtest::cutDeepChain(root); }

    // Scans root and returns the paths of the files found as sorted raw bytes. With the sink it
    // also checks that the paths fed during the scan are the same set that ends up in arFile.
    std::vector<QByteArray> scanned(bool withSink)
    {
        orv::XDirInfo info;
        std::vector<QByteArray> fed;
        std::mutex fedMutex;
        if (withSink) {
            const orv::XFileFilter filter;
            // the walking threads feed at the same time
            info.scan_dir(root, filter, [&](std::vector<QString>&& paths) {
                const std::lock_guard<std::mutex> lock(fedMutex);
                for (const QString& p : paths)
                    fed.push_back(QFile::encodeName(p));
            });
        } else {
            info.scan_dir(root);
        }
        std::vector<QByteArray> out;
        for (const QFileInfo& fi : info.arFile)
            out.push_back(QFile::encodeName(fi.absoluteFilePath()));
        if (withSink) {
            // The threads feed in no fixed order, so both lists are sorted before they are
            // compared.
            std::sort(fed.begin(), fed.end());
            std::sort(out.begin(), out.end());
            EXPECT_EQ(fed, out);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    QTemporaryDir tmp;
    QString root;
};

TEST_F(HostileTreeTest, NamesThatAreNotUtf8AreListedOpenedAndShown)
{
    const QByteArray rootBytes = QFile::encodeName(root);
    // Kept in byte order, because the sorted scan result is compared with this list index by
    // index.
    const std::vector<QByteArray> names = {"bad\xff.txt", "caf\xe9.txt", "good.txt"};
    for (const QByteArray& name : names)
        ASSERT_TRUE(orvtest::writeRawName(root, name, "content of " + name));
    for (bool withSink : {false, true}) {
        SCOPED_TRACE(withSink ? "fed scan" : "listing scan");
        const std::vector<QByteArray> found = scanned(withSink);
        ASSERT_EQ(found.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(found[i], rootBytes + '/' + names[i]);
    }
    for (const QByteArray& name : names) {
        // The name goes from bytes to QString here and back to bytes when the file is opened, so
        // the file is found only if both ways agree.
        const QString path = QFile::decodeName(rootBytes + '/' + name);
        EXPECT_TRUE(QFileInfo(path).isFile()) << name.toHex().constData();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toHex().constData();
        EXPECT_EQ(file.readAll(), "content of " + name);
        // shown: the readable part is kept and nothing turns into the replacement character
        const QString shown = QFileInfo(path).fileName();
        EXPECT_TRUE(shown.endsWith(QLatin1String(".txt")));
        EXPECT_FALSE(shown.contains(QChar(QChar::ReplacementCharacter)));
    }
    // a folder of such a name is walked too
    ASSERT_EQ(::mkdir((rootBytes + "/dir\xfe").constData(), 0755), 0);
    ASSERT_TRUE(orvtest::writeRawName(QFile::decodeName(rootBytes + "/dir\xfe"), "inner\xe4.txt", "x"));
    // root was scanned before this folder was made, so an old listing taken from the cache would
    // miss it.
    const std::vector<QByteArray> found = scanned(true);
    EXPECT_NE(std::find(found.begin(), found.end(), rootBytes + "/dir\xfe/inner\xe4.txt"), found.end());
}

TEST_F(HostileTreeTest, FoldersDeeperThanThePathLimitAreWalked)
{
    ASSERT_TRUE(orvtest::writeRawName(root, "top.txt", "top"));
    const QByteArray deep = orvtest::makeDeepChain(root, 3000, "deep.txt", "deep text");
    ASSERT_FALSE(deep.isEmpty());
    // Makes sure that the chain really passes the limit; a shorter path would prove nothing.
    ASSERT_GT(deep.size(), PATH_MAX);
    const QByteArray top = QFile::encodeName(root) + "/top.txt";
    // old enough folders: the second scan of each kind reuses the cached listing
    orvtest::ageDeepChain(root, 3600);
    for (bool withSink : {false, true, false, true}) {
        SCOPED_TRACE(withSink ? "fed scan" : "listing scan");
        // The expected order holds as long as the folder names of the chain sort before "top.txt".
        EXPECT_EQ(scanned(withSink), (std::vector<QByteArray>{deep, top}));
    }
    orv::XDirInfo info;
    info.scan_dir(root); // from the cache: the deep file is still there
    // top.txt and deep.txt, counted without walking the chain again.
    EXPECT_EQ(info.countFiles.load(), 2u);
    orv::XDirInfo::cacheDir.clear();
    info.scan_dir(root); // walked again
    EXPECT_EQ(info.countFiles.load(), 2u);
    // One for each folder of the chain; root itself is not counted.
    EXPECT_EQ(info.countDirs.load(), 3000u);

    // opened through its folders
    const int fd = orv::openLongPath(deep, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << errno;
    // Zeroed, so the 9 bytes of "deep text" are followed by a NUL and can be compared as a string.
    char buf[32] = {};
    EXPECT_EQ(::read(fd, buf, sizeof buf), 9);
    EXPECT_STREQ(buf, "deep text");
    ::close(fd);
    EXPECT_LT(orv::openLongPath(deep + "-missing", O_RDONLY | O_CLOEXEC), 0);
    // The error must tell of the missing file, not of the long path.
    EXPECT_EQ(errno, ENOENT);
    // one name longer than the limit can never be opened
    EXPECT_LT(orv::openLongPath(QFile::encodeName(root) + '/' + QByteArray(PATH_MAX + 10, 'n'), O_RDONLY), 0);
}

TEST_F(HostileTreeTest, StateOfADeepFolderIsRead)
{
    // the cache tells unchanged folders by their states
    const QByteArray deep = orvtest::makeDeepChain(root, 2500, "deep.txt", "deep");
    ASSERT_FALSE(deep.isEmpty());
    // Takes the folder by cutting off the file name. 2500 levels of at least a letter and a slash
    // make 5000 bytes or more, past the 4096 that Linux allows, so a plain stat on the path would
    // fail.
    const orv::XDirStamp stamp = orv::XDirStamp::of(QFile::decodeName(deep.left(deep.lastIndexOf('/'))));
    EXPECT_TRUE(stamp.exists());
}

} // namespace
