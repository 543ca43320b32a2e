/*
 * Checks XPanel and FlowLayout without a visible window: the factory methods, adding and removing
 * children, searching, size calculation, change of layout and placement in rows. A table of
 * factory cases runs through one shared test body, in which each entry supplies the call to make
 * and the predicate that judges the widget it returns; the flow layout has a table of its own with
 * sizes in and rectangles out. The other tests build a small panel by hand and compare indices,
 * parents and listener counts after each step. Children are counted as layout items, so the order
 * of the calls in a test decides which index a widget has.
 */
#include "HintWidget.h"

#include "common/LogCapture.h"
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/lumex/FlowLayout.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XButton95.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XColorLabel.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XListBox.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XProgressBar.h>
#include <orv/lumex/XRadioButton.h>
#include <orv/lumex/XSlider.h>
#include <orv/lumex/XSplitter.h>
#include <orv/lumex/XTabWidget.h>
#include <orv/lumex/XTextEdit.h>
#include <orv/lumex/d2/XWidget2D.h>
#include <orv/lumex/editors/XPanelTypeEditors.h>

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

using namespace orv;

using orvtest::processUntil;

// ---- factories ----

struct FactoryCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    // Makes the widget through the panel it is given; the panel belongs to the test body and
    // outlives the call.
    std::function<QWidget*(XPanel&)> create;
    // Returns true if the widget has the expected class and, for many entries, the expected
    // properties as well.
    std::function<bool(QWidget*)> isType;
    // The value XPanel::isGrowable must report for the new widget, whether the factory took it as
    // an argument or fixed it itself.
    bool growable;
};

class PanelFactories : public ::testing::TestWithParam<FactoryCase>
{};

// Runs the same checks for every factory: the result has the right type, is a child of the panel
// in both the Qt and the layout sense, and carries the expected growable mark. A new factory needs
// only a new entry in the table.
TEST_P(PanelFactories, CreatesTypedGrowableChildOfPanel)
{
    const FactoryCase& c = GetParam();
    XPanel panel(Qt::Vertical);
    int changes = 0;
    // Connected before the factory runs, because the addition of the new widget is what has to be
    // reported.
    panel.listenerChanged += [&changes] { ++changes; };

    QWidget* w = c.create(panel);

    // Stops here on null, since the lines below use the pointer.
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_TRUE(c.isType(w)) << c.name;
    EXPECT_EQ(w->parentWidget(), &panel) << c.name;
    EXPECT_TRUE(panel.containsWidget(w)) << c.name;
    EXPECT_EQ(panel.countChildren(), 1) << c.name;
    EXPECT_EQ(XPanel::isGrowable(w), c.growable) << c.name;
    // A lower bound only: a factory may report more than one change while it builds its widget.
    EXPECT_GE(changes, 1) << c.name;
}

// Makes a predicate that tests the class alone. The cast also accepts classes derived from T, so
// an entry that must tell a base class from a derived one needs a further check.
template <typename T>
std::function<bool(QWidget*)> is()
{
    return [](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; };
}

// Makes a predicate for a factory that returns a panel, judged by its layout. The test is captured
// by value, so the returned function stays valid after this call has ended.
std::function<bool(QWidget*)> isPanelWith(std::function<bool(QLayout*)> layoutTest)
{
    return [layoutTest](QWidget* w) {
        auto* p = dynamic_cast<XPanel*>(w);
        return p && layoutTest(p->layout());
    };
}

// A null layout gives false here and in the helpers below, so a panel that has no layout fails its
// case and does not crash.
bool isFlow(QLayout* l)
{
    return dynamic_cast<FlowLayout*>(l) != nullptr;
}
bool isHBox(QLayout* l)
{
    return qobject_cast<QHBoxLayout*>(l) != nullptr;
}
bool isVBox(QLayout* l)
{
    return qobject_cast<QVBoxLayout*>(l) != nullptr;
}
// Compares the direction and not the class, so a plain QBoxLayout passes as well as a QVBoxLayout
// or QHBoxLayout of the same direction.
bool isBoxGoing(QLayout* l, QBoxLayout::Direction d)
{
    auto* box = qobject_cast<QBoxLayout*>(l);
    return box && box->direction() == d;
}

// Like is, but with a further test on the typed widget. The test runs only if the cast succeeded,
// which is why the lambdas in the table can use their pointer without checking it.
template <typename T>
std::function<bool(QWidget*)> isWith(std::function<bool(T*)> test)
{
    return [test](QWidget* w) {
        auto* t = dynamic_cast<T*>(w);
        return t && test(t);
    };
}

// Each entry holds the name, the factory call, the predicate and the growable mark. The table is
// built before main runs, but its lambdas are called only from the test body, so no widget is
// created during static initialisation.
const FactoryCase factoryCases[] = {
    {"Browser", [](XPanel& p) { return p.createBrowser(false); }, is<XBrowser>(), true},
    {"ButtonIconText", [](XPanel& p) { return p.createButton(QIcon(), QStringLiteral("t"), QStringLiteral("tip")); },
     isWith<XButton>(
         [](XButton* b) { return b->text() == QLatin1String("t") && b->toolTip() == QLatin1String("tip"); }),
     false},
    {"Button", [](XPanel& p) { return p.createButton(QStringLiteral("ok"), QString()); },
     isWith<XButton>([](XButton* b) { return b->text() == QLatin1String("ok") && b->toolTip().isEmpty(); }), false},
    {"ButtonGrowable", [](XPanel& p) { return p.createButtonGrowable(QStringLiteral("g"), QStringLiteral("tip")); },
     isWith<XButton>([](XButton* b) { return b->toolTip() == QLatin1String("tip"); }), true},
    {"ButtonIcon", [](XPanel& p) { return p.createButtonIcon(QStringLiteral("i"), QString(), QString()); },
     is<XButton>(), false},
    {"ButtonImageIcon", [](XPanel& p) { return p.createButtonImageIcon(QString(), QString(), QSize(8, 8)); },
     is<XButton>(), false},
    {"ButtonImageIcon595",
     [](XPanel& p) { return p.createButtonImageIcon595(QString(), QStringLiteral("tip"), QSize(8, 8)); },
     isWith<XButton95>([](XButton95* b) { return b->isCheckable() && b->toString() == QLatin1String("XButton95"); }),
     false},
    {"CheckBox", [](XPanel& p) { return p.createCheckBox(QStringLiteral("c"), true, QString()); },
     isWith<XCheckBox>([](XCheckBox* c) { return c->isChecked() && c->text() == QLatin1String("c"); }), false},
    {"ColorLabel", [](XPanel& p) { return p.createColorLabel(30); },
     isWith<XColorLabel>([](XColorLabel* l) { return l->minimumWidth() == 30 && l->maximumWidth() == 30; }), true},
    {"ColorLabelFree", [](XPanel& p) { return p.createColorLabel(0); }, is<XColorLabel>(), true},
    {"ComboBox", [](XPanel& p) { return p.createComboBox(QStringLiteral("tip")); },
     isWith<XComboBox>([](XComboBox* c) { return c->toolTip() == QLatin1String("tip"); }), false},
    {"Label", [](XPanel& p) { return p.createLabel(QStringLiteral("l"), false); },
     isWith<XLabel>([](XLabel* l) { return l->text() == QLatin1String("l") && l->font().weight() < QFont::Bold; }),
     false},
    {"LabelBold", [](XPanel& p) { return p.createLabelBold(QStringLiteral("b")); },
     isWith<XLabel>([](XLabel* l) { return l->font().weight() == QFont::Bold; }), false},
    {"LabelGrowable", [](XPanel& p) { return p.createLabelGrowable(QStringLiteral("g"), true); }, is<XLabel>(), true},
    {"LabelPixmap", [](XPanel& p) { return p.createLabelPixmap(QString(), QSize(8, 8)); }, is<XLabel>(), false},
    {"LineEdit", [](XPanel& p) { return p.createLineEdit(QStringLiteral("e"), true); },
     isWith<XLineEdit>([](XLineEdit* e) { return e->QLineEdit::text() == QLatin1String("e"); }), true},
    {"ListBox", [](XPanel& p) { return p.createListBox(QString()); }, is<XListBox>(), false},
    {"PanelFlowGrowable", [](XPanel& p) { return p.createPanelFlow(true); }, isPanelWith(isFlow), true},
    {"PanelFlow", [](XPanel& p) { return p.createPanelFlow(false); }, isPanelWith(isFlow), false},
    {"PanelHorizontal", [](XPanel& p) { return p.createPanelHorizontal(true); }, isPanelWith(isHBox), true},
    {"PanelVertical", [](XPanel& p) { return p.createPanelVertical(false); }, isPanelWith(isVBox), false},
    // a sub-panel follows this panel's orientation, without margins
    {"PanelSub", [](XPanel& p) { return p.createPanelSub(); },
     isPanelWith([](QLayout* l) { return isVBox(l) && l->contentsMargins() == QMargins(0, 0, 0, 0); }), false},
    // editor panels: margins as given, the layout's own when all four are -1
    {"PanelTypeEditors", [](XPanel& p) { return p.createPanelTypeEditors(true, true, QMargins(1, 2, 3, 4)); },
     isWith<XPanelTypeEditors>([](XPanelTypeEditors* e) {
         // Two conditions are joined here, the direction and the margins, so that swapped margins
         // fail too: the four values 1, 2, 3, 4 all differ.
         return isBoxGoing(e->layout(), QBoxLayout::TopToBottom)
                && e->layout()->contentsMargins() == QMargins(1, 2, 3, 4);
     }),
     true},
    {"PanelTypeEditorsHorz", [](XPanel& p) { return p.createPanelTypeEditorsHorz(QMargins(-1, -1, -1, -1)); },
     isWith<XPanelTypeEditors>([](XPanelTypeEditors* e) {
         return isBoxGoing(e->layout(), QBoxLayout::LeftToRight)
                && e->layout()->contentsMargins() == QMargins(4, 4, 4, 4);
     }),
     false},
    {"PanelTypeEditorsVert", [](XPanel& p) { return p.createPanelTypeEditorsVert(QMargins(0, 0, 0, 0)); },
     isWith<XPanelTypeEditors>([](XPanelTypeEditors* e) { return isBoxGoing(e->layout(), QBoxLayout::TopToBottom); }),
     false},
    {"ProgressBar", [](XPanel& p) { return p.createProgressBar(0, 10, 4, Qt::Vertical); },
     isWith<XProgressBar>([](XProgressBar* b) { return b->value() == 4 && b->orientation() == Qt::Vertical; }), false},
    {"RadioButton", [](XPanel& p) { return p.createRadioButton(QStringLiteral("r"), true, QString()); },
     isWith<XRadioButton>([](XRadioButton* r) { return !r->autoExclusive() && r->objectName() == QLatin1String("r"); }),
     false},
    {"SliderHorizontal", [](XPanel& p) { return p.createSliderHorizontal(0, 50, 20); }, isWith<XSlider>([](XSlider* s) {
         return s->orientation() == Qt::Horizontal && s->maximum() == 50 && s->value() == 20;
     }),
     false},
    {"SliderVertical", [](XPanel& p) { return p.createSliderVertical(-5, 5, 3); }, isWith<XSlider>([](XSlider* s) {
         return s->orientation() == Qt::Vertical && s->minimum() == -5 && s->value() == 3;
     }),
     false},
    {"Spacer", [](XPanel& p) { return p.createSpacer(); }, is<XLabel>(), true},
    {"SpacerColoured", [](XPanel& p) { return p.createSpacer(QColor(Qt::green)); },
     isWith<XLabel>([](XLabel* l) { return l->styleSheet().contains(QLatin1String("#00ff00")); }), true},
    {"Splitter", [](XPanel& p) { return p.createSplitter(true, new QLabel(), new QLabel(), true); },
     isWith<XSplitter>([](XSplitter* s) { return s->count() == 2 && s->orientation() == Qt::Horizontal; }), true},
    {"SplitterEmpty", [](XPanel& p) { return p.createSplitter(false, nullptr, nullptr, false); },
     isWith<XSplitter>([](XSplitter* s) { return s->count() == 0 && s->orientation() == Qt::Vertical; }), false},
    {"TabWidget", [](XPanel& p) { return p.createTabWidget(); }, is<XTabWidget>(), false},
    {"TextEdit", [](XPanel& p) { return p.createTextEdit(QStringLiteral("x")); },
     isWith<XTextEdit>([](XTextEdit* t) { return t->text() == QLatin1String("x"); }), false},
    {"Widget2D", [](XPanel& p) { return p.createWidget2D(); }, is<XWidget2D>(), false},
    {"DummyComponent", [](XPanel& p) { return p.create_dummy_layout_component(QStringLiteral("d"), true); },
     is<XButton>(), true},
    {"CreateTemplate", [](XPanel& p) { return p.create<XPanel>(Qt::Horizontal); }, isPanelWith(isHBox), false},
    {"CreateTemplateArgs", [](XPanel& p) { return p.create<XLabel>(QStringLiteral("a"), true, false); },
     isWith<XLabel>([](XLabel* l) { return l->text() == QLatin1String("a"); }), true},
};

// The last argument turns the entry's name into the test's name; without it a failing case would
// be known by its index only.
INSTANTIATE_TEST_SUITE_P(Table, PanelFactories, ::testing::ValuesIn(factoryCases),
                         [](const ::testing::TestParamInfo<FactoryCase>& info) {
                             return std::string(info.param.name);
                         });

// Lines and fixed spacers are labels whose size is limited in one direction. The line factories
// return the panel and not the line, so calls can be chained, and the new child has to be fetched
// by its index.
TEST(PanelFactories, LinesAndFixedSpacers)
{
    XPanel panel(false);
    // The first argument true makes a vertical line: the check on index 0 below finds the
    // thickness 3 as the maximum width.
    EXPECT_EQ(panel.createLine(true, 3, QColor(Qt::red)), &panel);
    EXPECT_EQ(panel.createLineHorizontal(2, Qt::blue)->createLineVertical(4, Qt::black), &panel);
    panel.create_fix_height_spacer(7);
    panel.create_fix_length_spacer(9);
    // Three lines and two spacers. The assertion guards the index accesses that follow.
    ASSERT_EQ(panel.countChildren(), 5);
    EXPECT_EQ(panel.widgetAt(0)->maximumWidth(), 3);
    EXPECT_EQ(panel.widgetAt(1)->maximumHeight(), 2);
    EXPECT_EQ(panel.widgetAt(2)->maximumWidth(), 4);
    // A spacer is fixed by an equal minimum and maximum, here 7 and 7, while for the lines only
    // the maximum is checked.
    EXPECT_EQ(panel.widgetAt(3)->minimumHeight(), 7);
    EXPECT_EQ(panel.widgetAt(3)->maximumHeight(), 7);
    EXPECT_EQ(panel.widgetAt(4)->minimumWidth(), 9);
    EXPECT_EQ(panel.widgetAt(4)->maximumWidth(), 9);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(dynamic_cast<XLabel*>(panel.widgetAt(i)), nullptr) << i;
}

// The factory adds one child to the panel, a row that holds the label and then the edit, but
// returns the edit. The row is therefore reached through the panel, and the pointer returned must
// be the row's second child.
TEST(PanelFactories, LabelLineEditSitsInAHorizontalRow)
{
    XPanel panel(true);
    XLineEdit* edit = panel.createLabelLineEdit(QStringLiteral("Name"), 80, QStringLiteral("v"), true);
    ASSERT_EQ(panel.countChildren(), 1);
    auto* row = dynamic_cast<XPanel*>(panel.widgetAt(0));
    ASSERT_NE(row, nullptr);
    // The outer panel is vertical, so the row does not simply take over its orientation.
    EXPECT_TRUE(row->isHorizontal());
    ASSERT_EQ(row->countChildren(), 2);
    auto* label = dynamic_cast<XLabel*>(row->widgetAt(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Name"));
    EXPECT_EQ(label->minimumWidth(), 80);
    EXPECT_EQ(row->widgetAt(1), edit);
    EXPECT_TRUE(edit->isReadOnly());
}

TEST(PanelFactories, CheckedImageButtonShowsItsState)
{
    XPanel panel(false);
    auto* b = dynamic_cast<XButton95*>(panel.createButtonImageIcon595(QString(), QString(), QSize(8, 8)));
    ASSERT_NE(b, nullptr);
    // The state is changed through a base class pointer and read through the derived one, so the
    // style has to follow even if the caller knows the button only as an XButton.
    XButton* asButton = b;
    asButton->setChecked(true);
    EXPECT_TRUE(b->isChecked());
    // QColor::name() gives the form #rrggbb, so the style sheet must spell its colours the same
    // way for this search to find them.
    EXPECT_TRUE(b->styleSheet().contains(b->checkedColor().name())) << b->styleSheet().toStdString();
    asButton->setChecked(false);
    EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(b->styleSheet().contains(b->uncheckedColor().name())) << b->styleSheet().toStdString();
    EXPECT_EQ(b->uncheckedColor(), QColor(240, 240, 240));
}

// The style goes to the panel's own buttons and, with true as the last argument, to the buttons of
// its direct child panels. It stops after that one level, so a deeper panel keeps its own style
// unless it is styled by a call of its own.
TEST(PanelFactories, RollOverStyleReachesDirectChildPanelsOnly)
{
    XPanel panel(true);
    XButton* top = panel.createButton(QStringLiteral("top"), QString());
    XPanel* child = panel.createPanelHorizontal(false);
    XButton* inChild = child->createButton(QStringLiteral("child"), QString());
    XPanel* grandChild = child->createPanelHorizontal(false);
    XButton* inGrandChild = grandChild->createButton(QStringLiteral("grand"), QString());

    panel.setRollOverStyle(QColor(Qt::yellow), QColor(Qt::cyan), true);

    EXPECT_TRUE(top->styleSheet().contains(QStringLiteral("#ffff00")));
    EXPECT_TRUE(inChild->styleSheet().contains(QStringLiteral("#00ffff")));
    // This button was never styled, so an empty sheet shows that the call did not reach it.
    EXPECT_TRUE(inGrandChild->styleSheet().isEmpty());
}

// ---- children ----

TEST(Panel, DoubleAddIsRefusedOnceWithoutListenerCall)
{
    // Created before the panel, so that it is already listening when the refused additions write
    // their errors.
    LogCapture log;
    XPanel panel(false);
    auto* label = panel.add(new QLabel(QStringLiteral("x")), false);
    int changes = 0;
    // Connected after the first, valid addition, so the count covers the refused ones only and
    // must stay at 0.
    panel.listenerChanged += [&changes] { ++changes; };

    // A refused addition still returns the widget it was given. The flag true is ignored as well:
    // the label was added as not growable and is still so below.
    EXPECT_EQ(panel.add(label, true), label);
    EXPECT_EQ(panel.add_widget(label), label);

    EXPECT_EQ(panel.countChildren(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(XPanel::isGrowable(label));
    const auto lines = log.lines();
    int addErrors = 0;
    for (const auto& l : lines) {
        // Other lines may be in the log; only the two refusal texts are counted, one from add and
        // one from add_widget.
        if (l.text == QLatin1String("XPanel::add, w already in container")
            || l.text == QLatin1String("XPanel::add_widget, w already in container")) {
            EXPECT_EQ(l.level, LOG_ERROR);
            ++addErrors;
        }
    }
    EXPECT_EQ(addErrors, 2);
}

// A box layout honours the index, while a flow layout ignores it and puts the widget at the end.
// In both cases the widget joins the panel, so a caller that needs a certain position has to know
// the layout in use.
TEST(Panel, InsertAtPlacesInBoxLayoutsAndAppendsInFlowLayouts)
{
    XPanel box(true);
    auto* first = box.add(new QLabel(), false);
    auto* inserted = new QLabel();
    box.insertAt(inserted, 0);
    EXPECT_EQ(box.widgetAt(0), inserted);
    EXPECT_EQ(box.widgetAt(1), first);

    XPanel flow;
    flow.set_flow_layout();
    auto* a = flow.add(new QLabel(), false);
    auto* b = new QLabel();
    // Index 0 is asked for, yet b ends up at index 1 behind a.
    flow.insertAt(b, 0);
    EXPECT_EQ(flow.widgetAt(0), a);
    EXPECT_EQ(flow.widgetAt(1), b);
    EXPECT_EQ(b->parentWidget(), &flow);
}

// The new widget takes over the index of the old one and the flag given in the call. The old
// widget leaves the panel alive and without a parent, so from then on the caller has to delete it.
TEST(Panel, ReplaceHandsTheOldWidgetToTheCaller)
{
    XPanel panel(false);
    panel.add(new QLabel(), false);
    auto* w1 = panel.add(new QLabel(), false);
    panel.add(new QLabel(), false);
    auto* w2 = new QLabel();

    EXPECT_EQ(panel.replace(w1, w2, true), w2);

    // Takes over the widget that the panel has let go; without an owner it would leak at the end
    // of the test.
    std::unique_ptr<QLabel> owned(w1);
    QPointer<QLabel> guard(w1);
    EXPECT_EQ(w1->parentWidget(), nullptr);
    EXPECT_EQ(panel.widgetAt(1), w2);
    EXPECT_EQ(w2->parentWidget(), &panel);
    EXPECT_TRUE(XPanel::isGrowable(w2));
    EXPECT_EQ(panel.countChildren(), 3);
    EXPECT_FALSE(panel.containsWidget(w1));
    EXPECT_FALSE(guard.isNull());
}

// The flag of the remove methods decides on ownership: true deletes the widget, false only takes
// it out of the panel.
TEST(Panel, RemoveOperations)
{
    XPanel panel(true);
    // A QPointer becomes null when its object is destroyed, so the checks below can ask whether a
    // widget is still alive without touching freed memory.
    QPointer<QWidget> a = panel.add(new QLabel(), false);
    QPointer<QWidget> b = panel.add(new QLabel(), false);
    QPointer<QWidget> c = panel.add(new QLabel(), false);

    panel.removeAt(1, true);
    // No events are processed in between, so the widget is deleted within the call and not later
    // by the event loop. A caller must not use its pointer after such a call.
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(panel.countChildren(), 2);

    panel.removeLast(false);
    ASSERT_FALSE(c.isNull());
    EXPECT_FALSE(panel.containsWidget(c));
    // Removed with false, so the test has to delete it here.
    delete c.data();

    int changes = 0;
    panel.listenerChanged += [&changes] { ++changes; };
    panel.removeAll(true);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(panel.countChildren(), 0);
    // The count starts with one child left, a. The listener is told once for the whole call.
    EXPECT_EQ(changes, 1);
    panel.removeAll(true);
    // Clearing a panel that is already empty is reported too, so a listener must not take a call
    // as proof that something was removed.
    EXPECT_EQ(changes, 2);

    // a bad index names the widget as missing and changes nothing
    panel.add(new QLabel(), false);
    // The panel holds one widget at index 0, so index 5 is out of range.
    panel.removeAt(5, true);
    EXPECT_EQ(panel.countChildren(), 1);
    EXPECT_EQ(panel.widgetAt(-1), nullptr);
}

// The call takes the last item only if it is a spacer, so it can be used on a panel that ends with
// a widget and leaves that widget in place.
TEST(Panel, RemoveSpacerLastTakesOnlyASpacer)
{
    XPanel panel(false);
    auto* w = panel.add(new QLabel(), false);
    panel.removeSpacerLast();
    EXPECT_EQ(panel.countChildren(), 1);
    EXPECT_EQ(panel.widgetLast(), w);

    // The cast relies on the panel having a box layout, which it gets from its constructor
    // argument. The stretch goes straight into the layout, past the panel's own methods.
    static_cast<QBoxLayout*>(panel.layout())->addStretch(1);
    // The stretch has no widget but counts as a child, because the number is that of the layout
    // items.
    EXPECT_EQ(panel.countChildren(), 2);
    panel.removeSpacerLast();
    EXPECT_EQ(panel.countChildren(), 1);
    EXPECT_EQ(panel.widgetLast(), w);
}

// Follows the order of three widgets: a b c becomes c b a after swapping 2 and 0, then c a b after
// swapping the last two.
TEST(Panel, ExchangeIndicesSwapsTwoWidgetsAndChecksIndices)
{
    XPanel panel(false);
    auto* a = panel.add(new QLabel(), false);
    auto* b = panel.add(new QLabel(), false);
    auto* c = panel.add(new QLabel(), false);

    panel.exchangeIndices(2, 0);
    EXPECT_EQ(panel.widgetAt(0), c);
    EXPECT_EQ(panel.widgetAt(1), b);
    EXPECT_EQ(panel.widgetAt(2), a);

    panel.exchangeIndicesLast2();
    EXPECT_EQ(panel.widgetAt(1), a);
    EXPECT_EQ(panel.widgetAt(2), b);

    // These three calls change nothing: the indices are equal, 3 is one past the last index, and
    // -1 is below the first.
    panel.exchangeIndices(1, 1);
    panel.exchangeIndices(0, 3);
    panel.exchangeIndices(-1, 0);
    EXPECT_EQ(panel.widgetAt(0), c);
    EXPECT_EQ(panel.widgetAt(1), a);
    EXPECT_EQ(panel.widgetAt(2), b);
}

// The two kinds of search differ in reach. containsName looks at the panel's own children, while
// hasChild goes down into sub-panels when its second argument is true, so the label called deep is
// found only by the latter.
TEST(Panel, QueriesByNameAndSubPanels)
{
    XPanel panel(true);
    auto* sub = panel.createPanelHorizontal(false);
    sub->setName(QStringLiteral("sub"));
    auto* deep = sub->add(new QLabel(), false);
    deep->setObjectName(QStringLiteral("deep"));
    panel.add(new QLabel(), false);

    EXPECT_TRUE(panel.containsName(QStringLiteral("sub")));
    EXPECT_FALSE(panel.containsName(QStringLiteral("deep")));
    EXPECT_TRUE(panel.hasChild(QStringLiteral("deep"), true));
    EXPECT_FALSE(panel.hasChild(QStringLiteral("deep"), false));
    ASSERT_EQ(panel.subPanels().size(), 1u);
    EXPECT_EQ(panel.subPanels()[0], sub);
    EXPECT_EQ(sub->parentPanel(), &panel);
    EXPECT_EQ(panel.parentPanel(), nullptr);
    // There is no XMainPanel above this panel, so the answer is null and callers have to check for
    // it.
    EXPECT_EQ(panel.getContentPanel(), nullptr);
    EXPECT_EQ(panel.indexOfWidget(sub), 0);
}

// ---- sizes and layouts ----

TEST(Panel, SizeOfVerticalContents)
{
    // An empty vertical panel starts from 10 by 40, and the widget heights are added to those 40.
    XPanel empty(true);
    EXPECT_EQ(empty.sizeOfVerticalContents(), QSize(10, 40));

    XPanel horizontal(false);
    // A horizontal panel, and below it one built without an orientation, are not measured and give
    // 10 by 10.
    EXPECT_EQ(horizontal.sizeOfVerticalContents(), QSize(10, 10));
    XPanel none;
    EXPECT_EQ(none.sizeOfVerticalContents(), QSize(10, 10));

    XPanel panel(true);
    panel.setMargins(1, 2, 3, 4)->setSpacing(5);
    panel.add(new HintWidget(QSize(100, 20)), false);
    panel.add(new HintWidget(QSize(30, 10)), false);
    // Has no widget and is skipped: if it were measured, its 500 would exceed the 104 expected as
    // width.
    panel.layout()->addItem(new QSpacerItem(500, 500));
    // width: max(10, 1 + 3 + 100); height: 40 + (20 + 6 + 5) + (10 + 6 + 5)
    EXPECT_EQ(panel.sizeOfVerticalContents(), QSize(104, 92));
    // Sets the minimum and the maximum to the calculated size, which fixes the panel at it. The
    // call has to be repeated when the contents change.
    panel.adaptMinimumMaximumSize();
    EXPECT_EQ(panel.minimumSize(), QSize(104, 92));
    EXPECT_EQ(panel.maximumSize(), QSize(104, 92));
}

TEST(Panel, SetArgsAndLayoutKinds)
{
    XPanel panel;
    EXPECT_EQ(panel.countChildren(), 0);
    // Sets orientation, growable mark, margins and spacing in one call, on a panel that was built
    // without any of them.
    panel.set_args(Qt::Vertical, GROWABLE, QMargins(3, 3, 3, 3), 7);
    EXPECT_TRUE(panel.isVertical());
    EXPECT_EQ(panel.layout()->contentsMargins(), QMargins(3, 3, 3, 3));
    EXPECT_EQ(panel.layout()->spacing(), 7);
    EXPECT_TRUE(XPanel::isGrowable(&panel));

    XPanel keep;
    // The special margins value means that the new layout keeps the margins it was created with.
    keep.set_args(Qt::Horizontal, NOT_GROWABLE, XPanel::QMARGINS_INVALID, -1);
    // The default margins depend on the style in use, so they are read from a fresh horizontal
    // panel and not written as numbers.
    const QMargins styleMargins = XPanel(false).layout()->contentsMargins();
    EXPECT_TRUE(keep.isHorizontal());
    EXPECT_EQ(keep.layout()->contentsMargins(), styleMargins);
    EXPECT_FALSE(XPanel::isGrowable(&keep));

    // a new layout keeps the children, which are no longer laid out
    auto* label = keep.add(new QLabel(), false);
    keep.set_orientation(Qt::Vertical);
    EXPECT_TRUE(keep.isVertical());
    EXPECT_EQ(keep.countChildren(), 0);
    // The label is still a child in the Qt sense and is deleted with the panel, but it has to be
    // added again to be laid out.
    EXPECT_EQ(label->parentWidget(), &keep);
}

// A new layout pass on a panel without children leaves its size alone. Once there is a child the
// size follows the contents, so a size set by hand does not last.
TEST(Panel, ReLayoutOfAnEmptyPanelKeepsItsSize)
{
    XPanel panel(true);
    panel.resize(123, 45);
    panel.re_Layout(true);
    EXPECT_EQ(panel.size(), QSize(123, 45));

    panel.add(new HintWidget(QSize(60, 30)), false);
    panel.re_Layout(true);
    EXPECT_NE(panel.size(), QSize(123, 45));
}

TEST(Panel, FlickerReturnsToTheNormalBackgroundAndDiesWithThePanel)
{
    auto* panel = new XPanel(true);
    // The colour is set at once, and a timer puts the normal background back after 50 ms.
    panel->flickerBackround(QColor(Qt::red), 50);
    EXPECT_TRUE(panel->styleSheet().contains(QStringLiteral("#ff0000"))) << panel->styleSheet().toStdString();
    // The timer needs a running event loop, so the wait processes events until the normal colour
    // appears.
    EXPECT_TRUE(processUntil([panel] { return panel->styleSheet().contains(QStringLiteral("#efefef")); }));

    // a panel deleted before its timer runs: the timer is dropped with it
    panel->flickerBackround(QColor(Qt::blue), 30);
    delete panel;
    QPointer<QObject> marker = new QObject();
    // Fires at 100 ms, well after the 30 ms of the deleted panel's timer. When the marker is gone,
    // the moment at which that timer would have run has passed.
    QTimer::singleShot(100, marker.data(), &QObject::deleteLater);
    EXPECT_TRUE(processUntil([&marker] { return marker.isNull(); }));
}

// The text form gains the object name once one is set, and its number of children is taken at the
// time of the call.
TEST(Panel, GeometryAndTextForms)
{
    XPanel panel(true);
    EXPECT_EQ(panel.toString(), QStringLiteral("XPanel, children:0"));
    EXPECT_EQ(panel.type_as_string(), QStringLiteral("XPanel"));
    panel.setName(QStringLiteral("n"));
    panel.add(new QLabel(), false);
    EXPECT_EQ(panel.toString(), QStringLiteral("XPanel@n,{@n}, children:1"));
    EXPECT_TRUE(panel.hasName());
    EXPECT_TRUE(panel.isObjectName(QStringLiteral("n")));

    panel.setGeometry(10, 20, 100, 50);
    const QRect g = panel.rectGlobal();
    EXPECT_EQ(g.size(), QSize(100, 50));
    EXPECT_TRUE(panel.containsPointGlobal(g.topLeft()));
    // QRect::bottomRight() is the last pixel inside the rectangle: with a width of 100 it lies 99
    // to the right of the left edge. It is therefore contained, and the pixel next to it is not.
    EXPECT_TRUE(panel.containsPointGlobal(g.bottomRight()));
    EXPECT_FALSE(panel.containsPointGlobal(g.bottomRight() + QPoint(1, 0)));
}

// ---- flow layout ----

struct FlowCase
{
    // One entry gives the available width and the item sizes, and expects one rectangle for each
    // item in the same order, plus the total height with both margins. The lists items and
    // expected must have the same length, since the test reads them with one index.
    const char* name;
    int width;
    std::vector<QSize> items;
    std::vector<QRect> expected;
    int height;
};

class FlowLayoutTable : public ::testing::TestWithParam<FlowCase>
{};

// margin 5, horizontal gap 4, vertical gap 3
TEST_P(FlowLayoutTable, PlacesItemsInRows)
{
    const FlowCase& c = GetParam();
    FlowLayout flow(5, 4, 3);
    std::vector<QSpacerItem*> items;
    for (const QSize& s : c.items) {
        // Spacer items have a geometry but need no widget, so the placement can be tested with
        // bare rectangles.
        auto* item = new QSpacerItem(s.width(), s.height(), QSizePolicy::Fixed, QSizePolicy::Fixed);
        items.push_back(item);
        flow.addItem(item);
    }
    // The height is asked for before the items are placed, so it must come from the width alone
    // and not from an earlier layout pass.
    EXPECT_EQ(flow.heightForWidth(c.width), c.height) << c.name;
    flow.setGeometry(QRect(0, 0, c.width, c.height));
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->geometry(), c.expected[i]) << c.name << " item " << i;
}

// The heights add up from margins, rows and gaps. Empty is just the two margins, 5 + 5 = 10. In
// Wraps the first row is as high as its highest item, 12, so the second row starts at 5 + 12 + 3 =
// 20 and the total is 20 + 8 + 5 = 33. In OneRow the second item starts at 5 + 20 + 4 = 29.
const FlowCase flowCases[] = {
    {"Empty", 100, {}, {}, 10},
    {"OneRow", 100, {{20, 10}, {30, 10}}, {{5, 5, 20, 10}, {29, 5, 30, 10}}, 20},
    // 5 + 40 + 4 + 40 = 89 > right edge 94? no: the next x - gap is 89, still inside; a third wraps
    {"Wraps", 100, {{40, 10}, {40, 12}, {40, 8}}, {{5, 5, 40, 10}, {49, 5, 40, 12}, {5, 20, 40, 8}}, 33},
    // wider than the row: alone and not shrunk
    {"WideItemAlone", 50, {{200, 10}, {10, 10}}, {{5, 5, 200, 10}, {5, 18, 10, 10}}, 33},
};

INSTANTIATE_TEST_SUITE_P(Table, FlowLayoutTable, ::testing::ValuesIn(flowCases),
                         [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

TEST(FlowLayout, StyleSpacingWithSpacerItemsAndQueries)
{
    // spacing from the style: spacer items have no widget of their own
    XPanel panel;
    panel.set_flow_layout();
    // The cast is valid only because set_flow_layout was called just before.
    auto* flow = static_cast<FlowLayout*>(panel.layout());
    flow->addItem(new QSpacerItem(20, 10));
    flow->addItem(new QSpacerItem(20, 10));
    // The widget is larger than both spacers, so it alone decides the minimum size checked below.
    panel.add(new HintWidget(QSize(30, 30)), false)->setMinimumSize(30, 30);
    EXPECT_GT(flow->heightForWidth(200), 0);
    flow->setGeometry(QRect(0, 0, 200, 100));

    EXPECT_EQ(flow->count(), 3);
    // With three items the valid indices are 0 to 2. Anything else gives null and takes nothing
    // out.
    EXPECT_EQ(flow->itemAt(3), nullptr);
    EXPECT_EQ(flow->itemAt(-1), nullptr);
    EXPECT_EQ(flow->takeAt(7), nullptr);
    EXPECT_TRUE(flow->hasHeightForWidth());
    EXPECT_EQ(flow->expandingDirections(), Qt::Orientations());
    const QMargins m = flow->contentsMargins();
    // The minimum is the largest single item plus the margins, because in a narrow panel each item
    // can have a row to itself.
    EXPECT_EQ(flow->minimumSize(), QSize(30 + m.left() + m.right(), 30 + m.top() + m.bottom()));
    EXPECT_EQ(flow->sizeHint(), flow->minimumSize());

    // a layout without a parent has no style spacing of its own
    FlowLayout orphan(0, -1, -1);
    EXPECT_EQ(orphan.horizontalSpacing(), -1);
    orphan.addItem(new QSpacerItem(10, 10));
    orphan.addItem(new QSpacerItem(10, 10));
    // At width 15 only one item of width 10 fits in a row, which makes two rows; at width 100 both
    // share one.
    EXPECT_GT(orphan.heightForWidth(15), orphan.heightForWidth(100));
}
