// The headless search program: what it prints of a search and how it takes its arguments.
#include "common/RunProgram.h"
#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace {

const QString BENCH = orvtest::besideTest(SEARCH_BENCH_EXE);

// Gives each test a fresh temporary folder with two files, one holding a single needle and one
// holding none, for the program to search. A test that adds files changes the totals the program
// prints.
class SearchBench : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        plain = orvtest::writeFile(dir, QStringLiteral("plain.txt"), "a needle here\n");
        ASSERT_FALSE(plain.isEmpty());
        ASSERT_FALSE(orvtest::writeFile(dir, QStringLiteral("clean.txt"), "nothing\n").isEmpty());
    }

    // the program's lines on standard output and error, in their order
    static QStringList lines(const orvtest::RunResult& run) { return run.out.split(QLatin1Char('\n')); }

    QTemporaryDir dir;
    QString plain;
};

} // namespace

TEST_F(SearchBench, ThreadsPastTheProgramsMostAreCutToIt)
{
    // The cases lie on both sides of the limit: 64 is still taken silently, 65 is the first to be
    // cut, and 100000 shows that a far larger number ends at the same 64.
    const struct
    {
        const char* threads;
        const char* note; // empty: none
    } cases[] = {
        {"3", ""},
        {"64", ""},
        {"65", "search_bench: --threads 65 is more than 64, 64 used"},
        {"100000", "search_bench: --threads 100000 is more than 64, 64 used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threads);
        const orvtest::RunResult run = orvtest::runProgram(
            BENCH, {QStringLiteral("--threads"), QString::fromLatin1(c.threads), dir.path(), QStringLiteral("needle")});
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
        const QStringList out = lines(run);
        EXPECT_TRUE(out.contains(QStringLiteral("1\t") + plain)) << run.out.toStdString();
        // Counted in the whole output, so a note that is repeated, or one printed for 3 or 64,
        // fails even where the expected line is there too.
        EXPECT_EQ(run.out.count(QStringLiteral("search_bench: --threads")), *c.note ? 1 : 0) << run.out.toStdString();
        if (*c.note) {
            EXPECT_TRUE(out.contains(QString::fromLatin1(c.note))) << run.out.toStdString();
        }
    }
    // no thread at all is no number of threads
    const orvtest::RunResult zero = orvtest::runProgram(
        BENCH, {QStringLiteral("--threads"), QStringLiteral("0"), dir.path(), QStringLiteral("needle")});
    EXPECT_EQ(zero.exitCode, 1) << zero.out.toStdString();
}

TEST_F(SearchBench, AFileNotSearchedToTheEndIsMatchedOnlyByItsHits)
{
    // lines longer than a regular expression matches whole: searched in windows, not to the end
    const int beyond = (64 << 20) + 4096;
    QByteArray longLine(beyond, 'x');
    // Six letters take the place of six, so the line stays 67112960 bytes long, with its one hit
    // at offset 100.
    longLine.replace(100, 6, "needle");
    const QString withHit = orvtest::writeFile(dir, QStringLiteral("long.txt"), longLine + "\n");
    ASSERT_FALSE(withHit.isEmpty());
    // Each word begins like a match and breaks off at the y. 67112960 / 6 + 1 = 11185494 words of
    // six bytes make 67112964, so this line is too long as well.
    const QString withoutHit =
        orvtest::writeFile(dir, QStringLiteral("nohit.txt"), QByteArray("needy ").repeated(beyond / 6 + 1) + "\n");
    ASSERT_FALSE(withoutHit.isEmpty());

    const orvtest::RunResult run =
        orvtest::runProgram(BENCH, {QStringLiteral("--threads"), QStringLiteral("2"), QStringLiteral("--regex"),
                                    dir.path(), QStringLiteral("need+le")});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
    const QStringList out = lines(run);
    EXPECT_TRUE(out.contains(QStringLiteral("1\t") + withHit)) << run.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("1\t") + plain)) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(withoutHit)) << run.out.toStdString();
    // The four files are the two of SetUp and the two long ones. The blank after the hits keeps a
    // number such as 20 from passing for 2.
    EXPECT_TRUE(run.out.contains(QStringLiteral("files:4 matched:2 hits:2 "))) << run.out.toStdString();
    // named where what was left out is told
    EXPECT_TRUE(out.contains(QStringLiteral("unread:0 unread-folders:0 not-fully-searched:2")))
        << run.out.toStdString();
}
