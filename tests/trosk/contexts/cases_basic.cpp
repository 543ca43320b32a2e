// Dialog, folder-scan, result-window and item-view contexts.
#include "ContextCase.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using ctxtest::ContextCase;
using ctxtest::ContextRunResult;
using ctxtest::ContextWorld;

// The rest of the line behind the first marker, without the marker: "di:{dirs:1" with "di:" gives
// "{dirs:1". A missing marker gives an empty string.
QString afterMarker(const QString& line, const QString& marker)
{
    const int at = line.indexOf(marker);
    return at < 0 ? QString() : line.mid(at + marker.size());
}

// the copy shows the counts of the scan, and they are the expected ones
std::function<void(const ContextRunResult&, const ContextWorld&)> scanAndCopyShow(const QString& counts)
{
    // counts is captured by value because the check is stored in a table and runs long after this
    // function has returned.
    return [counts](const ContextRunResult& run, const ContextWorld&) {
        const QStringList scan = ctxtest::linesWith(run.out, QStringLiteral("Recursive scan within:"));
        const QStringList copy = ctxtest::linesWith(run.out, QStringLiteral("Copy of DirInfo in "));
        // Exactly one line of each kind is required, and the assertions have to come before the
        // [0] accesses below, which would be out of range on an empty list.
        ASSERT_EQ(scan.size(), 1) << run.out.toStdString();
        ASSERT_EQ(copy.size(), 1) << run.out.toStdString();
        const QString scanned = afterMarker(scan[0], QStringLiteral("DirInfo:"));
        // If both markers were missing, two empty strings would compare equal here; the check of
        // the prefix below fails in that case.
        EXPECT_EQ(scanned, afterMarker(copy[0], QStringLiteral("di:")));
        // The callers end counts with a comma, which closes the last number: "files:1," does not
        // accept "files:10,".
        EXPECT_TRUE(scanned.startsWith(QLatin1Char('{') + counts)) << scanned.toStdString();
    };
}

// Strings at namespace scope are built in the order they stand in the file, so those used in the
// tables have to stay above them.
const QString kUsage = QStringLiteral("EXIT_ORV_ERROR 6");
// Compared character by character, with its two blanks and its spelling. It serves both as the
// title expected in the output and as the value of TROSKAR_TEST_ACCEPT.
const QString kConfigDialog = QStringLiteral("Troskar -  Configuraton");

// the test node of "dia.config" in the configuration file
QString configTestNode(const ContextWorld& world)
{
    QFile f(world.configFile());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString xml = QString::fromUtf8(f.readAll());
    const int from = xml.indexOf(QStringLiteral("<dia-config>"));
    const int to = xml.indexOf(QStringLiteral("</dia-config>"));
    // Cuts from the opening tag up to, but not including, the closing one, so that the checks
    // cannot match an equal attribute elsewhere in the file. If either tag is missing the result
    // is empty: a missing end gives to = -1, which is below from.
    return from < 0 || to < from ? QString() : xml.mid(from, to - from);
}

void cfgNodeEmpty(const ContextRunResult& run, const ContextWorld& world)
{
    const QString node = configTestNode(world);
    // This has to hold for the next line to mean anything: an unreadable file gives an empty node,
    // which contains no "countThreads=" either.
    EXPECT_TRUE(node.contains(QStringLiteral("<cfg"))) << run.out.toStdString();
    EXPECT_FALSE(node.contains(QStringLiteral("countThreads="))) << node.toStdString();
}

void cfgNodeFilled(const ContextRunResult& run, const ContextWorld& world)
{
    const QString node = configTestNode(world);
    // The '=' ties a key to an attribute of that name, and the blank after "<TextFiles" asks for
    // an element that carries attributes.
    for (const char* key : {"countThreads=", "fontSize=", "flagUseFilter=", "<TextFiles "})
        EXPECT_TRUE(node.contains(QString::fromLatin1(key))) << key << '\n' << node.toStdString();
}
// The size may follow directly in the output, which is why the size text below starts with a
// blank: joined they read "main window shown 796x500".
const QString kShown = QStringLiteral("TROSKAR-TEST-HOOK: main window shown");
// a window asked at 800 x 500 on the offscreen screen (800 x 600, frames of 2 px a side): its whole
// frame on the screen leaves it 796 px
const QString kSize800x500 = QStringLiteral(" 796x500");

// Each chained call returns a changed copy and sets its member anew, so a second shows() in a row
// would replace the first; all texts go into one list. Without TROSKAR_TEST_ACCEPT the
// configuration dialog is closed as cancelled. In the row dirInfoVariable the world expands {tmp}
// inside the variable's value but leaves "$(SAMPLE_ROOT)" in the argument alone, so the expected
// folder appears only if the program itself resolves it. A missing folder is expected to give the
// same zero counts and exit code 0 as an empty one.
const std::vector<ContextCase> kDialogCases = {
    ContextCase(QStringLiteral("configCancelled"), QStringLiteral("dia.config"), {}, 0)
        .shows({QStringLiteral("closing dialog '") + kConfigDialog + QLatin1Char('\''),
                QStringLiteral("dialog cancelled")})
        .checkedBy(&cfgNodeEmpty),
    ContextCase(QStringLiteral("configAccepted"), QStringLiteral("dia.config"), {}, 0)
        .withEnvironment({QStringLiteral("TROSKAR_TEST_ACCEPT=") + kConfigDialog})
        .shows({QStringLiteral("accepting dialog '") + kConfigDialog + QLatin1Char('\'')})
        .never({QStringLiteral("dialog cancelled")})
        .checkedBy(&cfgNodeFilled),
    ContextCase(QStringLiteral("hintCancelled"), QStringLiteral("dia.showFirstMessage"), {}, 0)
        .shows({QStringLiteral("closing dialog 'Hinweis'"), QStringLiteral("sLang:CANCEL")})
        .never({QStringLiteral("return:")}),
    ContextCase(QStringLiteral("hintEnglishSaved"), QStringLiteral("dia.showFirstMessage"), {}, 0)
        .withEnvironment({QStringLiteral("TROSKAR_TEST_HINT=0,2")})
        .shows({QStringLiteral("sLang:OK_SAVE, return:en")}),
    ContextCase(QStringLiteral("hintGermanOk"), QStringLiteral("dia.showFirstMessage"), {}, 0)
        .withEnvironment({QStringLiteral("TROSKAR_TEST_HINT=1,1")})
        .shows({QStringLiteral("sLang:OK, return:de")}),
    ContextCase(QStringLiteral("historyCancelled"), QStringLiteral("dia.editHist"), {}, 0)
        .shows({QStringLiteral("closing dialog 'Verlauf-Editor'")})
        .never({QStringLiteral("Dödel"), QStringLiteral("Spatzi")}),
    ContextCase(QStringLiteral("dirInfoWithoutOpen"), QStringLiteral("dirInfo"), {}, 6)
        .shows({QStringLiteral("missing --open"), QStringLiteral("dirInfo --open /data/myData"), kUsage})
        .never({QStringLiteral("Recursive scan")}),
    ContextCase(QStringLiteral("dirInfoFolder"), QStringLiteral("dirInfo"),
                {QStringLiteral("--open"), QStringLiteral("{folder}")}, 0)
        .shows({QStringLiteral("Recursive scan <<<{folder}>>>")})
        .checkedBy(scanAndCopyShow(QStringLiteral("dirs:1, files:6,"))),
    ContextCase(QStringLiteral("dirInfoEmptyFolder"), QStringLiteral("dirInfo"),
                {QStringLiteral("--open"), QStringLiteral("{empty}")}, 0)
        .checkedBy(scanAndCopyShow(QStringLiteral("dirs:0, files:0,"))),
    ContextCase(QStringLiteral("dirInfoMissingFolder"), QStringLiteral("dirInfo"),
                {QStringLiteral("--open"), QStringLiteral("{missing}")}, 0)
        .checkedBy(scanAndCopyShow(QStringLiteral("dirs:0, files:0,"))),
    // an apostrophe in a folder name stays as it is
    ContextCase(QStringLiteral("dirInfoApostrophe"), QStringLiteral("dirInfo"),
                {QStringLiteral("--open"), QStringLiteral("{tmp}/it's here")}, 0)
        .preparedBy([](const ContextWorld& world) {
            // One subfolder with one file is what the expected "dirs:1, files:1," counts. A failed
            // assertion leaves only this lambda, not the whole test.
            ASSERT_TRUE(world.root().mkpath(QStringLiteral("it's here/sub")));
            QFile f(world.path(QStringLiteral("it's here/sub/one.txt")));
            // Opening for writing creates the file; it stays empty, as the row only looks at the
            // counts.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        })
        .shows({QStringLiteral("Recursive scan <<<{tmp}/it's here>>>")})
        .checkedBy(scanAndCopyShow(QStringLiteral("dirs:1, files:1,"))),
    // environment variables in the folder are replaced
    ContextCase(QStringLiteral("dirInfoVariable"), QStringLiteral("dirInfo"),
                {QStringLiteral("--open"), QStringLiteral("$(SAMPLE_ROOT)/folder")}, 0)
        .withEnvironment({QStringLiteral("SAMPLE_ROOT={tmp}")})
        .shows({QStringLiteral("Recursive scan <<<{folder}>>>")})
        .checkedBy(scanAndCopyShow(QStringLiteral("dirs:1, files:6,"))),
};

// The macro keeps the address of the table, so the table must live as long as the program. The
// first argument also becomes the test's name, here ContextRuns.Dialogs, and has to differ from
// that of the other tables.
CASE_TABLE(Dialogs, kDialogCases);

// a value stored by an earlier run is what the dialog opens with, and an accept keeps it
TEST(DiaConfig, StoredValuesComeBack)
{
    // Both runs share this world on purpose: the second must find the file that the first wrote
    // and the test edited in between.
    ContextWorld world;
    ASSERT_TRUE(world.isValid());
    // Without this entry the dialog would be cancelled and the node would hold no values to edit.
    const QStringList accept{QStringLiteral("TROSKAR_TEST_ACCEPT=") + kConfigDialog};
    ContextRunResult run = world.run(QStringLiteral("dia.config"), {}, 100, accept);
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
    QFile f(world.configFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(f.readAll());
    f.close();
    // "[^>]*" keeps the match within a single <cfg> tag, and "\b" stops it from matching the tail
    // of a longer attribute name. The second group holds the digits alone.
    const QRegularExpression fontSize(QStringLiteral("(<cfg [^>]*\\bfontSize=\")(\\d+)(\")"));
    const QRegularExpressionMatch m = fontSize.match(xml);
    ASSERT_TRUE(m.hasMatch()) << xml.toStdString();
    // If the program stored 23 by itself, finding 23 at the end would prove nothing.
    ASSERT_NE(m.captured(2), QStringLiteral("23"));
    // Replaced by position, so only these digits change and the same number elsewhere in the file
    // is untouched.
    xml.replace(m.capturedStart(2), m.capturedLength(2), QStringLiteral("23"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml.toUtf8());
    // Closing flushes the edited text to disk before the next process reads it.
    f.close();

    run = world.run(QStringLiteral("dia.config"), {}, 100, accept);
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
    // The accept writes the dialog's values back, so 23 survives only if the dialog was filled
    // from the file and not from its defaults.
    EXPECT_TRUE(configTestNode(world).contains(QStringLiteral("fontSize=\"23\"")))
        << configTestNode(world).toStdString();
}

QStringList searchArgs(const QString& folder, const QString& expression)
{
    // Placeholders stay in the list; they are replaced when the program is started, in the
    // expression as well as in the folder.
    return {QStringLiteral("--open"), folder, QStringLiteral("--dadi"), expression};
}

// The numbers follow from the sample files. "hallo" hits alpha.txt twice and beta.cpp once: 2 file
// hits, 3 in total. A scan of everything finds 6 files, with text files only 4: alpha.txt,
// beta.cpp, gamma.md and delta.txt. "*.txt;*.md" matches alpha, delta and gamma, and "alpha*"
// takes one away, which leaves 2. Missing keys end with 6 and a broken expression with 4, both
// before a window is shown, while no match or a missing folder is a normal result with exit code
// 0.
const std::vector<ContextCase> kResultCases = {
    ContextCase(QStringLiteral("fullWithoutKeys"), QStringLiteral("result_full_Window"), {}, 6)
        .shows(
            {QStringLiteral("missing --open"), QStringLiteral("result_full_Window --open /data/myData --dadi hallo")})
        .never({kShown}),
    ContextCase(QStringLiteral("fullWithoutExpression"), QStringLiteral("result_full_Window"),
                {QStringLiteral("--open"), QStringLiteral("{folder}")}, 6)
        .shows({QStringLiteral("missing --dadi")})
        .never({kShown}),
    ContextCase(QStringLiteral("fullBadExpression"), QStringLiteral("result_full_Window"),
                searchArgs(QStringLiteral("{folder}"), QStringLiteral("(hallo")), 4)
        .shows({QStringLiteral("WinTextView::onSearch, problems with symbols")})
        .never({kShown, QStringLiteral("sDir <<<")}),
    // text files only: "noext" holds the word but has no suffix
    ContextCase(QStringLiteral("fullHits"), QStringLiteral("result_full_Window"),
                searchArgs(QStringLiteral("{folder}"), QStringLiteral("hallo")), 0)
        .shows({QStringLiteral("sDir <<<{folder}>>>"), QStringLiteral("sDadi <<<hallo>>>"),
                QStringLiteral("status <<<{folder}, 'hallo', 2 file hits, total hits:3>>>"), QStringLiteral("needed "),
                kShown + kSize800x500, QStringLiteral("title 'result_full_Window'")}),
    ContextCase(QStringLiteral("fullNoMatch"), QStringLiteral("result_full_Window"),
                searchArgs(QStringLiteral("{folder}"), QStringLiteral("zzqqxx")), 0)
        .shows({QStringLiteral("'zzqqxx', 0 file hits, total hits:0>>>"), kShown}),
    ContextCase(QStringLiteral("fullMissingFolder"), QStringLiteral("result_full_Window"),
                searchArgs(QStringLiteral("{missing}"), QStringLiteral("hallo")), 0)
        .shows({QStringLiteral("0 file hits, total hits:0>>>"), kShown}),
    ContextCase(QStringLiteral("scanWithoutDir"), QStringLiteral("result_scan_Window"), {}, 6)
        .shows({QStringLiteral("missing --dir"),
                QStringLiteral("--dir /data/myData [--sPattern *bla* --snPattern mist --flagTextFiles true]")})
        .never({kShown}),
    ContextCase(QStringLiteral("scanAll"), QStringLiteral("result_scan_Window"),
                {QStringLiteral("--dir"), QStringLiteral("{folder}")}, 0)
        .shows({QStringLiteral("dir <<<{folder}>>>"), QStringLiteral("sPattern <<<>>>"),
                QStringLiteral("flagTextFiles <<<false>>>"), QStringLiteral("view:[6]"),
                QStringLiteral("status <<<{folder}, 'sDadi', 6 file hits>>>"),
                QStringLiteral("title 'result_scan_Window'")}),
    ContextCase(
        QStringLiteral("scanTextFiles"), QStringLiteral("result_scan_Window"),
        {QStringLiteral("--dir"), QStringLiteral("{folder}"), QStringLiteral("--flagTextFiles"), QStringLiteral("ON")},
        0)
        .shows({QStringLiteral("flagTextFiles <<<true>>>"), QStringLiteral("'sDadi', 4 file hits>>>")}),
    ContextCase(QStringLiteral("scanPatterns"), QStringLiteral("result_scan_Window"),
                {QStringLiteral("--dir"), QStringLiteral("{folder}"), QStringLiteral("--sPattern"),
                 QStringLiteral("*.txt;*.md"), QStringLiteral("--snPattern"), QStringLiteral("alpha*")},
                0)
        .shows({QStringLiteral("sPattern <<<*.txt;*.md>>>"), QStringLiteral("'sDadi', 2 file hits>>>")}),
    // a name both patterns match is excluded
    ContextCase(QStringLiteral("scanIncludedAndExcluded"), QStringLiteral("result_scan_Window"),
                {QStringLiteral("--dir"), QStringLiteral("{folder}"), QStringLiteral("--sPattern"),
                 QStringLiteral("*.cpp"), QStringLiteral("--snPattern"), QStringLiteral("beta*")},
                0)
        .shows({QStringLiteral("'sDadi', 0 file hits>>>"), kShown}),
    ContextCase(QStringLiteral("scanMissingFolder"), QStringLiteral("result_scan_Window"),
                {QStringLiteral("--dir"), QStringLiteral("{missing}")}, 0)
        .shows({QStringLiteral("'sDadi', 0 file hits>>>"), kShown}),
};

CASE_TABLE(Results, kResultCases);

// 500x450 fits on the offscreen screen and is expected unchanged, while 800x500 loses the frame's
// 2 px on both sides: 800 - 4 = 796.
const std::vector<ContextCase> kItemViewCases = {
    ContextCase(QStringLiteral("filterProxy"), QStringLiteral("filterProxy"), {}, 0)
        .shows({kShown + QStringLiteral(" 500x450"), QStringLiteral("title 'Custom Sort/Filter Model'")}),
    ContextCase(QStringLiteral("qtreeViewDirs"), QStringLiteral("qtreeViewDirs"), {}, 0)
        .shows({kShown + kSize800x500, QStringLiteral("title 'qtreeViewDirs'")})
        .never({QStringLiteral("hideHeaderFields")}),
};

CASE_TABLE(ItemViews, kItemViewCases);

} // namespace
