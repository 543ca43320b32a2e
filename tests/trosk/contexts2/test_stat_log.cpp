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
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + f.fileName();
    return QString::fromUtf8(f.readAll());
}

// The check's own lines: after "Start Test 'stat'", up to the summary; the path and the time
// masked.
QString checkLines(const QString& out, const QString& path)
{
    static const QRegularExpression seconds(QStringLiteral("\\( in [0-9.,]+ sec\\)$"));
    QStringList lines;
    bool inside = false;
    for (QString text : ctxtest::logTexts(out)) {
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
        if (name == path)
            f.write(SAMPLE);
    }
    const struct
    {
        QStringList options;
        const char* golden;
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
    for (std::size_t i = 0; i < std::size(table); ++i) {
        ctxtest::Run run;
        run.args = QStringList{QStringLiteral("stat"), QStringLiteral("--file"), table[i].emptyFile ? empty : path}
                   + table[i].options;
        run.world = QDir(tmp.path()).filePath(QStringLiteral("world%1").arg(i));
        ASSERT_TRUE(ctxtest::makeWorld(run.world));
        runs.push_back(run);
    }
    ctxtest::runAll(runs);
    for (std::size_t i = 0; i < std::size(table); ++i) {
        EXPECT_EQ(runs[i].exitCode, 0) << table[i].golden << '\n' << runs[i].out.toStdString();
        EXPECT_EQ(checkLines(runs[i].out, table[i].emptyFile ? empty : path).toStdString(),
                  readGolden(QString::fromLatin1(table[i].golden)).toStdString())
            << table[i].golden;
    }
}

} // namespace
