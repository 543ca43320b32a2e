/*
 * Checks the statistics window against the time slots it shows, together with its texts and the
 * demo tasks. Slots started by the tests land in the process-wide XTimeStats instance; the window,
 * reached through static calls, puts them into its table when it opens and when it is refreshed,
 * and the tests read the cells back. Settings travel through a configuration node that outlives
 * the window, so a test can fill it before opening or read it after closing. Statistics and window
 * are shared by the whole process, so the fixture resets both around its tests, and a closed
 * window counts as gone only after flushDeletes().
 */
#include <gtest/gtest.h>

#include "common/ConfigDirTest.h"
#include "common/LogCaptureScope.h"
#include "common/ProcessUntil.h"

#include <orv/StringTools.h>
#include <orv/XNode.h>
#include <orv/XTimeSlot.h>
#include <orv/XTimeStats.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XButtonGroupTyped.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XMainWindow.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XStandardActions.h>
#include <orv/lumex/XTypedComboBox.h>
#include <orv/lumex/stats/DummyTasks.h>
#include <orv/lumex/stats/XStatsWindow.h>
#include <orv/lumex/table/XTableWidget.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>
#include <thread>

using namespace orv;

namespace {

// Carries out pending deleteLater() calls now. processEvents() alone does not handle
// DeferredDelete events, so they are sent by type first; the second call then handles whatever the
// destructors posted.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A slot of type t that ran about ms milliseconds in a thread of its own.
void slotInThread(const QString& text, XTimeSlot_Impl::SLOT::SLOT_TYPE t, unsigned long ms)
{
    // Capturing by reference is allowed because join() below keeps this frame alive until the
    // lambda has ended. The slot has no explicit stop: it ends when s leaves the lambda, so the
    // sleep has to come before that.
    std::thread th([&] {
        XTimeSlot s = XTimeStats::start_slot(text);
        s->setSlotType(t);
        QThread::msleep(ms);
    });
    th.join();
}

// Texts of one column from top to bottom. A cell without an item gives "<null>", so a missing cell
// shows up as a plain mismatch in the comparison instead of a null access.
QStringList column(XTableWidget* table, int c)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << (table->item(r, c) ? table->item(r, c)->text() : QStringLiteral("<null>"));
    return out;
}

// Clicks the middle of a header section, away from the edges where a drag resizes it. The position
// is relative to the viewport: a section starting at 100 and 60 wide is hit at x = 130. The
// section must be scrolled into view, or the point falls outside the viewport.
void clickHeader(XTableWidget* table, int section)
{
    QHeaderView* h = table->horizontalHeader();
    const QPoint p(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, p);
}

// Gives each test empty, enabled statistics and no window left from the test before.
class StatsWindow : public orvtest::KernelConfigTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp() returns only from that function; the macro makes
        // this one return too, so nothing below runs on a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(KernelConfigTest::SetUp());
        // The flag is process-wide, so it is set here rather than relied on from an earlier test.
        XTimeStats::atomicFlagEnabled.store(true);
        XTimeStats::getInstance()->clear();
    }
    void TearDown() override
    {
        // The window has to go before the base class takes down the configuration it works with.
        // Hiding only starts that, and flushDeletes() completes it. A test that closed the window
        // itself skips this step.
        if (XStatsWindow::getWin())
            XStatsWindow::hideWin();
        flushDeletes();
        XTimeStats::getInstance()->clear();
        KernelConfigTest::TearDown();
    }

    XNode* statsNode()
    {
        return app->query(QStringLiteral("Testing"))->children().front()->query(QStringLiteral("XTools/XStatsWindow"));
    }
};

} // namespace

TEST_F(StatsWindow, RefreshFillsRowsAndSortsByThreadBothWays)
{
    // Four slots in a known order: two that ended in threads of their own, one that ended in this
    // thread and one still open. The sleeps of 30 and 10 ms keep the elapsed times far enough
    // apart for the sort by delta further down.
    slotInThread(QStringLiteral("first"), XTimeSlot_Impl::SLOT::READ, 30);
    slotInThread(QStringLiteral("second"), XTimeSlot_Impl::SLOT::WRITE, 10);
    {
        // The inner scope ends this slot before the next one starts. Its end message is joined to
        // the begin message in the table as "main, end".
        XTimeSlot done = XTimeStats::start_slot(QStringLiteral("main"));
        done->setMessageEnd(QStringLiteral("end"));
    }
    // Held in a local of the test so that the slot stays open through all the refreshes below.
    XTimeSlot running = XTimeStats::start_slot(QStringLiteral("still running"));

    ActionShowStats action(nullptr);
    action.trigger(); // the registered toggle opens the window
    XStatsWindow* w = XStatsWindow::getWin();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(XStatsWindow::isShown());
    XTableWidget* table = w->getTable();
    // No refresh() has been called yet, so these rows prove that opening the window fills the
    // table.
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->columnCount(), 7);
    EXPECT_EQ(column(table, 0), QStringList({"0", "1", "2", "3"}));
    // The last two slots were given no type, so they show the default STANDARD.
    EXPECT_EQ(column(table, 2), QStringList({"READ", "WRITE", "STANDARD", "STANDARD"}));
    EXPECT_EQ(column(table, 6), QStringList({"first", "second", "main, end", "still running"}));
    // An open slot has no final time: its delta cell shows a word and its share counts as zero.
    EXPECT_EQ(table->item(3, 4)->text(), QStringLiteral("RUNNING"));
    EXPECT_EQ(table->item(3, 5)->text(), formatPercent(0.0, 3));
    EXPECT_EQ(table->item(0, 3)->text().size(), 15) << table->item(0, 3)->text().toStdString(); // hh:mm:ss,uuuuuu
    EXPECT_EQ(table->item(0, 0)->textAlignment() & Qt::AlignRight, Qt::AlignRight);

    // the stopped slots alone make the sum
    w->refresh();
    // The expected sum is rebuilt from a copy of the slots. Taking the copy after the refresh does
    // no harm, because the delta of a stopped slot no longer changes; the open slot adds 0.
    std::vector<XTimeSlot_Impl> snap = XTimeStats::getInstance()->getSortedSlotsCopy(XTimeStats::SORT::NUMBER, true);
    unsigned long long sum = 0;
    for (const auto& s : snap)
        sum += s.isStartedButNotStopped() ? 0 : s.delta();
    EXPECT_EQ(w->getSumLabel()->text(), formatMicrosecond_as_Sec(sum) + QStringLiteral(" sec"));

    // The first worker thread has ended before the second one starts, yet both must show different
    // numbers, and the first must also differ from the thread of the test.
    const QStringList threads = column(table, 1);
    EXPECT_NE(threads[0], threads[1]);
    EXPECT_NE(threads[0], threads[2]);

    // Thread: ascending, then descending, each at the next refresh
    clickHeader(table, 1);
    // A click changes only the sort state at once; the rows move at the next refresh. The first
    // click on a new column keeps the ascending order, a second click on the same column reverses
    // it.
    EXPECT_EQ(w->getSortColumn(), XStatsWindow::COLUMN::THREAD);
    EXPECT_TRUE(w->isAscending());
    w->refresh();
    QStringList asc = column(table, 1);
    // Compared as numbers, since as text "10" would come before "9". Equal neighbours are allowed
    // because two slots share the thread of the test.
    for (int i = 1; i < asc.size(); ++i)
        EXPECT_LE(asc[i - 1].toUInt(), asc[i].toUInt()) << asc.join(',').toStdString();
    clickHeader(table, 1);
    EXPECT_FALSE(w->isAscending());
    w->refresh();
    QStringList desc = column(table, 1);
    for (int i = 1; i < desc.size(); ++i)
        EXPECT_GE(desc[i - 1].toUInt(), desc[i].toUInt()) << desc.join(',').toStdString();
    EXPECT_EQ(desc.first(), asc.last());

    // Delta sorts by the elapsed time; "Time", " % " and "Message" change nothing
    clickHeader(table, 4);
    // The order was left descending by the second click on Thread, and the new column takes it
    // over.
    EXPECT_EQ(w->getSortColumn(), XStatsWindow::COLUMN::DELTA);
    for (int c : {3, 5, 6})
        clickHeader(table, c);
    EXPECT_EQ(w->getSortColumn(), XStatsWindow::COLUMN::DELTA);
    EXPECT_FALSE(w->isAscending()); // a new column keeps the order
    w->refresh();
    // Descending by elapsed time: about 30 ms, about 10 ms, then the slot that was closed at once.
    // The open slot comes last.
    EXPECT_EQ(column(table, 6), QStringList({"first", "second", "main, end", "still running"}));

    // frame-rate mode renames the column
    w->getFpsBox()->click();
    EXPECT_EQ(table->getHeader(4), QStringLiteral("FPS"));
    w->refresh();
    EXPECT_EQ(table->item(3, 4)->text(), QStringLiteral("RUNNING"));
    bool ok = false;
    const double fps = table->item(0, 4)->text().toDouble(&ok);
    // The rate is one second divided by the slot's time. The slot slept at least 30 ms, or 30000
    // microseconds, so the rate is at most 1000000 / 30000, about 33.3.
    EXPECT_TRUE(ok && fps > 0.0 && fps <= 1000000.0 / 30000.0) << table->item(0, 4)->text().toStdString();

    // clear empties statistics and table
    running = XTimeSlot();
    // The same action that opened the window closes it again, as it toggles.
    action.trigger(); // closes
    flushDeletes();
    EXPECT_EQ(XStatsWindow::getWin(), nullptr);
}

// Clearing empties the table at once, without a refresh, and the refresh after it must write a
// zero sum instead of leaving the former one.
TEST_F(StatsWindow, ClearEmptiesTheTableAndTheNextRefreshSumsZero)
{
    slotInThread(QStringLiteral("a"), XTimeSlot_Impl::SLOT::CALC, 1);
    XStatsWindow::set_show(true);
    XStatsWindow* w = XStatsWindow::getWin();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getTable()->rowCount(), 1);
    // The button is found by its text. text() returns the mnemonic mark too, so the ampersand is
    // part of the comparison.
    XButton* clear = nullptr;
    for (XButton* b : w->findChildren<XButton*>()) {
        if (b->text() == QStringLiteral("C&lear"))
            clear = b;
    }
    ASSERT_NE(clear, nullptr);
    clear->click();
    EXPECT_EQ(w->getTable()->rowCount(), 0);
    EXPECT_EQ(XTimeStats::getInstance()->count(), 0u);
    w->refresh();
    EXPECT_EQ(w->getSumLabel()->text(), formatMicrosecond_as_Sec(0) + QStringLiteral(" sec"));
}

// Follows each setting three ways: the control is used, the timer or widget reacts, and the node
// holds the value. A second window then has to start from what the first one stored.
TEST_F(StatsWindow, ModeAndPeriodAreStoredAndApplied)
{
    XStatsWindow::set_show(true);
    XStatsWindow* w = XStatsWindow::getWin();
    ASSERT_NE(w, nullptr);
    XNode* node = w->getNodeWin();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->getBool(QStringLiteral("visible"), false));
    // default: automatic every second
    EXPECT_EQ(node->getString(QStringLiteral("modeRefresh")), QStringLiteral("0"));
    EXPECT_TRUE(w->getTimer().isActive());
    EXPECT_EQ(w->getTimer().interval(), 1000);
    // The button would be of no use while the timer refreshes, so it is enabled only in manual
    // mode.
    EXPECT_FALSE(w->getRefreshButton()->isEnabled());

    // The entry is chosen by its value in seconds, while the timer counts milliseconds: 20 becomes
    // 20000.
    w->getPeriodBox()->select(20u);
    EXPECT_EQ(w->getTimer().interval(), 20000);
    EXPECT_EQ(node->getUInt(QStringLiteral("interValSec"), 0), 20u);

    // The REFRESH value doubles as the button's ID in the group and as the number stored in the
    // node, here 1.
    w->getModeGroup()->button(XStatsWindow::REFRESH::MANUAL)->click();
    EXPECT_FALSE(w->getTimer().isActive());
    EXPECT_TRUE(w->getRefreshButton()->isEnabled());
    EXPECT_TRUE(w->getPanelPeriod()->isHidden());
    EXPECT_EQ(node->getInt(QStringLiteral("modeRefresh"), -1), 1);

    w->getAutoScrollBox()->click();
    // The default passed is the opposite of the expected value, so a key that was never written
    // fails the check too.
    EXPECT_FALSE(node->getBool(QStringLiteral("autoScroll"), true));

    // closing stores the state; the next window takes it up
    w->close();
    flushDeletes();
    EXPECT_EQ(XStatsWindow::getWin(), nullptr);
    // The node belongs to the configuration and not to the window, so the pointer still holds
    // after the window is deleted.
    EXPECT_TRUE(node->hasKey(QStringLiteral("bounds")));
    XStatsWindow::toggle_show_stats();
    w = XStatsWindow::getWin();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->getTimer().isActive());
    // The interval is restored even in manual mode, where the timer does not run.
    EXPECT_EQ(w->getTimer().interval(), 20000);
    EXPECT_FALSE(w->getAutoScrollBox()->isChecked());

    // Changes the stored state while the window is still open.
    XStatsWindow::setNodeVisibleFalse();
    EXPECT_FALSE(node->getBool(QStringLiteral("visible"), true));
}

// The value 7 is a readable number but neither a mode ID nor an entry of the period box. Both
// selections warn and change nothing, so the window keeps its state from before any choice: timer
// stopped at 1000 ms, refresh button enabled, period panel visible.
TEST_F(StatsWindow, UnknownStoredModeAndPeriodWarnAndApplyNothing)
{
    // The node is created and filled before the window exists, since the window reads its settings
    // on opening.
    XNode* tools = KernelGUI::kernelGui().getCreateNodeXTools(QString());
    XNode* node = tools->getCreateNode(QStringLiteral("XStatsWindow"), QString());
    node->setInt(QStringLiteral("modeRefresh"), 7);
    node->setInt(QStringLiteral("interValSec"), 7);
    LogCaptureScope log;
    XStatsWindow::set_show(true);
    XStatsWindow* w = XStatsWindow::getWin();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->getTimer().isActive());
    EXPECT_EQ(w->getTimer().interval(), 1000);
    EXPECT_TRUE(w->getRefreshButton()->isEnabled());
    EXPECT_FALSE(w->getPanelPeriod()->isHidden());
    EXPECT_TRUE(log.has(QStringLiteral("XButtonGroupTyped<TYPE>::select, bt with ID:7 does not exist")));
    EXPECT_TRUE(log.has(QStringLiteral("XTypedComboBox<uint32>::select, value '7' not found")));
}

// A stored mode that is no number falls back to automatic, and the node is overwritten with "0".
// This differs from an unknown number, which is reported and selects nothing.
TEST_F(StatsWindow, NotANumberModeIsRewrittenToAutomatic)
{
    XNode* tools = KernelGUI::kernelGui().getCreateNodeXTools(QString());
    XNode* node = tools->getCreateNode(QStringLiteral("XStatsWindow"), QString());
    node->setString(QStringLiteral("modeRefresh"), QStringLiteral("abc"));
    XStatsWindow::set_show(true);
    ASSERT_NE(XStatsWindow::getWin(), nullptr);
    EXPECT_EQ(node->getString(QStringLiteral("modeRefresh")), QStringLiteral("0"));
    EXPECT_TRUE(XStatsWindow::getWin()->getTimer().isActive());
}

TEST(StatsTexts, EnumerationsHaveTheirWords)
{
    // Columns that cannot be sorted by map to sort type 0, the same as NUMBER. An unknown value is
    // written out with its number, such as "COLUMN:9".
    const struct
    {
        unsigned int column;
        const char* text;
        unsigned int sort;
    } cases[] = {{0, "NUMBER", 0}, {1, "THREAD", 1},  {2, "SLOT_TYPE", 3}, {3, "TIME", 0},
                 {4, "DELTA", 2},  {5, "PERCENT", 0}, {6, "MESSAGE", 0},   {9, "COLUMN:9", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(XStatsWindow::columnType_toString(c.column), QString::fromLatin1(c.text));
        EXPECT_EQ(XStatsWindow::columnType_to_sortType(c.column), c.sort) << c.column;
    }
    EXPECT_EQ(XStatsWindow::refreshToString(0), QStringLiteral("AUTOMATIC"));
    EXPECT_EQ(XStatsWindow::refreshToString(1), QStringLiteral("MANUAL"));
    EXPECT_EQ(XStatsWindow::refreshToString(2), QStringLiteral("REFRESH:2"));
}

// Runs without the window fixture, so it enables and clears the statistics itself.
TEST(DemoTasks, ForegroundAndBackgroundSlotsGetTheirTypesAndTimes)
{
    XTimeStats::atomicFlagEnabled.store(true);
    XTimeStats::getInstance()->clear();
    // Runs in the calling thread, so its slot has stopped by the time the call returns. Deltas are
    // in microseconds: 200000 is 0.2 seconds.
    DummyTasks::foreground_LittleCalc();
    std::vector<XTimeSlot_Impl> snap = XTimeStats::getInstance()->getSortedSlotsCopy(XTimeStats::SORT::NUMBER, true);
    ASSERT_EQ(snap.size(), 1u);
    EXPECT_EQ(snap[0].messageBegin(), QStringLiteral("littleCalc"));
    EXPECT_EQ(snap[0].getSlotType(), XTimeSlot_Impl::SLOT::CALC);
    EXPECT_FALSE(snap[0].isStartedButNotStopped());
    EXPECT_GE(snap[0].delta(), 200000u);

    DummyTasks::backGround_Tasks();
    // The count is tested first because the tasks start in their own time: with only the
    // foreground slot present, all slots would already count as stopped. Five are the foreground
    // slot and four background ones.
    auto allStopped = [] {
        const auto s = XTimeStats::getInstance()->getSortedSlotsCopy(XTimeStats::SORT::NUMBER, true);
        if (s.size() != 5)
            return false;
        for (const auto& slot : s) {
            if (slot.isStartedButNotStopped())
                return false;
        }
        return true;
    };
    ASSERT_TRUE(orvtest::processUntil(allStopped));
    snap = XTimeStats::getInstance()->getSortedSlotsCopy(XTimeStats::SORT::NUMBER, true);
    // The map points into snap, so snap must not be changed or reassigned while byText is in use.
    std::map<QString, const XTimeSlot_Impl*> byText;
    for (const auto& s : snap)
        byText[s.messageBegin()] = &s;
    // The times are lower bounds only, as a busy machine can make a task take longer.
    const struct
    {
        const char* text;
        XTimeSlot_Impl::SLOT::SLOT_TYPE type;
        unsigned long long minUs;
    } expected[] = {{"MemgCalc", XTimeSlot_Impl::SLOT::CALC, 1200000},
                    {"BMP => JPG", XTimeSlot_Impl::SLOT::CONVERT, 200000},
                    {"Rendering", XTimeSlot_Impl::SLOT::OPENGL, 12000},
                    {"Write Big File", XTimeSlot_Impl::SLOT::WRITE, 2500000}};
    for (const auto& e : expected) {
        // This check has to come before the lookup: operator[] would insert a null pointer for a
        // missing name, and the lines below would follow it.
        ASSERT_EQ(byText.count(QString::fromLatin1(e.text)), 1u) << e.text;
        const XTimeSlot_Impl* s = byText[QString::fromLatin1(e.text)];
        EXPECT_EQ(s->getSlotType(), e.type) << e.text;
        EXPECT_GE(s->delta(), e.minUs) << e.text;
        EXPECT_NE(s->thread(), 0u) << e.text; // pool threads, not the GUI thread
    }
    XTimeStats::getInstance()->clear();
}

// The window is stored as the user left it: closed by its close button or by its hot key again, it
// stays closed at the next start; still open when the program's last window closes, it comes back.
TEST_F(StatsWindow, StoredVisibilityIsAsTheUserLeftIt)
{
    // Each row names a way of closing and the visibility that must stay stored afterwards.
    const struct
    {
        const char* how;
        std::function<void()> close;
        bool visible;
    } rows[] = {
        {"its close button", [] { XStatsWindow::getWin()->close(); }, false},
        {"its hot key again", [] { XStatsWindow::toggle_show_stats(); }, false},
        {"with the last window",
         [] {
             // The statistics window is not addressed here: closing the main window must take it
             // along and leave its stored state visible. WA_DeleteOnClose lets flushDeletes() free
             // the main window.
             auto* last = new XMainWindow();
             last->setAttribute(Qt::WA_DeleteOnClose);
             last->show();
             last->close();
         },
         true},
    };
    // Each round must end with the window deleted, because the toggle at the top of the next one
    // has to open a new window.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        XStatsWindow::toggle_show_stats();
        ASSERT_NE(XStatsWindow::getWin(), nullptr);
        XNode* node = XStatsWindow::getWin()->getNodeWin();
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->getBool(QStringLiteral("visible"), false));
        row.close();
        flushDeletes();
        EXPECT_EQ(XStatsWindow::getWin(), nullptr);
        // With the opposite value as default, a missing key cannot pass for the expected state.
        EXPECT_EQ(node->getBool(QStringLiteral("visible"), !row.visible), row.visible);
    }
}
