/*
 * Checks the statistics report on a text file in two ways: as HTML straight from StatsReport,
 * against golden files and expected phrases, and as the text a Stats preview shows when its
 * options and button are used. StatsFiles supplies a sample copy with a fixed time, and
 * StatsPreview builds on it by initialising a Stats and opening that copy. Direct calls to
 * generate take a running flag that the test owns, whereas the preview starts and stops its count
 * through on_go, and the tests process events until its report is shown.
 */
#include "dir/TroskResources.h"
#include "gui/stats/Stats.h"
#include "gui/stats/StatsReport.h"
#include "gui/stats/Stats_p.h"

#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTypedComboBox.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

using namespace troskar;

namespace {

const QColor kBackground(QStringLiteral("#dedede"));
const QColor kText(QStringLiteral("#000000"));

// A file that cannot be opened gives a text naming it, so a missing golden file fails the
// comparison with its path in the message instead of looking like an empty report.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + path.toUtf8() + ">");
}

// The sample copied into a temporary folder with a fixed time; reports with the path and the
// measured time replaced by placeholders.
class StatsFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sample = dir.filePath(QStringLiteral("sample.txt"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(STATS_DATA_DIR "/sample.txt"), sample));
        QFile f(sample);
        // ReadWrite keeps the copied text, which WriteOnly alone would cut to nothing, and the
        // time can only be set on an open file.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(17, 5), Qt::LocalTime),
                                  QFileDevice::FileModificationTime));
    }
    QString normalized(QString html) const
    {
        // Only these two parts differ between runs. The time must have the form digits, comma,
        // three digits, point, three digits: "( in 0,012.345 sec)" becomes "( in @SEC@ sec)". A
        // time in another form stays as it is and fails the golden comparison.
        html.replace(QFileInfo(sample).absoluteFilePath(), QStringLiteral("@PATH@"));
        html.replace(QRegularExpression(QStringLiteral("\\( in [0-9]+,[0-9]{3}\\.[0-9]{3} sec\\)")),
                     QStringLiteral("( in @SEC@ sec)"));
        return html;
    }

    QTemporaryDir dir;
    QString sample;
};

TEST_F(StatsFiles, ReportsMatchGoldenFiles)
{
    const struct
    {
        unsigned int countShow;
        unsigned int wordLen;
        const char* golden;
    } cases[] = {
        {0, 1, "chars_all.html"},
        {3, 1, "chars_top3.html"},
        {0, 2, "words_len2.html"},
        {2, 5, "words_len5_top2.html"},
    };
    std::atomic<bool> running{true};
    for (const auto& c : cases) {
        const QString html =
            normalized(StatsReport::generate(running, QFileInfo(sample), c.countShow, c.wordLen, kBackground, kText));
        const QString golden = QStringLiteral(STATS_DATA_DIR "/") + QString::fromLatin1(c.golden);
        // With the variable set, even to nothing, each golden file is overwritten with the present
        // report and the comparison below then reads it back, so such a run proves nothing about
        // the report. The block closes the file before it is read.
        if (qEnvironmentVariableIsSet("ORV_WRITE_GOLDEN")) {
            QFile out(golden);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(html.toUtf8());
        }
        EXPECT_EQ(html.toUtf8().toStdString(), readAll(golden).toStdString()) << c.golden;
    }
}

TEST(StatsPercent, PercentagesHaveThreeDecimalsAndNoLeadingZero)
{
    // The third decimal is rounded, 9.0909 to 9.091, and missing decimals are filled with zeros.
    // Values below ten are not padded in front, but 0.5 keeps its one zero before the point.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{100.0, "100.000"}, {0.5, "0.500"},   {5.123, "5.123"},
                 {0.0, "0.000"},     {42.0, "42.000"}, {9.0909, "9.091"}};
    for (const auto& c : cases)
        EXPECT_EQ(StatsReport::percent(c.value), QString::fromLatin1(c.text)) << c.value;
}

// The report reads in the user's language: the size with a blank before its unit and the rounded
// size in that language's unit, what was counted (characters or words), the column titles.
TEST_F(StatsFiles, ReportSpeaksTheUsersLanguage)
{
    troskar::initResources();
    std::unique_ptr<orv::XNode> table(orv::XNode::parseFile(QStringLiteral(":/tro/lang/lang.xml")));
    ASSERT_NE(table, nullptr);
    orv::XNode* savedTable = orv::XTools::nGUI;
    const QString savedLang = orv::XTools::lang;
    // The table and the language are shared by the whole process, and the table belongs to this
    // test. Both are put back at the end, or later tests would use a freed table. Up to there only
    // EXPECT is used, since a failing ASSERT would return before that.
    orv::XTools::nGUI = table.get();
    struct Case
    {
        const char* lang;
        unsigned int wordLen;
        std::vector<const char*> parts;
        // the report of a stopped count and of a file that cannot be opened
        const char* stopped;
        // Looked at only when stopped is set, so the two are given together or both left null.
        const char* problems;
    };
    const Case cases[] = {
        {"en",
         1,
         {"87 bytes (~0.09 KB)", "found 59 symbols", "<th>Number</th><th>Char</th>", "<th>Bytes</th>"},
         "<h3>Generating Statistics Stopped</h3>",
         "<p>Problems with '"},
        {"en", 3, {"found 11 words", "<th>Word</th><th>Count</th><th>Percentage</th>"}, nullptr, nullptr},
        {"de",
         3,
         {"87 Bytes (~0.09 KB)", "11 Wörter gefunden", "<th>Nr.</th><th>Wort</th><th>Anzahl</th>"},
         "<h3>Erstellen der Statistik angehalten</h3>",
         "<p>Probleme mit '"},
        {"ru",
         1,
         {"87 байт (~0.09 КБ)", "<th>№</th><th>Символ</th><th>Количество</th><th>Процент</th>"},
         "<h3>Подсчёт статистики остановлен</h3>",
         "<p>Проблемы с '"},
        {"ru", 3, {"найдено 11 слов,", "<th>Слово</th>"}, nullptr, nullptr},
    };
    std::atomic<bool> running{true};
    const QFileInfo gone(dir.filePath(QStringLiteral("gone.txt")));
    for (const Case& c : cases) {
        orv::XTools::lang = QString::fromLatin1(c.lang);
        const QString html = StatsReport::generate(running, QFileInfo(sample), 0, c.wordLen, kBackground, kText);
        for (const char* part : c.parts)
            EXPECT_TRUE(html.contains(QString::fromUtf8(part))) << c.lang << " " << c.wordLen << ": " << part;
        if (c.stopped) {
            EXPECT_TRUE(
                StatsReport::stopped(QFileInfo(sample), kBackground, kText).contains(QString::fromUtf8(c.stopped)))
                << c.lang;
            EXPECT_TRUE(StatsReport::generate(running, gone, 0, c.wordLen, kBackground, kText)
                            .contains(QString::fromUtf8(c.problems)))
                << c.lang;
        }
    }
    orv::XTools::nGUI = savedTable;
    orv::XTools::lang = savedLang;
}

TEST_F(StatsFiles, FileThatCannotBeOpenedGivesProblemsParagraph)
{
    std::atomic<bool> running{true};
    const QString html =
        StatsReport::generate(running, QFileInfo(dir.filePath(QStringLiteral("gone.txt"))), 0, 1, kBackground, kText);
    EXPECT_TRUE(html.contains(QStringLiteral("<p>Problems with '"))) << html.toStdString();
    // Even a failed report is a complete document, closed like a good one.
    EXPECT_TRUE(html.endsWith(QStringLiteral("</body>\n</html>\n")));
}

TEST_F(StatsFiles, NamesCannotAddMarkup)
{
    const QString odd = dir.filePath(QStringLiteral("a<b>&\"x.txt"));
    ASSERT_TRUE(QFile::copy(sample, odd));
    std::atomic<bool> running{true};
    const QString html = StatsReport::generate(running, QFileInfo(odd), 0, 1, kBackground, kText);
    // This holds only as long as the report itself uses no such tag; the line after it shows that
    // the name is there, in escaped form.
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("a&lt;b&gt;&amp;&quot;x.txt")));
}

TEST_F(StatsFiles, ClearedFlagEndsTheCount)
{
    // Cleared before the call, so the count gives up by itself. Lengths 1 and 3 cover the counting
    // of characters and of words, and both return this bare text instead of HTML.
    std::atomic<bool> running{false};
    for (unsigned int len : {1u, 3u})
        EXPECT_EQ(StatsReport::generate(running, QFileInfo(sample), 0, len, kBackground, kText),
                  QStringLiteral("break!"));
}

// The preview with its option row, driven like a user.
class StatsPreview : public StatsFiles
{
protected:
    void SetUp() override
    {
        StatsFiles::SetUp();
        stats.ini();
        ASSERT_NE(stats.widget_preview(), nullptr);
        ASSERT_TRUE(stats.open_file(QFileInfo(sample)));
    }
    private_Stats* d() { return stats.d(); }
    // Both halves are needed: a preview that was never started or was stopped is not running
    // either, and the text of an earlier report may still be in the browser.
    bool reportShown() { return !d()->is_running() && browserText().contains(QStringLiteral("are unique")); }
    QString browserText() { return d()->browser->toPlainText(); }

    // Declared in the derived class, so it is destroyed before the temporary folder whose file it
    // has open for preview.
    Stats stats;
};

TEST_F(StatsPreview, OpeningShowsOnlyTheHead)
{
    EXPECT_EQ(stats.type(), QStringLiteral("Stats"));
    EXPECT_EQ(stats.get_category(), 0x10000u);
    EXPECT_FALSE(stats.can_handle_file(QFileInfo(sample)));
    EXPECT_TRUE(browserText().contains(QStringLiteral("Timestamp:")));
    EXPECT_FALSE(browserText().contains(QStringLiteral("unique")));
    EXPECT_EQ(d()->goButton->text(), QStringLiteral("Create word len statistics"));
    EXPECT_EQ(d()->editCount->text(), QStringLiteral("50"));
    unsigned int len = 0;
    ASSERT_TRUE(d()->comboLen->selected(len));
    EXPECT_EQ(len, 3u);
}

// The count field is read only while checkAll is off: "abc" then starts nothing and leaves the
// button as it was, yet the same text does no harm once all rows are wanted. The expected totals
// are 3 + 2 + 6 = 11 words, of which 1 + 1 + 6 = 8 differ.
TEST_F(StatsPreview, LettersAsRowCountStartNothingUnlessAllIsOn)
{
    d()->editCount->setText(QStringLiteral("abc"));
    d()->on_go();
    EXPECT_FALSE(d()->is_running());
    EXPECT_EQ(d()->goButton->text(), QStringLiteral("Create word len statistics"));

    d()->checkAll->setChecked(true);
    d()->on_go();
    EXPECT_EQ(d()->goButton->text(), QStringLiteral("Cancel..."));
    ASSERT_TRUE(orvtest::processUntil([this]() { return reportShown(); }));
    EXPECT_EQ(d()->goButton->text(), QStringLiteral("Create word len statistics"));
    // every word of three or more characters: Hello x3, world x2, again, the, big, Äpfel, und, Birnen
    EXPECT_TRUE(browserText().contains(QStringLiteral("found 11 words, 8 are unique")));
}

TEST_F(StatsPreview, StopShowsTheStopReportAndDropsTheLateOne)
{
    // large enough that the character count is still running at the stop
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    {
        // Writes 100000 lines of 201 bytes, about 20 MB. The enclosing block closes the file, so
        // all of it is on disk before the preview opens it.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray line(200, 'x');
        for (int i = 0; i < 100000; i++)
            f.write(line + '\n');
    }
    stats.open_file(QFileInfo(big));
    ASSERT_TRUE(d()->comboLen->select(1u));
    d()->on_go();
    ASSERT_TRUE(d()->is_running());
    // The same call that started the count now stops it. The preview counts as stopped at once,
    // without waiting for events, and the button reads "Go" because length 1 is chosen.
    d()->on_go();
    EXPECT_FALSE(d()->is_running());
    EXPECT_EQ(d()->goButton->text(), QStringLiteral("Go"));
    EXPECT_TRUE(browserText().contains(QStringLiteral("Generating Statistics Stopped")));

    // a new run right after the stop gets its own report, never the stopped one's
    stats.open_file(QFileInfo(sample));
    d()->on_go();
    // Waiting for the pool lets the stopped count end too, so a late report of it would be
    // delivered while events are processed. The 4 lines can only be the sample's, as the big file
    // has 100000.
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_TRUE(orvtest::processUntil([this]() { return reportShown(); }));
    EXPECT_TRUE(browserText().contains(QStringLiteral("read 4 lines")));
}

// Deletes the preview widget and then its Stats right after a count was started, then lets the
// pool finish and handles the events left over, so that a late result meets objects already gone.
// Nothing is expected by value: the test passes by reaching its end.
TEST_F(StatsPreview, PreviewDeletedWhileCountingIsClean)
{
    auto* other = new Stats();
    other->ini();
    other->open_file(QFileInfo(sample));
    other->d()->on_go();
    delete other->widget_preview();
    delete other;
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

} // namespace
