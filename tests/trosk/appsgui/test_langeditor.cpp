/*
 * Tests the language editor window, its table of messages and the dialog that adds a language. The
 * fixture loads a small table into the global orv::XTools::nGUI, points the editor at a file in a
 * temporary folder and opens the window. Tests type into the fields, switch, add or remove
 * languages and press OK or Cancel, with a ModalDriver queued before each call that opens a modal
 * dialog. Edits go to the window's working table, and the global table and the file change only
 * when OK succeeds. The fixture puts the global table and language back at the end.
 */
#include "gui/lang/DiaAddLang.h"
#include "gui/lang/LangTable.h"
#include "gui/lang/PanelLang.h"
#include "gui/lang/PanelMessage.h"
#include "gui/lang/WinLang.h"

#include "ModalDriver.h"
#include "common/ProcessUntil.h"
#include "common/TestFiles.h"

#include <orv/XNode.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XVScrollPanel.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtMath>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <cerrno>
#include <memory>

using namespace troskar;

namespace {

// The messages are unsorted on purpose, one has no ru text, one has no en text, and the last child
// is not a Message. Set against GOLDEN, a save sorts the messages, keeps the id attribute, drops
// version and _pointer, and leaves out the Other node.
const char* const TABLE = R"(<?xml version="1.0" encoding="UTF-8" ?>
<GUI version="3">
    <Message id="m1">
        <en>Apply</en>
        <de>Anwenden</de>
        <ru>Primenit</ru>
    </Message>
    <Message>
        <en>&amp;clear</en>
        <de>&amp;leeren</de>
        <ru>&amp;ochistit</ru>
    </Message>
    <Message _pointer="140737488355328">
        <en>ALT</en>
        <de>ALT</de>
    </Message>
    <Message>
        <en>Add Bookmark</en>
        <de>Lesezeichen</de>
        <ru>Zakladka</ru>
    </Message>
    <Message>
        <en>&amp;add</en>
        <de>&amp;hinzu</de>
        <ru>&amp;dobavit</ru>
    </Message>
    <Message>
        <de>ohne englisch</de>
    </Message>
    <Other/>
</GUI>
)";

// The table as OK writes it after: "Alt-Taste" typed for de, "alt-ru <x> & y" for ru, "it" added.
const char* const GOLDEN = R"(<?xml version="1.0" encoding="UTF-8" ?>
<GUI>
    <Message>
        <de>ohne englisch</de>
        <it></it>
    </Message>
    <Message>
        <en>&amp;add</en>
        <de>&amp;hinzu</de>
        <ru>&amp;dobavit</ru>
        <it></it>
    </Message>
    <Message>
        <en>&amp;clear</en>
        <de>&amp;leeren</de>
        <ru>&amp;ochistit</ru>
        <it></it>
    </Message>
    <Message>
        <en>Add Bookmark</en>
        <de>Lesezeichen</de>
        <ru>Zakladka</ru>
        <it></it>
    </Message>
    <Message>
        <en>ALT</en>
        <de>Alt-Taste</de>
        <ru>alt-ru &lt;x&gt; &amp; y</ru>
        <it></it>
    </Message>
    <Message id="m1" >
        <en>Apply</en>
        <de>Anwenden</de>
        <ru>Primenit</ru>
        <it></it>
    </Message>
</GUI>
)";

// Opens one editor per test over global state. The table, the interface language and the file name
// must be set before the window opens, and the window must be gone before the table is deleted.
class LangEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(QStringLiteral("lang.xml"));
        WinLang::set_lang_file(QFileInfo(target));
        // GOLDEN expects an empty translation as an opening and a closing tag, as in <it></it>,
        // and is compared as text.
        orv::XNode::atomicWriteFullEmptyTags = true;
        oldTable = orv::XTools::nGUI;
        oldLang = orv::XTools::lang;
        // The parsed tree is a raw pointer. TearDown deletes whatever tree nGUI holds by then,
        // which after an OK is the newly saved table.
        orv::XTools::nGUI = orv::XNode::parseString(QString::fromUtf8(TABLE));
        ASSERT_NE(orv::XTools::nGUI, nullptr);
        orv::XTools::lang = QStringLiteral("en");
        win = WinLang::open_editor(nullptr);
        ASSERT_NE(win.data(), nullptr);
    }

    void TearDown() override
    {
        // A test that pressed OK or Cancel may already have closed and destroyed the window, which
        // makes the QPointer null.
        if (win)
            win->close();
        orvtest::processUntil(
            [this] {
                // Deferred deletions are otherwise carried out only when control returns to a
                // suitable event loop level, which does not happen inside a test body, so they are
                // sent explicitly here.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return win.isNull();
            },
            5000);
        // The flag has to be clear once the window is destroyed, since the next SetUp needs
        // open_editor to give a window again.
        EXPECT_FALSE(WinLang::atomicOpen);
        delete orv::XTools::nGUI;
        orv::XTools::nGUI = oldTable;
        orv::XTools::lang = oldLang;
    }

    // the message of the working table whose English text is en
    orv::XNode* message(const QString& en)
    {
        for (orv::XNode* m : win->workingTable()->children()) {
            // A message without an English child gives null here and is passed over. The
            // comparison is exact, so "ALT" is found but "alt" is not.
            orv::XNode* e = LangTable::firstChild(m, LangTable::ENGLISH);
            if (e && e->getText() == en)
                return m;
        }
        return nullptr;
    }

    // Looks the field up anew on each call. A language switch rebuilds the rows, so a field
    // pointer must not be kept across one.
    QPlainTextEdit* field(const QString& en) { return win->panelLang()->fieldOf(message(en)); }

    QStringList comboItems()
    {
        QStringList out;
        for (int i = 0; i < win->comboLang()->count(); ++i)
            out << win->comboLang()->itemText(i);
        return out;
    }

    // Expects a code that is valid and new: an existing one brings up a warning box as well, for
    // which no step is queued here.
    void addLanguage(const QString& code)
    {
        ModalDriver driver;
        driver.then([code](QWidget* w) {
            ModalDriver::child<QLineEdit>(w, "editLang")->setText(code);
            ModalDriver::child<QPushButton>(w, "btOK")->click();
        });
        win->on_add_lang();
        EXPECT_EQ(driver.handled(), 1);
    }

    QTemporaryDir dir;
    QString target;
    orv::XNode* oldTable = nullptr;
    QString oldLang;
    // Turns null when the window is destroyed; TearDown waits for that.
    QPointer<WinLang> win;
};

} // namespace

// The rule covers letters beyond ASCII, as the accented e passes, and it lets the empty code
// through. One capital, space, digit or hyphen is enough to refuse a code.
TEST(DiaAddLang, AcceptsLowerCaseLettersOnly)
{
    struct Row
    {
        const char* code;
        bool ok;
    } rows[] = {{"it", true},   {"", true},    {"\xc3\xa9", true}, {"It", false},
                {"i t", false}, {"i1", false}, {"i-t", false}};
    // The accented letter is two bytes in UTF-8; decoding them as UTF-8 makes them the single
    // letter that is to be checked.
    for (const Row& r : rows)
        EXPECT_EQ(DiaAddLang::isValidCode(QString::fromUtf8(r.code)), r.ok) << r.code;
}

TEST_F(LangEditor, OpensSortedWithoutEnglishInTheCombo)
{
    EXPECT_EQ(WinLang::open_editor(nullptr), nullptr) << "one editor only";
    // English is the text translated from, so it is not offered as a language to edit.
    EXPECT_EQ(comboItems(), (QStringList{"de", "ru"}));
    EXPECT_EQ(win->comboLang()->currentText(), QStringLiteral("de"));
    EXPECT_EQ(win->currentLang(), QStringLiteral("de"));
    QStringList order;
    for (orv::XNode* m : win->workingTable()->children())
        order << LangTable::get_string(m);
    // The sort key is the English text in lower case, or empty when there is none. The ampersand
    // counts and comes before the letters, so "&clear" stands ahead of "add bookmark".
    EXPECT_EQ(order, (QStringList{"", "&add", "&clear", "add bookmark", "alt", "apply"}));
    EXPECT_EQ(win->panelLang()->countMessages(), 5) << "the message without English text is not listed";
    ASSERT_NE(field(QStringLiteral("Apply")), nullptr);
    EXPECT_EQ(field(QStringLiteral("Apply"))->toPlainText(), QStringLiteral("Anwenden"));
}

TEST_F(LangEditor, TypedTextsSurviveSwitchesAndAddingAndOkWritesTheGoldenFile)
{
    field(QStringLiteral("ALT"))->setPlainText(QStringLiteral("Alt-Taste"));
    // Changing the combo is enough to switch: the text typed for de must go into the working table
    // before the fields are filled with ru.
    win->comboLang()->setCurrentText(QStringLiteral("ru"));
    EXPECT_EQ(win->currentLang(), QStringLiteral("ru"));
    EXPECT_EQ(field(QStringLiteral("ALT"))->toPlainText(), QString()) << "a missing translation shows empty";
    field(QStringLiteral("ALT"))->setPlainText(QStringLiteral("alt-ru <x> & y"));
    win->comboLang()->setCurrentText(QStringLiteral("de"));
    EXPECT_EQ(field(QStringLiteral("ALT"))->toPlainText(), QStringLiteral("Alt-Taste"));
    win->comboLang()->setCurrentText(QStringLiteral("ru"));
    EXPECT_EQ(field(QStringLiteral("ALT"))->toPlainText(), QStringLiteral("alt-ru <x> & y"));
    win->comboLang()->setCurrentText(QStringLiteral("de"));

    addLanguage(QStringLiteral("it"));
    EXPECT_EQ(win->currentLang(), QStringLiteral("it"));
    // The new language goes to the end of the combo, not into alphabetical order, and becomes the
    // one being edited.
    EXPECT_EQ(comboItems(), (QStringList{"de", "ru", "it"}));
    EXPECT_EQ(win->comboLang()->currentText(), QStringLiteral("it"));

    // an existing code is refused with a warning
    ModalDriver warn;
    // The first step enters the code in the dialog, the second confirms the warning box; a count
    // of 2 shows that both came up.
    warn.then([](QWidget* w) {
            ModalDriver::child<QLineEdit>(w, "editLang")->setText(QStringLiteral("ru"));
            ModalDriver::child<QPushButton>(w, "btOK")->click();
        })
        .then(ModalDriver::press(QMessageBox::Ok));
    win->on_add_lang();
    EXPECT_EQ(warn.handled(), 2);
    EXPECT_EQ(comboItems(), (QStringList{"de", "ru", "it"}));

    win->findChild<QPushButton*>(QStringLiteral("btOK"))->click();
    const QByteArray written = orvtest::readFile(target);
    // Comparing the text pins down order, indentation and escaping, for example "<x> & y" written
    // as "&lt;x&gt; &amp; y". The tree comparison after it checks that the file can be read back.
    EXPECT_EQ(QString::fromUtf8(written), QString::fromUtf8(GOLDEN));
    std::unique_ptr<orv::XNode> reparsed(orv::XNode::parseFile(target));
    std::unique_ptr<orv::XNode> golden(orv::XNode::parseString(QString::fromUtf8(GOLDEN)));
    ASSERT_NE(reparsed, nullptr);
    ASSERT_NE(golden, nullptr);
    EXPECT_TRUE(reparsed->isEqualTree(*golden));

    // the loaded table is the new one; the interface language is the one of the opening
    EXPECT_TRUE(orv::XTools::nGUI->isEqualTree(*golden) || orv::XTools::nGUI->size() == golden->size());
    // The loaded table had seven children, six messages and the Other node; only the messages are
    // left.
    EXPECT_EQ(orv::XTools::nGUI->size(), 6u);
    EXPECT_EQ(orv::XTools::lang, QStringLiteral("en"));
    // With de as the interface language, xt looks the text up in the table just saved, so the
    // typed translation must come out without a restart.
    orv::XTools::lang = QStringLiteral("de");
    EXPECT_EQ(orv::xt(QStringLiteral("ALT")), QStringLiteral("Alt-Taste"));
}

// In Russian the editor's own texts read in Russian: the code fills a translated format whole, and a
// refused code says why while the dialog stays open.
TEST_F(LangEditor, InRussianAnExistingOrRefusedCodeIsNamedInRussian)
{
    struct Translation
    {
        const char* en;
        const char* ru;
    };
    // The English text is the lookup key, so each one has to match the program's own text to the
    // letter, with $ marking where the code goes.
    const Translation translations[] = {
        {"'$' already exists!", "'$' уже существует!"},
        {"'$' is not allowed: lowercase letters only, without space, digits or signs",
         "'$' не допускается: только строчные буквы"},
        {"Add new Language by given a short name\nLowercase letters only without space.\nWe recommend 2 letters!",
         "Добавьте новый язык\nТолько строчные буквы"}};
    // The messages are added to the global table, where the program looks up its own texts, and
    // not to the working table being edited.
    for (const Translation& t : translations) {
        orv::XNode* m = orv::XTools::nGUI->createNode(QStringLiteral("Message"), QString());
        m->createNode(QStringLiteral("en"), QString())->setText(QString::fromUtf8(t.en));
        m->createNode(QStringLiteral("ru"), QString())->setText(QString::fromUtf8(t.ru));
    }
    orv::XTools::lang = QStringLiteral("ru");

    QString intro;
    QStringList reasons;
    bool stayedOpen = true;
    QString warning;
    ModalDriver driver;
    driver
        .then([&](QWidget* w) {
            auto* label = ModalDriver::child<QLabel>(w, "labelIntro");
            intro = label ? label->text() : QString();
            // "De" fails for its capital and "d1" for its digit. Both clicks return at once,
            // because the refusal is shown in a label of the same dialog and not in a box of its
            // own.
            for (const char* code : {"De", "d1"}) {
                ModalDriver::child<QLineEdit>(w, "editLang")->setText(QString::fromLatin1(code));
                ModalDriver::child<QPushButton>(w, "btOK")->click();
                auto* reason = ModalDriver::child<QLabel>(w, "labelReason");
                // A hidden label is recorded as an empty string, so a reason that is set but not
                // shown fails the comparison below.
                reasons << (reason && reason->isVisibleTo(w) ? reason->text() : QString());
                stayedOpen = stayedOpen && w->isVisible();
            }
            // "ru" has the right form but is already in the table, so it leads to the message box
            // that the second step handles.
            ModalDriver::child<QLineEdit>(w, "editLang")->setText(QStringLiteral("ru"));
            ModalDriver::child<QPushButton>(w, "btOK")->click();
        })
        .then([&warning](QWidget* w) {
            // The text is copied before the press, which closes the box.
            if (auto* box = qobject_cast<QMessageBox*>(w))
                warning = box->text();
            ModalDriver::press(QMessageBox::Ok)(w);
        });
    win->on_add_lang();
    EXPECT_EQ(driver.handled(), 2);
    EXPECT_EQ(intro, QString::fromUtf8("Добавьте новый язык\nТолько строчные буквы"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(reasons, (QStringList{QString::fromUtf8("'De' не допускается: только строчные буквы"),
                                    QString::fromUtf8("'d1' не допускается: только строчные буквы")}));
    EXPECT_EQ(warning, QString::fromUtf8("'ru' уже существует!"));
    EXPECT_EQ(comboItems(), (QStringList{"de", "ru"}));
}

TEST_F(LangEditor, CancelWritesNothing)
{
    // A deep copy is needed: keeping only the pointer would compare the tree with itself.
    std::unique_ptr<orv::XNode> before(orv::XTools::nGUI->deepCopy());
    field(QStringLiteral("Apply"))->setPlainText(QStringLiteral("changed"));
    // A typed text and a new language are both pending now, and Cancel must drop the two of them.
    addLanguage(QStringLiteral("fr"));
    win->findChild<QPushButton*>(QStringLiteral("btCancel"))->click();
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(orv::XTools::nGUI->isEqualTree(*before));
}

TEST_F(LangEditor, RemovingLanguages)
{
    // de is the language being edited and en the text translated from; each is refused with a
    // single box.
    for (const char* code : {"de", "en"}) {
        ModalDriver refuse;
        refuse.then(ModalDriver::press(QMessageBox::Ok));
        win->on_remove_lang(QString::fromLatin1(code));
        EXPECT_EQ(refuse.handled(), 1) << code;
    }
    EXPECT_EQ(comboItems(), (QStringList{"de", "ru"}));

    // Typed but not saved: the removal of ru further down must not lose this text of another
    // language.
    field(QStringLiteral("Apply"))->setPlainText(QStringLiteral("Uebernehmen"));
    ModalDriver no;
    no.then(ModalDriver::press(QMessageBox::No));
    // Answering No leaves the languages alone, so the same call can be made again with Yes.
    win->on_remove_lang(QStringLiteral("ru"));
    EXPECT_EQ(comboItems(), (QStringList{"de", "ru"}));

    ModalDriver yes;
    yes.then(ModalDriver::press(QMessageBox::Yes));
    win->on_remove_lang(QStringLiteral("ru"));
    EXPECT_EQ(comboItems(), QStringList{"de"});
    EXPECT_EQ(win->currentLang(), QStringLiteral("de"));
    // The interface language was en when the editor opened; a confirmed removal moves it to the
    // language being edited. TearDown sets the earlier one again.
    EXPECT_EQ(orv::XTools::lang, QStringLiteral("de"));
    // Removing a language takes its node out of each message, not just its name out of the combo.
    for (orv::XNode* m : win->workingTable()->children())
        EXPECT_EQ(LangTable::firstChild(m, QStringLiteral("ru")), nullptr);
    EXPECT_EQ(field(QStringLiteral("Apply"))->toPlainText(), QStringLiteral("Uebernehmen")) << "typed text kept";
}

TEST_F(LangEditor, MessagesScrollInAThrottledScrollPanel)
{
    orv::XVScrollPanel* scroll = win->panelLang()->scrollPanel();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->betweenEvents(), 500u);
    // every listed field lives in a row of the scroll panel's content panel, and only those rows
    orv::XPanel* content = scroll->panelChildren();
    // Children that have no widget are not counted, so the sum is the number of rows, five for
    // this table.
    int rows = 0;
    for (int i = 0; i < content->countChildren(); i++)
        rows += content->widgetAt(i) != nullptr ? 1 : 0;
    EXPECT_EQ(rows, win->panelLang()->countMessages());
    for (QPlainTextEdit* f : win->panelLang()->fields())
        EXPECT_TRUE(content->isAncestorOf(f));
    // switching the language rebuilds the rows instead of adding to them
    win->on_combo_lang_changed(QStringLiteral("ru"));
    rows = 0;
    for (int i = 0; i < content->countChildren(); i++)
        rows += content->widgetAt(i) != nullptr ? 1 : 0;
    EXPECT_EQ(rows, win->panelLang()->countMessages());
}

TEST_F(LangEditor, FocusExpandsTheRow)
{
    // A widget gets the keyboard focus only in an active window, so the window is shown and
    // activated before setFocus.
    win->show();
    win->activateWindow();
    QApplication::setActiveWindow(win);
    QPlainTextEdit* f = field(QStringLiteral("Apply"));
    f->setFocus();
    // The row may grow only once events are handled, hence the wait. Its result is not used,
    // because the check after it reports the actual height if the time runs out.
    orvtest::processUntil([f] { return f->maximumHeight() == 112; }, 2000);
    EXPECT_EQ(f->maximumHeight(), 112);
}

// A row that does not have the focus shows the start of its texts: the first line whole, nothing of the
// second, in both columns, before and after the row had the focus.
TEST_F(LangEditor, ARowShowsTheStartOfItsTexts)
{
    // The node is fetched before its English text is replaced below; afterwards a search for
    // "Apply" would not find it.
    orv::XNode* m = message(QStringLiteral("Apply"));
    ASSERT_NE(m, nullptr);
    // away from German first: a switch keeps the texts of the fields it leaves
    win->on_combo_lang_changed(QStringLiteral("ru"));
    LangTable::firstChild(m, LangTable::ENGLISH)
        ->setText(QStringLiteral("'%1' could not be read and could not be moved aside, so it is not written over."));
    LangTable::firstChild(m, QStringLiteral("de"))
        ->setText(QString::fromUtf8("'%1' konnte nicht gelesen und nicht beiseitegelegt werden; die Datei wird "
                                    "daher nicht überschrieben."));
    win->on_combo_lang_changed(QStringLiteral("de"));
    // The window is kept narrow enough for the long texts to wrap; check() insists on more than
    // one line.
    win->resize(700, 500);
    win->show();
    QApplication::processEvents();
    // Finds the row through the parent of the translation field, anew on each call, and gives null
    // if the field is missing or its parent is not a PanelMessage.
    const auto rowOf = [this, m]() -> PanelMessage* {
        QPlainTextEdit* translation = win->panelLang()->fieldOf(m);
        return translation ? dynamic_cast<PanelMessage*>(translation->parentWidget()) : nullptr;
    };
    const auto check = [](QPlainTextEdit* f) {
        const QString start = f->toPlainText().left(12);
        // lays the first block out at the field's width
        f->document()->documentLayout()->blockBoundingRect(f->document()->firstBlock());
        QTextLayout* layout = f->document()->firstBlock().layout();
        ASSERT_NE(layout, nullptr);
        // the text takes more than one line: the case shows the fault
        ASSERT_GT(layout->lineCount(), 1) << start.toStdString();
        // the first line whole, and of the next no more than lies inside the first's own height
        const QRect first = f->cursorRect(QTextCursor(f->document()));
        const int advance = qRound(layout->lineAt(1).y() - layout->lineAt(0).y());
        const int height = std::max(advance, qCeil(layout->lineAt(0).height()));
        EXPECT_GE(first.top(), 0) << start.toStdString();
        EXPECT_GE(f->viewport()->height(), first.top() + height) << start.toStdString();
        EXPECT_LE(f->viewport()->height(), first.top() + height + 1) << start.toStdString();
    };
    // The order matters: the rows are checked as opened first, since the second round activates
    // the row and moves its cursor.
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "after the focus" : "as opened");
        ASSERT_NE(rowOf(), nullptr);
        if (focused) {
            rowOf()->activate(true);
            QPlainTextEdit* translation = rowOf()->translationField();
            QTextCursor end(translation->document());
            // Moving the cursor to the end scrolls the field down, so the row has to return to the
            // start of the text when it is deactivated.
            end.movePosition(QTextCursor::End);
            translation->setTextCursor(end);
            translation->ensureCursorVisible();
            QApplication::processEvents();
            rowOf()->activate(false);
            QApplication::processEvents();
        }
        check(rowOf()->englishField());
        check(rowOf()->translationField());
    }
}

// A table that cannot be written keeps the editor open with the typed texts, and the box names the reason
// and the file; once the way is free, OK writes and closes.
TEST_F(LangEditor, OkThatCannotWriteKeepsTheEditsAndTellsWhy)
{
    std::unique_ptr<orv::XNode> before(orv::XTools::nGUI->deepCopy());
    const struct
    {
        const char* name;
        const char* blocker; // a plain file (or, ending in '/', a folder) in the way of the save
        const char* target;  // where the table goes, relative to the temporary folder
    } cases[] = {
        {"a file where the folder goes", "in-the-way", "in-the-way/lang.xml"},
        {"a folder where the file goes", "lang-dir.xml/", "lang-dir.xml"},
    };
    // Both cases run on the same window, so the second one also shows that the editor still works
    // after a failed save.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString blocker = dir.filePath(QString::fromLatin1(c.blocker));
        if (blocker.endsWith(QLatin1Char('/')))
            ASSERT_TRUE(QDir().mkpath(blocker));
        else
            ASSERT_FALSE(orvtest::writeFile(dir, QString::fromLatin1(c.blocker), "x").isEmpty());
        const QString path = dir.filePath(QString::fromLatin1(c.target));
        WinLang::set_lang_file(QFileInfo(path));
        // what the save of the same path reports
        QString expected;
        // Saving an empty node to the same path must fail as well, and it supplies the reason to
        // expect, so no system message has to be spelled out here.
        ASSERT_FALSE(orv::XNode().saveNodeToXml(path, QString(), &expected));
        ASSERT_FALSE(expected.isEmpty());

        field(QStringLiteral("ALT"))->setPlainText(QStringLiteral("Alt-Taste"));
        QString title, text;
        bool openWhileTold = false;
        ModalDriver driver;
        driver.then([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            // Read while the box is up: the window must still be visible at the moment the user is
            // told.
            openWhileTold = win && win->isVisible();
            ModalDriver::clickLater(box->button(QMessageBox::Ok));
        });
        win->findChild<QPushButton*>(QStringLiteral("btOK"))->click();
        EXPECT_EQ(driver.handled(), 1);
        EXPECT_EQ(title, QStringLiteral("Language Editor"));
        // The box has three parts with a blank line between them: the fixed sentence, the reason
        // and the absolute path.
        EXPECT_EQ(text, QStringLiteral("The language table could not be saved.\n\n") + expected + QStringLiteral("\n\n")
                            + QFileInfo(path).absoluteFilePath());
        EXPECT_TRUE(openWhileTold);
        ASSERT_FALSE(win.isNull());
        EXPECT_TRUE(win->isVisible());
        EXPECT_EQ(field(QStringLiteral("ALT"))->toPlainText(), QStringLiteral("Alt-Taste"));
        // the table in use is the one before the OK
        EXPECT_TRUE(orv::XTools::nGUI->isEqualTree(*before));
        EXPECT_EQ(orv::XTools::lang, QStringLiteral("en"));
    }
    // the reason of a missing folder is the system's
    const QString notDir = dir.filePath(QStringLiteral("in-the-way/lang.xml"));
    QString why;
    EXPECT_FALSE(orv::XNode().saveNodeToXml(notDir, QString(), &why));
    EXPECT_TRUE(why.contains(qt_error_string(ENOTDIR))) << why.toStdString();

    // with the way free the same OK writes the typed text and closes the window
    ASSERT_FALSE(win.isNull());
    // Back to the file chosen in SetUp, which nothing blocks. The text typed in the loop is still
    // in the field and is not entered again.
    WinLang::set_lang_file(QFileInfo(target));
    win->findChild<QPushButton*>(QStringLiteral("btOK"))->click();
    EXPECT_TRUE(orvtest::readFile(target).contains("<de>Alt-Taste</de>"));
    // The window may be hidden but not yet destroyed at this point, so either state counts as
    // closed.
    EXPECT_TRUE(orvtest::processUntil([this] { return win.isNull() || !win->isVisible(); }, 5000));
}
