// Files on hostile trees are searched, not dropped: names that are not UTF-8, folders deeper
// than the kernel's path limit.
#include "EngineFixture.h"
#include "common/HostileTree.h"

#include <orv/XDirInfo.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

using enginetest::filterOf;
using troskar::FileResult;
using troskar::Trosk;
using XContentFilter = orv::dadi::XContentFilter;
using Scope = XContentFilter::Scope;

namespace {

class HostileSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        orv::XDirInfo::cacheDir.clear();
        engine.listenerDone.add([this] { ++done; });
    }
    void TearDown() override { orvtest::cutDeepChain(root); }

    unsigned long long hits = 0; // of the last streamed search

    // The files with hits of a streamed search of the tree, as the program runs it: sorted bytes.
    std::vector<QByteArray> streamed(const char* expression, Scope scope = XContentFilter::Paragraph)
    {
        engine.max_thread = 3;
        engine.contentFilter = filterOf(expression, scope);
        engine.prepareFiles({});
        EXPECT_TRUE(engine.start_search_stream());
        orv::XDirInfo info;
        const orv::XFileFilter filter;
        info.scan_dir(root, filter, [this](std::vector<QString>&& paths) { engine.feedFiles(std::move(paths)); });
        engine.endFeed();
        EXPECT_TRUE(orvtest::processUntil([this] { return done > 0; }, 120000));
        hits = engine.countHits(); // read before the results leave the engine
        std::vector<QByteArray> out;
        for (const FileResult& r : engine.takeResults())
            out.push_back(QFile::encodeName(r.fileInfo.absoluteFilePath()));
        std::sort(out.begin(), out.end());
        return out;
    }

    // The same fed by the bytes of the names, as the headless search runs it; each result's
    // path bytes and file information name the same file.
    std::vector<QByteArray> streamedByNames(const char* expression, Scope scope = XContentFilter::Paragraph)
    {
        done = 0;
        engine.max_thread = 3;
        engine.contentFilter = filterOf(expression, scope);
        engine.prepareFiles({});
        EXPECT_TRUE(engine.start_search_stream());
        orv::XDirInfo info;
        const orv::XFileFilter filter;
        info.scan_dir_names(root, filter, [this](const QByteArray& folder, const std::string& names) {
            engine.feedNames(folder, names);
        });
        engine.endFeed();
        EXPECT_TRUE(orvtest::processUntil([this] { return done > 0; }, 120000));
        hits = engine.countHits(); // read before the results leave the engine
        std::vector<QByteArray> out;
        for (const FileResult& r : engine.takeResults()) {
            EXPECT_EQ(QFile::encodeName(r.fileInfo.absoluteFilePath()), r.pathBytes);
            out.push_back(r.pathBytes);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The files with hits of the listed search: scan, then each listed file.
    std::vector<QByteArray> listed(const char* expression, Scope scope = XContentFilter::Paragraph)
    {
        orv::XDirInfo info;
        info.scan_dir(root);
        std::vector<const QFileInfo*> files;
        for (const QFileInfo& fi : info.arFile)
            files.push_back(&fi);
        std::vector<QByteArray> out;
        for (const FileResult& r : Trosk::dadi_in_files(orv::ArrayView<const QFileInfo*>(files.data(), files.size()),
                                                        filterOf(expression, scope)))
            out.push_back(QFile::encodeName(r.fileInfo.absoluteFilePath()));
        std::sort(out.begin(), out.end());
        return out;
    }

    QTemporaryDir tmp;
    QString root;
    Trosk engine;
    int done = 0;
};

TEST_F(HostileSearchTest, NamesThatAreNotUtf8AndDeepFilesAreSearched)
{
    const QByteArray rootBytes = QFile::encodeName(root);
    ASSERT_TRUE(orvtest::writeRawName(root, "bad\xff.txt", "one needle here\n"));
    ASSERT_TRUE(orvtest::writeRawName(root, "caf\xe9.txt", "a needle\n"));
    ASSERT_TRUE(orvtest::writeRawName(root, "plain.txt", "no match\n"));
    const QByteArray deep = orvtest::makeDeepChain(root, 3000, "deep.txt", "deep needle\n");
    ASSERT_GT(deep.size(), PATH_MAX);
    const std::vector<QByteArray> expected = {rootBytes + "/bad\xff.txt", rootBytes + "/caf\xe9.txt", deep};
    std::vector<QByteArray> sortedExpected = expected;
    std::sort(sortedExpected.begin(), sortedExpected.end());

    EXPECT_EQ(streamed("needle"), sortedExpected);
    EXPECT_EQ(listed("needle"), sortedExpected);
    EXPECT_EQ(streamedByNames("needle"), sortedExpected);
    EXPECT_EQ(engine.countFilesUnread(), 0u);
}

// A file too large to be read whole is mapped when the search looks at the whole file; below a
// folder past the path limit it is opened folder by folder as well.
TEST_F(HostileSearchTest, LargeDeepFileIsMappedAndSearched)
{
    QByteArray data = "needle at the start\n";
    data += QByteArray(5 << 20, 'x');
    data += "\nand needle at the end\n";
    const QByteArray deep = orvtest::makeDeepChain(root, 3000, "big.txt", data);
    ASSERT_GT(deep.size(), PATH_MAX);
    ASSERT_TRUE(orvtest::writeRawName(root, "small.txt", "no match\n"));

    EXPECT_EQ(streamed("needle", XContentFilter::File), std::vector<QByteArray>{deep});
    EXPECT_EQ(hits, 2u);
    EXPECT_EQ(engine.countFilesUnread(), 0u);
    EXPECT_EQ(listed("needle", XContentFilter::File), std::vector<QByteArray>{deep});
    EXPECT_EQ(streamedByNames("needle", XContentFilter::File), std::vector<QByteArray>{deep});
    EXPECT_EQ(hits, 2u);
    // chunk by chunk as well
    EXPECT_EQ(streamedByNames("needle", XContentFilter::Paragraph), std::vector<QByteArray>{deep});
    EXPECT_EQ(hits, 2u);
}

// Files fed by the names of a folder with several files are opened relative to that folder:
// names that are not UTF-8 and a folder past the path limit give the same files as listed.
TEST_F(HostileSearchTest, FilesOfAFedFolderAreFoundAlsoPastThePathLimit)
{
    const QByteArray rootBytes = QFile::encodeName(root);
    ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("many")));
    const QString many = root + QStringLiteral("/many");
    ASSERT_TRUE(orvtest::writeRawName(many, "bad\xff.txt", "one needle here\n"));
    ASSERT_TRUE(orvtest::writeRawName(many, "caf\xe9.txt", "a needle\n"));
    ASSERT_TRUE(orvtest::writeRawName(many, "plain.txt", "no match\n"));
    ASSERT_TRUE(orvtest::writeRawName(many, "plain2.txt", "no match either\n"));
    const QByteArray deep = orvtest::makeDeepChain(root, 3000, "deep.txt", "deep needle\n");
    ASSERT_GT(deep.size(), PATH_MAX);
    // more files beside the deep one, written relative to its folder
    int folder = ::open(rootBytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < 3000 && folder >= 0; ++i) {
        const int next = ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = next;
    }
    ASSERT_GE(folder, 0);
    const std::pair<const char*, QByteArray> beside[] = {
        {"x1.txt", "needle too\n"}, {"x2.txt", "nothing\n"}, {"x3.txt", "needle too\n"}};
    for (const auto& [name, text] : beside) {
        const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text.constData(), static_cast<size_t>(text.size())), text.size());
        ::close(fd);
    }
    ::close(folder);
    const QByteArray deepFolder = deep.left(deep.lastIndexOf('/') + 1);
    std::vector<QByteArray> expected = {rootBytes + "/many/bad\xff.txt", rootBytes + "/many/caf\xe9.txt", deep,
                                        deepFolder + "x1.txt", deepFolder + "x3.txt"};
    std::sort(expected.begin(), expected.end());

    EXPECT_EQ(streamedByNames("needle"), expected);
    EXPECT_EQ(engine.countFilesUnread(), 0u);
    EXPECT_EQ(listed("needle"), expected);
}

} // namespace
