/*
 * Checks the log window at several levels: the row model, the colour choice, the stored settings
 * and the row text on their own, then the appender and the whole window. A record passes through
 * the GUI appender into ModelLogMessageGui, and the tests compare the rows that the level mask and
 * the pause state let through. Tests that need the running logger hold a LoggerWithGui, open the
 * window after it and delete the window before it goes out of scope. Logged records may reach the
 * model later than the logInfo call, so these tests wait with processUntil before they count.
 */
#include <gtest/gtest.h>

#include "common/LogCapture.h"
#include "common/ProcessUntil.h"

#include <orv/AppenderConsole.h>
#include <orv/Log.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/log/AppenderGui.h>
#include <orv/lumex/log/Config_XLogWindow.h>
#include <orv/lumex/log/ModelLogMessageGui.h>
#include <orv/lumex/log/RendererModelLogMessages.h>
#include <orv/lumex/log/XLogWindow.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <map>
#include <memory>
#include <thread>
#include <vector>

using namespace orv;

namespace {

// Returns a raw pointer, so the caller either hands it to a model or holds it in a unique_ptr. A
// time of 0 counts as "not given" and leaves the stamp the record was built with, so 0 can't be
// set as a real time here.
LogMessage* message(unsigned int level, const QString& text, unsigned long long us = 0)
{
    auto* m = new LogMessageString(text);
    m->setLogLevelWord(level);
    if (us)
        m->setTimeStamp(OrvTime(us));
    return m;
}

// Reads the texts out of one snapshot in row order, so a test can compare the whole view with a
// single list and sees both missing and misplaced rows.
QStringList visibleTexts(ModelLogMessageGui& model)
{
    QStringList out;
    for (LogMessage* m : model.visibleSnapshot())
        out << m->toString();
    return out;
}

// The logger running with the GUI appender (and a console appender) for one test.
struct LoggerWithGui
{
    LoggerWithGui()
    {
        console = new AppenderConsole(false);
        QList<Appender*> appenders{createAppenderGui(), console};
        CommandLine cmd;
        // The mask 0x1FFE is 8190, which sets bits 1 to 12 and leaves bit 0 clear. The appender
        // list is a local whose address is passed, so it lives only until this constructor
        // returns.
        Logger::ini(cmd, &appenders, 0x1FFE);
    }
    // Runs when the test's scope ends. The tests declare this object first, so their other locals
    // are destroyed while the logger is still running.
    ~LoggerWithGui() { Logger::quit(); }
    AppenderConsole* console;
};

} // namespace

// Storing and showing are separate steps: append keeps a record whatever its level, and the mask
// decides which of the kept ones become rows.
TEST(LogModel, MaskPauseAndArrivalsGiveTheVisibleRows)
{
    ModelLogMessageGui model;
    model.append(message(0x10, "info1"));
    model.append(message(0x20, "debug1")); // stored, hidden by the initial mask
    model.append(message(0x4, "error1"));
    EXPECT_EQ(visibleTexts(model), QStringList({"info1", "error1"}));
    // Widening the mask rebuilds the rows from the stored records, so debug1 appears in its place
    // by arrival, between the other two, and not at the end.
    model.setLevelMask(0x1FFE);
    EXPECT_EQ(visibleTexts(model), QStringList({"info1", "debug1", "error1"}));
    model.setPause(true);
    model.append(message(0x10, "info2"));
    // The pause holds back new rows, not storage: info2 is already kept, but the view stays at 3
    // rows until something rebuilds it.
    EXPECT_EQ(model.countVisible(), 3);
    model.setLevelMask(0x10); // a rebuild while paused takes the new arrivals too
    EXPECT_EQ(visibleTexts(model), QStringList({"info1", "info2"}));
    model.setLevelMask(0x1FFE);
    model.setPause(false);
    EXPECT_EQ(visibleTexts(model), QStringList({"info1", "debug1", "error1", "info2"}));
    // Four rows give the valid indexes 0 to 3. One past the end and a negative index both give a
    // null pointer, so a caller has to check the result.
    EXPECT_EQ(model.index(4), nullptr);
    EXPECT_EQ(model.index(-1), nullptr);
    EXPECT_EQ(model.index(3)->toString(), QStringLiteral("info2"));
    model.clearMessages();
    EXPECT_EQ(model.countAll(), 0);
    // Clearing drops the records but keeps the filter, so the next arrivals are shown under the
    // same mask as before.
    EXPECT_EQ(model.getLevelMask(), 0x1FFEu);
}

TEST(LogModel, SelectRangeMeasuresTheSpan)
{
    ModelLogMessageGui model;
    // The stamps run from 1000000 to 1001000 in steps of 250. The large base keeps row 0 from
    // passing 0, which the helper would treat as no time at all.
    for (int i = 0; i < 5; ++i)
        model.append(message(0x10, QString::number(i), 1000000ull + static_cast<unsigned long long>(i) * 250));
    // The ends may come in either order. Rows 1 and 3 are stamped 1000250 and 1000750, so the span
    // is 500, and rows 1, 2 and 3 are selected from the lower one up.
    EXPECT_EQ(model.selectRange(3, 1, true), 500);
    ASSERT_EQ(model.getSelection().size(), 3u);
    EXPECT_EQ(model.getSelection().front()->toString(), QStringLiteral("1"));
    EXPECT_EQ(model.selectRange(4, 0, false), 1000); // measures only
    EXPECT_EQ(model.getSelection().size(), 3u);
    // A range of -1 to -1 selects nothing: it empties the earlier selection and returns -1 in
    // place of a span.
    EXPECT_EQ(model.selectRange(-1, -1, true), -1);
    EXPECT_TRUE(model.getSelection().empty());
}

// The colours sit in one array: the text colour at k and its background twelve places further, at
// k + 12. For example, 0x10 gives colors[2] on colors[14].
TEST(LogColours, LevelBitsPickTheirColours)
{
    Config_XLogWindow config;
    config.setup_colors_normal();
    // Two rows carry two bits and so fix which one wins: 0x2 with 0x4 gives 1, the same as 0x4
    // alone, and 0x20 with 0x4 gives 3, the same as 0x20 alone.
    const struct
    {
        unsigned int bits;
        int k;
    } cases[] = {{0x2, 0},   {0x2 | 0x4, 1}, {0x20, 3}, {0x4, 1},   {0x8, 4},     {0x10, 2},   {0x100, 6},
                 {0x200, 7}, {0x40, 8},      {0x80, 5}, {0x800, 9}, {0x1000, 10}, {0x400, 11}, {0x20 | 0x4, 3}};
    for (const auto& c : cases) {
        std::unique_ptr<LogMessage> m(message(c.bits, "x"));
        QColor text;
        QColor background;
        config.mapLogMessageToColors(m.get(), text, background);
        EXPECT_EQ(text, config.colors[c.k]) << std::hex << c.bits;
        EXPECT_EQ(background, config.colors[c.k + 12]) << std::hex << c.bits;
    }
    QColor text;
    QColor background;
    // Without a record there is no level to look up, so the mapping falls back to black on white
    // and leaves the colour array out of it.
    config.mapLogMessageToColors(nullptr, text, background);
    EXPECT_EQ(text, QColor(Qt::black));
    EXPECT_EQ(background, QColor(Qt::white));
}

TEST(LogSettings, NodeFormDefaultsLimitsAndRoundTrip)
{
    XNode empty;
    // Reading also writes: the two child nodes missing from the empty node exist afterwards, which
    // is why fromXNode takes a node it may change.
    const Config_XLogWindow read = Config_XLogWindow::fromXNode(&empty);
    EXPECT_NE(empty.query(QStringLiteral("RendererLine")), nullptr);
    EXPECT_NE(empty.query(QStringLiteral("FormatTime")), nullptr);
    EXPECT_TRUE(read.fontFamily.isEmpty());
    EXPECT_EQ(read.textOffset, 14);
    EXPECT_EQ(read.lineHeight, 18);
    EXPECT_STREQ(read.formatTime, "%H:%M:%S");
    EXPECT_EQ(read.afterComma, 0u);

    XNode bad;
    XNode* line = bad.getCreateNode(QStringLiteral("RendererLine"), QString());
    line->setUInt(QStringLiteral("lineHeight"), 0); // would divide by zero
    XNode* format = bad.getCreateNode(QStringLiteral("FormatTime"), QString());
    format->setUInt(QStringLiteral("afterComma"), 3);
    // 300 characters are more than the format setting accepts. The default comes back whole; the
    // long text isn't cut to fit.
    format->setString(QStringLiteral("format"), QString(300, QLatin1Char('x')));
    const Config_XLogWindow clamped = Config_XLogWindow::fromXNode(&bad);
    EXPECT_EQ(clamped.lineHeight, Config_XLogWindow::MIN_LINE_HEIGHT);
    // Values out of range are moved to the nearest limit, so 3 becomes 2, and the line height of 0
    // above becomes MIN_LINE_HEIGHT.
    EXPECT_EQ(clamped.afterComma, 2u);
    EXPECT_STREQ(clamped.formatTime, "%H:%M:%S");

    // The values differ from the defaults checked above ("%H:%M:%S", 0 and 18), so a field that
    // toXNode left out would come back as its default and fail here.
    Config_XLogWindow mine;
    mine.setFormatTime(QStringLiteral("%S"));
    mine.afterComma = 1;
    mine.lineHeight = 22;
    XNode node;
    mine.toXNode(&node);
    const Config_XLogWindow back = Config_XLogWindow::fromXNode(&node);
    EXPECT_STREQ(back.formatTime, "%S");
    EXPECT_EQ(back.afterComma, 1u);
    EXPECT_EQ(back.lineHeight, 22);
    EXPECT_EQ(back.fontFamily, mine.fontFamily);
}

// A row is a fixed prefix, the indent and then the text, and the horizontal cut takes characters
// from the text alone. The checks stop short of the time field, since its value depends on when
// the record was made.
TEST(LogRows, PrefixAndHorizontalCut)
{
    std::unique_ptr<LogMessage> m(message(0x10, "abcdefgh"));
    m->setNumber(42);
    m->setMainThread(true);
    m->setSpace(2);
    const QString full = RendererLine::rowText(m.get(), "%H", 0, 0);
    EXPECT_TRUE(full.startsWith(QStringLiteral("[000042] ["))) << full.toStdString();
    // Three blanks follow the bracket: one separator and the two set with setSpace. A record of
    // the main thread shows 000000 as its thread number.
    EXPECT_TRUE(full.contains(QStringLiteral("[000000]   abcdefgh")));
    // Cutting 5 characters from "abcdefgh" leaves "fgh", with the indent untouched. A cut of 50
    // goes past the end and leaves an empty text, not an error.
    EXPECT_TRUE(RendererLine::rowText(m.get(), "%H", 0, 5).endsWith(QStringLiteral("]   fgh")));
    EXPECT_TRUE(RendererLine::rowText(m.get(), "%H", 0, 50).endsWith(QStringLiteral("]   ")));
    m->setMainThread(false);
    m->setThreadID(77);
    EXPECT_TRUE(RendererLine::rowText(m.get(), "%H", 0, 0).contains(QStringLiteral("[000077]")));
}

TEST(LogAppender, EarlyMessagesAreKeptUpToAHundredAndComeFirst)
{
    auto* appender = dynamic_cast<AppenderGui*>(createAppenderGui());
    ASSERT_NE(appender, nullptr);
    for (int i = 0; i < 105; ++i) {
        // The record is destroyed at the end of each pass, so the appender has to keep a copy of
        // its own and not the pointer.
        std::unique_ptr<LogMessage> m(message(0x10, QStringLiteral("early %1").arg(i)));
        appender->append(m.get()); // the logger frees its record afterwards
    }
    auto* window = new XLogWindow(); // attaches the view
    // Attaching the view doesn't move the waiting records yet. They enter the model with the next
    // append, ahead of the record that triggered it.
    EXPECT_EQ(appender->getModel().countAll(), 0);
    std::unique_ptr<LogMessage> late(message(0x10, QStringLiteral("late")));
    appender->append(late.get());
    const QStringList texts = visibleTexts(appender->getModel());
    // Of 105 early records the first 100 are kept and the last five are dropped, so "early 99" is
    // followed directly by "late", which makes 101 rows.
    ASSERT_EQ(texts.size(), 101);
    EXPECT_EQ(texts.front(), QStringLiteral("early 0"));
    EXPECT_EQ(texts[99], QStringLiteral("early 99"));
    EXPECT_EQ(texts.back(), QStringLiteral("late"));
    delete window;
}

TEST(LogWindow, ThousandRecordsFromFourThreadsShowInOrder)
{
    LoggerWithGui logger;
    XLogWindow* window = XLogWindow::showLog(true, false);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Opens the filter to all twelve level bits, so that the mask can't hide a record and the
    // count below depends on arrival alone.
    window->setLogFilter(0x1FFE);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t]() {
            for (int i = 0; i < 250; ++i)
                logInfo("record t$ #$", t, i);
        });
    }
    for (std::thread& th : threads)
        th.join();
    ModelLogMessageGui& model = window->getAppenderGui()->getModel();
    // Takes a new snapshot on each call and keeps only this test's records, since other code may
    // log through the same logger meanwhile.
    auto records = [&model]() {
        std::vector<LogMessage*> out;
        for (LogMessage* m : model.visibleSnapshot())
            if (m->toString().startsWith(QStringLiteral("record t")))
                out.push_back(m);
        return out;
    };
    ASSERT_TRUE(orvtest::processUntil([&] { return records().size() == 1000u; })) << records().size();
    // Holds the number expected next from each thread. A missing key starts at 0, which is also
    // the first number a thread logs.
    std::map<int, int> next;
    unsigned int lastNumber = 0;
    bool first = true;
    for (LogMessage* m : records()) {
        const QString text = m->toString();
        // "record t" is 8 characters long, so the thread digit is at position 8. In "record t2
        // #17" this gives t = 2, and the part after the # gives i = 17.
        const int t = text.mid(8, 1).toInt();
        const int i = text.mid(text.indexOf(QLatin1Char('#')) + 1).toInt();
        EXPECT_EQ(i, next[t]) << text.toStdString();
        next[t] = i + 1;
        if (!first) {
            // Records of different threads may interleave freely, but row order has to follow the
            // logger's numbering, which must rise strictly over all of them.
            EXPECT_GT(m->getNumber(), lastNumber);
        }
        lastNumber = m->getNumber();
        first = false;
    }
    // the view follows the end
    RendererModelLogMessages* view = window->getLoggerComponent()->getScrollLogger();
    // Paints before each comparison, because repaint draws at once while update would wait for the
    // event loop. With n rows the last index is n - 1.
    ASSERT_TRUE(orvtest::processUntil([&] {
        view->repaint();
        return view->lastVisibleRow.load() == view->getRows() - 1;
    })) << view->firstVisibleRow.load()
        << " " << view->lastVisibleRow.load() << " " << view->getRows() << " " << view->height() << " "
        << view->getLinesPerClientRect();
    delete window;
}

TEST(LogWindow, FirstStartFromNodeIsHiddenAt800x600)
{
    LoggerWithGui logger;
    XNode node;
    Config_XLogWindow().toXNode(node.getCreateNode(QStringLiteral("LogWindow"), QString()));
    node.setEnabled(true);
    XLogWindow* window = XLogWindow::fromNode(&node);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(800, 600));
    // Asks with true as the fallback, so the result can only be false if the node really holds a
    // disabled state after the start.
    EXPECT_FALSE(node.isEnabled(true));
    EXPECT_EQ(window->logLevelFromGui(), 8190u);
    EXPECT_EQ(window->getAppenderGui()->getModel().getLevelMask(), 8190u);
    delete window;
    // Deleting the window also clears the pointer get_LogWindow returns, so a later caller doesn't
    // receive a dead window.
    EXPECT_EQ(XLogWindow::get_LogWindow(), nullptr);
}

TEST(LogActions, KeysPauseClearToggleConsoleAndWindow)
{
    LoggerWithGui logger;
    XLogWindow* window = XLogWindow::showLog(true, false);
    ASSERT_NE(window, nullptr);
    // Qt matches window shortcuts against the active window, so the keys below would go nowhere
    // without this and the wait.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* target = window->getLoggerComponent()->getScrollLogger();
    ModelLogMessageGui& model = window->getAppenderGui()->getModel();

    QTest::keyClick(target, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(model.isPause());
    EXPECT_TRUE(window->controls().buttonPause->isChecked());
    QTest::keyClick(target, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(model.isPause());
    EXPECT_FALSE(window->controls().buttonPause->isChecked());

    // Remembers the state found at the start, so the test holds whether the console appender
    // begins on or off, and the second key press restores it.
    const bool console = Logger::getLogger().IsConsoleAppenderEnabled();
    QTest::keyClick(target, Qt::Key_K, Qt::ControlModifier);
    EXPECT_NE(Logger::getLogger().IsConsoleAppenderEnabled(), console);
    QTest::keyClick(target, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(Logger::getLogger().IsConsoleAppenderEnabled(), console);

    logInfo("to be cleared");
    ASSERT_TRUE(orvtest::processUntil([&] { return model.countAll() > 0; }));
    auto* clear = window->findChild<QAction*>(QStringLiteral("orv.tools.log.clear"));
    ASSERT_NE(clear, nullptr);
    // Model and button are set one by one, so both are known to be paused before the clear action
    // has to reset both.
    model.setPause(true);
    window->controls().buttonPause->setChecked(true);
    clear->trigger();
    EXPECT_EQ(model.countAll(), 0);
    EXPECT_FALSE(model.isPause());
    EXPECT_FALSE(window->controls().buttonPause->isChecked());

    QTest::keyClick(target, Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(XLogWindow::isLogShown());
    // the window is kept and comes back
    EXPECT_EQ(XLogWindow::showLog(true, false), window);
    EXPECT_TRUE(XLogWindow::isLogShown());
    delete window;
}

// The ":/" prefix makes Qt read from resources built into the binary, so a resource left out of
// the build shows up here as a null image or a file that won't open.
TEST(LogResources, TheWindowsImagesAndTheDarkStyleAreEmbedded)
{
    const struct
    {
        const char* path;
        QSize size;
    } images[] = {{":/res/icons/L_64x64.png", QSize(64, 64)}, {":/res/icons/ok-apply.png", QSize(16, 16)}};
    for (const auto& i : images) {
        const QImage image(QString::fromLatin1(i.path));
        EXPECT_FALSE(image.isNull()) << i.path;
        EXPECT_EQ(image.size(), i.size) << i.path;
    }
    QFile style(QStringLiteral(":/res/style/qdarkstyle/qdarkstyle.qss"));
    EXPECT_TRUE(style.open(QIODevice::ReadOnly));
}

TEST(LogWindow, ToggleWritesTheStateIntoTheToolsNode)
{
    LoggerWithGui logger;
    std::unique_ptr<Orvane> root(LumexTesting::createDefaultConfig());
    XNode* app = root->query(QCoreApplication::applicationName());
    ASSERT_NE(app, nullptr);
    KernelGUI& kernel = KernelGUI::kernelGui();
    // The command becomes part of the node path checked below, with the dot turned into a dash:
    // log.toggle is found under log-toggle.
    kernel.setCommand(QStringLiteral("log.toggle"));
    kernel.setNodeApp(app);
    // The second argument is true here, unlike in the tests above, and the window state is then
    // written into the application's node.
    XLogWindow* window = XLogWindow::showLog(true, true);
    ASSERT_NE(window, nullptr);
    const XNode* lw = app->query(QStringLiteral("Testing/log-toggle/XTools/AppenderGUI/LogWindow"));
    ASSERT_NE(lw, nullptr);
    EXPECT_TRUE(lw->getBool(QStringLiteral("visible")));
    EXPECT_TRUE(lw->parent()->isEnabled(false));
    EXPECT_FALSE(lw->getString(QStringLiteral("bounds")).isEmpty());
    EXPECT_NE(lw->query(QStringLiteral("FormatTime")), nullptr);
    // the configured key of the clear action reaches the window
    auto* clear = window->findChild<QAction*>(QStringLiteral("orv.tools.log.clear"));
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+C")));
    XLogWindow::showLog(false, true);
    // The fallback is the opposite of the expected value, so a missing entry would fail the check
    // and only a stored false passes.
    EXPECT_FALSE(lw->getBool(QStringLiteral("visible"), true));
    EXPECT_FALSE(lw->parent()->isEnabled(true));
    delete window;
    // The kernel outlives this test, while the node belongs to root and is destroyed with it, so
    // the pointer has to be taken back first.
    kernel.setNodeApp(nullptr);
}
