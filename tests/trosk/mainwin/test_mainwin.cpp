// The main window: layout, window node, hot keys, navigation and status bar.
#include "dir/FolderTable.h"
#include "dir/PreviewDir.h"
#include "gui/NavigationBar.h"
#include "gui/PanelResults.h"
#include "dir/XContainerPreviews.h"
#include "gui/WinTray.h"
#include "gui/WinTroskar.h"
#include "gui/config/WinTroskarConfig.h"

#include "common/HostileTree.h"
#include "common/LogCapture.h"
#include "common/MainWindowTest.h"
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/LogLevel.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XStatusBar.h>
#include <orv/lumex/XTreeViewFiles.h>
#include <orv/lumex/Preview.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/viewText/XTextView.h>
#include <orv/lumex/viewText/XTextViewModel.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDrag>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <set>

using orvtest::processUntil;
using troskar::WinTroskar;

namespace {

// A configuration root as the runner keeps it, and a folder with three sub-folders and a file.
class MainWin : public orvtest::MainWindowTest
{
protected:
    // Runs before each test body, so each test starts from a configuration root and a folder of
    // its own. ASSERT_NO_FATAL_FAILURE ends the set-up here when the helper fails, since a fatal
    // failure inside a called function would otherwise only return from that function.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(useNewConfiguration());
        for (const char* sub : {"a", "b", "c"})
            ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(sub)));
        QFile f(path("f.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 1500 bytes give a size text that tells the units apart: the tests expect "1.50 KB",
        // which is 1500 / 1000, while a divisor of 1024 would give 1.46.
        f.write(QByteArray(1500, 'x'));
        f.close();
        // cfg is shared by the whole process. With the question on, quitting would open a message
        // box and wait for an answer that most tests do not give;
        // QuitAnsweredNoLeavesEveryWindowOpen turns it on for itself.
        troskar::cfg.flagConfirmQuit = false;
    }
};

// Lists the direct children of a node, not deeper ones, in their stored order. A child without a
// name appears as its type alone, "Previews", and one with a name as type and name,
// "XSplitter@splitter", so a test can look for either form with contains().
QStringList childTypes(const orv::XNode* n)
{
    QStringList out;
    for (const orv::XNode* c : n->children())
        out << c->getType() + (c->getName().isEmpty() ? QString() : QLatin1Char('@') + c->getName());
    return out;
}

} // namespace

// ---------------------------------------------------------------- layout and window node

TEST_F(MainWin, LayoutHasTreeAndStackOfPreviewsAndResults)
{
    WinTroskar* w = openWindow(dir.path());
    ASSERT_NE(w->treeView, nullptr);
    ASSERT_NE(w->navigationBar, nullptr);
    ASSERT_NE(w->stacked, nullptr);
    EXPECT_EQ(w->stacked->objectName(), QStringLiteral("stacked"));
    EXPECT_NE(w->findChild<QWidget*>(QStringLiteral("container_preview")), nullptr);
    EXPECT_NE(w->findChild<QWidget*>(QStringLiteral("dadiResults")), nullptr);
    // The stack holds both pages from the start; a new window must have the previews in front and
    // the results behind.
    EXPECT_EQ(w->stacked->currentWidget(), w->findChild<QWidget*>(QStringLiteral("container_preview")));
    // Fatal, because the next lines index into the list. The order is part of the check: the main
    // context comes first and that of the result panel second.
    ASSERT_EQ(w->contexts.size(), 3u);
    EXPECT_EQ(w->contexts.front(), &w->contextMain);
    EXPECT_EQ(w->contexts[1], &w->panelResults->previewContext());
    // the directory preview's own context joins when the preview has one
    ASSERT_NE(w->get_preview_dir(), nullptr);
    if (troskar::ContextPreviews* dirContext = w->get_preview_dir()->contextPreviews()) {
        // Exactly one entry: 0 would mean that the context was never registered, 2 that it was
        // registered twice.
        EXPECT_EQ(std::count(w->contexts.begin(), w->contexts.end(), dirContext), 1);
    }
    EXPECT_EQ(w->contextMain.getName(), QStringLiteral("CONTEXT-MAIN"));
    EXPECT_EQ(w->windowKey(), QStringLiteral("TRO"));
    EXPECT_TRUE(w->navigationBar->isVisible());
    EXPECT_TRUE(w->treeView->isVisible());
}

TEST_F(MainWin, SecondSetUpBuildsNothingNew)
{
    // The window from openWindow() has its layout already. The widgets are compared by address, so
    // a rebuilt tree or bar fails even when it looks the same, and the number of actions would
    // grow if the hot keys were bound again.
    WinTroskar* w = openWindow(dir.path());
    orv::XTreeViewFiles* tree = w->treeView;
    auto* bar = w->navigationBar;
    const int actions = w->actions().size();
    w->setUp(QString());
    EXPECT_EQ(w->treeView, tree);
    EXPECT_EQ(w->navigationBar, bar);
    EXPECT_EQ(w->actions().size(), actions);
}

TEST_F(MainWin, FirstShowSelectsPathAndRestoresConfiguredDadiModes)
{
    // Has to be set before the window opens, because the first show is what takes the modes over
    // from the configuration.
    troskar::cfg.filterBits = 32;
    WinTroskar* w = openWindow(path("b"));
    // The path is selected while the event loop runs, so the test keeps processing events until
    // the tree reports "b" or 10 seconds have passed. Reading the title or the path field earlier
    // could meet the state before the selection.
    ASSERT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("b"); }, 10000));
    // a window node without stored modes is a first start: the name pattern shows as well
    EXPECT_EQ(w->filterFlags.flags(), 32u | WinTroskar::FLAG_PATTERN);
    EXPECT_TRUE(w->comboPattern->isVisible());
    EXPECT_EQ(w->title(), QStringLiteral("TRO ") + QFileInfo(path("b")).absoluteFilePath());
    EXPECT_EQ(w->navigationBar->editPath->text(), QFileInfo(path("b")).absoluteFilePath());
    // Closing writes the window's own modes, here 32 with the name pattern added, into the node.
    // The value for the second half is therefore stored after this call; set earlier, it would be
    // overwritten.
    w->close();

    // stored modes are taken as they are
    nWin->setUInt(QStringLiteral("filterFlags"), 32u);
    WinTroskar* again = openWindow(path("b"));
    ASSERT_TRUE(processUntil([again]() { return again->currentFile().fileName() == QLatin1String("b"); }, 10000));
    // The node has the key now, so the window is no first start: the bits stay exactly 32 and the
    // pattern field stays hidden, although the same 32 brought it up before.
    EXPECT_EQ(again->filterFlags.flags(), 32u);
    EXPECT_FALSE(again->comboPattern->isVisible());
}

TEST_F(MainWin, FirstStartGivesTheRightSideTheRoom)
{
    WinTroskar* w = openWindow(path("a"), QSize(1200, 600));
    ASSERT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("a"); }, 10000));
    // The tree has to be less than half as wide as the right side, as with 300 against 900 pixels:
    // 600 < 900. The widths settle only once the layout has run, hence the wait.
    EXPECT_TRUE(processUntil([w]() { return w->treeView->width() * 2 < w->stacked->width(); }, 5000))
        << "tree " << w->treeView->width() << ", right side " << w->stacked->width();
    // the room a wider window gains goes to the right side
    const int tree = w->treeView->width();
    w->resize(1500, 600);
    // Both conditions are needed: the right side alone could also grow at the tree's cost, and an
    // unchanged tree alone would hold before the resize has been laid out.
    EXPECT_TRUE(processUntil([w, tree]() { return w->stacked->width() > 1000 && w->treeView->width() == tree; }, 5000))
        << "tree " << w->treeView->width() << ", right side " << w->stacked->width();
}

TEST_F(MainWin, ClosingWritesTheWindowNode)
{
    // A QPointer turns null when its object is deleted, which lets the test see the deletion
    // without touching a dangling pointer.
    QPointer<WinTroskar> w = openWindow(dir.path());
    ASSERT_TRUE(processUntil([&]() { return w->currentFile().exists(); }, 10000));
    w->filterFlags.set_flags(2 | 128, false);
    w->close();
    // close() only posts the deletion. Deferred deletes wait for control to return to an event
    // loop, which does not happen inside a test body, so they are delivered here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "the window deletes itself on close";

    // Read after the window is gone, so these entries can only come from what closing wrote into
    // the node.
    const QStringList types = childTypes(nWin);
    EXPECT_TRUE(types.contains(QStringLiteral("XTreeView"))) << types.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(types.contains(QStringLiteral("XSplitter@splitter"))) << types.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(types.contains(QStringLiteral("Previews"))) << types.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(nWin->getUInt(QStringLiteral("filterFlags"), 0), 2u | 128u);
    EXPECT_TRUE(nWin->hasKey(QStringLiteral("bounds")));

    // a second window on the same node starts with the saved dadi modes
    WinTroskar* again = openWindow(QString());
    // The stored modes arrive after openWindow() has returned. Waiting for a value other than 0
    // works because the stored one, 2 | 128 = 130, is not 0.
    ASSERT_TRUE(processUntil([again]() { return again->filterFlags.flags() != 0; }, 5000));
    EXPECT_EQ(again->filterFlags.flags(), 2u | 128u);
}

// Two main windows share one window node: whichever closes last, the history holds what both added,
// and the dadi modes and the sort order one of them changed stay as it left them.
TEST_F(MainWin, TwoWindowsKeepWhatEachChangedInEitherClosingOrder)
{
    // Both orders are run, because the danger lies in the last writer: a window that writes all of
    // its state on closing would put its old values over what the other one changed.
    for (const bool changerFirst : {true, false}) {
        SCOPED_TRACE(changerFirst ? "the changing window closes first" : "the changing window closes last");
        // Each round gets a new configuration, or the history and modes stored by the first round
        // would let the second one pass without doing anything.
        ASSERT_NO_FATAL_FAILURE(useNewConfiguration());
        {
            // what an earlier run stored
            QPointer<WinTroskar> earlier = openWindow(QString());
            // This entry belongs to neither of the two windows below. It shows that merging their
            // additions keeps what was in the node before them.
            earlier->comboPattern->add_to_history(QStringLiteral("*.old"), Qt::MatchCaseSensitive);
            earlier->filterFlags.set_flags(WinTroskar::FLAG_PATTERN, false);
            earlier->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QPointer<WinTroskar> changer = openWindow(QString());
        QPointer<WinTroskar> other = openWindow(QString());
        // The changing window must have taken over the stored modes first; restored later, they
        // would overwrite the changes made below and the test would fail for the wrong reason.
        ASSERT_TRUE(processUntil([&]() { return changer->filterFlags.flags() == WinTroskar::FLAG_PATTERN; }, 5000));
        changer->comboPattern->add_to_history(QStringLiteral("*.one"), Qt::MatchCaseSensitive);
        other->comboPattern->add_to_history(QStringLiteral("*.two"), Qt::MatchCaseSensitive);
        // Only this window gets the content mode. The other one still holds the pattern mode
        // alone, so the value in the node tells whose modes were kept.
        changer->filterFlags.set_flags(WinTroskar::FLAG_PATTERN | WinTroskar::FLAG_CONTENT, true);
        // The order is turned round from whatever it is now, so that setting it is a real change:
        // an ascending column becomes descending and the other way round.
        const Qt::SortOrder order = changer->treeView->header()->sortIndicatorOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        changer->treeView->header()->setSortIndicator(1, order);
        if (changerFirst) {
            changer->close();
            other->close();
        } else {
            // The harder case: "*.two" is stored first, and the window closing now has to add
            // "*.one" to it instead of replacing the list with its own.
            other->close();
            changer->close();
        }
        // One call deletes both windows, as a null receiver stands for the pending deletes of all
        // objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(changer.isNull() && other.isNull());

        EXPECT_EQ(nWin->getUInt(QStringLiteral("filterFlags"), 0), WinTroskar::FLAG_PATTERN | WinTroskar::FLAG_CONTENT);
        // A third window reads everything back through the normal restore path, so the test covers
        // loading the merged state as well as storing it.
        QPointer<WinTroskar> next = openWindow(QString());
        QStringList history;
        for (int i = 0; i < next->comboPattern->count(); ++i)
            history << next->comboPattern->itemText(i);
        EXPECT_TRUE(history.contains(QStringLiteral("*.old"))) << history.join(' ').toStdString();
        EXPECT_TRUE(history.contains(QStringLiteral("*.one"))) << history.join(' ').toStdString();
        EXPECT_TRUE(history.contains(QStringLiteral("*.two"))) << history.join(' ').toStdString();
        EXPECT_EQ(next->treeView->header()->sortIndicatorSection(), 1);
        EXPECT_EQ(next->treeView->header()->sortIndicatorOrder(), order);
        next->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MainWin, ClosingRemovesTheKernelKeyListeners)
{
    orv::KernelGUI& k = orv::KernelGUI::kernelGui();
    // The counts are compared with the number before the window opened, as the kernel is shared by
    // the process and may have other listeners.
    const std::size_t pressed = k.listenerKeyPressed.size();
    WinTroskar* w = openWindow(QString());
    EXPECT_EQ(k.listenerKeyPressed.size(), pressed + 1);
    // A negative id would mean that nothing was registered, and closing would then have nothing to
    // remove.
    EXPECT_GE(w->kernelListenerIds[0], 0);
    w->close();
    // No deferred delete has been sent yet, so the listener must be taken off by the closing
    // itself and not first by the destructor.
    EXPECT_EQ(k.listenerKeyPressed.size(), pressed);
}

TEST_F(MainWin, DeletingWithoutClosingRemovesTheKernelKeyListeners)
{
    orv::KernelGUI& k = orv::KernelGUI::kernelGui();
    const std::size_t pressed = k.listenerKeyPressed.size();
    // Both lists are followed here: a window that went without close() must have its destructor
    // remove the pressed and the released listener.
    const std::size_t released = k.listenerKeyReleased.size();
    WinTroskar* w = openWindow(QString());
    ASSERT_EQ(k.listenerKeyPressed.size(), pressed + 1);
    // Deleted directly, so the steps that closing takes are skipped and only the destructor can
    // clean up.
    delete w;
    EXPECT_EQ(k.listenerKeyPressed.size(), pressed);
    EXPECT_EQ(k.listenerKeyReleased.size(), released);
    // a key after the window went must not reach it (ASan: use after free before)
    k.listenerKeyPressed.fire();
}

TEST_F(MainWin, TreeStyleSheetNamesTheColour)
{
    EXPECT_EQ(WinTroskar::tree_style_sheet(QColor(QStringLiteral("#f3e7e3"))),
              QStringLiteral(".QTreeView { background: #f3e7e3; }"));
}

TEST_F(MainWin, FolderToolTipIsThePathInBrackets)
{
    EXPECT_EQ(WinTroskar::file_tool_tip(QFileInfo(path("a"))),
              QLatin1Char('[') + QFileInfo(path("a")).absoluteFilePath() + QLatin1Char(']'));
    // The tip of a file has three lines. The second is the size and the third the time, as
    // AFilePastThePathLimitShowsItsSizeAndTime reads them; the count is fatal because the index
    // below relies on it.
    const QStringList fileTip = WinTroskar::file_tool_tip(QFileInfo(path("f.txt"))).split(QLatin1Char('\n'));
    ASSERT_EQ(fileTip.size(), 3);
    EXPECT_EQ(fileTip[1], QStringLiteral("1.50 KB"));
}

// ---------------------------------------------------------------- status bar

TEST(StatusText, FolderInBracketsFileWithSize)
{
    // status_text() is static and needs only a QFileInfo, so this suite opens no window and makes
    // its own temporary folder instead of using the fixture.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("a.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1500, 'a'));
    f.close();
    const QString d = QFileInfo(dir.path()).absoluteFilePath();
    EXPECT_EQ(WinTroskar::status_text(QFileInfo(dir.path())), QStringLiteral("[%1]").arg(d));
    // A file shows its path without brackets, then two spaces and the size in round brackets; a
    // folder shows its path in square brackets and no size.
    EXPECT_EQ(WinTroskar::status_text(QFileInfo(file)), QStringLiteral("%1/a.txt  ( 1.50 KB )").arg(d));
}

// A file whose path is past the path limit (QFileInfo reads no size and no time there) shows its
// size in the status bar, and its size and time in the tool tip.
TEST(StatusText, AFilePastThePathLimitShowsItsSizeAndTime)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray deep = orvtest::makeDeepChain(dir.path(), 2100, "deep.txt", QByteArray(1500, 'a'));
    // Guards the test itself. PATH_MAX counts the closing zero byte, so a path of exactly that
    // many bytes is already too long; with a shorter one the normal file functions would work and
    // the test would show nothing.
    ASSERT_GE(deep.size(), PATH_MAX);
    const QString path = QFile::decodeName(deep);
    const QString status = WinTroskar::status_text(QFileInfo(path));
    // Compared as a condition and then cut off, so that a failure prints the short end of the text
    // instead of a path of thousands of characters.
    ASSERT_TRUE(status.startsWith(path));
    EXPECT_EQ(status.mid(path.size()), QStringLiteral("  ( 1.50 KB )")); // after the long path
    const QStringList tip = WinTroskar::file_tool_tip(QFileInfo(path)).split(QLatin1Char('\n'));
    ASSERT_EQ(tip.size(), 3);
    EXPECT_EQ(tip[1], QStringLiteral("1.50 KB"));
    // written just now
    const QDateTime shown = QDateTime::fromString(tip[2], QStringLiteral("yyyy/MM/dd - hh:mm"));
    ASSERT_TRUE(shown.isValid()) << tip[2].toStdString();
    // The format stops at minutes, so the shown time may lie up to 59 seconds behind the real one.
    // A file written at 12:00:59 shows 12:00 and, read two seconds later, is 61 seconds old; 120
    // leaves room for this and for a slow run.
    EXPECT_LE(std::abs(shown.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(MainWin, StatusBarFileReachesTheWindowThatHoldsTheWidget)
{
    // Two windows are open at once, so the text can reach the right one only if the window is
    // found from the widget that is passed in.
    WinTroskar* first = openWindow(QString());
    WinTroskar* second = openWindow(QString());
    ASSERT_NE(first->labelStatus, nullptr);
    WinTroskar::set_status_bar_file(second->treeView, QFileInfo(path("f.txt")));
    // The label is filled from the event loop and not inside the call, hence the wait before the
    // comparison.
    ASSERT_TRUE(processUntil([second]() { return !second->labelStatus->text().isEmpty(); }, 5000));
    EXPECT_EQ(second->labelStatus->text(), WinTroskar::status_text(QFileInfo(path("f.txt"))));
    EXPECT_TRUE(first->labelStatus->text().isEmpty());
    // a widget outside every main window changes nothing
    QWidget loose;
    WinTroskar::set_status_bar_file(&loose, QFileInfo(path("a")));
    WinTroskar::set_status_bar_file(nullptr, QFileInfo(path("a")));
    // Gives an update posted by mistake the chance to arrive; without it the check below would
    // hold merely because nothing had been delivered yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(first->labelStatus->text().isEmpty());
}

TEST_F(MainWin, HiddenStatusBarStillReceivesTheText)
{
    // Set before the window opens, so its bar is hidden from the start.
    troskar::cfg.flagStatusBar = false;
    WinTroskar* w = openWindow(QString());
    EXPECT_FALSE(w->statusBar->isVisible());
    WinTroskar::set_status_bar_file(w->treeView, QFileInfo(path("a")));
    ASSERT_TRUE(processUntil([w]() { return !w->labelStatus->text().isEmpty(); }, 5000));
    troskar::cfg.flagStatusBar = true;
    // Applies the flag to windows already open. As the label was filled while the bar was hidden,
    // it shows the current file at once.
    WinTroskar::show_status_bars();
    EXPECT_TRUE(w->statusBar->isVisible());
}

// ---------------------------------------------------------------- navigation bar

TEST(ThumbSize, StepsThroughTheSizeList)
{
    struct Case
    {
        unsigned int sz;
        bool bigger;
        unsigned int expected;
    };
    // A size between two steps goes to its neighbour: 100 becomes 128 upwards and 90 downwards.
    // The ends hold, 256 upwards and 64 downwards. A size beyond the list moves only towards it,
    // so 300 goes down to 256 but stays 300 upwards, and 0 goes up to 64 but stays 0 downwards.
    const Case cases[] = {
        {128, true, 160}, {256, true, 256}, {64, false, 64}, {100, true, 128},  {100, false, 90},
        {128, false, 90}, {0, true, 64},    {0, false, 0},   {300, false, 256}, {300, true, 300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinTroskar::next_thumb_size(c.sz, c.bigger), c.expected)
            << c.sz << (c.bigger ? " bigger" : " smaller");
}

TEST_F(MainWin, HistoryMenuOfEmptyHistoryHoldsOnlyClear)
{
    WinTroskar* w = openWindow(QString());
    // Drops whatever the window may have recorded by now, so that the menu is filled from a
    // history that is really empty.
    w->history.reset();
    orv::XMenu menu;
    w->fill_history_menu(menu);
    // A single action also means that there is no separator above it when no entry comes before.
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions().front()->text(), QStringLiteral("Clear History"));
}

TEST_F(MainWin, HistoryMenuMarksTheCurrentEntryAndMovesToAChosenOne)
{
    WinTroskar* w = openWindow(QString());
    // Each selection is waited for before the next, so that the history gets three entries of its
    // own in this order.
    for (const char* sub : {"a", "b", "c"})
        ASSERT_TRUE(selectAndWait(w, path(QString::fromLatin1(sub))));
    orv::XMenu menu;
    w->fill_history_menu(menu);
    QStringList texts;
    for (QAction* a : menu.actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // filter() keeps the texts that contain the marker. Comparing with a list of one demands that
    // the current entry is marked and that no other one is.
    EXPECT_EQ(texts.filter(QStringLiteral("***")), QStringList{QStringLiteral("*** c ***")});
    EXPECT_EQ(texts.back(), QStringLiteral("Clear History"));
    EXPECT_EQ(texts.at(texts.size() - 2), QStringLiteral("-"));

    // choose "a": the tree moves there and the history is not extended
    const std::size_t count = w->history.count();
    QAction* entryA = nullptr;
    // Looks for the plain name. The current entry could not be found this way, since its text is
    // "*** c ***", and a separator does not carry the name.
    for (QAction* a : menu.actions()) {
        if (a->text() == QLatin1String("a"))
            entryA = a;
    }
    ASSERT_NE(entryA, nullptr);
    entryA->trigger();
    ASSERT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("a"); }, 10000));
    // Moving within the history must not record the folder again, so the count is still the one
    // taken before the click.
    EXPECT_EQ(w->history.count(), count);
    // "a" is the oldest entry, so nothing lies behind it, while "b" and "c" are still ahead. The
    // buttons show that the position moved and not only the selection in the tree.
    EXPECT_FALSE(w->navigationBar->buttonBack->isEnabled());
    EXPECT_TRUE(w->navigationBar->buttonForward->isEnabled());
}

TEST_F(MainWin, ClearHistoryKeepsTheSelectedEntryOnly)
{
    WinTroskar* w = openWindow(QString());
    for (const char* sub : {"a", "b"})
        ASSERT_TRUE(selectAndWait(w, path(QString::fromLatin1(sub))));
    orv::XMenu menu;
    w->fill_history_menu(menu);
    // The clearing action is the last one of the menu, as the test above checks, so it is reached
    // by position.
    menu.actions().back()->trigger();
    ASSERT_TRUE(processUntil([w]() { return w->history.count() == 1; }, 5000));
    // The entry that stays is the one selected last, and with a single entry there is nothing to
    // step to in either direction.
    EXPECT_EQ(w->history.files().front().fileName(), QStringLiteral("b"));
    EXPECT_FALSE(w->history.has_prev());
    EXPECT_FALSE(w->history.has_next());
}

TEST_F(MainWin, BackAndForwardButtonsFollowTheHistory)
{
    WinTroskar* w = openWindow(QString());
    for (const char* sub : {"a", "b", "c"})
        ASSERT_TRUE(selectAndWait(w, path(QString::fromLatin1(sub))));
    EXPECT_TRUE(w->navigationBar->buttonBack->isEnabled());
    EXPECT_FALSE(w->navigationBar->buttonForward->isEnabled());
    w->navigationBar->buttonBack->click();
    ASSERT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("b"); }, 10000));
    EXPECT_TRUE(w->navigationBar->buttonForward->isEnabled());
    // The history holds exactly "a", "b" and "c": opening without a path adds no entry, and
    // stepping back only moves the position.
    EXPECT_EQ(w->history.count(), 3u) << "moving back records nothing";
}

TEST_F(MainWin, ThumbSizeButtonsShowOnlyInThumbnailView)
{
    WinTroskar* w = openWindow(QString());
    ASSERT_NE(w->navigationBar->panelThumbSize, nullptr);
    EXPECT_FALSE(w->navigationBar->panelThumbSize->isVisible());
    // In the view flags, 2 stands for the thumbnail view and 0 for the table, as the view keys set
    // them further down. Both the size panel and the button have to follow the flags without a
    // click.
    w->viewFlags.set_flags(2, true);
    EXPECT_TRUE(w->navigationBar->panelThumbSize->isVisible());
    EXPECT_TRUE(w->navigationBar->buttonThumbs->isChecked());
    w->viewFlags.set_flags(0, true);
    EXPECT_FALSE(w->navigationBar->panelThumbSize->isVisible());
    EXPECT_FALSE(w->navigationBar->buttonThumbs->isChecked());
}

TEST_F(MainWin, ReturnInThePathFieldSelectsThatFolder)
{
    WinTroskar* w = openWindow(QString());
    orv::XLineEdit* edit = w->navigationBar->editPath;
    edit->setText(path("c"));
    edit->setFocus();
    // The focus arrives only after the window has become active. Typing before that would test a
    // field that is not yet being edited.
    ASSERT_TRUE(processUntil([edit]() { return QApplication::focusWidget() == edit; }, 5000));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("c"); }, 10000));
}

// ---------------------------------------------------------------- hot keys

TEST_F(MainWin, EveryHotKeyOfTheTableIsBoundOnce)
{
    WinTroskar* w = openWindow(QString());
    // A multiset keeps duplicates, so a key bound to two actions counts 2. Qt treats such a
    // shortcut as ambiguous and triggers neither action, which makes a double binding a dead key.
    std::multiset<int> bound;
    for (QAction* a : w->actions()) {
        // A shortcut is one int made of the key code and Qt's modifier bits: Ctrl+1 is 0x04000000
        // | 0x31 = 0x4000031. Actions without a shortcut are skipped, since they have no first key
        // to read.
        if (!a->shortcut().isEmpty())
            bound.insert(a->shortcut()[0]);
    }
    std::set<int> keys;
    for (const WinTroskar::HotKey& k : WinTroskar::hotkey_table()) {
        // insert() reports false when the key is already there, so a second row with the same key
        // is found and named.
        EXPECT_TRUE(keys.insert(k.key).second) << "twice in the table: " << k.name;
        EXPECT_EQ(bound.count(k.key), 1u) << k.name;
    }
    // the codes the program documents
    for (int code :
         {0x4000031, 0x4000032, 0x400004e, 0x8000052, 0x1000034, 0x1000032, 0x1000004, 0x8000048, 0x9000012, 0x9000014,
          0x9000013, 0x9000015, 0x8000050, 0x800004e, 0x8000054, 0x8000053, 0x8000043, 0x8000030, 0x4000051})
        EXPECT_EQ(keys.count(code), 1u) << std::hex << code;
}

TEST_F(MainWin, DadiModeKeysToggleTheFilterBits)
{
    WinTroskar* w = openWindow(QString());
    // A first start switches the name pattern on by itself. From 0, each key press below has to
    // turn its own bit on.
    w->filterFlags.set_flags(0, false);
    struct Case
    {
        Qt::Key key;
        unsigned int bit;
    };
    const Case cases[] = {{Qt::Key_P, 2}, {Qt::Key_N, 4}, {Qt::Key_T, 8}, {Qt::Key_S, 16}, {Qt::Key_C, 128}};
    for (const Case& c : cases) {
        QTest::keyClick(w, c.key, Qt::AltModifier);
        EXPECT_TRUE(w->filterFlags.isFlag(c.bit)) << c.bit;
    }
    // The sum of the five bits, 158, is compared as a whole, so a key that also set a foreign bit
    // or cleared an earlier one would fail here.
    EXPECT_EQ(w->filterFlags.flags(), 2u | 4u | 8u | 16u | 128u);
    // The second press of the same key turns the bit off again: the keys toggle and do not merely
    // set.
    QTest::keyClick(w, Qt::Key_T, Qt::AltModifier);
    EXPECT_FALSE(w->filterFlags.isFlag(8));
    // Starts with a value that the listener is not expected to deliver, so the 0 checked below can
    // only come from a notification.
    unsigned int notified = 0xFFFF;
    w->filterFlags.listenerChanges += [&notified](const orv::BitFlags<unsigned int>&,
                                                  const orv::BitFlags<unsigned int>& now) { notified = now.flags(); };
    QTest::keyClick(w, Qt::Key_0, Qt::AltModifier);
    EXPECT_EQ(w->filterFlags.flags(), 0u);
    EXPECT_EQ(notified, 0u) << "the search panel is told";
}

TEST_F(MainWin, AltLeftStepsBackWithoutRecordingAndAClickIsRecordedAgain)
{
    WinTroskar* w = openWindow(QString());
    for (const char* sub : {"a", "b", "c"})
        ASSERT_TRUE(selectAndWait(w, path(QString::fromLatin1(sub))));
    // Taken after three selections; each step back or forward must leave it unchanged, since these
    // move the position and record nothing.
    const std::size_t count = w->history.count();
    QTest::keyClick(w, Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("b"); }, 10000));
    EXPECT_EQ(w->history.count(), count);
    QTest::keyClick(w, Qt::Key_Right, Qt::AltModifier);
    ASSERT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("c"); }, 10000));
    EXPECT_EQ(w->history.count(), count);
    // Alt+Up goes to the parent folder, which is recorded
    QTest::keyClick(w, Qt::Key_Up, Qt::AltModifier);
    ASSERT_TRUE(processUntil([this, w]() { return w->currentFile() == QFileInfo(dir.path()); }, 10000));
    // Stepping has ended at "c", the last entry, so the parent folder is appended behind it and 3
    // becomes 4. It shows that recording is on again after a step.
    EXPECT_EQ(w->history.count(), count + 1);
}

TEST_F(MainWin, AltHMinimisesInsteadOfHiding)
{
    WinTroskar* w = openWindow(QString());
    QTest::keyClick(w, Qt::Key_H, Qt::AltModifier);
    // Qt still counts a minimised window as visible, so this fails only if the window was really
    // hidden, which without a tray would leave no way to bring it back.
    EXPECT_TRUE(w->isVisible()) << "no window may be out of reach";
    EXPECT_TRUE(processUntil([w]() { return w->isMinimized(); }, 5000));
}

// The offscreen desktop has no tray: the test lends the window one.
TEST_F(MainWin, AltHHidesToTheTrayWhereThereIsOneAndTheEntryBringsItBack)
{
    // Replaces the check for a tray while the test runs. The check and the tray object are static,
    // so the destructor has to put them back even when a fatal check leaves the test early; later
    // tests such as AltHMinimisesInsteadOfHiding rely on there being no tray.
    struct LentTray
    {
        LentTray()
        {
            troskar::WinTray::setTrayCheck([] { return true; });
        }
        ~LentTray()
        {
            troskar::WinTray::setTrayCheck({});
            troskar::WinTray::destroy();
        }
    } tray;
    WinTroskar* w = openWindow(QString());
    // Called after the check was replaced, so that the window finds a tray and gets its entry
    // there.
    w->setupTray();
    ASSERT_NE(w->trayAction(), nullptr);
    QTest::keyClick(w, Qt::Key_H, Qt::AltModifier);
    // The opposite of the case without a tray: hidden for good until the tray entry brings it
    // back, and not in the minimised state.
    EXPECT_FALSE(w->isVisible()) << "hidden to the tray, not minimised";
    EXPECT_FALSE(w->isMinimized());
    w->trayAction()->trigger(); // runs 200 ms later
    EXPECT_TRUE(processUntil([w]() { return w->isVisible(); }, 30000));
    EXPECT_FALSE(w->isMinimized());
}

TEST_F(MainWin, ViewKeysDoNothingBeforeAnyPreview)
{
    // Opened without a path, so no preview is shown.
    // ViewKeysSwitchTheDirectoryPreviewOnceAPreviewIsOpen covers the same key with a folder open.
    WinTroskar* w = openWindow(QString());
    QTest::keyClick(w, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(w->viewFlags.flags(), 0u);
}

TEST_F(MainWin, CtrlQQuitsWithExitCodeZeroAndClosesEveryMainWindow)
{
    QPointer<WinTroskar> first = openWindow(QString());
    QPointer<WinTroskar> second = openWindow(QString());
    // The key goes to the first window only, but both pointers must be null afterwards: quitting
    // closes every main window, and each one stores its state on the way.
    EXPECT_EQ(quitWithCtrlQ(first.data()), 0);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(nWin->hasKey(QStringLiteral("filterFlags"))) << "the windows saved their states";
}

// ---------------------------------------------------------------- folder scan

TEST_F(MainWin, ScanThreadKeepsTheFilesThatPassTheFilter)
{
    for (const char* name : {"a/x.cpp", "a/y.txt", "b/z.cpp", "c/w.h"}) {
        QFile f(path(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1");
    }
    WinTroskar* w = openWindow(QString());
    // The scan is handed the address of this object and takes no ownership here, so the filter has
    // to outlive the scan. wait_done() below makes sure of that before the test returns.
    orv::XFileFilter filter;
    filter.setPattern(QStringLiteral("*.cpp"), false);
    w->searchFlow().scanThread().pFilterCurrent = &filter;
    w->searchFlow().scanThread().dirInfo.root = dir.path();
    // Filter and root are set before the launch, because the scan reads them from its own thread
    // from then on.
    w->searchFlow().scanThread().launch();
    // The list below is filled by the scan thread and may be read only once the scan is over, so a
    // timeout is fatal.
    ASSERT_TRUE(w->searchFlow().scanThread().wait_done(30000));
    QStringList names;
    for (const QFileInfo& fi : w->searchFlow().scanThread().listedFiles)
        names << fi.fileName();
    // The order in which the folders are walked is not fixed, so the names are sorted. Of the five
    // files in the tree, only the two that match "*.cpp" are left.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("x.cpp"), QStringLiteral("z.cpp")}));
    EXPECT_FALSE(w->searchFlow().scanThread().isActive());
}

TEST_F(MainWin, ClosingDuringAScanWaitsForIt)
{
    // Makes 200 folders spread over ten parents, for example deep/7/37 for i = 37, to give the
    // scan enough work to be still running when the window closes.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("deep/%1/%2").arg(i % 10).arg(i)));
    QPointer<WinTroskar> w = openWindow(QString());
    orv::XFileFilter filter;
    w->searchFlow().scanThread().pFilterCurrent = &filter;
    w->searchFlow().scanThread().dirInfo.root = dir.path();
    w->searchFlow().scanThread().launch();
    // Follows the launch directly. The window and the filter on this stack are both used by the
    // scan, so closing has to wait for its end before anything is destroyed.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "deleted only after its scan left the pool";
}

// ---------------------------------------------------------------- commands

TEST_F(MainWin, HiddenFilesFollowTheWindowNodeOnlyOnChange)
{
    WinTroskar* w = openWindow(QString());
    EXPECT_FALSE(w->treeView->is_hidden_files());
    w->on_hidden_files(true);
    EXPECT_TRUE(nWin->getBool(QStringLiteral("flagHiddenFiles"), false));
    // One call stores the value in the node and passes it on to the tree and the directory
    // preview.
    EXPECT_TRUE(w->treeView->is_hidden_files());
    EXPECT_TRUE(w->get_preview_dir()->is_hidden_files());
    // a value already stored changes neither the tree nor the directory preview
    w->treeView->set_hidden_files(false);
    // The node already holds true, so the call ends without touching the tree. The tree was set to
    // false by hand just before; had the value been passed on again, it would be true.
    w->on_hidden_files(true);
    EXPECT_FALSE(w->treeView->is_hidden_files());
    // the dadi mode "hidden files" drives it
    w->filterFlags.set_flags(0, true);
    // The fallback is true, so the false read here must be a stored value and not a missing key.
    EXPECT_FALSE(nWin->getBool(QStringLiteral("flagHiddenFiles"), true));
}

// A new window without a path opens on the home folder, as the first window does: the directory
// preview shows it, not the hex placeholder of no file.
TEST_F(MainWin, NewWindowOnAMissingPathFallsBackToTheHomeOrTheStartFolder)
{
    struct HomeBack
    {
        // The old value is read when the object is made, before the variable is changed, and goes
        // back in the destructor, so a fatal check does not leave the following tests with a home
        // in a deleted folder.
        QByteArray home = qgetenv("HOME");
        ~HomeBack() { qputenv("HOME", home); }
    } homeBack;
    // The home folder is the sub-folder "b", which makes the fallback recognisable by its name and
    // independent of the user who runs the tests.
    qputenv("HOME", path("b").toUtf8());
    troskar::cfg.flagUseStartFolder = false;
    WinTroskar* w = WinTroskar::new_win(path("does-not-exist"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getNodeWin(), nWin);
    EXPECT_LE(w->width(), 1200) << "centred at 1200 x 600, fitted into the screen";
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("b"); }, 10000));
    ASSERT_NE(w->get_preview_dir(), nullptr);
    EXPECT_EQ(w->containerPreview->currentWidget(), w->get_preview_dir()->widget_preview());
    // An empty path takes the same way as a missing one and ends in the home folder too.
    WinTroskar* blank = WinTroskar::new_win(QString());
    EXPECT_TRUE(processUntil([blank]() { return blank->currentFile().fileName() == QLatin1String("b"); }, 10000));

    // With a start folder configured, it goes before the home folder: the same missing path now
    // ends in "c" although HOME still names "b".
    troskar::cfg.flagUseStartFolder = true;
    troskar::cfg.sStartFolder = path("c");
    WinTroskar* second = WinTroskar::new_win(path("does-not-exist"));
    ASSERT_TRUE(processUntil([second]() { return second->currentFile().fileName() == QLatin1String("c"); }, 10000));
}

// The folder the window shows removed under it: the window shows the nearest folder there is and
// says why, as a start with such a path does; the folder table and the path no longer show the
// folder gone.
TEST_F(MainWin, ShownFolderRemovedShowsTheNearestFolderAndSaysWhy)
{
    write(QStringLiteral("gone/deeper/x.txt"), "x");
    const QString shown = QFileInfo(path(QStringLiteral("gone/deeper"))).absoluteFilePath();
    WinTroskar* w = openWindow(shown);
    ASSERT_TRUE(processUntil([&] { return w->currentFile().absoluteFilePath() == shown; }, 10000));
    const auto* watcher = w->treeView->findChild<QFileSystemWatcher*>(QStringLiteral("orv.folderWatcher"));
    ASSERT_NE(watcher, nullptr);
    // The removal is noticed through this watcher. Removing the folder before it is watched would
    // raise no notification and the test would wait in vain.
    ASSERT_TRUE(processUntil([&] { return watcher->directories().contains(shown); }, 10000));
    QStringList told;
    // The message box holds the call that opened it in an event loop of its own. The timer keeps
    // firing in that loop, notes the text and closes the box; a closed box is no longer visible
    // and is not noted twice.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&told] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                told << box->text();
                box->close();
            }
    });
    closer.start(50);

    // Removes the shown folder and its parent, so the nearest folder left is two levels up.
    ASSERT_TRUE(QDir(path(QStringLiteral("gone"))).removeRecursively());
    const QString nearest = QFileInfo(dir.path()).absoluteFilePath();
    // Both are awaited, because the order of the move and the message is not part of the promise.
    EXPECT_TRUE(processUntil([&] { return w->currentFile().absoluteFilePath() == nearest && !told.isEmpty(); }, 20000))
        << w->currentFile().absoluteFilePath().toStdString() << " " << told.join('|').toStdString();
    // One message for one loss, although two folders of the path vanished. Its text has to give
    // the reason, the folder gone and the folder shown instead.
    ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("does not exist"))) << told.front().toStdString();
    EXPECT_TRUE(told.front().contains(shown)) << told.front().toStdString();
    EXPECT_TRUE(told.front().contains(nearest)) << told.front().toStdString();
}

TEST_F(MainWin, NewWindowHereSharesTheNodeAndOpensOnTheEntry)
{
    WinTroskar* w = openWindow(QString());
    WinTroskar* here = w->on_open_new_win_here(QFileInfo(path("a")));
    ASSERT_NE(here, w);
    // Both windows write to the same node, which is the arrangement
    // TwoWindowsKeepWhatEachChangedInEitherClosingOrder depends on.
    EXPECT_EQ(here->getNodeWin(), w->getNodeWin());
    ASSERT_TRUE(processUntil([here]() { return here->currentFile().fileName() == QLatin1String("a"); }, 10000));
}

TEST_F(MainWin, PreviewCyclingStopsAtATextViewAndAtTheWindow)
{
    WinTroskar* w = openWindow(path("f.txt"));
    ASSERT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("f.txt"); }, 10000));
    const int before = w->contextMain.cycleIndex();
    // With a single preview the next index would equal the present one, (0 + 1) % 1 = 0, and the
    // checks below would pass without any switch.
    ASSERT_GE(w->contextMain.cycleList().size(), 2u) << "a text file has more than one preview";
    w->key_cycle_previews(w->treeView->viewport());
    // The index wraps round: with two previews, 0 goes to 1 and 1 goes back to 0.
    EXPECT_EQ(w->contextMain.cycleIndex(), (before + 1) % static_cast<int>(w->contextMain.cycleList().size()));
    const int now = w->contextMain.cycleIndex();
    // a widget of the window that no context is bound to, and the window itself, switch nothing
    w->key_cycle_previews(w->navigationBar->editPath);
    w->key_cycle_previews(w);
    EXPECT_EQ(w->contextMain.cycleIndex(), now);
}

// ---------------------------------------------------------------- output of started applications

TEST_F(MainWin, OutputMarkerNamesAnExistingFile)
{
    const QString file = QFileInfo(path("f.txt")).absoluteFilePath();
    struct Case
    {
        QString text;
        QString expected;
    };
    // The marker counts anywhere in the text, with blanks round the equals sign and with either
    // kind of quotes. It needs the equals sign and capitals, and the path must name an existing
    // file: a folder, a missing file or a text without the marker gives an empty string.
    const Case cases[] = {
        {QStringLiteral("$OUTPUT=%1").arg(file), file},
        {QStringLiteral("log line\n$OUTPUT = \"%1\" \nmore").arg(file), file},
        {QStringLiteral("$OUTPUT='%1'").arg(file), file},
        {QStringLiteral("$OUTPUT %1").arg(file), QString()},
        {QStringLiteral("$output=%1").arg(file), QString()},
        {QStringLiteral("$OUTPUT=%1").arg(path("a")), QString()},
        {QStringLiteral("$OUTPUT=%1").arg(path("missing.txt")), QString()},
        {QStringLiteral("no marker"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinTroskar::output_marker_path(c.text), c.expected) << c.text.toStdString();
}

TEST_F(MainWin, ApplicationOutputFollowsTheMarkerOrIsShown)
{
    // The first output names a folder, which output_marker_path() refuses, so the text itself must
    // be written to a file and shown in the main context.
    WinTroskar* w = openWindow(QString());
    w->show_app_output(QStringLiteral("done\n$OUTPUT=%1\n").arg(path("b")));
    // a folder is not a file: the output itself is shown
    ASSERT_TRUE(processUntil([w]() { return w->contextMain.currentFile().suffix() == QLatin1String("txt"); }, 10000));
    const QFileInfo shown = w->contextMain.currentFile();
    EXPECT_TRUE(shown.exists());
    // Output may hold private text, so neither the group nor others may read the file it is kept
    // in.
    EXPECT_EQ(shown.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    QFile f(shown.absoluteFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("done\n$OUTPUT=") + path("b").toUtf8() + "\n");

    // Here the marker names a real file, so the selection goes to that file instead of showing the
    // output.
    w->show_app_output(QStringLiteral("$OUTPUT=%1").arg(path("f.txt")));
    ASSERT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("f.txt"); }, 10000));
}

// ---------------------------------------------------------------- shift control, tool tips, root tint

namespace {

// the modifiers the kernel recorded, put back at the end
struct ModifierScope
{
    // The recorded modifiers are static and outlast a test, so the scope must end with them
    // cleared. The destructor sets 0 and not an earlier value, so scopes are used one after the
    // other and not nested.
    explicit ModifierScope(unsigned int m) { orv::XTools::set_modifier(m); }
    ~ModifierScope() { orv::XTools::set_modifier(0); }
};

// Looks among the previews that the container holds, whether shown or not. The result is null when
// no preview has the type, and the callers check this before they use it.
orv::Preview* previewOfType(WinTroskar* w, const QString& type)
{
    for (orv::Preview* p : w->containerPreview->allPreviews()) {
        if (p->type() == type)
            return p;
    }
    return nullptr;
}

} // namespace

TEST_F(MainWin, ControlShowsTheFileAsHexAndWithShiftAsTextWithoutSelectingIt)
{
    // Set before the window opens; the text preview has to come up with both options when it is
    // shown by the modifier keys.
    troskar::cfg.flagRuler = true;
    troskar::cfg.flagAutoWrap = true;
    WinTroskar* w = openWindow(path("a"));
    ASSERT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("a"); }, 10000));
    orv::Preview* hex = previewOfType(w, QStringLiteral("PreviewHex"));
    auto* asc = dynamic_cast<orv::PreviewAscii*>(previewOfType(w, QStringLiteral("PreviewAscii")));
    ASSERT_NE(hex, nullptr);
    ASSERT_NE(asc, nullptr);
    const QFileInfo file(path("f.txt"));

    // The result page is put in front on purpose, so that the check below proves the call brings
    // the previews back.
    w->stacked->setCurrentWidget(w->panelResults);
    {
        // The handler looks at the recorded modifiers while it runs, so the scope only has to
        // cover the call.
        ModifierScope control(Qt::ControlModifier);
        w->on_treeView_selectFile_tree_forceView(file);
    }
    EXPECT_EQ(w->containerPreview->currentWidget(), hex->widget_preview());
    EXPECT_EQ(hex->file_info(), file);
    EXPECT_EQ(w->stacked->currentWidget(), w->containerPreview) << "back from the result table";
    {
        ModifierScope both(Qt::ControlModifier | Qt::ShiftModifier);
        w->on_treeView_selectFile_tree_forceView(file);
    }
    EXPECT_EQ(w->containerPreview->currentWidget(), asc->widget_preview());
    EXPECT_TRUE(asc->is_ruler());
    EXPECT_TRUE(asc->is_auto_wrap());
    EXPECT_EQ(w->currentFile().fileName(), QStringLiteral("a")) << "the selection stays";

    // without a modifier nothing is shown; a folder is taken as a selection
    w->on_treeView_selectFile_tree_forceView(file);
    // Still the text preview of the call before: a file without a modifier changes nothing here.
    EXPECT_EQ(w->containerPreview->currentWidget(), asc->widget_preview());
    w->on_treeView_selectFile_tree_forceView(QFileInfo(path("c")));
    EXPECT_EQ(w->currentFile().fileName(), QStringLiteral("c"));
}

TEST_F(MainWin, TreeToolTipFollowsTheConfiguration)
{
    WinTroskar* w = openWindow(QString());
    troskar::cfg.flagTreeMouseOverInfo = true;
    w->treeView->showHeaderDetails(false);
    // Fires the listener by hand in place of moving the mouse over a row, which makes the entry
    // under the pointer certain.
    w->treeView->listenerEnteredFile.fire(QFileInfo(path("a")));
    EXPECT_EQ(w->treeView->toolTip(), QStringLiteral("[%1]").arg(QFileInfo(path("a")).absoluteFilePath()));
    w->treeView->showHeaderDetails(true);
    w->treeView->listenerEnteredFile.fire(QFileInfo(path("a")));
    // With the details shown in the header the folder appears as its bare path; without them it
    // stands in brackets, as file_tool_tip() gives it.
    EXPECT_EQ(w->treeView->toolTip(), QFileInfo(path("a")).absoluteFilePath());
    troskar::cfg.flagTreeMouseOverInfo = false;
    w->treeView->listenerEnteredFile.fire(QFileInfo(path("a")));
    // Switched off, the next row entered must also clear the tip left from the row before, not
    // only stop setting new ones.
    EXPECT_TRUE(w->treeView->toolTip().isEmpty());
}

TEST_F(MainWin, RootFolderLimitsTheTreeAndTintsIt)
{
    // Both settings have to be in place before the window opens, as the tree takes its root from
    // them on the way up.
    troskar::cfg.flagUseRootFolder = true;
    troskar::cfg.sRootFolder = path("b");
    WinTroskar* w = openWindow(QString());
    EXPECT_FALSE(w->treeView->is_root_path());
    ASSERT_TRUE(processUntil([w]() { return w->treeView->styleSheet().contains(QLatin1String("#f3e7e3")); }, 5000));
    // The root is stored as an absolute path, whatever form the configuration was given.
    EXPECT_EQ(troskar::cfg.sRootFolder, QFileInfo(path("b")).absoluteFilePath());
    // the whole file system again: stored as "/" and no tint
    w->treeView->set_root_path(QStringLiteral("/"));
    ASSERT_TRUE(processUntil([]() { return troskar::cfg.sRootFolder == QLatin1String("/"); }, 5000));
    EXPECT_TRUE(w->treeView->styleSheet().contains(QLatin1String("#ffffff")));
}

TEST_F(MainWin, QuitAnsweredNoLeavesEveryWindowOpen)
{
    troskar::cfg.flagConfirmQuit = true;
    WinTroskar* w = openWindow(QString());
    bool asked = false;
    // Has to be started before the quit call: the message box blocks that call in its own event
    // loop, and only a timer running in this loop can answer it.
    QTimer::singleShot(200, [&asked]() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->inherits("QMessageBox")) {
                asked = true;
                QTest::keyClick(top, Qt::Key_N);
                // Closes the box also where the key did not, so that the test cannot hang in the
                // quit call. Both ways mean "no".
                QMetaObject::invokeMethod(top, "reject");
            }
        }
    });
    WinTroskar::quit_application();
    // Without this check a quit that never asked and never closed anything would pass as well.
    EXPECT_TRUE(asked);
    // A close that was merely posted would take effect here, before the window is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
}

TEST_F(MainWin, ViewKeysSwitchTheDirectoryPreviewOnceAPreviewIsOpen)
{
    WinTroskar* w = openWindow(path("a"));
    ASSERT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("a"); }, 10000));
    QTest::keyClick(w, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(w->viewFlags.flags(), 2u);
    EXPECT_EQ(w->get_preview_dir()->view(), troskar::PreviewDir::VIEW_THUMB);
    EXPECT_TRUE(w->navigationBar->panelThumbSize->isVisible());
    QTest::keyClick(w, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(w->viewFlags.flags(), 0u);
    EXPECT_EQ(w->get_preview_dir()->view(), troskar::PreviewDir::VIEW_TABLE);
}

TEST_F(MainWin, ActiveWindowViewSwitchNamesTheViewAndRelists)
{
    WinTroskar* w = openWindow(path("a"));
    ASSERT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("a"); }, 10000));
    // The switch is meant for the active window, so the window has to be that one before the calls
    // below.
    ASSERT_TRUE(processUntil([w]() { return WinTroskar::get_active_win() == w; }, 5000));
    // This local name hides the fixture's temporary folder for the rest of the test.
    troskar::PreviewDir* dir = w->get_preview_dir();
    ASSERT_NE(dir, nullptr);
    struct Case
    {
        int view;
        int shown;
        const char* named;
        const char* switched;
    };
    // The order matters: the unknown number 7 is tried while the thumbnails are shown and has to
    // leave them there. It is logged as unknown and has no line about a switch, hence the null.
    const Case cases[] = {
        {troskar::PreviewDir::VIEW_THUMB, troskar::PreviewDir::VIEW_THUMB, "dView:THUMB", "da thumb"},
        {7, troskar::PreviewDir::VIEW_THUMB, "dView:UNKNOWN_VIEW", nullptr},
        {troskar::PreviewDir::VIEW_TABLE, troskar::PreviewDir::VIEW_TABLE, "dView:TABLE", "da table"},
    };
    for (const Case& c : cases) {
        // A new capture in each round, so a line left by an earlier case cannot satisfy a later
        // one.
        LogCapture log;
        troskar::PreviewDir::on_active_win_view(w, c.view);
        const std::vector<LogCapture::Line> lines = log.lines();
        EXPECT_EQ(dir->view(), c.shown) << c.named;
        EXPECT_TRUE(log.find(lines, QStringLiteral("PreviewDir::on_active_win_view, ") + QLatin1String(c.named)))
            << c.named;
        if (c.switched) {
            EXPECT_TRUE(
                log.find(lines, QStringLiteral("private_PreviewDir::on_active_win_view, ") + QLatin1String(c.switched)))
                << c.named;
        }
        // The folder is listed again in all three cases, also for the unknown view that changes
        // nothing.
        EXPECT_TRUE(log.anyContains(lines, QStringLiteral("PreviewDir::Impl::setFilepath"))) << c.named;
    }
    // the view keys go through the same switch
    LogCapture log;
    QTest::keyClick(w, Qt::Key_1, Qt::ControlModifier);
    const std::vector<LogCapture::Line> lines = log.lines();
    EXPECT_TRUE(log.find(lines, QStringLiteral("PreviewDir::on_active_win_view, dView:THUMB")));
}

// Keys typed as a user types them: through the window to whatever has the focus.
static void typeKey(WinTroskar* w, Qt::Key key, Qt::KeyboardModifiers mods)
{
    // Sent to the native window and not to a widget, so Qt itself chooses the receiver from the
    // current focus. A focus lost by switching the view shows up as a dead key.
    QTest::keyClick(w->windowHandle(), key, mods);
    QCoreApplication::processEvents();
}

TEST_F(MainWin, HotKeysStillActAfterTheViewKeysSwitchBackAndForth)
{
    WinTroskar* w = openWindow(path("a"));
    ASSERT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("a"); }, 10000));
    // the user works in the folder listing
    QWidget* table = w->get_preview_dir()->table();
    table->setFocus();
    // Keys are to start from the listing, which is hidden by the switch to thumbnails; that is
    // when the focus could be lost.
    ASSERT_TRUE(processUntil([table]() { return QApplication::focusWidget() == table; }, 5000));

    typeKey(w, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(w->get_preview_dir()->view(), troskar::PreviewDir::VIEW_THUMB);
    EXPECT_TRUE(w->navigationBar->buttonThumbs->isChecked());
    // the thumbnail view fills in a moment later; the Control of the key is still counted then (on
    // X11 the release of Control itself carries the Control modifier). A drag started there would
    // hold every key after it: it is noted and ended with Escape.
    orv::XTools::set_modifier(Qt::ControlModifier);
    bool dragged = false;
    // A drag runs an event loop of its own, in which this timer still fires, so the drag can be
    // noted and ended instead of blocking the test.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&dragged]() {
        if (QApplication::topLevelWidgets().isEmpty())
            return;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // A QDrag is a child of the widget that started it, so a running drag is found by
            // searching below the top-level widgets.
            if (!top->findChildren<QDrag*>().isEmpty()) {
                dragged = true;
                QTest::keyClick(QApplication::focusWindow(), Qt::Key_Escape);
            }
        }
    });
    watch.start(100);
    // Lets the events run for a second, in which the thumbnails fill in and the timer looks about
    // ten times.
    QTest::qWait(1000);
    watch.stop();
    orv::XTools::set_modifier(0);
    EXPECT_FALSE(dragged) << "showing the thumbnails started a drag";
    typeKey(w, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(w->get_preview_dir()->view(), troskar::PreviewDir::VIEW_TABLE);
    EXPECT_FALSE(w->navigationBar->buttonThumbs->isChecked()) << "the thumbnail button stays pressed";
    // Fatal, because without any focus widget the next check has nothing to ask about.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget())) << "the focus left the window";

    // and once more: every switch keeps the keys alive
    typeKey(w, Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(w->navigationBar->buttonThumbs->isChecked());
    typeKey(w, Qt::Key_2, Qt::ControlModifier);
    EXPECT_FALSE(w->navigationBar->buttonThumbs->isChecked());

    // From 0 the key has to turn bit 128 on; had the bit been set already, the same key would turn
    // it off.
    w->filterFlags.set_flags(0, false);
    typeKey(w, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(w->filterFlags.isFlag(128)) << "Alt+C";
    typeKey(w, Qt::Key_Up, Qt::AltModifier);
    EXPECT_TRUE(processUntil([this, w]() { return w->currentFile() == QFileInfo(dir.path()); }, 10000)) << "Alt+Up";
}

// Over the results of a search, Ctrl+1 shows the folder's thumbnails rather than pressing the button
// alone; the view keys write no trace of the button to the log.
TEST_F(MainWin, ThumbnailKeyOverTheResultsShowsTheThumbnails)
{
    WinTroskar* w = openWindow(dir.path());
    ASSERT_TRUE(processUntil([this, w]() { return w->currentFile() == QFileInfo(dir.path()); }, 10000));
    // a content search: its results replace the folder listing
    w->filterFlags.set_flags(WinTroskar::FLAG_PATTERN | WinTroskar::FLAG_CONTENT, true);
    w->comboPattern->setCurrentText(QStringLiteral("*.txt"));
    // The fixture's f.txt consists of 1500 times "x", so the search has a hit and its results come
    // to the front.
    w->comboContent->setCurrentText(QStringLiteral("xx"));
    w->on_dadi();
    // Three conditions together: the search is no longer busy, it ended as done, and the result
    // page is in front. Pressing the key earlier would not meet the case of a covered preview.
    ASSERT_TRUE(processUntil(
        [w]() {
            return !w->isDadiBusy() && w->searchFlow().state() == WinTroskar::DADI_DONE
                   && w->stacked->isCurrentWidget(w->panelResults);
        },
        30000))
        << w->searchFlow().state();

    // Begins after the search, so it holds only what the two view keys write.
    LogCapture log;
    typeKey(w, Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(w->navigationBar->buttonThumbs->isChecked());
    EXPECT_TRUE(w->stacked->isCurrentWidget(w->containerPreview)) << "the result table stayed in front";
    EXPECT_EQ(w->get_preview_dir()->view(), troskar::PreviewDir::VIEW_THUMB);
    typeKey(w, Qt::Key_2, Qt::ControlModifier);
    EXPECT_FALSE(w->navigationBar->buttonThumbs->isChecked());
    EXPECT_EQ(w->get_preview_dir()->view(), troskar::PreviewDir::VIEW_TABLE);
    for (const orvtest::LogLine& line : log.lines()) {
        if (line.text.contains(QStringLiteral("testAnimSinus"))) {
            // Lines about the button may exist at other levels; only the information level is
            // refused.
            EXPECT_EQ(line.level & orv::mapToLogLevelFlags(orv::SIMPLE_LOG_LEVEL_INFO), 0u) << line.text.toStdString();
        }
    }
}

// The bottom bar's filter and tree-view buttons show the icons of the window's style: light ones on
// the dark style's dark bar, dark ones on the standard style's light bar.
TEST_F(MainWin, BottomBarIconsFollowTheStyle)
{
    // the mean grey of the icon's drawn pixels
    const auto grey = [](const QIcon& icon) {
        // The fixed pixel format makes sure that each pixel carries an alpha value, whatever
        // format the icon was drawn in.
        const QImage img = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        long sum = 0;
        long count = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const QRgb px = img.pixel(x, y);
                // Pixels that are half transparent or less are left out, so the background and the
                // soft edges do not pull the mean towards a wrong grey.
                if (qAlpha(px) > 128) {
                    sum += qGray(px);
                    ++count;
                }
            }
        }
        // An icon without drawn pixels gives -1, which no real grey from 0 to 255 can be, and the
        // division by 0 is avoided.
        return count ? int(sum / count) : -1;
    };
    for (const char* style : {"dark", "standard"}) {
        const bool dark = QLatin1String(style) == QLatin1String("dark");
        // The style is static and is read while a window is built, so it is set before the window
        // opens. The window of one round is closed and deleted before the next style is set.
        orv::KernelGUI::strOrvStyle = QString::fromLatin1(style);
        WinTroskar* w = openWindow(dir.path());
        auto* trees = w->findChild<orv::XButton*>(QStringLiteral("buttonTreeViews"));
        ASSERT_NE(trees, nullptr);
        for (const QAbstractButton* b :
             {static_cast<QAbstractButton*>(w->buttonFilter), static_cast<QAbstractButton*>(trees)}) {
            const int g = grey(b->icon());
            ASSERT_GE(g, 0) << style << " " << b->objectName().toStdString() << ": no icon";
            if (dark) {
                EXPECT_GT(g, 140) << style << " " << b->objectName().toStdString();
            } else {
                EXPECT_LT(g, 140) << style << " " << b->objectName().toStdString();
            }
        }
        // on and off, the text-files filter keeps an icon of the style
        for (int i = 0; i < 2; ++i) {
            // Two rounds of exclusive or switch the bit on and off again, so both icons of the
            // button are looked at and the modes end as they began.
            w->filterFlags.set_flags(w->filterFlags.flags() ^ WinTroskar::FLAG_TEXT_FILES, true);
            const int g = grey(w->buttonFilter->icon());
            EXPECT_GE(g, 0) << style << ": the filter lost its icon";
            if (dark) {
                EXPECT_GT(g, 100) << style;
            }
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Clears the static style, so that the windows of later tests do not inherit the last one of
    // this loop.
    orv::KernelGUI::strOrvStyle = QString();
}

// Ctrl+2 lists the folder at once, while its Control is counted: listing it must not take the path
// of a Ctrl-click (a drag of the folder, whose loop holds every key until a click on X11).
TEST_F(MainWin, TableViewKeyStartsNoDragOfTheFolder)
{
    WinTroskar* w = openWindow(path("a"));
    ASSERT_TRUE(processUntil([w]() { return w->currentFile().fileName() == QLatin1String("a"); }, 10000));
    // Starts from the thumbnails, so that the key below really switches and lists the folder anew.
    w->get_preview_dir()->setView(troskar::PreviewDir::VIEW_THUMB);
    // the tree's first listing of the folder arrives late on a loaded machine; its re-read selects
    // the file again (the line looked for below) and must not fall into the capture
    processUntil([] { return false; }, 500);

    LogCapture log;
    // Stands for the Control key still held down, which the listing would see when a user presses
    // Ctrl+2.
    orv::XTools::set_modifier(Qt::ControlModifier);
    typeKey(w, Qt::Key_2, Qt::ControlModifier);
    orv::XTools::set_modifier(0);
    EXPECT_EQ(w->get_preview_dir()->view(), troskar::PreviewDir::VIEW_TABLE);
    const auto lines = log.lines();
    // Both checks look for lines that must be absent, so the texts here have to follow the wording
    // of the log calls; with a changed wording they would hold whatever happened.
    EXPECT_FALSE(log.anyContains(lines, QStringLiteral("drop_file, drop ***"))) << "the folder was dragged";
    EXPECT_FALSE(log.anyContains(lines, QStringLiteral("ContextPreviews::select_file, fi"))) << "a Ctrl-click path";
}

TEST_F(MainWin, StandAloneViewOpensForFilesOnly)
{
    openWindow(QString());
    // Counts visible main windows other than those of the program's main type, so the window
    // opened above does not count.
    auto detailWindows = []() {
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->inherits("QMainWindow") && !dynamic_cast<WinTroskar*>(top))
                ++n;
        }
        return n;
    };
    WinTroskar::open_stand_alone_preview(QFileInfo(path("a")));
    EXPECT_EQ(detailWindows(), 0);
    WinTroskar::open_stand_alone_preview(QFileInfo(path("f.txt")));
    EXPECT_EQ(detailWindows(), 1);
    // The state of such windows is kept under the application's GUI node, in a child of type
    // "View", which must exist once one was opened.
    orv::XNode* gui =
        orv::KernelGUI::kernelGui().getCreateNodeApplication()->getCreateNode(QStringLiteral("GUI"), QString());
    EXPECT_TRUE(childTypes(gui).contains(QStringLiteral("View")));
}

TEST_F(MainWin, PropertiesWindowOpensForFilesOnly)
{
    WinTroskar* w = openWindow(QString());
    // Counts the visible main windows beside the one given; the folder must leave it at 0 and the
    // file bring it to 1.
    auto others = [w]() {
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top != w && top->inherits("QMainWindow"))
                ++n;
        }
        return n;
    };
    w->on_open_stand_alone_preview(QFileInfo(path("a")));
    EXPECT_EQ(others(), 0);
    w->on_open_stand_alone_preview(QFileInfo(path("f.txt")));
    EXPECT_EQ(others(), 1);
    orv::XNode* gui =
        orv::KernelGUI::kernelGui().getCreateNodeApplication()->getCreateNode(QStringLiteral("GUI"), QString());
    // The properties window keeps its state in a child of its own type, apart from the "View" of
    // the stand-alone preview.
    EXPECT_TRUE(childTypes(gui).contains(QStringLiteral("Properties")));
}

// The text preview of the window selects past 2 GiB: dragging over the text at the end of a large
// sparse file selects the bytes under the mouse.
TEST_F(MainWin, TextPreviewSelectsPastTwoGiB)
{
    // 2147483648 + 100 = 2147483748, just past the largest 32-bit signed int, 2147483647. A
    // position kept in an int anywhere on the way would go wrong.
    const qint64 at = (qint64(1) << 31) + 100;
    const QString big = path("sparse.txt");
    {
        // The inner block closes the file, so all bytes are written before the window opens it.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // a hole of zero bytes, then short lines of text
        ASSERT_TRUE(f.seek(at - 1));
        // The line break sits at the byte before the offset, so the digit 0 lies exactly on it.
        // The count is 1 + 17 + 1 + 9 + 1 = 29.
        ASSERT_EQ(f.write("\n0123456789 abcdef\nlast line\n"), 29);
    }
    WinTroskar* w = openWindow(big);
    auto* asc = dynamic_cast<orv::PreviewAscii*>(previewOfType(w, QStringLiteral("PreviewAscii")));
    ASSERT_NE(asc, nullptr);
    ASSERT_TRUE(processUntil([asc]() { return asc->file_info().fileName() == QLatin1String("sparse.txt"); }, 10000));
    ASSERT_EQ(w->containerPreview->currentWidget(), asc->widget_preview());
    orv::viewText::XTextView& view = asc->get_XTextView();
    // the rows are built in the background
    orv::viewText::XTextViewModel* m = nullptr;
    // The model may be missing at first and its rows grow in the background. The offset lies
    // behind a line break, so its row is 1 or more; 0 or less means that it has not been reached
    // yet.
    ASSERT_TRUE(processUntil(
        [&view, &m, at]() {
            m = view.getTextViewModel();
            return m && m->logicalRow(static_cast<quint64>(at)) > 0;
        },
        120000));
    const int row = m->logicalRow(static_cast<quint64>(at));
    ASSERT_EQ(m->stringAtRow(row), QStringLiteral("0123456789 abcdef"));
    // Only a row inside the visible area has a rectangle to aim the mouse at, so the row is
    // scrolled to the top before it is measured.
    view.scrollTo(view.model()->index(row, 0), QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    const QRect rect = view.visualRect(view.model()->index(row, 0));
    const QFontMetrics metrics(view.font());
    // The width of the first characters plus 3 pixels lands inside the character that follows: 2
    // gives a point on the digit 2, and 5 one on the digit 5.
    const auto at_char = [&](int chars) {
        return QPoint(rect.left() + metrics.horizontalAdvance(m->stringAtRow(row).left(chars)) + 3, rect.center().y());
    };
    // The events are built by hand to state both button values: a drag moves with no button
    // changing but the left one held, and the release reports none held any more.
    const auto mouse = [&view](QEvent::Type type, const QPoint& pt, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, pt, view.viewport()->mapToGlobal(pt), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &e);
    };
    mouse(QEvent::MouseButtonPress, at_char(2), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, at_char(5), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at_char(5), Qt::LeftButton, Qt::NoButton);
    // Pressed on the 2 and released on the 5, the selection takes in both ends and gives four
    // characters.
    EXPECT_EQ(view.getSelectedText(0), QStringLiteral("2345"));
}
