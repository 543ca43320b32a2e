// The check behind "prog": generated records through a compressed file, sums compared.
#include "basic/ProgramListCheck.h"

#include "gui/apps/XApp.h"
#include "gui/apps/XType_App.h"

#include "ContextWorld.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

using testTroskar::ProgramListCheck;

// A file that can't be opened gives the same empty array as an empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because the fatal assertions need it. A failure ends this helper, not its caller,
// but still marks the test as failed.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// a record renamed and the file written anew with a valid digest: it reads, but differs
void renameOneRecord(const QString& path)
{
    const troskar::XType_App supporter;
    orv::XTree tree;
    ASSERT_TRUE(tree.load_from_compressed_file(path, supporter));
    const orv::XTreeArray& programs = tree.get_tree_array(QStringLiteral("programs"));
    ASSERT_EQ(programs.size(), static_cast<quint64>(ProgramListCheck::COUNT));
    // treeAt gives access to the record inside the tree, so the new name is part of what is saved
    // below. The cast relies on "programs" holding XApp records.
    auto* app = static_cast<troskar::XApp*>(programs.treeAt(17));
    app->setName(app->name() + QStringLiteral("X"));
    ASSERT_TRUE(tree.save_as_compressed_file(path, supporter));
}

} // namespace

// The sums can only agree if the generated records don't change from one buildTree() to the next;
// ProgContext below checks the same across two processes.
TEST(ProgramListCheck, RecordsAreTheSameInEveryRun)
{
    const troskar::XType_App supporter;
    const ProgramListCheck check(supporter);
    const orv::XTree a = check.buildTree();
    const orv::XTree b = check.buildTree();
    EXPECT_EQ(a.calc_MD5(supporter), b.calc_MD5(supporter));
    const orv::XTreeArray& programs = a.get_tree_array(QStringLiteral("programs"));
    ASSERT_EQ(programs.size(), static_cast<quint64>(ProgramListCheck::COUNT));
    const auto* first = static_cast<const troskar::XApp*>(programs.treeAt(0));
    EXPECT_EQ(first->name().size(), 10);
    EXPECT_TRUE(first->path().startsWith(QStringLiteral("/tmp/progris/")));
    // The prefix "/tmp/progris/" has 13 characters, and 10 more follow it.
    EXPECT_EQ(first->path().size(), 13 + 10);
    for (const QChar c : first->name())
        EXPECT_TRUE(c >= QLatin1Char('A') && c <= QLatin1Char('Z')) << first->name().toStdString();
    EXPECT_NE(first->name(), static_cast<const troskar::XApp*>(programs.treeAt(1))->name());
}

// The change is called between writing and reading, which is why a removed file counts as NOT_READ
// and not as NOT_WRITTEN. A null function leaves the file alone. Damage to the bytes is noticed
// while reading; a valid file with other content gets as far as the comparison of the sums.
TEST(ProgramListCheck, ChangedFilesAreFound)
{
    const struct
    {
        const char* what;
        std::function<void(const QString&)> change;
        ProgramListCheck::Outcome outcome;
        int result;
    } cases[] = {
        {"untouched", nullptr, ProgramListCheck::EQUAL, 0},
        {"one byte flipped",
         [](const QString& p) {
             QByteArray bytes = readAll(p);
             // XOR with a non-zero mask is sure to change the byte, whatever its value was.
             bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5A);
             writeAll(p, bytes);
         },
         ProgramListCheck::NOT_READ, 10},
        {"truncated", [](const QString& p) { writeAll(p, readAll(p).left(100)); }, ProgramListCheck::NOT_READ, 10},
        {"removed", [](const QString& p) { QFile::remove(p); }, ProgramListCheck::NOT_READ, 10},
        {"record renamed, digest valid", &renameOneRecord, ProgramListCheck::NOT_EQUAL, 10},
    };
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const troskar::XType_App supporter;
    for (const auto& c : cases) {
        ProgramListCheck check(supporter);
        // All cases use the same path; each run writes the file anew, so the damage or removal of
        // the previous case does not carry over.
        const QString path = tmp.filePath(QStringLiteral("list.bin"));
        const ProgramListCheck::Outcome outcome = check.run(path, c.change);
        EXPECT_EQ(outcome, c.outcome) << c.what;
        EXPECT_EQ(check.report(outcome, path), c.result) << c.what;
        if (c.outcome == ProgramListCheck::NOT_EQUAL) {
            EXPECT_NE(check.sumWritten(), check.sumRead()) << c.what;
        }
    }
}

TEST(ProgramListCheck, AnUnwritableFolderIsReported)
{
    const troskar::XType_App supporter;
    ProgramListCheck check(supporter);
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Opening a file for writing creates no parent folders, so the write has to fail.
    const QString path = tmp.filePath(QStringLiteral("no/such/folder/list.bin"));
    const ProgramListCheck::Outcome outcome = check.run(path);
    EXPECT_EQ(outcome, ProgramListCheck::NOT_WRITTEN);
    EXPECT_NE(check.report(outcome, path), 0);
}

TEST(ProgContext, TwoRunsGiveTheSameSum)
{
    // Both runs share one world, so the second also meets whatever the first left behind there.
    ctxtest::ContextWorld world;
    ASSERT_TRUE(world.isValid());
    QStringList sums;
    for (int i = 0; i < 2; ++i) {
        const ctxtest::ContextRunResult run = world.run(QStringLiteral("prog"), {});
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
        const QStringList lines = ctxtest::linesWith(run.out, QStringLiteral("MD5 sums are equal, MD5:"));
        ASSERT_EQ(lines.size(), 1) << run.out.toStdString();
        // Cuts at the first "MD5:" with a colon. The line begins with "MD5 sums", where a blank
        // follows, so the cut falls at the sum itself.
        sums << lines[0].mid(lines[0].indexOf(QStringLiteral("MD5:")));
    }
    // Both entries exist here, since a run without exactly one such line has already ended the
    // test.
    EXPECT_EQ(sums[0], sums[1]);
}
