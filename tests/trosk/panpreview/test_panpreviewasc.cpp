// The text preview panel: searches into layers, navigation, options and the context menu.
#include "gui/panPreview/asc/PanPreviewAsc.h"
#include "gui/panPreview/asc/PanelSearch.h"

#include "dir/WebSearchMenu.h"

#include "common/ConfigDirTest.h"
#include "common/ProcessUntil.h"
#include "common/TestFiles.h"

#include <dadi/FileResult.h>
#include <dadi/Trosk.h>

#include <orv/XNode.h>
#include <orv/lumex/XSearchMachines.h>
#include <orv/dadi/XContentFilter.h>
#include <orv/dadi/XRamLayer.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XColorLabel.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XSlider.h>
#include <orv/lumex/viewText/MouseOverMark.h>
#include <orv/lumex/viewText/XTextView.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTextLayout>
#include <QTextOption>
#include <QMenu>
#include <QProcess>

#include <memory>

using namespace troskar;

namespace {

using orvtest::processUntil;

// "word" in several forms: alone, inside other words, several on a line, in other letter case
const QByteArray kText = "A word is a word.\n"
                         "Words and swords: wordword, word-word.\n"
                         "\n"
                         "No hit on this line.\n"
                         "Last: word\n"
                         "WORD Word word\n";

// the number of output lines of grep -o <pattern> <file>: one line per match
int grepCount(const QString& pattern, const QString& file)
{
    // The arguments reach grep without a shell, so no quoting is needed. The double dash ends the
    // options, so a pattern may begin with a dash.
    QProcess grep;
    grep.start(QStringLiteral("grep"), {QStringLiteral("-o"), QStringLiteral("--"), pattern, file});
    // Also reached when grep cannot be started; -1 equals no hit count, so the comparing test
    // fails.
    if (!grep.waitForFinished(30000))
        return -1;
    return grep.readAllStandardOutput().count('\n');
}

// Shows one text panel in a real window with an open file. The window owns the panel and the outer
// strip, so both plain pointers are valid just as long as the window is.
class PanPreviewAscTest : public orvtest::ConfigDirTest
{
protected:
    void SetUp() override
    {
        // the configuration folder (web-search list) lies in the temporary folder
        ASSERT_NO_FATAL_FAILURE(ConfigDirTest::SetUp());
        // The list of search machines is set for the whole process; the old path is kept for
        // TearDown.
        oldResource = orv::XSearchMachines::resource_file();
        useProgramSearchMachines();
        file = orvtest::writeFile(dir, QStringLiteral("text.txt"), kText);
        ASSERT_FALSE(file.isEmpty());
        window = std::make_unique<orv::XPanel>(Qt::Vertical);
        panel = new PanPreviewAsc();
        window->add(panel, true);
        outside = window->createPanelHorizontal(false);
        panel->ini();
        // The node is created empty here, so the panel starts with its defaults.
        panel->from_node(node.getCreateNode(QStringLiteral("PreviewAsc"), QString()));
        panel->set_panel_from_outside(outside);
        window->resize(900, 500);
        window->show();
        // Opened last, when the panel is set up and visible; the searches work on this file.
        ASSERT_TRUE(panel->preview().open_file(QFileInfo(file)));
    }

    // The window goes first, while the folder with its open file still exists.
    void TearDown() override
    {
        window.reset();
        orv::XSearchMachines::set_resource_file(oldResource);
        ConfigDirTest::TearDown();
    }

    // Layer ids are 1000 plus the bar's number. The result is null until something has created the
    // layer, so tests also use it to show that no search ran.
    orv::dadi::XRamLayer* layer(unsigned int id) { return panel->get_text_view()->renderer.layerGroup.find_layer(id); }

    // Does what Return does in a bar, but names the bar directly, so neither focus nor a visible
    // bar is needed.
    void search(unsigned int bar, const QString& pattern)
    {
        PanelSearch* p = panel->get_panel_search(bar);
        p->patternCombo->setCurrentText(pattern);
        panel->on_search(p);
    }

    QString oldResource;
    QString file;
    orv::XNode node;
    std::unique_ptr<orv::XPanel> window;
    PanPreviewAsc* panel = nullptr;
    orv::XPanel* outside = nullptr;
};

} // namespace

TEST_F(PanPreviewAscTest, HitCountEqualsGrep)
{
    const int expected = grepCount(QStringLiteral("word"), file);
    // Rules out the -1 of a failed grep and a trivially small count. The text has 9 matches: 2 in
    // the first line, 5 in the second and 1 in each of the last two. Words, WORD and Word differ
    // in case and do not count.
    ASSERT_GT(expected, 5);
    search(0, QStringLiteral("word"));
    orv::dadi::XRamLayer* hits = layer(1000);
    ASSERT_NE(hits, nullptr);
    EXPECT_EQ(static_cast<int>(hits->size()), expected);
    EXPECT_EQ(panel->get_panel_search(0)->hitsLabel->text(), QString::number(expected));
    // every mark covers the pattern's bytes in the file
    for (const orv::dadi::XRam& m : hits->arMarkRam)
        EXPECT_EQ(kText.mid(static_cast<int>(m.start), static_cast<int>(m.len())), QByteArray("word"));
}

TEST_F(PanPreviewAscTest, ReturnSearchesWithTheFocusedBar)
{
    // The second bar starts hidden, and a hidden widget cannot take the focus.
    panel->bitsConfig.set_flag(PanPreviewAsc::BIT_SEARCH_2, true, true, false);
    PanelSearch* second = panel->get_panel_search(1);
    second->patternCombo->setCurrentText(QStringLiteral("line"));
    // no bar has the focus: nothing is searched
    panel->on_return();
    EXPECT_EQ(layer(1001), nullptr);

    // Qt gives the keyboard focus to a widget of the active window, so the window is activated
    // first.
    QApplication::setActiveWindow(window.get());
    second->patternCombo->setFocus();
    // The combo box may pass the focus on to its line edit, so either of them counts.
    ASSERT_TRUE(
        processUntil([&] { return second->patternCombo->hasFocus() || second->patternCombo->lineEdit()->hasFocus(); }));
    panel->on_return();
    ASSERT_NE(layer(1001), nullptr);
    EXPECT_EQ(static_cast<int>(layer(1001)->size()), grepCount(QStringLiteral("line"), file));
    // The first bar has no layer, so Return searched with the focused bar alone.
    EXPECT_EQ(layer(1000), nullptr);
}

TEST_F(PanPreviewAscTest, SecondBarFillsItsOwnLayerWithItsColour)
{
    panel->bitsConfig.set_flag(PanPreviewAsc::BIT_SEARCH_2, true, true, false);
    EXPECT_FALSE(panel->get_panel_search(1)->isHidden());
    search(0, QStringLiteral("word"));
    search(1, QStringLiteral("line"));
    ASSERT_NE(layer(1001), nullptr);
    EXPECT_EQ(static_cast<int>(layer(1001)->size()), grepCount(QStringLiteral("line"), file));
    // The marks carry the colour of bar 1, yellow by default.
    for (const orv::dadi::XRam& m : layer(1001)->arMarkRam)
        EXPECT_EQ(m.color, QColor(255, 255, 0).rgba());
    // the first bar's layer is untouched
    EXPECT_EQ(static_cast<int>(layer(1000)->size()), grepCount(QStringLiteral("word"), file));
    // The last search decides which layer the slider and the arrows walk through.
    EXPECT_EQ(panel->ramLayerSearch(), layer(1001));
    // A search stores its pattern in the history of its own bar.
    EXPECT_EQ(panel->get_panel_search(1)->patternCombo->get_string_items(),
              (std::vector<QString>{QStringLiteral("line")}));
}

TEST_F(PanPreviewAscTest, SliderWalksTheMarksFromTheTop)
{
    search(0, QStringLiteral("word"));
    orv::dadi::XRamLayer* hits = layer(1000);
    ASSERT_NE(hits, nullptr);
    // The slider runs against the marks: its value is the maximum minus the mark's index. With 9
    // marks the maximum is 8, mark 0 stands at 8 and mark 8 at 0.
    const int k = static_cast<int>(hits->size());
    orv::XSlider* slider = panel->get_slider();
    EXPECT_EQ(slider->maximum(), k - 1);
    EXPECT_EQ(hits->active_mark_index(), 0);
    EXPECT_TRUE(panel->get_navi_panel()->isEnabled());

    // the arrows stop at the ends
    panel->on_mark_increment(true);
    EXPECT_EQ(hits->active_mark_index(), 0);
    // False moves down the text: the index becomes 1 and the slider drops from 8 to 7.
    panel->on_mark_increment(false);
    EXPECT_EQ(hits->active_mark_index(), 1);
    EXPECT_EQ(slider->value(), k - 2);
    // False stands for the bottom here, so the last mark becomes active and the slider reaches 0.
    panel->on_mark_to_top(false);
    EXPECT_EQ(hits->active_mark_index(), k - 1);
    EXPECT_EQ(slider->value(), 0);
    panel->on_mark_increment(false);
    EXPECT_EQ(hits->active_mark_index(), k - 1);
    panel->on_mark_to_top(true);
    EXPECT_EQ(hits->active_mark_index(), 0);

    // the slider's position p stands for mark maximum - p
    slider->setValue(slider->maximum() - 3, true);
    // With 9 marks the position set is 5, and 8 - 5 gives mark 3.
    EXPECT_EQ(hits->active_mark_index(), 3);

    // the colour label makes the layer the navigation layer; the bottom still selects the last mark
    panel->set_layer_color(panel->get_panel_search(0), QColor(Qt::red));
    EXPECT_EQ(slider->maximum(), k - 1);
    // The change of colour keeps the active mark; the slider is set from it again, to 8 - 3 = 5.
    EXPECT_EQ(hits->active_mark_index(), 3);
    EXPECT_EQ(slider->value(), k - 1 - 3);
    slider->setValue(0, true);
    EXPECT_EQ(hits->active_mark_index(), k - 1);
    // The marks that already exist take the new colour, not just those of later searches.
    EXPECT_EQ(hits->arMarkRam.front().color, QColor(Qt::red).rgba());
}

TEST_F(PanPreviewAscTest, SearchWithoutHitsEmptiesTheLayerAndDisablesNavigation)
{
    search(0, QStringLiteral("word"));
    ASSERT_GT(layer(1000)->size(), 0u);
    search(0, QStringLiteral("nowhere-in-the-text"));
    // The layer stays and is merely emptied, so this differs from the null of a bar that has never
    // searched.
    EXPECT_EQ(layer(1000)->size(), 0u);
    EXPECT_FALSE(panel->get_navi_panel()->isEnabled());
}

TEST_F(PanPreviewAscTest, SearchWithoutHitsKeepsThePatternAndCountsZero)
{
    struct Case
    {
        unsigned int bar;
        QString pattern;
    } cases[] = {{0, QStringLiteral("ERRO")}, {1, QStringLiteral("nowhere-in-the-text")}, {0, QStringLiteral("zz")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        // Each round starts with a search that has hits. Otherwise an empty layer and a count of 0
        // could be left over from the start instead of set by the second search.
        search(c.bar, QStringLiteral("word"));
        ASSERT_GT(layer(1000 + c.bar)->size(), 0u);
        // For bar 1 this works although the bar is hidden.
        search(c.bar, c.pattern);
        PanelSearch* bar = panel->get_panel_search(c.bar);
        // The pattern must stay in the field so that the user can correct it.
        EXPECT_EQ(bar->patternCombo->currentText(), c.pattern);
        EXPECT_EQ(bar->hitsLabel->text(), QStringLiteral("0"));
        EXPECT_EQ(layer(1000 + c.bar)->size(), 0u);
    }
    // a result without hits handed in shows its pattern and 0 as well
    orv::dadi::XContentFilter filter;
    filter.scope = orv::dadi::XContentFilter::File;
    ASSERT_TRUE(filter.createSymbols(QStringLiteral("ERRO"), false));
    // The search runs outside the panel, as it does for a result that comes from elsewhere.
    const FileResult none = Trosk::dadi(QFileInfo(file), filter);
    ASSERT_FALSE(none.hasHits());
    // The bar still holds the last pattern of the loop, so the new text can come just from this
    // filter.
    panel->update_search_results(none, filter, 0);
    EXPECT_EQ(panel->get_panel_search(0)->patternCombo->currentText(), QStringLiteral("ERRO"));
    EXPECT_EQ(panel->get_panel_search(0)->hitsLabel->text(), QStringLiteral("0"));
}

TEST_F(PanPreviewAscTest, BlankPatternOrBadExpressionKeepsTheMarks)
{
    search(0, QStringLiteral("word"));
    const auto before = layer(1000)->size();
    // A pattern of blanks starts no search, so the layer is neither emptied nor filled.
    search(0, QStringLiteral("   "));
    EXPECT_EQ(layer(1000)->size(), before);
    PanelSearch* bar = panel->get_panel_search(0);
    // A hidden switch does not count as switched on, so the button is made visible before it is
    // checked.
    bar->regexButton->setVisible(true);
    bar->regexButton->setChecked(true);
    // The open parenthesis makes the expression invalid. It is refused before the layer is
    // touched.
    search(0, QStringLiteral("(unclosed"));
    EXPECT_EQ(layer(1000)->size(), before);
}

TEST_F(PanPreviewAscTest, ResultHandedInShowsAsFirstLayer)
{
    orv::dadi::XContentFilter filter;
    filter.scope = orv::dadi::XContentFilter::File;
    // False makes it a simple expression, not a regular one.
    ASSERT_TRUE(filter.createSymbols(QStringLiteral("word"), false));
    const FileResult result = Trosk::dadi(QFileInfo(file), filter);
    ASSERT_TRUE(result.hasHits());
    panel->update_search_results(result, filter, 0);
    PanelSearch* bar = panel->get_panel_search(0);
    // The marks are taken from the result; no search was started in the bar.
    EXPECT_EQ(layer(1000)->size(), result.ramLayer.size());
    EXPECT_EQ(bar->patternCombo->currentText(), QStringLiteral("word"));
    EXPECT_EQ(bar->hitsLabel->text(), QString::number(result.countHits()));
    // The scope File has number 0 in the bar's selection.
    EXPECT_EQ(bar->scope(), 0u);
    // the delayed steps run and leave the slider enabled
    EXPECT_TRUE(processUntil([&] { return panel->get_slider()->isEnabled(); }));
}

TEST_F(PanPreviewAscTest, FreshPanelShowsRulerNavigationAndFirstBar)
{
    // 0x40A is 1024 + 8 + 2, three bits for the three parts that are switched on: ruler,
    // navigation and first bar.
    EXPECT_EQ(panel->bitsConfig.flags(), 0x40Au);
    EXPECT_TRUE(panel->get_preview().is_ruler());
    EXPECT_FALSE(panel->get_preview().is_wrap());
    EXPECT_FALSE(panel->get_navi_panel()->isHidden());
    EXPECT_FALSE(panel->get_panel_search(0)->isHidden());
    EXPECT_TRUE(panel->get_panel_search(1)->isHidden());
    EXPECT_TRUE(panel->get_panel_search(2)->isHidden());
    EXPECT_TRUE(panel->get_info_field()->isHidden());
    // Without a mouse-over bit there are no marks for the mouse to move.
    EXPECT_TRUE(panel->get_text_view()->renderer.layerMouseOver.arMarkRam.empty());
}

TEST_F(PanPreviewAscTest, OptionsMenuSwitchesBitsAndResetAllClearsEverything)
{
    // The caller owns the menu, so it is deleted with the test.
    std::unique_ptr<orv::XMenu> menu(panel->create_sub_menu_filter());
    QStringList labels;
    QAction* reset = nullptr;
    for (QAction* a : menu->actions()) {
        // Separators are actions too and would add empty texts to the list.
        if (a->isSeparator())
            continue;
        labels << a->text();
        if (a->text() == QLatin1String("Reset All"))
            reset = a;
    }
    // The order is part of the check. Just two search layers are offered; the third bar has no
    // entry here.
    EXPECT_EQ(labels, (QStringList{"Ruler", "Wrap", "Navigation", "1.Search Layer", "2.Search Layer",
                                   "Mouse over Character", "Mouse over Character-INFO", "Mouse over Word",
                                   "Mouse over Line", "Mouse over Sentence", "Mouse over Paragraph", "Reset All"}));

    for (QAction* a : menu->actions()) {
        if (a->text() == QLatin1String("Mouse over Word") || a->text() == QLatin1String("Mouse over Character-INFO"))
            a->trigger();
    }
    // Each entry adds its bit to the defaults: 0x40A with 64 and 32 makes 0x46A.
    EXPECT_EQ(panel->bitsConfig.flags(), 0x40Au | 64u | 32u);
    // The word mark exists as soon as its bit is set, before the mouse has moved; the movement
    // then just gives it a range.
    EXPECT_TRUE(panel->get_text_view()->renderer.layerMouseOver.contains_mark(orv::dadi::XRam::CATEGORY_WORD));
    EXPECT_FALSE(panel->get_info_field()->isHidden());

    ASSERT_NE(reset, nullptr);
    reset->trigger();
    // Reset All goes to 0 and not back to the defaults, so ruler, navigation and first bar
    // disappear as well.
    EXPECT_EQ(panel->bitsConfig.flags(), 0u);
    EXPECT_FALSE(panel->get_preview().is_ruler());
    EXPECT_TRUE(panel->get_navi_panel()->isHidden());
    EXPECT_TRUE(panel->get_panel_search(0)->isHidden());
    EXPECT_TRUE(panel->get_text_view()->renderer.layerMouseOver.arMarkRam.empty());
}

TEST_F(PanPreviewAscTest, OptionsAndBarsSurviveTheNode)
{
    // Wrap and the second bar are added to the defaults, so the stored value differs from that of
    // a fresh panel.
    panel->bitsConfig.set_flags(0x40Au | PanPreviewAsc::BIT_WRAP | PanPreviewAsc::BIT_SEARCH_2, true);
    panel->get_panel_search(1)->add_history(QStringLiteral("remembered"));
    panel->get_panel_search(2)->colorLabel->setCol(QColor(1, 2, 3));
    orv::XNode stored;
    panel->to_node(&stored);
    // Wrap is 4 and the second bar is 2048, so 0x40A becomes 0xC0E.
    EXPECT_EQ(stored.getUInt(QStringLiteral("bitsConfig"), 0), 0x40Au | 4u | 2048u);
    // The third bar is stored although it is hidden; its node is named after its number.
    EXPECT_TRUE(stored.containsNode_Type_Name(QStringLiteral("PanSearch"), QStringLiteral("pan2")));

    // A second panel without window or file: the options must come from the node alone.
    PanPreviewAsc other;
    other.ini();
    other.from_node(&stored);
    EXPECT_EQ(other.bitsConfig.flags(), 0x40Au | 4u | 2048u);
    EXPECT_EQ(other.get_panel_search(1)->patternCombo->get_string_items(),
              (std::vector<QString>{QStringLiteral("remembered")}));
    EXPECT_EQ(other.get_panel_search(2)->color(), QColor(1, 2, 3));
}

TEST_F(PanPreviewAscTest, CopyEntriesNeedASelectionOfOneTo88Characters)
{
    struct Case
    {
        QString selected;
        bool enabled;
    };
    // The limits are tested on both sides: empty and 89 characters are refused, 88 are accepted.
    const Case cases[] = {
        {QString(), false}, {QString(88, QLatin1Char('x')), true}, {QString(89, QLatin1Char('x')), false}};
    for (const Case& c : cases) {
        // A new menu for each case, because the panel adds its entries to the menu it is given.
        QMenu menu;
        panel->add_context_menu_entries(menu, c.selected);
        int found = 0;
        for (QAction* a : menu.actions()) {
            if (a->text().startsWith(QStringLiteral("Copy → Search Field"))) {
                ++found;
                EXPECT_EQ(a->isEnabled(), c.enabled) << c.selected.size();
            }
        }
        // Both entries are present in each case; an unsuitable selection disables them but does
        // not remove them.
        EXPECT_EQ(found, 2);
    }
    // the second entry puts the selection as a phrase into the second bar, later, without searching
    QMenu menu;
    panel->add_context_menu_entries(menu, QStringLiteral("is a"));
    // The entries are added in the order of the bars, so the last one belongs to the second bar.
    menu.actions().last()->trigger();
    PanelSearch* bar = panel->get_panel_search(1);
    EXPECT_TRUE(processUntil([&] { return bar->patternCombo->currentText() == QStringLiteral("\"is a\""); }));
    // Still no layer, so the pattern was filled in without a search.
    EXPECT_EQ(layer(1001), nullptr);
}

TEST_F(PanPreviewAscTest, TextViewMenuCarriesWebSearchAndCopyEntries)
{
    std::unique_ptr<QMenu> menu(panel->get_preview().createContextMenu());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    // Asserted because the position of this text is used as an index into the actions below.
    ASSERT_TRUE(texts.contains(QStringLiteral("Web Search")));
    // the program's search list fills the sub-menu
    const QAction* web = menu->actions().at(texts.indexOf(QStringLiteral("Web Search")));
    ASSERT_NE(web->menu(), nullptr);
    int engines = 0;
    // Texts and actions have the same order, separators included, so one index serves both; here
    // the separators are left out of the count.
    for (const QAction* a : web->menu()->actions())
        engines += a->isSeparator() ? 0 : 1;
    EXPECT_GT(engines, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Copy → Search Field &1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Copy → Search Field &2")));
}

// A drag over a tab-indented line: "Copy Selection" and "Copy → Search Field" take the characters
// drawn under the mouse, not the indentation.
TEST_F(PanPreviewAscTest, CopyEntriesTakeTheTextDraggedOverInATabIndentedLine)
{
    const QString line = QStringLiteral("\t\tpr_info(\"Calibrating delay loop\");");
    // The brace on its own line makes the tested line row 1, the row asked for below.
    const QString tabbed = orvtest::writeFile(dir, QStringLiteral("calibrate.c"), ("{\n" + line + "\n}\n").toUtf8());
    ASSERT_TRUE(panel->preview().open_file(QFileInfo(tabbed)));
    orv::viewText::XTextView* view = panel->get_text_view();
    // where the row's characters are drawn: a text layout with the tab stop of the font's tab advance
    QTextLayout layout(line, view->font());
    QTextOption option;
    option.setTabStopDistance(qRound(QFontMetricsF(view->font()).horizontalAdvance(QLatin1Char('\t'))));
    layout.setTextOption(option);
    // A line has positions only after it was created between beginLayout and endLayout.
    layout.beginLayout();
    QTextLine text = layout.createLine();
    layout.endLayout();
    const int y = view->visualRect(view->model()->index(1, 0)).center().y();
    // Takes the middle between the left edges of character i and the next one, so rounding to
    // whole pixels does not slip into a neighbour.
    auto at = [&](int i) { return QPoint(qRound((text.cursorToX(i) + text.cursorToX(i + 1)) / 2), y); };
    // A mouse event names the button that changed and the buttons that are down. During the move
    // nothing changes but the left one is down; at the release it is the changed one and no longer
    // down.
    auto send = [&](QEvent::Type type, const QPoint& pt, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, pt, view->viewport()->mapToGlobal(pt), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    };
    // Behind two tabs and the 9 characters up to the quote, the C has index 11.
    const int first = line.indexOf(QLatin1Char('C'));
    // The word delay starts at 23, so adding 4 gives its last letter at 27.
    const int last = line.indexOf(QStringLiteral("delay")) + 4;
    send(QEvent::MouseButtonPress, at(first), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, at(last), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at(last), Qt::LeftButton, Qt::NoButton);
    // Both end characters belong to the selection: 11 to 27 are 17 characters. Counting a tab as
    // one column or ignoring its width would shift the text.
    ASSERT_EQ(view->getSelectedText(0), QStringLiteral("Calibrating delay"));

    std::unique_ptr<QMenu> menu(panel->get_preview().createContextMenu());
    ASSERT_NE(menu, nullptr);
    QAction* toBar = nullptr;
    QAction* copy = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->text() == QStringLiteral("Copy → Search Field &1"))
            toBar = a;
        if (a->text() == QStringLiteral("Copy Selection"))
            copy = a;
    }
    ASSERT_NE(toBar, nullptr);
    ASSERT_NE(copy, nullptr);
    // A known other text, so the wait below cannot be satisfied by what the clipboard held before.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    copy->trigger();
    EXPECT_TRUE(
        processUntil([] { return QGuiApplication::clipboard()->text() == QStringLiteral("Calibrating delay"); }));
    // The selection contains a blank, so it arrives in double quotes as a phrase.
    toBar->trigger();
    PanelSearch* bar = panel->get_panel_search(0);
    EXPECT_TRUE(
        processUntil([&] { return bar->patternCombo->currentText() == QStringLiteral("\"Calibrating delay\""); }));
}

TEST_F(PanPreviewAscTest, LayerPickedInTheTextBecomesTheNavigationLayer)
{
    panel->bitsConfig.set_flag(PanPreviewAsc::BIT_SEARCH_2, true, true, false);
    search(0, QStringLiteral("word"));
    search(1, QStringLiteral("line"));
    orv::dadi::XRamLayer* first = layer(1000);
    first->clear_active_mark();
    // Sets the state a pick in the text leaves behind; the panel has to take the active mark from
    // the layer and not start at the top.
    first->set_active_mark_index(2);
    // The last search was that of the second bar, so this call has to switch the navigation back
    // to the first layer.
    panel->on_layer_changed(1000);
    EXPECT_EQ(panel->ramLayerSearch(), layer(1000));
    EXPECT_EQ(panel->get_slider()->maximum(), static_cast<int>(layer(1000)->size()) - 1);
    // Mark 2 of 9 stands at 8 - 2 = 6.
    EXPECT_EQ(panel->get_slider()->value(), panel->get_slider()->maximum() - 2);
    EXPECT_EQ(layer(1000)->active_mark_index(), 2);

    // No layer has this id, so the navigation layer stays as it is.
    panel->on_layer_changed(999);
    EXPECT_EQ(panel->ramLayerSearch(), layer(1000));
}

TEST_F(PanPreviewAscTest, DirectMarksOnlyInPatternSelectionMode)
{
    // The mode is off, so the call must not even create the layer.
    panel->on_direct_mark_search(QStringLiteral("word"));
    EXPECT_EQ(layer(1002), nullptr);

    // Direct marks use the layer of the third bar, 1002, and so leave the layers of the two
    // offered bars alone.
    panel->patternSelectionMode = true;
    panel->on_direct_mark_search(QStringLiteral("word"));
    ASSERT_NE(layer(1002), nullptr);
    EXPECT_GT(layer(1002)->size(), 0u);
    EXPECT_EQ(panel->ramLayerSearch(), layer(1002));
    // the hidden third bar shows neither pattern nor count
    EXPECT_TRUE(panel->get_panel_search(2)->patternCombo->currentText().isEmpty());

    panel->patternSelectionMode = false;
    // Clearing works after the mode was switched off; the layer remains but holds no marks.
    panel->clear_direct_marks();
    EXPECT_EQ(layer(1002)->size(), 0u);
}

TEST_F(PanPreviewAscTest, ColourClickOnABarWithoutLayerIsHarmless)
{
    panel->set_layer_color(panel->get_panel_search(1), QColor(Qt::blue));
    // Choosing a colour creates the missing layer and makes it the navigation layer. It has no
    // marks, so the slider stays disabled.
    ASSERT_NE(layer(1001), nullptr);
    EXPECT_EQ(panel->ramLayerSearch(), layer(1001));
    EXPECT_FALSE(panel->get_slider()->isEnabled());
}

TEST_F(PanPreviewAscTest, ClosedPanelIgnoresItsDelayedSteps)
{
    search(0, QStringLiteral("word"));
    // Deletes the panel with its window while the steps started by the search are still waiting.
    window.reset();
    // The object is gone, so the fixture's plain pointer is cleared too.
    panel = nullptr;
    // the scroll and slider steps were due in 100 and 200 ms
    processUntil([] { return false; }, 400);
    // Getting here is the result: a delayed step that touched the deleted panel could have crashed
    // before.
    SUCCEED();
}

TEST_F(PanPreviewAscTest, MouseOverFillsTheMarksAndTheInformationField)
{
    panel->bitsConfig.set_flags(0x40Au | PanPreviewAsc::BIT_MOUSE_CHAR | PanPreviewAsc::BIT_MOUSE_CHAR_INFO
                                    | PanPreviewAsc::BIT_MOUSE_WORD,
                                true);
    orv::viewText::MouseOverMark marks;
    // Marks are byte offsets with the end excluded: 2 to 3 is one letter, 2 to 6 the whole word.
    marks.markChar.start = 2; // "w" of the first "word"
    marks.markChar.end = 3;
    marks.markWord.start = 2;
    marks.markWord.end = 6;
    panel->on_mouse_over(marks);
    const orv::dadi::XRamLayer& mouse = panel->get_text_view()->renderer.layerMouseOver;
    ASSERT_NE(mouse.mark_by_category(orv::dadi::XRam::CATEGORY_CHAR), nullptr);
    EXPECT_EQ(mouse.mark_by_category(orv::dadi::XRam::CATEGORY_WORD)->end, 6);
    EXPECT_EQ(mouse.mark_by_category(orv::dadi::XRam::CATEGORY_CHAR)->start, 2);
    // The bit for lines is not set, so no line mark is made.
    EXPECT_FALSE(mouse.contains_mark(orv::dadi::XRam::CATEGORY_LINE));
    // The letter w is 77 in hexadecimal and 119 in decimal, and its offset is the start of the
    // character mark.
    EXPECT_EQ(panel->get_info_field()->text(), QStringLiteral("w  77   &#119; byte-pos:2"));

    // without the information bit the field keeps its text
    panel->bitsConfig.set_flag(PanPreviewAsc::BIT_MOUSE_CHAR_INFO, false, true, false);
    // The mouse moves on to the A at offset 0, which would give another text if the field were
    // still filled.
    marks.markChar.start = 0;
    marks.markChar.end = 1;
    panel->on_mouse_over(marks);
    EXPECT_EQ(panel->get_info_field()->text(), QStringLiteral("w  77   &#119; byte-pos:2"));
    EXPECT_TRUE(panel->get_info_field()->isHidden());
}

TEST(PanPreviewAscInfo, MouseOverCharacterInformation)
{
    // A is 41 in hexadecimal and 65 in decimal; the offset is grouped by thousands with a dot.
    EXPECT_EQ(PanPreviewAsc::mouse_over_info(QStringLiteral("A"), 1234),
              QStringLiteral("A  41   &#65; byte-pos:1.234"));
    const QString euro = QString(QChar(0x20AC));
    // The hexadecimal part lists the UTF-8 bytes, three for the euro sign, while the number is the
    // code point: 20AC is 8364.
    EXPECT_EQ(PanPreviewAsc::mouse_over_info(euro, 0), euro + QStringLiteral("  E2 82 AC   &#8364; byte-pos:0"));
    // outside the basic plane: two UTF-16 units, no information
    EXPECT_TRUE(PanPreviewAsc::mouse_over_info(QString::fromUcs4(U"\U0001F600", 1), 5).isEmpty());
}

TEST(PanPreviewAscInfo, SliderStyleSheetCarriesTheHandleColour)
{
    const QString css = PanPreviewAsc::slider_style_sheet(QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(css.contains(QStringLiteral("background: #123456")));
    // No placeholder may be left in the style sheet, or the slider would get an invalid rule.
    EXPECT_FALSE(css.contains(QStringLiteral("$(")));
}

// Copy → Search Field puts in what the main window's Copy → Content Search puts in, or says in the
// bar why nothing can; a refused expression typed into the bar says why as well.
TEST_F(PanPreviewAscTest, CopyToSearchFieldFindsExactlyTheSelectionOrSaysWhyInTheBar)
{
    // Line two has the name in quotes and line three without, so the phrase with quotes and the
    // bare name give different counts.
    const QString quoted = orvtest::writeFile(dir, QStringLiteral("quoted.c"),
                                              "#include \"bfad.h\"\n#include \"bfad_drv.h\"\n#include bfad_drv.h\n");
    ASSERT_TRUE(panel->preview().open_file(QFileInfo(quoted)));
    PanelSearch* bar = panel->get_panel_search(0);
    // The switch has to be visible to count, otherwise the cases with a regular expression would
    // run as simple ones.
    bar->regexButton->setVisible(true);
    // The menu may go when the lambda returns: the entry has been triggered, and its effect
    // reaches the bar later without the menu.
    const auto copy = [this](const QString& selected) {
        QMenu menu;
        panel->add_context_menu_entries(menu, selected);
        for (QAction* a : menu.actions()) {
            if (a->text() == QStringLiteral("Copy → Search Field &1"))
                a->trigger();
        }
    };
    struct Case
    {
        const char* selected;
        bool regularExpression;
        const char* refused; // part of the reason, null when the field gets the expression
        int hits;            // of the search with the field's text
    };
    // The same selection with quotes is refused as a simple expression and accepted as a regular
    // one, with 1 hit in line two. The bare name is found in lines two and three, so 2 hits. The
    // last selection contains a line end and is refused even as a regular expression.
    const Case cases[] = {
        {"include \"bfad_drv.h\"", false, "a simple expression cannot hold a double quote", 0},
        {"include \"bfad_drv.h\"", true, nullptr, 1},
        {"bfad_drv.h", false, nullptr, 2},
        {"drv.h\"\n#include", true, "the selection runs over a line end", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        bar->regexButton->setChecked(c.regularExpression);
        bar->patternCombo->setCurrentText(QString()); // a change: the last reason goes
        // A known text: a refusal must leave it, and an accepted copy must replace it.
        bar->patternCombo->setCurrentText(QStringLiteral("before"));
        ASSERT_TRUE(bar->problemLabel->text().isEmpty());
        copy(QString::fromUtf8(c.selected));
        if (c.refused) {
            // The copy takes effect later, so the reason is awaited and not read at once.
            ASSERT_TRUE(processUntil([bar] { return !bar->problemLabel->text().isEmpty(); }));
            EXPECT_TRUE(bar->problemLabel->text().contains(QString::fromUtf8(c.refused)))
                << bar->problemLabel->text().toStdString();
            EXPECT_TRUE(bar->problemLabel->isVisible());
            EXPECT_EQ(bar->patternCombo->currentText(), QStringLiteral("before"));
            continue;
        }
        ASSERT_TRUE(processUntil([bar] { return bar->patternCombo->currentText() != QStringLiteral("before"); }));
        EXPECT_FALSE(bar->problemLabel->isVisible());
        // The copy just fills the field; this search shows that the expression finds exactly the
        // selected text.
        panel->on_search(bar);
        EXPECT_FALSE(bar->problemLabel->isVisible());
        ASSERT_NE(layer(1000), nullptr);
        EXPECT_EQ(bar->hitsLabel->text(), QString::number(c.hits)) << bar->patternCombo->currentText().toStdString();
    }

    // a refused expression typed into the bar: the reason in words, the marks stay
    bar->regexButton->setChecked(false);
    search(0, QStringLiteral("bfad"));
    const auto before = layer(1000)->size();
    // Without marks the comparison after the refused search would prove nothing.
    ASSERT_GT(before, 0u);
    search(0, QStringLiteral("~~bfad"));
    EXPECT_EQ(layer(1000)->size(), before);
    EXPECT_TRUE(bar->problemLabel->isVisible());
    EXPECT_TRUE(bar->problemLabel->text().contains(QStringLiteral("The operators ~ ~ stand in a row")))
        << bar->problemLabel->text().toStdString();
    // A change of the text takes the reason away at once; no new search is needed.
    bar->patternCombo->setCurrentText(QStringLiteral("bfad"));
    EXPECT_FALSE(bar->problemLabel->isVisible());
}
