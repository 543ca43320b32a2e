// The list box: appends from worker threads, listener states, the marked row and input blocking.
#include <gtest/gtest.h>

#include "common/ProcessUntil.h"

#include <orv/lumex/XListBox.h>

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <set>
#include <thread>
#include <vector>

using orv::XListBox;

// Widgets belong to the GUI thread, so an append from a worker is posted to it. The test allows
// the threads to interleave freely but demands that no item is lost and that each thread's own
// items stay in order.
TEST(ListBox, AppendsFromFourThreadsAllArriveInPerThreadOrder)
{
    XListBox box;
    constexpr int threads = 4;
    constexpr int perThread = 250;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&box, t]() {
            for (int i = 0; i < perThread; ++i)
                box.addStringItemThreadSafe(QStringLiteral("%1:%2").arg(t).arg(i));
        });
    }
    for (std::thread& w : workers)
        w.join();
    // Joining ends the workers but delivers nothing; the posted appends run while events are
    // processed here.
    ASSERT_TRUE(orvtest::processUntil([&box]() { return box.count() == threads * perThread; }));
    // Holds the next number expected from each thread. Rows "0:0", "1:0", "0:1" pass, whereas
    // "0:1" ahead of "0:0" fails at once.
    std::vector<int> next(threads, 0);
    for (int row = 0; row < box.count(); ++row) {
        const QStringList parts = box.item(row)->text().split(QLatin1Char(':'));
        ASSERT_EQ(parts.size(), 2);
        const int t = parts[0].toInt();
        ASSERT_EQ(parts[1].toInt(), next[static_cast<std::size_t>(t)]) << "thread " << t;
        ++next[static_cast<std::size_t>(t)];
    }
}

TEST(ListBox, AppendInTheGuiThreadIsThereAtOnce)
{
    XListBox box;
    // Called from the box's own thread, the append takes effect before the call returns; no events
    // are processed before the count is read.
    box.addStringItemThreadSafe(QStringLiteral("now"));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.item(0)->text(), QStringLiteral("now"));
}

TEST(ListBox, PostedAppendForADeletedBoxIsDropped)
{
    auto box = std::make_unique<XListBox>();
    std::thread worker([&box]() { box->addStringItemThreadSafe(QStringLiteral("late")); });
    // The worker must be finished before the box is destroyed, so that just the queued append
    // outlives it and not a running call.
    worker.join();
    box.reset();
    // runs the posted append, which finds the box gone (ASan reports a use after free otherwise)
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    SUCCEED();
}

TEST(ListBox, SilentBulkCheckRestoresTheListenerStates)
{
    XListBox box;
    for (int i = 0; i < 3; ++i)
        box.createListItem(QStringLiteral("item %1").arg(i), QString(), i == 0);
    int changed = 0;
    box.listenerItemChanged += [&changed](QListWidgetItem*) { ++changed; };

    // The second argument decides whether listeners hear of the change. Items 1 and 2 do change
    // here, as only item 0 was created checked, yet the counter stays at 0.
    box.setItemsAllChecked(true, false);
    EXPECT_EQ(changed, 0);
    for (QListWidgetItem* it : box.all_Items())
        EXPECT_EQ(it->checkState(), Qt::Checked);
    EXPECT_TRUE(box.listenerItemChanged.isEnabled());

    // All three items go from checked to unchecked, which gives one call for each.
    box.setItemsAllChecked(false, true);
    EXPECT_EQ(changed, 3);

    // a list its owner switched off stays off
    box.listenerTextClicked.enable(false);
    // A silent change puts back the state each list had before instead of enabling them all, so
    // the disabled text list and the enabled item list both keep their setting.
    box.setItemsAllChecked(true, false);
    EXPECT_FALSE(box.listenerTextClicked.isEnabled());
    EXPECT_TRUE(box.listenerItemClicked.isEnabled());
}

TEST(ListBox, CurrentRowIsUnderlined)
{
    XListBox box;
    for (int i = 0; i < 6; ++i)
        box.createListItem(QStringLiteral("row %1").arg(i), QString(), false);
    std::vector<int> rows;
    box.listenerCurrentRow += [&rows](int r) { rows.push_back(r); };
    // The underline follows the current row: the old row must lose it when the new one gets it.
    box.setCurrentRow(2);
    EXPECT_TRUE(box.item(2)->font().underline());
    box.setCurrentRow(5);
    EXPECT_FALSE(box.item(2)->font().underline());
    EXPECT_TRUE(box.item(5)->font().underline());
    // Clearing the box leaves no current row, which the listener receives as -1.
    box.clear();
    EXPECT_EQ(rows, (std::vector<int>{2, 5, -1}));
}

TEST(ListBox, ClickFiresPressAndClickListsUnlessTheMouseIsBlocked)
{
    XListBox box;
    box.resize(200, 200);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.createListItem(QStringLiteral("first"), QString(), false);
    box.createListItem(QStringLiteral("second"), QString(), false);
    std::vector<QString> events;
    box.listenerItemPressed += [&events](QListWidgetItem* it) { events.push_back("itemPressed " + it->text()); };
    box.listenerTextPressed += [&events](const QString& t) { events.push_back("textPressed " + t); };
    box.listenerItemClicked += [&events](QListWidgetItem* it) { events.push_back("itemClicked " + it->text()); };
    box.listenerTextClicked += [&events](const QString& t) { events.push_back("textClicked " + t); };
    const QPoint p = box.visualItemRect(box.item(1)).center();

    // Blocking stops the selection as well as the four lists, hence the check that no row became
    // current.
    box.flagMouseBlocked = true;
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(box.currentRow(), -1);

    box.flagMouseBlocked = false;
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    // The press pair comes before the click pair, and within each pair the item list fires before
    // the text list.
    EXPECT_EQ(events, (std::vector<QString>{"itemPressed second", "textPressed second", "itemClicked second",
                                            "textClicked second"}));
    EXPECT_EQ(box.currentRow(), 1);
}
