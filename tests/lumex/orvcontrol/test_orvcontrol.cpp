/*
 * Drives the framework control dialog and its parts without a user: boxes are clicked, combos
 * selected, and the results are read back from the logger, the kernel and the configuration. A
 * fixture supplies the configuration and a question callback that answers No, so applying a dialog
 * never waits for input. Separate tests cover the event panel's conversion to and from a filter,
 * the property store used from another thread, the typed combo box and the window action that
 * opens the dialog. The log mask, language, style and event filter live outside the dialog, so
 * tests set them before building one and several put them back afterwards.
 */
#include <gtest/gtest.h>

#include "common/ConfigDirTest.h"
#include "common/LogCapture.h"
#include "common/ProcessUntil.h"

#include <orv/Logger.h>
#include <orv/XNode.h>
#include <orv/lumex/EventFilter.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XFilterQEvents.h>
#include <orv/lumex/XMainWindow.h>
#include <orv/lumex/XTabWidget.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTypedComboBox.h>
#include <orv/lumex/control/PanelLogger.h>
#include <orv/lumex/control/PanelQEvents.h>
#include <orv/lumex/control/XDiaOrvControl.h>
#include <orv/lumex/control/XProperties.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>
#include <set>
#include <thread>

using namespace orv;

namespace {

// The logger (into memory) and a default configuration on the kernel for one test.
class ControlFixture : public orvtest::KernelConfigTest
{
protected:
    void SetUp() override
    {
        // The capture starts before the base class sets up and ends after it has torn down, so log
        // output from both is caught.
        capture = std::make_unique<LogCapture>();
        // A fatal failure in the base set-up returns here, before root is used on the next line.
        ASSERT_NO_FATAL_FAILURE(KernelConfigTest::SetUp());
        // The active language is a static value and may still hold what an earlier test chose; it
        // has to match this configuration.
        XTools::lang = root->get_lang();
        styleNewBefore = KernelGUI::orvStyleNew();
    }
    void TearDown() override
    {
        KernelConfigTest::TearDown();
        // The style for the next start is static as well, so the value found in SetUp is put back.
        KernelGUI::setOrvStyleNew(styleNewBefore);
        capture.reset();
    }

    // answers every question with No and records its title
    OrvControl::Question recorder()
    {
        // The callback writes into the fixture through this, so it must not be used after the test
        // has ended.
        return [this](QWidget*, const QString& title, const QString&) {
            questions << title;
            return false;
        };
    }

    XNode* logger() { return app->query(QStringLiteral("Logger")); }

    std::unique_ptr<LogCapture> capture;
    QStringList questions;
    QString styleNewBefore;
};

// Finds the row of an event type by linear search; the result is null when the panel has no row
// for it.
PE* rowOf(PanelQEvents& panel, int type)
{
    for (PE* row : panel.rows)
        if (row->type == type)
            return row;
    return nullptr;
}

} // namespace

TEST_F(ControlFixture, ApplyWritesMaskFilterAndFontScaleToTheConfiguration)
{
    // 8190 has bits 1 to 12 set, that is 2 up to 4096. The mask must be set before the dialog is
    // built, because the boxes take their state from it then.
    Logger::getLogger().setLogLevelMask(8190);
    XDiaOrvControl dialog(nullptr);
    // the level boxes follow the logger
    for (const PanelLogger::Item& item : dialog.panelLogger->items)
        EXPECT_TRUE(item.checked) << item.name.toStdString();
    dialog.panelLogger->boxOf(32)->click(); // DEBUG off
    dialog.panelLogger->boxOf(64)->click(); // TEST off
    // Enable counts 2 and tree counts 4 in the filter's debugOutput, which gives the 6 checked
    // below.
    dialog.panelQEvents->boxEnable->click();
    dialog.panelQEvents->boxTree->click();
    rowOf(*dialog.panelQEvents, QEvent::MouseButtonPress)->boxWhite->click();
    rowOf(*dialog.panelQEvents, QEvent::KeyPress)->boxWhite->click();
    ASSERT_TRUE(dialog.comboFontScale->select(150));

    // The dialog's 150 differs from the 100 passed here, so the font size question comes up. The
    // recorder answers No, yet the new scale is still stored.
    OrvControl::applyAccepted(dialog, nullptr, 100, recorder());

    // Switching off 32 and 64 clears 0x60, so 8190 becomes 8094.
    const unsigned int mask = 8190u & ~0x60u;
    EXPECT_EQ(Logger::getLogLevel(), mask);
    EXPECT_EQ(logger()->getUInt(QStringLiteral("BitMask"), 0), mask);
    EXPECT_EQ(root->font_scale(), 150);
    EXPECT_EQ(questions, QStringList({"Font Size"}));
    // the filter went to the kernel and into "QEventsDebug"
    const XFilterQEvents applied = KernelGUI::kernelGui().event_filter().get_what_you_see();
    EXPECT_EQ(applied.debugOutput.load(), 6);
    XNode* nQEvents = logger()->query(QStringLiteral("QEventsDebug"));
    ASSERT_NE(nQEvents, nullptr);
    EXPECT_FALSE(nQEvents->getString(QStringLiteral("base64")).isEmpty());
    // Reading the node back into a fresh filter checks that the stored form holds everything
    // needed to restore it.
    XFilterQEvents stored;
    stored.fromNode(nQEvents);
    EXPECT_EQ(stored.debugOutput.load(), 6);
    EXPECT_TRUE(stored.flagWhiteList.load());
    // Comparing as sets leaves the order of the types open.
    EXPECT_EQ(std::set<int>(stored.TypeQEvents.begin(), stored.TypeQEvents.end()),
              std::set<int>({QEvent::MouseButtonPress, QEvent::KeyPress}));

    // and all of it reaches the file
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("config.xml"));
    ASSERT_TRUE(root->saveNodeToXml(path, QString()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("BitMask=\"%1\"").arg(mask))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("fontScale=\"150\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<QEventsDebug"))) << xml.toStdString();
    // The filter would otherwise stay on the kernel after this test, so a default one replaces it.
    KernelGUI::kernelGui().event_filter().set_what_you_see(XFilterQEvents());
}

TEST_F(ControlFixture, QuestionsFollowWhatChanged)
{
    // A null language or style means that the combo is left alone; asked lists the expected
    // question titles in order.
    const struct
    {
        const char* lang;
        const char* style;
        unsigned int scale;
        QStringList asked;
    } cases[] = {
        {nullptr, nullptr, 100, {}},
        {"de", nullptr, 100, {"Style"}},
        {nullptr, "dark", 120, {"Style", "Font Size"}},
    };
    for (const auto& c : cases) {
        questions.clear();
        // Each round starts again from English, no pending style and an empty question list, so a
        // case cannot inherit the changes of the one before.
        root->set_lang(QStringLiteral("en"));
        XTools::lang = QStringLiteral("en");
        KernelGUI::setOrvStyleNew(QString());
        XDiaOrvControl dialog(nullptr);
        if (c.lang) {
            // A non-editable combo ignores setCurrentText for a text it does not hold, so the
            // language is added first if it is not on offer.
            if (dialog.comboLang->findText(QString::fromLatin1(c.lang)) < 0)
                dialog.comboLang->addItem(QString::fromLatin1(c.lang));
            dialog.comboLang->setCurrentText(QString::fromLatin1(c.lang)); // takes effect at once
            EXPECT_EQ(XTools::lang, QString::fromLatin1(c.lang));
        }
        if (c.style)
            dialog.comboStyle->setCurrentText(QString::fromLatin1(c.style));
        dialog.comboFontScale->select(c.scale);
        OrvControl::applyAccepted(dialog, nullptr, 100, recorder());
        // A new language alone asks the "Style" question too. In the last case, style and scale
        // both change and "Style" comes before "Font Size".
        EXPECT_EQ(questions, c.asked);
        EXPECT_EQ(root->get_lang(), XTools::lang);
        // the chosen style becomes the next start's style only when something asked for a restart
        EXPECT_EQ(KernelGUI::orvStyleNew(),
                  c.asked.contains(QStringLiteral("Style")) ? dialog.comboStyle->currentText() : QString());
    }
    // No level box was touched in these rounds, but applying still writes the current mask.
    EXPECT_EQ(logger()->getUInt(QStringLiteral("BitMask"), 0), Logger::getLogLevel());
}

TEST_F(ControlFixture, ShowControlCancelledChangesNothingAcceptedAsksNothing)
{
    Logger::getLogger().setLogLevelMask(8190);
    // With the attribute removed, finding it later proves that the accepted dialog wrote it.
    logger()->removeAttrib(QStringLiteral("BitMask"));
    // the dialog is modal: a timer answers it
    auto answer = [](bool accept, bool changeMask) {
        // The timer must be started before showControl, which blocks in its own event loop; the
        // click is delivered from inside that loop.
        QTimer::singleShot(50, [accept, changeMask]() {
            auto* dialog = dynamic_cast<XDiaOrvControl*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (changeMask)
                dialog->panelLogger->boxOf(2)->click();
            // The buttons are found by object name, so renaming them in the dialog breaks this
            // lookup.
            dialog->findChild<QPushButton*>(accept ? QStringLiteral("OK") : QStringLiteral("Cancel"))->click();
        });
    };
    // The box for level 2 is clicked and the dialog then cancelled: the logger must keep 8190 and
    // no BitMask may appear.
    answer(false, true);
    OrvControl::showControl(nullptr);
    EXPECT_EQ(Logger::getLogLevel(), 8190u);
    EXPECT_FALSE(logger()->hasKey(QStringLiteral("BitMask")));

    // a question box would stay open; close any that comes up so the test cannot hang
    QTimer guard;
    int boxes = 0;
    QObject::connect(&guard, &QTimer::timeout, [&boxes]() {
        QWidget* modal = QApplication::activeModalWidget();
        // The control dialog is modal as well and must be left open for the answer timer; other
        // modal widgets are counted and closed.
        if (modal && !dynamic_cast<XDiaOrvControl*>(modal)) {
            ++boxes;
            modal->close();
        }
    });
    guard.start(20);
    answer(true, false);
    OrvControl::showControl(nullptr);
    EXPECT_EQ(boxes, 0);
    // Accepting without a change still stores the mask and creates the event filter node.
    EXPECT_EQ(logger()->getUInt(QStringLiteral("BitMask"), 0), 8190u);
    EXPECT_NE(logger()->query(QStringLiteral("QEventsDebug")), nullptr);
}

TEST_F(ControlFixture, QEventBoxSwitchesTheQEventTabAtOnce)
{
    // the logger's mask is the process's: the next test gets it back
    struct MaskBack
    {
        // The mask is read when the object is created, so it must be declared ahead of the first
        // setLogLevelMask. It is then also destroyed after both dialogs.
        unsigned int mask = Logger::getLogger().getLogLevelMask();
        ~MaskBack() { Logger::getLogger().setLogLevelMask(mask); }
    } maskBack;
    Logger::getLogger().setLogLevelMask(8190);
    XDiaOrvControl dialog(nullptr);
    const int tab = dialog.tabs->indexOf(dialog.panelQEvents);
    EXPECT_TRUE(dialog.tabs->isTabEnabled(tab));
    // Level 1024 controls the event tab, and the click takes effect without the dialog being
    // accepted.
    dialog.panelLogger->boxOf(1024)->click();
    EXPECT_FALSE(dialog.tabs->isTabEnabled(tab));
    dialog.panelLogger->boxOf(1024)->click();
    EXPECT_TRUE(dialog.tabs->isTabEnabled(tab));

    // Mask 0 is the other end: a dialog built now starts with no box checked and the event tab
    // already disabled.
    Logger::getLogger().setLogLevelMask(0);
    XDiaOrvControl none(nullptr);
    for (const PanelLogger::Item& item : none.panelLogger->items)
        EXPECT_FALSE(item.checked) << item.name.toStdString();
    EXPECT_FALSE(none.tabs->isTabEnabled(none.tabs->indexOf(none.panelQEvents)));
    EXPECT_EQ(none.getLogLevelMask(), 0u);
}

TEST(PanelQEventsTest, BoxesModesAndFilters)
{
    PanelQEvents panel;
    panel.setup();
    ASSERT_GT(panel.rows.size(), 50u);
    // Strictly ascending types mean that the rows are sorted and no type occurs twice.
    for (size_t i = 1; i < panel.rows.size(); ++i)
        ASSERT_LT(panel.rows[i - 1]->type, panel.rows[i]->type);
    PE* press = rowOf(panel, QEvent::MouseButtonPress);
    PE* key = rowOf(panel, QEvent::KeyPress);
    ASSERT_TRUE(press && key);
    EXPECT_EQ(press->objectName(), QStringLiteral("pan2"));
    EXPECT_TRUE(press->boxWhite->isEnabled());
    EXPECT_FALSE(press->boxBlack->isEnabled());

    // a press on the row outside its boxes inverts the active box
    QMouseEvent e(QEvent::MouseButtonPress, QPoint(5, 5), QPoint(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The event is sent to the row itself, so neither box sees the press and the row has to toggle
    // the active one.
    QApplication::sendEvent(press, &e);
    EXPECT_TRUE(press->boxWhite->isChecked());

    // black list: only the second boxes change; "All" leaves the first ones as they are
    panel.comboMode->select(PanelQEvents::BLACK_LIST);
    EXPECT_EQ(panel.mode, PanelQEvents::BLACK_LIST);
    EXPECT_FALSE(press->boxWhite->isEnabled());
    EXPECT_TRUE(press->boxBlack->isEnabled());
    panel.setAll(true);
    EXPECT_TRUE(press->boxWhite->isChecked());
    EXPECT_FALSE(key->boxWhite->isChecked());
    EXPECT_TRUE(key->boxBlack->isChecked());

    const struct
    {
        bool enable;
        bool tree;
        // Tree adds its 4 only while enable is on: tree alone gives 0, enable alone 2, both
        // together 6.
        int debugOutput;
    } outputs[] = {{false, false, 0}, {false, true, 0}, {true, false, 2}, {true, true, 6}};
    for (const auto& o : outputs) {
        panel.boxEnable->setChecked(o.enable);
        panel.boxTree->setChecked(o.tree);
        const XFilterQEvents f = panel.getFilter();
        EXPECT_EQ(f.debugOutput.load(), o.debugOutput) << o.enable << o.tree;
        EXPECT_FALSE(f.flagWhiteList.load());
        // After setAll(true) in black list mode every row is checked, so the filter lists as many
        // types as there are rows.
        EXPECT_EQ(f.TypeQEvents.size(), panel.rows.size());
    }
    // This clears the black list boxes only. The press box of the white list was never touched, so
    // it is the single type left after switching back.
    panel.setAll(false);
    panel.comboMode->select(PanelQEvents::WHITE_LIST);
    const XFilterQEvents white = panel.getFilter();
    EXPECT_TRUE(white.flagWhiteList.load());
    EXPECT_EQ(std::set<int>(white.TypeQEvents.begin(), white.TypeQEvents.end()),
              std::set<int>({QEvent::MouseButtonPress}));
}

TEST(PanelQEventsTest, FromFilterShowsTheFilter)
{
    {
        // black list without types: nothing checked, "Black List" selected
        PanelQEvents panel;
        panel.setup();
        XFilterQEvents f;
        f.flagWhiteList = false;
        panel.fromFilter(f);
        EXPECT_EQ(panel.comboMode->currentText(), QStringLiteral("Black List"));
        EXPECT_EQ(panel.mode, PanelQEvents::BLACK_LIST);
        for (PE* row : panel.rows)
            EXPECT_FALSE(row->boxWhite->isChecked() || row->boxBlack->isChecked());
        // Converting the panel back gives an empty list again: a black list without types survives
        // the round trip.
        EXPECT_TRUE(panel.getFilter().TypeQEvents.empty());
    }
    {
        // tree alone shows both head boxes and yields 6
        PanelQEvents panel;
        panel.setup();
        XFilterQEvents f;
        f.debugOutput = 4;
        f.TypeQEvents = {QEvent::KeyPress};
        panel.fromFilter(f);
        EXPECT_TRUE(panel.boxEnable->isChecked());
        EXPECT_TRUE(panel.boxTree->isChecked());
        EXPECT_TRUE(rowOf(panel, QEvent::KeyPress)->boxWhite->isChecked());
        EXPECT_EQ(panel.getFilter().debugOutput.load(), 6);
    }
}

TEST(XPropertiesTest, SetsFromAWorkerReachTheGuiThreadWithTheValuesOfTheCall)
{
    XProperties<QString> store;
    std::vector<XOrvProperty<QString>> seen;
    store.listenerChanged += [&seen](const XOrvProperty<QString>& p) { seen.push_back(p); };
    // On the GUI thread the listener runs inside the call, so one entry is there immediately.
    store.setProperty(QStringLiteral("a"), {QStringLiteral("a"), QVariant(1)});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(store.getProperty(QStringLiteral("a")).value.toInt(), 1);

    std::thread worker([&store]() {
        QString key = QStringLiteral("b");
        XOrvProperty<QString> p{key, QVariant(true)};
        store.setProperty(key, p);
        // Both variables change right after the call. The delivery must carry the values from the
        // call, otherwise "changed" or false would arrive below.
        key = QStringLiteral("changed");
        p.value = QVariant(false);
    });
    worker.join();
    EXPECT_EQ(seen.size(), 1u);
    // Until the event loop runs, the worker's value is missing from the map too; an unknown key
    // yields an invalid QVariant.
    EXPECT_FALSE(store.getProperty(QStringLiteral("b")).value.isValid());
    ASSERT_TRUE(orvtest::processUntil([&] { return seen.size() == 2u; }));
    EXPECT_EQ(seen.back().key, QStringLiteral("b"));
    EXPECT_TRUE(seen.back().value.toBool());
    EXPECT_TRUE(store.getProperty(QStringLiteral("b")).value.toBool());

    // while disabled the map changes but nobody hears of it
    store.setEnabled(false);
    // On the GUI thread the map is still written at once, so only the notification is left out.
    store.setProperty(QStringLiteral("c"), {QStringLiteral("c"), QVariant(3)});
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(store.getProperty(QStringLiteral("c")).value.toInt(), 3);
}

TEST(TypedComboBox, AddSelectAndListeners)
{
    LogCapture capture;
    XTypedComboBox<unsigned int> combo;
    std::vector<unsigned int> values;
    combo.listenerValue += [&values](unsigned int v) { values.push_back(v); };
    // add returns the combo for chaining. An empty label shows the value itself, so the first
    // entry reads "100".
    combo.add(100, QString())->add(110, QStringLiteral("big"));
    EXPECT_EQ(combo.itemText(0), QStringLiteral("100"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("big"));
    EXPECT_TRUE(combo.select(110));
    // An unknown value leaves the selection where it was and logs a line instead of calling the
    // listener.
    EXPECT_FALSE(combo.select(105));
    EXPECT_EQ(combo.currentIndex(), 1);
    unsigned int chosen = 0;
    EXPECT_TRUE(combo.selected(chosen));
    EXPECT_EQ(chosen, 110u);
    // 100 is reported although nobody selected it, since the first item added to an empty combo
    // becomes the current one. The failed 105 adds nothing.
    EXPECT_EQ(values, std::vector<unsigned int>({100, 110}));
    EXPECT_TRUE(
        capture.anyContains(capture.lines(), QStringLiteral("XTypedComboBox<uint32>::select, value '105' not found")));
}

TEST_F(ControlFixture, CtrlF1OnAFrameworkWindowOpensTheDialog)
{
    XMainWindow window;
    // The action is looked up by object name. Its shortcut is only compared; the test triggers the
    // action directly instead of sending keys.
    auto* action = window.findChild<QAction*>(QStringLiteral("orv.win.control"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_F1));
    bool seen = false;
    // The trigger below blocks while the dialog is open, so this timer has to be set first; it
    // notes the parent window and rejects the dialog.
    QTimer::singleShot(50, [&seen, &window]() {
        auto* dialog = dynamic_cast<XDiaOrvControl*>(QApplication::activeModalWidget());
        seen = dialog && dialog->parentWidget() == &window;
        if (dialog)
            dialog->reject();
    });
    action->trigger();
    EXPECT_TRUE(seen);
}
