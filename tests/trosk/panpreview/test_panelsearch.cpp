// The search bar: colours, history, scope, hit count and its configuration node.
#include "gui/config/WinTroskarConfig.h"
#include "gui/panPreview/asc/PanelSearch.h"

#include <orv/XNode.h>
#include <orv/dadi/XContentFilter.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XColorLabel.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLabel.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <memory>
#include <vector>

using namespace troskar;

namespace {

// Makes search bars by number and checks what they hold: colour, pattern history, scope, hit count
// and the switch for regular expressions. Values enter through the bar's methods, a filter or a
// configuration node, and are mostly read back from its child widgets, so the tests see what a
// user would see. The bars are never shown, hence the questions about isHidden instead of
// isVisible. The last test changes the global configuration and puts it back at its end.
std::unique_ptr<PanelSearch> makeBar(unsigned int n)
{
    auto bar = std::make_unique<PanelSearch>();
    bar->ini(n);
    return bar;
}

std::vector<QString> history(const PanelSearch& bar)
{
    return bar.patternCombo->get_string_items();
}

} // namespace

TEST(PanelSearch, BarsReadTheirNumberAndKeepTheirDefaultColourWithoutStoredOne)
{
    const QColor expected[] = {QColor(0, 255, 0), QColor(255, 255, 0), QColor(0, 255, 255)};
    for (unsigned int n = 0; n < 3; ++n) {
        auto bar = makeBar(n);
        EXPECT_EQ(bar->toString(), QStringLiteral("pan#%1").arg(n));
        EXPECT_EQ(bar->get_number(), n);
        // The node has the right type but neither colour nor patterns, so reading it must leave
        // the bar's defaults in place.
        orv::XNode node;
        node.setType(QStringLiteral("PanSearch"));
        bar->from_node(&node);
        EXPECT_EQ(bar->color(), expected[n]) << n;
        EXPECT_TRUE(history(*bar).empty());
    }
    // The flag selects another set of colours: number 2 is dark red here and cyan in the table
    // above.
    EXPECT_EQ(PanelSearch::default_color(2, true), QColor(142, 0, 0));
}

TEST(PanelSearch, NodeRoundTripKeepsHistoryAndMakesTheColourOpaque)
{
    auto bar = makeBar(1);
    bar->add_history(QStringLiteral("alpha"));
    bar->add_history(QStringLiteral("beta gamma"));
    // An alpha of 40 is written to the node as it is; the reading side makes the colour opaque, as
    // the second bar shows.
    bar->colorLabel->setCol(QColor(10, 20, 30, 40));
    orv::XNode node;
    bar->to_node(&node);
    EXPECT_EQ(node.getUInt(QStringLiteral("color"), 0), QColor(10, 20, 30, 40).rgba());

    auto other = makeBar(1);
    other->from_node(&node);
    EXPECT_EQ(history(*other), (std::vector<QString>{QStringLiteral("alpha"), QStringLiteral("beta gamma")}));
    EXPECT_EQ(other->color(), QColor(10, 20, 30));
    EXPECT_EQ(other->color().alpha(), 255);
}

// Four calls leave two entries: the repeated word and the empty text are dropped, while the
// capital letter makes a new pattern.
TEST(PanelSearch, HistoryIsCaseSensitiveAndIgnoresEmptyText)
{
    auto bar = makeBar(0);
    bar->add_history(QStringLiteral("word"));
    bar->add_history(QStringLiteral("word"));
    bar->add_history(QString());
    bar->add_history(QStringLiteral("Word"));
    EXPECT_EQ(history(*bar), (std::vector<QString>{QStringLiteral("word"), QStringLiteral("Word")}));
}

TEST(PanelSearch, DeleteHistoryEmptiesTheStoredPatterns)
{
    auto bar = makeBar(0);
    bar->add_history(QStringLiteral("one"));
    bar->add_history(QStringLiteral("two"));
    // The caller owns the menu, so it is deleted here.
    std::unique_ptr<QMenu> menu(bar->createPatternMenu());
    QAction* del = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QLatin1String("Delete History"))
            del = a;
    ASSERT_NE(del, nullptr);
    // The next to last action is the separator that sets the last entry apart.
    EXPECT_TRUE(menu->actions().at(menu->actions().size() - 2)->isSeparator());
    del->trigger();
    EXPECT_TRUE(history(*bar).empty());

    orv::XNode node;
    // Adding empty text after the deletion must not bring an entry back into the stored list.
    bar->add_history(QString());
    bar->to_node(&node);
    // The node is created if it is absent, so the pointer can be used even when no history was
    // stored.
    const orv::XNode* h = node.getCreateNode(QStringLiteral("SearchHistory"), QString());
    EXPECT_TRUE(h->get_string_array(QStringLiteral("pattern")).empty());
}

// Groups of three are counted from the right, so 1234567 becomes 1.234.567; values below 1000 get
// no dot.
TEST(PanelSearch, HitsAreGroupedByThousands)
{
    auto bar = makeBar(0);
    const std::pair<unsigned long long, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1234, "1.234"}, {1234567, "1.234.567"}};
    for (const auto& c : cases) {
        bar->set_hits(c.first);
        EXPECT_EQ(bar->hitsLabel->text(), QString::fromLatin1(c.second));
    }
}

TEST(PanelSearch, ContentFilterSetsPatternScopeAndRegexSwitch)
{
    auto bar = makeBar(0);
    EXPECT_EQ(bar->scope(), 0u);
    orv::dadi::XContentFilter filter;
    filter.scope = orv::dadi::XContentFilter::Sentence;
    // The second argument makes the pattern a regular expression, which the bar must show by its
    // checked switch.
    ASSERT_TRUE(filter.createSymbols(QStringLiteral("a.c"), true));
    bar->set_content_filter(filter);
    EXPECT_EQ(bar->patternCombo->currentText(), QStringLiteral("a.c"));
    // The scope Sentence has number 2 in the bar's selection.
    EXPECT_EQ(bar->scope(), 2u);
    EXPECT_TRUE(bar->regexButton->isChecked());

    // an unknown scope leaves the selection
    EXPECT_FALSE(bar->select_scope(7));
    EXPECT_EQ(bar->scope(), 2u);
}

TEST(PanelSearch, RegexSwitchIsOfferedByTheConfiguration)
{
    // Saved because the configuration is shared with the other tests.
    const bool before = cfg.flagRegEx;
    cfg.flagRegEx = true;
    auto offered = makeBar(0);
    // isVisible would be false for any button of a bar that is not shown; isHidden tells whether
    // the button itself was hidden.
    EXPECT_FALSE(offered->regexButton->isHidden());
    offered->regexButton->setChecked(true);
    EXPECT_TRUE(offered->is_reg_ex());

    // hidden, the switch never counts, even after a stored filter switched it on
    cfg.flagRegEx = false;
    auto hidden = makeBar(0);
    EXPECT_TRUE(hidden->regexButton->isHidden());
    orv::dadi::XContentFilter filter;
    ASSERT_TRUE(filter.createSymbols(QStringLiteral("a+"), true));
    hidden->set_content_filter(filter);
    // The filter still checks the hidden button, so its state alone does not tell whether the
    // pattern is a regular expression; is_reg_ex has to be asked.
    EXPECT_TRUE(hidden->regexButton->isChecked());
    EXPECT_FALSE(hidden->is_reg_ex());
    cfg.flagRegEx = before;
}
