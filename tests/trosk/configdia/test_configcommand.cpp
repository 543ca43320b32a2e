// The configuration command of the main window: apply an accepted record, ask about a restart.
#include "ModalDriver.h"

#include "gui/WinTroskar.h"
#include "gui/config/DiaTroskarConfig.h"
#include "gui/config/WinTroskarConfig.h"
#include "gui/lang/WinLang.h"

#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTypedComboBox.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using troskar::DiaTroskarConfig;
using troskar::WinTroskar;

namespace {

// The ASSERT returns from this function alone. If the second modal widget is not a message box,
// nothing is clicked, and on_config() stays blocked until the driver's deadline closes the widget.
void answer(QWidget* w, QMessageBox::StandardButton which)
{
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Restart"));
    EXPECT_EQ(box->text(), WinTroskar::restart_question());
    box->button(which)->click();
}

// Gives each test its own configuration tree in a temporary directory and puts the process-wide
// state back afterwards. That state is troskar::cfg, the new style and the application node, all
// of which outlive a single test, so a test that changes another global has to restore it itself.
class ConfigCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = std::make_unique<orv::Orvane>();
        root->setType(QStringLiteral("Orvane"));
        root->setName(orv::Orvane::strConfigName);
        root->setFile(dir.filePath(QStringLiteral("troskar-config.xml")));
        // Must come before the node chain below, which starts at the application node registered
        // here.
        orv::KernelGUI::kernelGui().setNodeApp(root->getCreateNode(QStringLiteral("troskar"), QString()));
        nWin = orv::KernelGUI::kernelGui()
                   .getCreateNodeApplication()
                   ->getCreateNode(QStringLiteral("GUI"), QString())
                   ->getCreateNode(QStringLiteral("Window"), QString());
        // A full copy, because the tests write straight into the global record and TearDown
        // assigns this copy back.
        saved = troskar::cfg;
        styleNew = orv::KernelGUI::orvStyleNew();
        troskar::cfg.flagConfirmQuit = false;
        troskar::cfg.flagDarkTheme = false;
        // Counts the restart instead of carrying it out, so the tests can check both that it
        // happened and how often.
        WinTroskar::restart_action() = [this] { ++restarts; };
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("tree/sub")));
    }

    void TearDown() override
    {
        // Some tests return with their window still open, so the closing happens here. It has to
        // precede the resets below, because a closing window still saves into its node.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        // Deferred deletions are normally delivered by a running event loop, and none runs here.
        // Sending them by hand destroys such windows while the node tree still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        troskar::cfg = saved;
        orv::KernelGUI::setOrvStyleNew(styleNew);
        // Unregisters the node before root, from which it was obtained, is destroyed together with
        // the fixture.
        orv::KernelGUI::kernelGui().setNodeApp(nullptr);
    }

    // Each window is initialised from the same nWin, so what one window saves on closing is what
    // the next one reads. The window has no parent; it is closed by the test or by TearDown.
    WinTroskar* openWindow()
    {
        auto* w = new WinTroskar();
        w->ini(nWin);
        w->setUp(dir.filePath(QStringLiteral("tree")));
        w->resize(700, 400);
        w->show();
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    // the restart runs one second after the answer; a dropped one has not run after twice that
    bool restartRan(int waitMs)
    {
        // Ends as soon as the counter leaves zero, so a long limit costs nothing when the restart
        // comes. A caller that expects no restart waits the whole time, which therefore has to
        // exceed the one-second delay.
        return orvtest::processUntil([this] { return restarts > 0; }, waitMs);
    }

    // Declared before root, so that root is destroyed first and the directory holding its file
    // goes last.
    QTemporaryDir dir;
    std::unique_ptr<orv::Orvane> root;
    orv::XNode* nWin = nullptr;
    troskar::WinTroskarConfig saved;
    QString styleNew;
    int restarts = 0;
};

} // namespace

TEST_F(ConfigCommand, CancelLeavesRecordAndProgramAlone)
{
    WinTroskar* w = openWindow();
    troskar::cfg.countThreads = 5;
    root->set_font_scale(100);
    // The driver has to exist before on_config(), which blocks in the modal dialog. Its timer
    // fires inside the dialog's own event loop and runs the step there.
    ModalDriver driver({[](QWidget* m) {
        auto* d = dynamic_cast<DiaTroskarConfig*>(m);
        ASSERT_NE(d, nullptr);
        d->boxThreads->select(7);
        d->boxScale->select(200);
        d->reject();
    }});
    w->on_config();
    // Exactly one modal widget was answered, the dialog itself; a restart question would have been
    // a second one without a step.
    EXPECT_EQ(driver.done(), 1u);
    EXPECT_EQ(troskar::cfg.countThreads, 5u);
    EXPECT_EQ(root->font_scale(), 100);
    EXPECT_EQ(orv::KernelGUI::orvStyleNew(), styleNew);
    EXPECT_FALSE(restartRan(1500));
}

TEST_F(ConfigCommand, AcceptedRecordIsAppliedAndTheRestartAsked)
{
    struct Row
    {
        const char* what;
        QMessageBox::StandardButton reply;
        bool closeWindow; // closed right after the answer
        bool restart;
    };
    const Row rows[] = {
        {"No keeps running", QMessageBox::No, false, false},
        {"Yes restarts a second later", QMessageBox::Yes, false, true},
        {"Yes, but the window closes first", QMessageBox::Yes, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The fixture is set up once for the whole test, not per row, so the counter would carry
        // the Yes row's restart into the next row.
        restarts = 0;
        troskar::cfg.countThreads = 5;
        troskar::cfg.flagStatusBar = false;
        root->set_font_scale(100);
        // Becomes null when the window is deleted, which the third row waits for and the close at
        // the end of the loop checks.
        QPointer<WinTroskar> w = openWindow();
        ModalDriver driver({[](QWidget* m) {
                                auto* d = dynamic_cast<DiaTroskarConfig*>(m);
                                ASSERT_NE(d, nullptr);
                                d->boxThreads->select(12);
                                d->boxScale->select(150);
                                d->cbStatusBar->setChecked(true);
                                d->findChild<orv::XButton*>(QStringLiteral("OK"))->click();
                            },
                            [&row](QWidget* m) { answer(m, row.reply); }});
        w->on_config();
        EXPECT_EQ(driver.done(), 2u);
        EXPECT_EQ(troskar::cfg.countThreads, 12u);
        EXPECT_TRUE(troskar::cfg.flagStatusBar);
        EXPECT_TRUE(troskar::cfg.flagRegEx);
        EXPECT_EQ(root->font_scale(), 150);
        if (row.closeWindow) {
            // Makes close() schedule the deletion, so that the pending restart meets a destroyed
            // window and not just a hidden one.
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->close();
            ASSERT_TRUE(orvtest::processUntil([&w] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return w.isNull();
            }));
        }
        // A row with a restart may take up to 10 seconds but ends once it has run; the others wait
        // the full 2.5 seconds, well past the one-second delay.
        EXPECT_EQ(restartRan(row.restart ? 10000 : 2500), row.restart);
        EXPECT_EQ(restarts, row.restart ? 1 : 0);
        if (w)
            w->close();
    }
}

TEST_F(ConfigCommand, ThemeChangeEmptiesTheCache)
{
    struct Row
    {
        const char* what;
        bool toggleTheme;
        bool fileKept;
        const char* style;
    };
    const Row rows[] = {
        {"same theme keeps the cache", false, true, "standard"},
        {"dark theme empties it", true, false, "dark"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QDir cache = orv::XTools::get_create_cache_dir();
        // Stops before anything is written or emptied if the cache directory lies outside the
        // temporary one, so a real cache cannot be touched.
        ASSERT_TRUE(cache.absolutePath().startsWith(dir.path())) << cache.absolutePath().toStdString();
        QFile tile(cache.filePath(QStringLiteral("ABC.bin")));
        ASSERT_TRUE(tile.open(QIODevice::WriteOnly));
        tile.write("x");
        tile.close();
        WinTroskar* w = openWindow();
        ModalDriver driver({[&row](QWidget* m) {
                                auto* d = dynamic_cast<DiaTroskarConfig*>(m);
                                ASSERT_NE(d, nullptr);
                                if (row.toggleTheme)
                                    d->cbDarkTheme->click();
                                d->findChild<orv::XButton*>(QStringLiteral("OK"))->click();
                            },
                            [](QWidget* m) { answer(m, QMessageBox::No); }});
        w->on_config();
        // only a new style asks about the restart
        EXPECT_EQ(driver.done(), row.toggleTheme ? 2u : 1u);
        EXPECT_EQ(QFile::exists(tile.fileName()), row.fileKept);
        EXPECT_TRUE(cache.exists());
        EXPECT_EQ(orv::KernelGUI::orvStyleNew(), QString::fromLatin1(row.style));
        w->close();
        // The next row's click has to start from an unticked box. The style is not reset in this
        // loop, so a row expecting "standard" belongs before the dark one.
        troskar::cfg.flagDarkTheme = false;
    }
}

TEST_F(ConfigCommand, ConfigButtonOpensTheDialogWithTheDadiModes)
{
    WinTroskar* w = openWindow();
    auto* button = w->findChild<orv::XButton*>(QStringLiteral("buttonConfig"));
    ASSERT_NE(button, nullptr);
    size_t rows = 0;
    // Separators are list entries without a check box, so they are left out of the expected
    // number.
    for (const WinTroskar::DadiMode& m : WinTroskar::dadi_modes())
        rows += m.flag == WinTroskar::FLAG_SEPARATOR ? 0 : 1;
    size_t shown = 0;
    ModalDriver driver({[&shown](QWidget* m) {
        auto* d = dynamic_cast<DiaTroskarConfig*>(m);
        ASSERT_NE(d, nullptr);
        shown = d->filterChecks.size();
        d->reject();
    }});
    // The click blocks while the dialog is open, so it is queued and runs inside processUntil.
    // With the button as context, the call is dropped if the button is destroyed first.
    QTimer::singleShot(0, button, [button] { button->click(); });
    ASSERT_TRUE(orvtest::processUntil([&driver] { return driver.done() == 1; }));
    EXPECT_EQ(shown, rows);
    // Without this, an empty mode list would pass as 0 equals 0.
    EXPECT_GT(rows, 0u);
}

TEST_F(ConfigCommand, SearchHistoryFollowsTheWindowNode)
{
    {
        WinTroskar* w = openWindow();
        ASSERT_NE(w->comboPattern, nullptr);
        w->comboPattern->clear();
        // Three different patterns, then the first one again: four calls, but the list checked
        // below has three entries. The non-ASCII pattern shows that the text survives saving and
        // loading.
        for (const char* p : {"*.cpp", "*.größe", "*.h"})
            WinTroskar::manage_combo_History(w->comboPattern, QString::fromUtf8(p));
        WinTroskar::manage_combo_History(w->comboPattern, QStringLiteral("*.cpp"));
        // Index 2 is "*.h". A choice other than the first entry shows that the selection is
        // restored and not merely left at the start.
        w->comboPattern->setCurrentIndex(2);
        w->comboContent->clear();
        w->comboContent->addItem(QStringLiteral("alpha AND beta"));
        w->comboScope->setCurrentIndex(2);
        w->close(); // saves into the window node
    }
    // Delivers pending deletions of the first window before the second one opens on the same node.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WinTroskar* again = openWindow();
    std::vector<QString> items;
    for (int i = 0; i < again->comboPattern->count(); ++i)
        items.push_back(again->comboPattern->itemText(i));
    EXPECT_EQ(items, (std::vector<QString>{QStringLiteral("*.cpp"), QStringLiteral("*.größe"), QStringLiteral("*.h")}));
    EXPECT_EQ(again->comboPattern->currentIndex(), 2);
    EXPECT_EQ(again->comboContent->currentText(), QStringLiteral("alpha AND beta"));
    EXPECT_EQ(again->comboScope->currentIndex(), 2);
}

namespace {

// The three language codes in this message are the entries the language box test counts, so adding
// a language here changes that number.
const char* const LANG_TABLE = R"(<?xml version="1.0" encoding="UTF-8" ?>
<GUI version="3">
    <Message>
        <en>Apply</en>
        <de>Anwenden</de>
        <ru>Primenit</ru>
    </Message>
</GUI>
)";

// a language table in use for the test's lifetime
struct LangTableInUse
{
    // Keeps the previous table without deleting it; the destructor frees the parsed table and puts
    // the old one back. Code running in between must not replace or delete nGUI, since the
    // destructor deletes whatever is set there.
    LangTableInUse() : old(orv::XTools::nGUI), oldLang(orv::XTools::lang)
    {
        orv::XTools::nGUI = orv::XNode::parseString(QString::fromUtf8(LANG_TABLE));
        orv::XTools::lang = QStringLiteral("en");
    }
    ~LangTableInUse()
    {
        delete orv::XTools::nGUI;
        orv::XTools::nGUI = old;
        orv::XTools::lang = oldLang;
    }
    orv::XNode* old;
    QString oldLang;
};

// Counts visible editors, so one that is closed but still awaiting deletion does not count.
int langEditors()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += dynamic_cast<troskar::WinLang*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

} // namespace

TEST_F(ConfigCommand, LanguageEditorOnceAndOnlyWithATable)
{
    {
        // no table: an earlier dialog may have loaded the program's own, so it is set aside here
        orv::XNode* loaded = orv::XTools::nGUI;
        orv::XTools::nGUI = nullptr;
        WinTroskar::on_lang_editor();
        EXPECT_EQ(langEditors(), 0);
        // The check above is an EXPECT, so this line is reached even when it fails; an early
        // return would leave later tests without the table.
        orv::XTools::nGUI = loaded;
    }
    {
        LangTableInUse table;
        ASSERT_NE(orv::XTools::nGUI, nullptr);
        WinTroskar::on_lang_editor();
        EXPECT_EQ(langEditors(), 1);
        WinTroskar::on_lang_editor(); // refused while one is open
        EXPECT_EQ(langEditors(), 1);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (dynamic_cast<troskar::WinLang*>(w))
                w->close();
        }
        // Waits until the editor has cleared its open flag, because the table is deleted at the
        // end of this block.
        ASSERT_TRUE(orvtest::processUntil([] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !troskar::WinLang::atomicOpen;
        }));
    }
}

TEST_F(ConfigCommand, LanguageBoxWritesTheChosenCode)
{
    LangTableInUse table;
    const std::vector<DiaTroskarConfig::FilterMode> none;
    for (const char* code : {"de", "ru"}) {
        SCOPED_TRACE(code);
        // Without the reset the second pass would start at "de", left by the first, and the check
        // for "en" in the dialog would fail.
        root->set_lang(QStringLiteral("en"));
        ModalDriver driver({[code](QWidget* m) {
            auto* d = dynamic_cast<DiaTroskarConfig*>(m);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->comboLang->count(), 3);
            EXPECT_EQ(d->comboLang->currentText(), QStringLiteral("en"));
            d->comboLang->setCurrentText(QString::fromLatin1(code));
            d->findChild<orv::XButton*>(QStringLiteral("OK"))->click();
        }});
        DiaTroskarConfig::edit_config(nullptr, troskar::cfg, none);
        EXPECT_EQ(driver.done(), 1u);
        EXPECT_EQ(root->get_lang(), QString::fromLatin1(code));
    }
}

// The restart question comes only when a setting read at the start changed; the others act at once.
TEST_F(ConfigCommand, RestartAskedOnlyForSettingsReadAtTheStart)
{
    LangTableInUse table;
    struct Row
    {
        const char* what;
        std::function<void(DiaTroskarConfig*)> change;
        bool asked;
    };
    // Read-Only off has to stay the last row: each pass sets the flag to true again, and the check
    // after the loop relies on the value this row leaves.
    const Row rows[] = {
        {"nothing changed", [](DiaTroskarConfig*) {}, false},
        {"threads", [](DiaTroskarConfig* d) { d->boxThreads->select(12); }, false},
        {"status bar", [](DiaTroskarConfig* d) { d->cbStatusBar->setChecked(true); }, false},
        {"scaling", [](DiaTroskarConfig* d) { d->boxScale->select(150); }, true},
        {"dark theme", [](DiaTroskarConfig* d) { d->cbDarkTheme->click(); }, true},
        {"language", [](DiaTroskarConfig* d) { d->comboLang->setCurrentText(QStringLiteral("de")); }, true},
        {"tree date and size",
         [](DiaTroskarConfig* d) { d->findChild<orv::XCheckBox*>(QStringLiteral("Date + Size"))->click(); }, true},
        {"Read-Only off", [](DiaTroskarConfig* d) { d->cbReadOnly->setChecked(false); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Puts back whatever an earlier row may have changed. After the dark theme row, for
        // instance, flag and style would still be dark, and the language row would no longer test
        // the language alone.
        troskar::cfg.countThreads = 5;
        troskar::cfg.flagStatusBar = false;
        troskar::cfg.flag_tro_read_only = true;
        troskar::cfg.flagTreeDateSize = false;
        troskar::cfg.flagDarkTheme = false;
        orv::KernelGUI::setOrvStyleNewStandard();
        root->set_font_scale(100);
        root->set_lang(QStringLiteral("en"));
        WinTroskar* w = openWindow();
        ModalDriver driver({[&row](QWidget* m) {
                                auto* d = dynamic_cast<DiaTroskarConfig*>(m);
                                ASSERT_NE(d, nullptr);
                                row.change(d);
                                d->findChild<orv::XButton*>(QStringLiteral("OK"))->click();
                            },
                            [](QWidget* m) { answer(m, QMessageBox::No); }});
        w->on_config();
        // The second step runs only if the question appears, so 2 means asked and 1 means not
        // asked.
        EXPECT_EQ(driver.done(), row.asked ? 2u : 1u);
        // Never reset between rows, since the question is always answered with No.
        EXPECT_EQ(restarts, 0);
        w->close();
    }
    // unticked Read-Only acts at once, without the question
    EXPECT_FALSE(troskar::cfg.flag_tro_read_only);
}
