// What the search form tells the user: why an expression cannot be searched, how the expression
// language goes, and which filter left files out of a search.
#include "gui/FileResultModel.h"
#include "gui/PanelResults.h"
#include "gui/WinTroskar.h"
#include "dir/ContextPreviews.h"
#include "dir/XContainerPreviews.h"
#include "gui/config/WinTroskarConfig.h"

#include "common/MainWindowTest.h"
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/dadi/XFilter.h>
#include <orv/dadi/XRamLayer.h>
#include <orv/dadi/XRamLayerGroup.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTypedComboBox.h>
#include <orv/lumex/table/XTableViewClassic.h>
#include <orv/lumex/viewText/XTextView.h>
#include <orv/lumex/viewText/XTextViewModel.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <memory>
#include <utility>

using orvtest::processUntil;
using troskar::WinTroskar;

namespace {

// Each test drives a real main window over a temporary folder: it writes its files, calls open(),
// sets filter flags and fields, calls on_dadi(), processes events until finished() holds and then
// reads the labels and tool tips. The settings live in the global troskar::cfg, so SetUp narrows
// the text file extensions and TearDown puts them back. Files go in before open(), because open()
// selects the folder and waits for that selection.
class SearchFeedback : public orvtest::MainWindowTest
{
protected:
    // Leaves "txt" as the one text file extension, so that .md, .png and .lock files are refused
    // by the text filter; the expected counts below rest on this.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(useNewConfiguration());
        troskar::cfg.flagConfirmQuit = false;
        troskar::cfg.countThreads = 2;
        // The copy has to be taken before clear(), as TearDown has no other source for the old
        // set.
        savedExtensions = troskar::cfg.textFileExtensions;
        troskar::cfg.textFileExtensions.clear();
        troskar::cfg.textFileExtensions.insert(QStringLiteral("txt"));
    }

    // The extension set goes back before the base class takes down its part, so the global
    // settings do not carry this fixture's narrow set into other tests.
    void TearDown() override
    {
        troskar::cfg.textFileExtensions = savedExtensions;
        MainWindowTest::TearDown();
    }

    // Uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a pointer. A failed selection is reported, but the window is still
    // handed to the test.
    WinTroskar* open()
    {
        WinTroskar* w = openWindow(QString(), QSize(1000, 600));
        EXPECT_TRUE(selectAndWait(w, dir.path()));
        return w;
    }

    // Tells the end of either kind of search. A content search ends in DADI_DONE, but a name
    // search is back in DADI_IDLE when its list is ready, so the state alone would never report
    // it; page 2 of the stack stands for that end. The busy check comes first because the page or
    // state may still be that of an earlier search.
    static bool finished(WinTroskar* w)
    {
        return !w->isDadiBusy()
               && (w->searchFlow().state() == WinTroskar::DADI_DONE || w->stackDadi->currentIndex() == 2);
    }

    troskar::WinTroskarConfig::ExtensionSet savedExtensions;
};

} // namespace

// A refused expression is dealt with inside on_dadi(): the state is read right after the call,
// without processing events, and must still be DADI_IDLE. The reason is then followed through a
// wait, through a change of the text and into a good search.
TEST_F(SearchFeedback, BadExpressionShowsTheParsersReasonBesideTheFieldUntilItsTextChanges)
{
    write(QStringLiteral("a.txt"), "a needle\n");
    WinTroskar* w = open();
    ASSERT_NE(w->labelContentProblem, nullptr);
    struct Case
    {
        const char* text;
        bool regularExpression;
        // Looked for anywhere in the label, so a fragment such as "not 'q'" is enough.
        const char* reason;
    };
    // The text "a(" stands here twice: as plain terms the bracket is reported, as a regular
    // expression the other message comes. Character positions count from 1 in the text without its
    // leading blank: in " class=\"hljs-p" the quote is character 8 as typed, yet character 7 is
    // expected; in "abc\"" it is character 4.
    const Case cases[] = {
        {"a(", false, "A bracket ( is not closed"},
        {"license warranty", false, "Two terms need an operator between them"},
        {"x{q}", false, "not 'q'"},
        {"a | \"\"", false, "The quotes \"\" hold no text"},
        {"a(", true, "The regular expression cannot be read:"},
        // a quote that is never closed: refused, not searched as what is left of the text
        {"\"abc", false, "The double quote at character 1 is not closed"},
        {"\"abc def", false, "The double quote at character 1 is not closed"},
        {"abc\"", false, "The double quote at character 4 is not closed"},
        {" class=\"hljs-p", false, "The double quote at character 7 is not closed"},
        // what cannot be read as written: never a false "Nothing found", never another search
        {"& GPL", false, "The operator & needs a term on both sides"},
        {"GPL ~", false, "The operator ~ needs a term on both sides"},
        {"error & | GPL", false, "The operators & | stand in a row"},
        {"~~e", false, "The operators ~ ~ stand in a row"},
        {") error (", false, "A closing bracket ) has no ( before it"},
        {"( )", false, "The brackets ( ) hold nothing"},
        {"error & (GPL | )", false, "The operator | needs a term on both sides"},
        {"GPL{", false, "The option list { after 'GPL' is not closed"},
        {"{w}", false, "An option list { } must follow its term"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        w->filterFlags.set_flags(WinTroskar::FLAG_CONTENT, true);
        // Set for each row, since the mode decides which of the two parsers' messages is due.
        w->regEx = c.regularExpression;
        w->comboContent->setEditText(QString::fromUtf8(c.text));
        w->on_dadi();
        EXPECT_EQ(w->searchFlow().state(), static_cast<unsigned int>(WinTroskar::DADI_IDLE));
        EXPECT_TRUE(w->labelContentProblem->isVisible());
        EXPECT_TRUE(w->labelContentProblem->text().startsWith(QStringLiteral("Expression error: ")))
            << w->labelContentProblem->text().toStdString();
        EXPECT_TRUE(w->labelContentProblem->text().contains(QString::fromUtf8(c.reason)))
            << w->labelContentProblem->text().toStdString();
        // it stays while nothing changes, and goes with the first change of the text
        QTest::qWait(700);
        // The 700 ms before this line let timers and queued events run, so a reason wiped by a
        // late refresh of the form would be noticed here.
        EXPECT_FALSE(w->labelContentProblem->text().isEmpty());
        // One blank at the end does not mend the expression, but it is a change of the text. The
        // label is read without processing events in between, so it has to be cleared within the
        // change itself.
        w->comboContent->setEditText(QString::fromUtf8(c.text) + QLatin1Char(' '));
        EXPECT_TRUE(w->labelContentProblem->text().isEmpty());
    }
    // a good expression after a bad one searches and shows no reason
    w->regEx = false;
    w->comboContent->setEditText(QStringLiteral("needle"));
    w->on_dadi();
    ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));
    // The state is checked on its own because finished() would also accept page 2 of the stack.
    EXPECT_EQ(w->searchFlow().state(), static_cast<unsigned int>(WinTroskar::DADI_DONE));
    EXPECT_TRUE(w->labelContentProblem->text().isEmpty());
}

// The tip has to follow the regEx switch both ways. Nothing but the assignment stands between the
// reads, so the assignment alone must be enough to change the tip.
TEST_F(SearchFeedback, ContentToolTipTeachesTheExpressionLanguage)
{
    WinTroskar* w = open();
    const QString simple = w->comboContent->toolTip();
    for (const char* part : {"&", "|", "~", "(", "\"", "{i}", "{w}", "File", "Paragraph", "in one line", "Sentence",
                             "regular expressions"})
        EXPECT_TRUE(simple.contains(QString::fromUtf8(part))) << part << " missing in:\n" << simple.toStdString();
    w->regEx = true;
    EXPECT_NE(w->comboContent->toolTip(), simple);
    EXPECT_TRUE(w->comboContent->toolTip().contains(QStringLiteral("err(or|no)")));
    w->regEx = false;
    // Going back must give the very same text, not merely one that differs from the tip for
    // regular expressions.
    EXPECT_EQ(w->comboContent->toolTip(), simple);
}

// Four files are searched, of which a.txt alone passes the text filter, so that filter by itself
// leaves out three. A file is counted under one filter row even if several refuse it, which keeps
// the counts of the parts adding up to the total.
TEST_F(SearchFeedback, EndLabelSaysHowManyFilesTheFilterLeftOutAndNamesIt)
{
    write(QStringLiteral("a.txt"), "license\n");
    write(QStringLiteral("b.md"), "license\n");
    write(QStringLiteral("one.png"), "license\n");
    write(QStringLiteral("sub/two.png"), "png\n");
    WinTroskar* w = open();
    struct Case
    {
        const char* name;
        unsigned int flags;
        const char* pattern;
        const char* content;
        // For a content search this is compared with the end of the line only, since its beginning
        // holds changing figures; for a name search it is the whole line. Empty means that no
        // filter may be mentioned.
        const char* expected; // the tool tip's end
        const char* brief;    // the line's end
    };
    constexpr unsigned int text = WinTroskar::FLAG_TEXT_FILES;
    constexpr unsigned int content = WinTroskar::FLAG_CONTENT;
    constexpr unsigned int pattern = WinTroskar::FLAG_PATTERN;
    // In "names, text files only" the text filter refuses b.md, one.png and sub/two.png, which
    // makes 3, although the pattern "*.png" would take two of them. a.txt passes the text filter
    // and fails the pattern, which makes 1, so 4 are left out and none match. In the third row
    // "a*" refuses the same three files as the text filter, and so the pattern is not named.
    const Case cases[] = {
        {"content, text files only", content | text, "", "license", ", 3 files left out by the filter: Text Files only",
         ", 3 left out: Text Files only"},
        {"content, every file", content, "", "license", "", ""},
        // each file under the first row that refused it
        {"content, text files only and a pattern", content | text | pattern, "a*", "license",
         ", 3 files left out by the filter: Text Files only", ", 3 left out: Text Files only"},
        {"content, a pattern only", content | pattern, "a*", "license",
         ", 3 files left out by the filter: File Name Pattern", ", 3 left out: File Name Pattern"},
        {"names, text files only", pattern | text, "*.png", "",
         "files: total:4, files match:0, 4 files left out by the filter: Text Files only (3), File Name Pattern (1)",
         "files: total:4, files match:0, 4 left out: Text Files only, File Name Pattern"},
        {"names, every file", pattern, "*.png", "",
         "files: total:4, files match:2, 2 files left out by the filter: File Name Pattern",
         "files: total:4, files match:2, 2 left out: File Name Pattern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No filter of the case before may stay on: the second row expects nothing left out
        // directly after a row that used the text filter.
        w->on_escape_key();
        w->filterFlags.set_flags(c.flags, true);
        w->comboPattern->setEditText(QString::fromUtf8(c.pattern));
        w->comboContent->setEditText(QString::fromUtf8(c.content));
        w->on_dadi();
        ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));
        // the tool tip holds the line in full, the line the count and the filters' names
        if (c.flags & content) {
            // A content search reports in labelDadiContents_result, a name search in
            // labelScanDir_result, so the flags of the case decide which pair of texts is read.
            const QString details = w->labelDadiContents_result->toolTip();
            const QString label = w->labelDadiContents_result->text();
            if (*c.expected) {
                EXPECT_TRUE(details.endsWith(QString::fromUtf8(c.expected))) << details.toStdString();
                EXPECT_TRUE(label.endsWith(QString::fromUtf8(c.brief))) << label.toStdString();
            } else {
                EXPECT_FALSE(details.contains(QStringLiteral("left out"))) << details.toStdString();
                // With no filter to name there is nothing to shorten, and so the line and its tip
                // have to be equal.
                EXPECT_EQ(label, details);
            }
        } else {
            // The line of a name search holds counts but no time, so it can be compared in full.
            EXPECT_EQ(w->labelScanDir_result->toolTip(), QString::fromUtf8(c.expected));
            EXPECT_EQ(w->labelScanDir_result->text(), QString::fromUtf8(c.brief));
        }
    }
}

// Each folder is built for one question: "lock" holds a single file that two filters refuse, "one"
// a text file beside a picture, and "two" has one file for each of two filters to refuse.
TEST_F(SearchFeedback, EndLabelNamesOnlyTheFiltersThatLeftFilesOutAndCountsOneFileAsOne)
{
    write(QStringLiteral("lock/x.lock"), "x\n");
    write(QStringLiteral("one/n.txt"), "needle\n");
    write(QStringLiteral("one/m.png"), "needle\n");
    write(QStringLiteral("two/small.txt"), "n\n");
    write(QStringLiteral("two/big.txt"), QByteArray(100, 'n'));
    write(QStringLiteral("two/s.png"), "n");
    WinTroskar* w = open();
    struct Case
    {
        const char* name;
        const char* folder;
        unsigned int flags;
        const char* pattern;
        const char* content;
        const char* expected;
    };
    constexpr unsigned int text = WinTroskar::FLAG_TEXT_FILES;
    constexpr unsigned int content = WinTroskar::FLAG_CONTENT;
    constexpr unsigned int pattern = WinTroskar::FLAG_PATTERN;
    constexpr unsigned int size = WinTroskar::FLAG_SIZE;
    // In "two" the text filter refuses s.png, although its 1 byte would pass the size row. big.txt
    // with 100 bytes fails the bound of 10, and small.txt with 2 bytes is the one match. In "lock"
    // the file fails both rows and is told under the first, with "1 file" and not "1 files".
    const Case cases[] = {
        {"the only file, refused by both, under the first", "lock", pattern | text, "*.txt", "",
         "files: total:1, files match:0, 1 file left out by the filter: Text Files only"},
        {"one file left out by the text filter", "one", pattern | text, "*", "",
         "files: total:2, files match:1, 1 file left out by the filter: Text Files only"},
        {"each part its own files", "two", text | size, "", "",
         "files: total:3, files match:1, 2 files left out by the filter: Text Files only (1), File Size (1)"},
        {"content, one file left out", "one", content | text, "", "needle",
         ", 1 file left out by the filter: Text Files only"},
    };
    // The size row is filled in once for the whole loop. It takes part only in the case that has
    // FLAG_SIZE; the others show that a filled row without its flag is not named.
    w->comboSizeArea->select(orv::XFileFilter::BEFORE);
    w->editSize1->setText(QStringLiteral("10"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->on_escape_key();
        // The totals 1, 2 and 3 are those of the single folders, so a search over the wrong
        // selection would make the rest of the case meaningless; hence ASSERT.
        ASSERT_TRUE(selectAndWait(w, path(QString::fromUtf8(c.folder))));
        w->filterFlags.set_flags(c.flags, true);
        w->comboPattern->setEditText(QString::fromUtf8(c.pattern));
        w->comboContent->setEditText(QString::fromUtf8(c.content));
        w->on_dadi();
        ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));
        if (c.flags & content) {
            const QString details = w->labelDadiContents_result->toolTip();
            EXPECT_TRUE(details.endsWith(QString::fromUtf8(c.expected))) << details.toStdString();
        } else {
            EXPECT_EQ(w->labelScanDir_result->toolTip(), QString::fromUtf8(c.expected));
        }
    }
}

// The file is removed after the search but before its result is selected. Another result is shown
// first, so that text and hits left over from it would be seen.
TEST_F(SearchFeedback, ResultWhoseFileIsGoneShowsCannotOpenAndAnEmptyView)
{
    write(QStringLiteral("many.txt"), "needle\nneedle\nneedle\n");
    write(QStringLiteral("gone.txt"), "hay hay needle\n");
    WinTroskar* w = open();
    w->filterFlags.set_flags(WinTroskar::FLAG_CONTENT, true);
    w->comboContent->setEditText(QStringLiteral("needle"));
    w->on_dadi();
    ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));
    troskar::FileResultModel& m = w->panelResults->resultModel();
    ASSERT_EQ(m.rowCount(), 2);
    // The rows are picked by number further down, so their order is made sure of here.
    ASSERT_EQ(m.fromRow(0).fileName(), QStringLiteral("many.txt"));
    orv::PreviewAscii* text =
        dynamic_cast<orv::PreviewAscii*>(w->panelResults->previews()->previewByExtension(QStringLiteral("txt")));
    ASSERT_NE(text, nullptr);
    w->panelResults->table()->selectRow(0);
    // Three lines, as the final line break does not begin a fourth. This wait also makes certain
    // that the view is filled before the second result has to empty it.
    ASSERT_TRUE(processUntil([text]() { return text->get_XTextView().count_real_lines() == 3; }, 5000));

    ASSERT_TRUE(QFile::remove(path(QStringLiteral("gone.txt"))));
    // What follows is checked without processing events, so the view must be emptied and the
    // notice shown within the selection itself.
    w->panelResults->table()->selectRow(1);
    EXPECT_EQ(text->file_info().fileName(), QStringLiteral("gone.txt"));
    EXPECT_EQ(text->get_XTextView().getTextViewModel()->rowCount(), 0) << "nothing of the file shown before";
    const orv::dadi::XRamLayer* layer =
        text->get_XTextView().renderer.layerGroup.find_layer(orv::PreviewAscii::SEARCH_LAYER_DEFAULT);
    // The layer may not exist at all, which also means no hits; only an existing one has to be
    // empty.
    if (layer) {
        EXPECT_EQ(layer->size(), 0u) << "no hits over bytes of another file";
    }
    auto* notice = text->widget_preview()->findChild<QLabel*>(QStringLiteral("previewNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    // the whole text in the tip; the label's lines are cut to the preview's width, as a long
    // temporary path may be
    const QString told = QStringLiteral("cannot open: does not exist\n")
                         + QFileInfo(path(QStringLiteral("gone.txt"))).absoluteFilePath();
    EXPECT_EQ(notice->toolTip(), told);
    // The first line, which tells the reason, must be whole even where the path below it is cut.
    EXPECT_EQ(notice->text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("cannot open: does not exist"));
    // Either the label holds the full text or the cut is marked with an ellipsis (U+2026); a
    // silent cut fails.
    EXPECT_TRUE(notice->text() == told || notice->text().contains(QChar(0x2026))) << notice->text().toStdString();

    // a result that opens again clears the notice
    w->panelResults->table()->selectRow(0);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(text->get_XTextView().count_real_lines(), 3);
}

// The hot key that cycles the previews, pressed in the result table, shows the selected result in the
// next preview and comes round to the text again, as in the folder table.
TEST_F(SearchFeedback, CyclePreviewsKeySwitchesTheResultsPreviewFromTheResultTable)
{
    write(QStringLiteral("hit.txt"), "hay needle\n");
    WinTroskar* w = open();
    w->filterFlags.set_flags(WinTroskar::FLAG_CONTENT, true);
    w->comboContent->setEditText(QStringLiteral("needle"));
    w->on_dadi();
    ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));
    ASSERT_EQ(w->panelResults->resultModel().rowCount(), 1);
    troskar::XContainerPreviews* previews = w->panelResults->previews();
    // The cast gives null if another kind of preview serves "txt", and the next line then ends the
    // test before the pointer is used.
    auto* text = dynamic_cast<orv::PreviewAscii*>(previews->previewByExtension(QStringLiteral("txt")));
    ASSERT_NE(text, nullptr);
    w->panelResults->table()->selectRow(0);
    ASSERT_TRUE(processUntil([text]() { return text->get_XTextView().count_real_lines() == 1; }, 5000));
    // The starting point has to be the text preview, or else "another preview" and "round again"
    // below would prove nothing.
    ASSERT_EQ(previews->currentWidget(), text->widget_preview());

    w->panelResults->table()->setFocus();
    w->key_cycle_previews(w->panelResults->table());
    EXPECT_NE(previews->currentWidget(), text->widget_preview()) << "the preview stays text";
    const troskar::ContextPreviews& context = w->panelResults->previewContext();
    // With fewer than two previews in the cycle the key could not lead away from the text.
    ASSERT_GE(context.cycleList().size(), 2u);
    EXPECT_EQ(context.currentFile().fileName(), QStringLiteral("hit.txt"));
    // One step has been made already, so i begins at 1 and at most size() steps are made in all:
    // with three previews, the one above and two here. The key is now sent with the table's
    // viewport, which has to count as the result table too.
    for (size_t i = 1; i < context.cycleList().size() && previews->currentWidget() != text->widget_preview(); ++i)
        w->key_cycle_previews(w->panelResults->table()->viewport());
    EXPECT_EQ(previews->currentWidget(), text->widget_preview()) << "round to the text again";
}

// The window is opened before the German table is put in place, so the reason has to be translated
// when the expression is refused, not when the window is built.
TEST_F(SearchFeedback, ParsersReasonIsShownInTheWindowsLanguage)
{
    write(QStringLiteral("a.txt"), "say \"abc\n");
    WinTroskar* w = open();
    // the program's own language table, in German, for this test only
    struct TableInUse
    {
        // Both globals are kept before they are replaced. As this is an object and not a pair of
        // statements, they also go back when an ASSERT leaves the test early.
        TableInUse() : old(orv::XTools::nGUI), oldLang(orv::XTools::lang)
        {
            orv::XTools::nGUI = orv::XNode::parseFile(QStringLiteral(":/tro/lang/lang.xml"));
            orv::XTools::lang = QStringLiteral("de");
        }
        ~TableInUse()
        {
            // nGUI still points to the table parsed in the constructor, so that one is deleted,
            // before the pointer to the old one overwrites it.
            delete orv::XTools::nGUI;
            orv::XTools::nGUI = old;
            orv::XTools::lang = oldLang;
        }
        orv::XNode* old;
        QString oldLang;
    } table;
    ASSERT_NE(orv::XTools::nGUI, nullptr);
    // Compared with the start of the label, so a row may stop in the middle of a sentence, as the
    // one for "x{q}" does.
    const std::pair<const char*, const char*> cases[] = {
        {"\"abc", "Fehler im Ausdruck: Das Anführungszeichen bei Zeichen 1 ist nicht geschlossen"},
        {"a b", "Fehler im Ausdruck: Zwischen zwei Begriffen steht ein Operator: schreiben Sie a & b (beide)"},
        {"GPL-2.0+", "Fehler im Ausdruck: Die Zeichen + , ! trennen Wörter: um GPL-2.0+ zu suchen, setzen Sie es in "
                     "Anführungszeichen: \"GPL-2.0+\""},
        {"(a", "Fehler im Ausdruck: Eine Klammer ( ist nicht geschlossen"},
        {"x{q}", "Fehler im Ausdruck: In { } dürfen nur i (jede Schreibung)"},
        {"~~e", "Fehler im Ausdruck: Die Operatoren ~ ~ stehen hintereinander"},
        {"GPL &", "Fehler im Ausdruck: Der Operator & braucht auf beiden Seiten einen Begriff"},
        {"()", "Fehler im Ausdruck: Die Klammern ( ) sind leer"},
        {"GPL{", "Fehler im Ausdruck: Die Optionsliste { nach 'GPL' ist nicht geschlossen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        w->filterFlags.set_flags(WinTroskar::FLAG_CONTENT, true);
        w->comboContent->setEditText(QString::fromUtf8(c.first));
        w->on_dadi();
        EXPECT_EQ(w->searchFlow().state(), static_cast<unsigned int>(WinTroskar::DADI_IDLE));
        EXPECT_TRUE(w->labelContentProblem->text().startsWith(QString::fromUtf8(c.second)))
            << w->labelContentProblem->text().toStdString();
    }
}

// The history is offered below a field while typing; Return searches what was typed, in its case.
TEST_F(SearchFeedback, ReturnSearchesTheTypedTextNotAnItemOfTheHistory)
{
    write(QStringLiteral("a.txt"), "error\n");
    write(QStringLiteral("b.rst"), "x\n");
    WinTroskar* w = open();
    // Key presses go to the widget with the focus, which needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    struct Case
    {
        unsigned int flag;
        const char* history; // searched first
        const char* typed;
        bool offered; // the history's item is listed below the field
    };
    // The item is offered when the typed text is its beginning in the same case: "erro" and "*.r"
    // bring up the list, "ERRO" and "*.RS" do not. "ERROR" differs from the item in case alone and
    // still has to be searched as typed.
    const Case cases[] = {
        {WinTroskar::FLAG_CONTENT, "error", "e", true},      {WinTroskar::FLAG_CONTENT, "error", "ERRO", false},
        {WinTroskar::FLAG_CONTENT, "error", "ERROR", false}, {WinTroskar::FLAG_CONTENT, "error", "erro", true},
        {WinTroskar::FLAG_PATTERN, "*.rst", "*.r", true},    {WinTroskar::FLAG_PATTERN, "*.rst", "*.RS", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const bool content = c.flag == WinTroskar::FLAG_CONTENT;
        orv::XComboBox* combo = content ? w->comboContent : w->comboPattern;
        // Reads the filter the last search was started with, not the field, so a history item put
        // in place of the typed text on the way to the search would show.
        const auto searched = [w, content]() {
            const orv::dadi::XFilter& f = w->searchFlow().filter();
            return content ? f.contentFilter.dadiString : f.fileFilter.pattern(false);
        };
        w->on_escape_key();
        w->filterFlags.set_flags(c.flag, true);
        combo->setEditText(QString::fromUtf8(c.history));
        w->on_dadi();
        ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));
        ASSERT_EQ(searched(), QString::fromUtf8(c.history));
        w->on_escape_key();

        // typed as a user types: the keys go where the focus (or an open list) is
        combo->setFocus();
        ASSERT_TRUE(processUntil([combo]() { return combo->hasFocus(); }, 5000));
        combo->lineEdit()->clear();
        QTest::keyClicks(nullptr, QString::fromUtf8(c.typed));
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.typed)) << "nothing filled in";
        // Null when no popup is open, and also when the open popup is not an item view.
        auto* list = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
        EXPECT_EQ(list != nullptr, c.offered);
        if (list) {
            EXPECT_EQ(list->model()->rowCount(), 1);
            EXPECT_EQ(list->model()->index(0, 0).data().toString(), QString::fromUtf8(c.history));
        }
        // The cast picks the overload for widgets; a bare nullptr would fit the one for windows as
        // well.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        ASSERT_TRUE(processUntil([w]() { return finished(w); }, 30000));
        EXPECT_EQ(searched(), QString::fromUtf8(c.typed));
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.typed));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list closed";
    }
}
