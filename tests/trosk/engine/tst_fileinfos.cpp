/*
 * Checks that turning a view of file pointers into a list of QFileInfo values keeps order and
 * repeats, drops null entries and yields independent copies. One case table is run through both
 * view_to_file_infos and Trosk::files_from_view, compared as path strings.
 */
#include <dadi/FileInfoView.h>
#include <dadi/Trosk.h>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QString>

#include <string>
#include <vector>

namespace {

std::vector<std::string> pathsOf(const std::vector<QFileInfo>& files)
{
    // filePath() returns the path as it was set without touching the disk, so the /data files need
    // not exist.
    std::vector<std::string> out;
    for (const QFileInfo& f : files)
        out.push_back(f.filePath().toStdString());
    return out;
}

} // namespace

TEST(FileInfosFromView, CopiesInViewOrderAndSkipsNullEntries)
{
    const QFileInfo a(QStringLiteral("/data/a.txt"));
    const QFileInfo b(QStringLiteral("/data/sub/b.log"));
    const QFileInfo c(QStringLiteral("/data/c"));
    struct Case
    {
        const char* name;
        std::vector<const QFileInfo*> pointers;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"one", {&b}, {"/data/sub/b.log"}},
        {"order kept", {&c, &a, &b}, {"/data/c", "/data/a.txt", "/data/sub/b.log"}},
        {"same file twice", {&a, &a}, {"/data/a.txt", "/data/a.txt"}},
        {"null entries", {nullptr, &a, nullptr, &c, nullptr}, {"/data/a.txt", "/data/c"}},
        {"only null", {nullptr}, {}},
    };
    for (const Case& t : cases) {
        // The view's size counts nulls too: "null entries" passes five pointers and expects two
        // paths.
        const orv::ArrayView<const QFileInfo*> view(t.pointers.data(), t.pointers.size());
        EXPECT_EQ(pathsOf(view_to_file_infos(view)), t.expected) << t.name;
        // the engine's own copy gives the same list
        EXPECT_EQ(pathsOf(troskar::Trosk::files_from_view(view)), t.expected) << t.name;
    }
    EXPECT_TRUE(view_to_file_infos(orv::ArrayView<const QFileInfo*>()).empty());
}

TEST(FileInfosFromView, CopiesAreIndependentOfTheViewedFiles)
{
    QFileInfo source(QStringLiteral("/data/first.txt"));
    const std::vector<const QFileInfo*> pointers = {&source};
    const std::vector<QFileInfo> copies =
        view_to_file_infos(orv::ArrayView<const QFileInfo*>(pointers.data(), pointers.size()));
    // Changed only after the copying: a result still tied to source would now report second.txt.
    source.setFile(QStringLiteral("/data/second.txt"));
    // Stops the test here on a wrong count, before copies[0] could read past the end.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].filePath(), QStringLiteral("/data/first.txt"));
}
