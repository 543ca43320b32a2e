/*
 * Covers the tab widget, the tray icon and the SVG widget. Tab changes are recorded by two
 * listeners, one given the index and one given the panel, and the tests compare what was recorded
 * and in which order. Tray activations are emitted by hand as signals, so no real click is needed,
 * and a table says which listener list has to answer. Log lines are captured where a foreign page
 * or the debug flag should leave one.
 */
#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <orv/lumex/XPanel.h>
#include <orv/lumex/XSvgWidget.h>
#include <orv/lumex/XTabWidget.h>
#include <orv/lumex/XTray.h>

#include <QFile>
#include <QLabel>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <string>
#include <vector>

using namespace orv;

// ---- tab widget ----

class Tabs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        p0 = tabs.createPanel(QStringLiteral("zero"), Qt::Vertical);
        p1 = tabs.addPanel(QStringLiteral("one"), new XPanel(true));
        p2 = tabs.createIconPanel(QStringLiteral(":/missing.png"), QStringLiteral("two"), Qt::Horizontal);
        // The listeners are added after the three pages, because adding the first page already
        // moves the current index from -1 to 0 and would be recorded too.
        tabs.listenerCurrentChanged += [this](int i) { changed.push_back(i); };
        tabs.listenerPanelActivated += [this](XPanel* p) { activated.push_back(p); };
    }

    XTabWidget tabs;
    XPanel* p0 = nullptr;
    XPanel* p1 = nullptr;
    XPanel* p2 = nullptr;
    std::vector<int> changed;
    std::vector<XPanel*> activated;
};

TEST_F(Tabs, NextAndPreviousWrapAtTheEnds)
{
    tabs.setCurrentIndex(2);
    tabs.nextTab();
    EXPECT_EQ(tabs.currentIndex(), 0);
    tabs.prevTab();
    EXPECT_EQ(tabs.currentIndex(), 2);
    tabs.prevTab();
    EXPECT_EQ(tabs.currentIndex(), 1);
    // Four moves give four entries: to 2, past the end to 0, past the start back to 2, then down
    // to 1.
    EXPECT_EQ(changed, (std::vector<int>{2, 0, 2, 1}));
    EXPECT_EQ(activated, (std::vector<XPanel*>{p2, p0, p2, p1}));

    XTabWidget empty;
    empty.nextTab();
    empty.prevTab();
    // Without pages there is nothing to wrap to, and the index stays at -1.
    EXPECT_EQ(empty.currentIndex(), -1);
}

TEST_F(Tabs, PanelLookupsAndEnabling)
{
    EXPECT_EQ(tabs.count(), 3);
    EXPECT_EQ(tabs.indexFromPanel(p1), 1);
    EXPECT_EQ(tabs.panelFromIndex(2), p2);
    EXPECT_TRUE(p2->isHorizontal());
    XPanel stranger(true);
    EXPECT_EQ(tabs.indexFromPanel(&stranger), -1);

    tabs.enable_panel(p1, false);
    EXPECT_FALSE(tabs.isTabEnabled(1));
    tabs.enable_panel(&stranger, false);
    tabs.activate_panel(p2);
    EXPECT_EQ(tabs.currentIndex(), 2);
    // set_args returns the widget itself, so calls can be chained.
    EXPECT_EQ(tabs.set_args(GROWABLE), &tabs);
    EXPECT_TRUE(XPanel::isGrowable(&tabs));
}

TEST_F(Tabs, APageThatIsNoPanelIsReportedButNotActivated)
{
    LogCapture log;
    tabs.addTab(new QLabel(QStringLiteral("plain")), QStringLiteral("plain"));
    tabs.setCurrentIndex(3);
    // The index listener also fires for a plain widget, while the panel listener needs an XPanel
    // and stays silent.
    EXPECT_EQ(changed, std::vector<int>{3});
    EXPECT_TRUE(activated.empty());
    const auto lines = log.lines();
    const auto* l = log.find(lines, QStringLiteral("XTabWidget::panelFromIndex, index:3, pan == nullptr"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->level, LOG_ERROR);
}

// ---- tray ----

struct TrayCase
{
    const char* name;
    QSystemTrayIcon::ActivationReason reason;
    int expected; // index of the list that fires, -1 none
};

class TrayActivation : public ::testing::TestWithParam<TrayCase>
{};

TEST_P(TrayActivation, EachReasonReachesOneList)
{
    const TrayCase& c = GetParam();
    XTray tray;
    // Each list adds its own number, so a reason that reached two lists would show up as two
    // entries.
    std::vector<int> fired;
    tray.listenerTrigger += [&fired] { fired.push_back(0); };
    tray.listenerDoubleClick += [&fired] { fired.push_back(1); };
    tray.listenerMiddleClick += [&fired] { fired.push_back(2); };
    tray.listenerContext += [&fired] { fired.push_back(3); };

    emit tray.activated(c.reason);

    if (c.expected < 0)
        EXPECT_TRUE(fired.empty()) << c.name;
    else
        EXPECT_EQ(fired, std::vector<int>{c.expected}) << c.name;
}

const TrayCase trayCases[] = {
    {"Trigger", QSystemTrayIcon::Trigger, 0},         {"DoubleClick", QSystemTrayIcon::DoubleClick, 1},
    {"MiddleClick", QSystemTrayIcon::MiddleClick, 2}, {"Context", QSystemTrayIcon::Context, 3},
    {"Unknown", QSystemTrayIcon::Unknown, -1},
};

INSTANTIATE_TEST_SUITE_P(Table, TrayActivation, ::testing::ValuesIn(trayCases),
                         [](const ::testing::TestParamInfo<TrayCase>& info) { return std::string(info.param.name); });

TEST(Tray, DebugFlagLogsTheActivation)
{
    LogCapture log;
    XTray::atomicFlagDebug = true;
    {
        XTray tray;
        emit tray.activated(QSystemTrayIcon::Unknown);
        emit tray.activated(QSystemTrayIcon::Context);
    }
    // The flag is static and so shared by all trays. It is reset before the assertions, because a
    // failing ASSERT_NE returns at once and would leave it on for later tests.
    XTray::atomicFlagDebug = false;
    const auto lines = log.lines();
    // Unknown has no list of its own and is logged as Default.
    const auto* def = log.find(lines, QStringLiteral("XTray::iconActivated, Default"));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->level, LOG_TEST);
    EXPECT_NE(log.find(lines, QStringLiteral("XTray::iconActivated, Context")), nullptr);
}

// ---- SVG widget ----

TEST(SvgWidget, LoadsTheFileAndFixesTheSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("box.svg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
            "<rect width='10' height='10' fill='red'/></svg>");
    f.close();

    XSvgWidget svg;
    // The size given here becomes both minimum and maximum, whatever the 10 x 10 written in the
    // file.
    svg.set_args(path, QSize(32, 24));
    EXPECT_TRUE(svg.renderer()->isValid());
    EXPECT_EQ(svg.minimumSize(), QSize(32, 24));
    EXPECT_EQ(svg.maximumSize(), QSize(32, 24));

    XSvgWidget free;
    // A default QSize is invalid (-1, -1) and fixes nothing, so the minimum stays at 0 x 0.
    free.set_args(path, QSize());
    EXPECT_TRUE(free.renderer()->isValid());
    EXPECT_EQ(free.minimumSize(), QSize(0, 0));

    XTray tray;
    EXPECT_TRUE(tray.set_icon(path, QSize(16, 16)));
    EXPECT_FALSE(tray.icon().isNull());
    EXPECT_FALSE(tray.set_icon(dir.filePath(QStringLiteral("missing.svg")), QSize(16, 16)));
}
