// The text statistics check: its log for a small file, compared with the expected text.

#include "ContextRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

namespace {

// Two lines with a tab, equal counts and a character outside the Basic Multilingual Plane (two
// UTF-16 code units).
const char SAMPLE[] = "Bb aa, b\tB ab;\nab Ab \xF0\x9F\x98\x80 cc.cc\n";

QString readGolden(const QString& name)
{
    QFile f(QDir(QStringLiteral(CONTEXTS_GOLDEN_DIR)).filePath(name));
    // A failed open comes back as text, so the comparison fails and prints the path that could not
    // be read.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + f.fileName();
    return QString::fromUtf8(f.readAll());
}

// The check's own lines: after "Start Test 'stat'", up to the summary; the path and the time
// masked.
QString checkLines(const QString& out, const QString& path)
{
    // Run times differ, so a line ending in "( in 0.12 sec)" becomes "( in S sec)"; a decimal
    // comma is taken as well as a point.
    static const QRegularExpression seconds(QStringLiteral("\\( in [0-9.,]+ sec\\)$"));
    QStringList lines;
    bool inside = false;
    for (QString text : ctxtest::logTexts(out)) {
        // The start line itself is dropped. If it does not occur, inside stays false and the
        // result is a lone newline.
        if (text == QLatin1String("Start Test 'stat'")) {
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        if (text.startsWith(QLatin1String("*** 'stat' executed")))
            break;
        text.replace(path, QStringLiteral("FILE"));
        text.replace(seconds, QStringLiteral("( in S sec)"));
        lines << text;
    }
    // join puts no newline after the last line; it is added here so that the text can equal a
    // golden file that ends in one.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

TEST(StatLog, MatchesTheExpectedTables)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString path = QDir(tmp.path()).filePath(QStringLiteral("sample.txt"));
    const QString empty = QDir(tmp.path()).filePath(QStringLiteral("empty.txt"));
    for (const QString& name : {path, empty}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // empty.txt is opened but not written, which is enough to create it with length 0.
        if (name == path)
            f.write(SAMPLE);
    }
    const struct
    {
        QStringList options;
        const char* golden;
        // Rows that leave this out run on sample.txt; just the stat_empty.txt row sets it.
        bool emptyFile = false;
    } table[] = {
        {{"--treat", "QChar"}, "stat_qchar.txt"},
        {{"--treat", "QChar"}, "stat_empty.txt", true},
        {{"--treat", "QChar", "--show", "2"}, "stat_qchar_show2.txt"},
        {{"--treat", "QChar", "--delim", ""}, "stat_qchar_nodelim.txt"},
        {{"--treat", "Word", "--wordLen", "1"}, "stat_word.txt"},
        {{"--treat", "Word", "--show", "1"}, "stat_word_show1.txt"},
        {{"--treat", "Word", "--wordLen", "3", "--show", "all"}, "stat_word_len3.txt"},
        {{"--treat", "Word", "--delim", ""}, "stat_word_nodelim.txt"},
    };
    std::vector<ctxtest::Run> runs;
    // Row i of the table belongs to runs[i] in both loops; a private home for each run keeps them
    // from sharing a configuration.
    for (std::size_t i = 0; i < std::size(table); ++i) {
        ctxtest::Run run;
        run.args = QStringList{QStringLiteral("stat"), QStringLiteral("--file"), table[i].emptyFile ? empty : path}
                   + table[i].options;
        run.world = QDir(tmp.path()).filePath(QStringLiteral("world%1").arg(i));
        ASSERT_TRUE(orvtest::makePrivateHome(run.world));
        runs.push_back(run);
    }
    ctxtest::runAll(runs);
    for (std::size_t i = 0; i < std::size(table); ++i) {
        EXPECT_EQ(runs[i].exitCode, 0) << table[i].golden << '\n' << runs[i].out.toStdString();
        // The path to mask has to be the one this run was given; otherwise the log would keep the
        // name of a temporary folder, which differs from run to run.
        EXPECT_EQ(checkLines(runs[i].out, table[i].emptyFile ? empty : path).toStdString(),
                  readGolden(QString::fromLatin1(table[i].golden)).toStdString())
            << table[i].golden;
    }
}

// A short line length cuts records inside characters: every length gives the table of the uncut text.
TEST(StatLog, ShortLinesAreCutBetweenCharacters)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString path = QDir(tmp.path()).filePath(QStringLiteral("sample.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Characters of 4, 2, 3 and 1 bytes: 15 bytes before the first line break, 7 before the
        // second. A limit of 2 is shorter than the leading 4-byte character, and 3, 4 and 5 fall
        // at other places. Three of the non-ASCII characters occur twice in the file, the
        // remaining one once.
        f.write("\xF0\x9F\x98\x80\xC3\xBC\xE2\x82\xAC x\xF0\x9F\x98\x80\n\xC3\xA4\xC3\xA4\xE2\x82\xAC\n");
    }
    // The empty entry leaves out --lineLenMax; that run, at index 0, gives the table the others
    // are held against.
    const QStringList lengths = {QString(), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                 QStringLiteral("5")};
    std::vector<ctxtest::Run> runs;
    for (int i = 0; i < lengths.size(); ++i) {
        ctxtest::Run run;
        run.args = QStringList{QStringLiteral("stat"), QStringLiteral("--file"), path, QStringLiteral("--treat"),
                               QStringLiteral("QChar")};
        if (!lengths[i].isEmpty())
            run.args << QStringLiteral("--lineLenMax") << lengths[i];
        run.world = QDir(tmp.path()).filePath(QStringLiteral("world%1").arg(i));
        ASSERT_TRUE(orvtest::makePrivateHome(run.world));
        runs.push_back(run);
    }
    ctxtest::runAll(runs);
    // the ranked symbol lines only: the line count and the length differ by design
    auto table = [&](const ctxtest::Run& run) {
        QStringList rows;
        for (const QString& text : ctxtest::logTexts(run.out)) {
            if (text.contains(QLatin1String(" - sym { ")))
                rows << text;
        }
        return rows.join(QLatin1Char('\n')).toStdString();
    };
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].out.toStdString();
    const std::string whole = table(runs[0]);
    // Without this, logs that lack ranked lines would give equal empty tables and pass.
    EXPECT_NE(whole.find("counter:2"), std::string::npos) << whole;
    // U+FFFD is what UTF-8 decoding puts in place of a broken sequence, so one in the log would
    // point to a character cut in two.
    EXPECT_EQ(runs[0].out.count(QChar(0xFFFD)), 0);
    for (std::size_t i = 1; i < runs.size(); ++i) {
        SCOPED_TRACE(lengths[int(i)].toStdString());
        EXPECT_EQ(runs[i].exitCode, 0) << runs[i].out.toStdString();
        EXPECT_EQ(table(runs[i]), whole);
        EXPECT_EQ(runs[i].out.count(QChar(0xFFFD)), 0);
    }
}

} // namespace
