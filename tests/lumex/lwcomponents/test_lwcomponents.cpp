/*
 * Tests the lightweight components, which are drawn and laid out inside one ordinary widget
 * without being widgets themselves. A ContentPanel is the root of such a tree: it computes sizes
 * from its children's preferred sizes, places itself in the owner, hands mouse events to the
 * component under the pointer and draws the tree. Most tests build the tree from locals, set
 * sizeGiven or call on_resize, and then compare the rectangles, which are relative to the parent
 * component.
 */
#include <gtest/gtest.h>

#include <orv/lumex/XPainter.h>
#include <orv/lumex/lwComponents/LWButton.h>
#include <orv/lumex/lwComponents/LWContentPanel.h>
#include <orv/lumex/lwComponents/LWGroupSelectable.h>
#include <orv/lumex/lwComponents/LWLabel.h>
#include <orv/lumex/lwComponents/LWSpacer.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <memory>
#include <vector>

using namespace orv;

namespace {

// a fixed-size label so that layout figures do not depend on fonts
class BoxLabel : public LW::Label
{
public:
    explicit BoxLabel(QSize s) : pref(s) {}
    QSize prefSize() const override { return pref; }
    QSize pref;
};

// The same fixed size for a part that can be clicked, so that layout and mouse positions can be
// worked out by hand.
class BoxButton : public LW::Button
{
public:
    explicit BoxButton(QSize s) : pref(s) {}
    QSize prefSize() const override { return pref; }
    QSize pref;
};

// Delivers the event synchronously through sendEvent, so a test can check the result on the next
// line without running an event loop.
void sendMouse(QWidget& w, QEvent::Type type, QPoint pos)
{
    // Follows Qt's convention: a move names no button as its cause, and buttons holds the state
    // after the event, so it is already empty on release.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, pos, w.mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// An owner widget that hands its events to one content panel.
class Owner : public QWidget
{
public:
    Owner() : panel(this)
    {
        resize(400, 300);
        setMouseTracking(true);
    }
    // The panel sees an event first. Only what it doesn't consume goes on to QWidget, which still
    // needs events such as paint and resize for its own work.
    bool event(QEvent* e) override
    {
        if (panel.dispatchEvent(this, e))
            return true;
        return QWidget::event(e);
    }
    LW::ContentPanel panel;
};

} // namespace

TEST(LWGroup, AtMostOneSelected)
{
    LW::Button a("a"), b("b");
    a.set_selectable(true);
    b.set_selectable(true);
    LW::GroupSelectable group;
    group.add(&a);
    group.add(&b);
    std::vector<LW::Component*> fired;
    group.listenerSelected += [&](LW::Component* c) { fired.push_back(c); };

    a.clicked();
    EXPECT_TRUE(a.is_selected());
    EXPECT_FALSE(b.is_selected());
    b.clicked();
    EXPECT_FALSE(a.is_selected());
    EXPECT_TRUE(b.is_selected());
    // Clicking the selected member again deselects it, so the group allows none selected as well
    // as one.
    b.clicked();
    EXPECT_FALSE(a.is_selected());
    EXPECT_FALSE(b.is_selected());
    // The listener is called for a deselection too, hence b twice. A listener must ask the
    // component for its state and can't take a call to mean "selected".
    EXPECT_EQ(fired, (std::vector<LW::Component*>{&a, &b, &b}));
}

TEST(LWGroup, MovedGroupKeepsWorkingAndDeadGroupIsIgnored)
{
    LW::Button a("a"), b("b");
    a.set_selectable(true);
    b.set_selectable(true);
    // Lives outside the block because the listener holds a reference to it and the count is
    // checked again after the group is gone.
    int fired = 0;
    {
        LW::GroupSelectable first;
        first.add(&a);
        first.add(&b);
        // The members were added to the first group, so the move has to redirect them to the new
        // one. Otherwise their clicks would still reach the emptied object.
        LW::GroupSelectable moved(std::move(first));
        moved.listenerSelected += [&](LW::Component*) { ++fired; };
        a.clicked();
        b.clicked();
        EXPECT_FALSE(a.is_selected());
        EXPECT_EQ(fired, 2);
    }
    // the group is gone: the members still click, nothing else happens
    a.clicked();
    EXPECT_TRUE(a.is_selected());
    // With no group left to deselect b, both buttons end up selected, and the count stays at 2.
    EXPECT_TRUE(b.is_selected());
    EXPECT_EQ(fired, 2);
}

TEST(LWComponent, TextFormsAndFlags)
{
    LW::Label label("Info");
    label.setRect(QRect(0, 0, 40, 20));
    EXPECT_EQ(label.toString(), "Label 'Info', size:40,20");
    label.setName("size");
    // A name takes the place of the quoted text, and a label with neither text, name nor size
    // shows its type alone.
    EXPECT_EQ(label.toString(), "Label@size, size:40,20");
    EXPECT_EQ(LW::Label().toString(), "Label");
    LW::Spacer spacer;
    EXPECT_TRUE(spacer.is_can_grow_width());
    EXPECT_TRUE(spacer.is_can_grow_height());
    EXPECT_EQ(spacer.getFlags(), LW::Component::VISIBLE | LW::Component::GROW_WIDTH | LW::Component::GROW_HEIGHT);
}

// The label asks its parents in turn: inner has no font, so root's 14 pixels apply until the label
// gets a font of its own.
TEST(LWComponent, FontComesFromTheNearestParentWithOne)
{
    QWidget owner;
    LW::ContentPanel root(&owner);
    LW::Panel inner;
    inner.setLayoutHorz(0, QMargins());
    root.setLayoutHorz(0, QMargins());
    root.add(&inner);
    LW::Label label("x");
    inner.add(&label);
    QFont mono("DejaVu Sans Mono");
    mono.setPixelSize(14);
    root.setFont(mono);
    EXPECT_EQ(label.font().pixelSize(), 14);
    QFont own;
    own.setPixelSize(20);
    label.setFont(own);
    EXPECT_EQ(label.font().pixelSize(), 20);
    LW::Label orphan("y");
    EXPECT_EQ(orphan.font().pixelSize(), 14); // the system mono font
}

TEST(LWLayout, GrowingLabelsShareTheExtraRoom)
{
    QWidget owner;
    LW::ContentPanel root(&owner);
    root.setLayoutHorz(10, QMargins(5, 5, 5, 5));
    BoxLabel a(QSize(40, 20)), b(QSize(60, 30));
    a.set_can_grow_width(true);
    b.set_can_grow_width(true);
    root.add(&a);
    root.add(&b);
    // The width is 5 + 40 + 10 + 60 + 5 = 120 and the height is the taller child plus both
    // margins, 30 + 10 = 40.
    EXPECT_EQ(root.prefSize(), QSize(5 + 40 + 10 + 60 + 5, 30 + 10));
    root.sizeGiven = root.prefSize() + QSize(100, 0);
    root.do_layout();
    // The extra 100 is shared equally, not in proportion to size: 40 + 50 = 90 and 60 + 50 = 110.
    // Heights stay as preferred, since only the width may grow.
    EXPECT_EQ(a.getRect(), QRect(5, 5, 90, 20));
    EXPECT_EQ(b.getRect(), QRect(5 + 90 + 10, 5, 110, 30));
    EXPECT_EQ(root.getRect().size(), root.sizeGiven);
}

TEST(LWLayout, VerticalWithNestedPanelAndTinySize)
{
    QWidget owner;
    LW::ContentPanel root(&owner);
    root.setLayoutVert(10, QMargins(10, 10, 10, 10));
    LW::Panel row;
    row.setLayoutHorz(10, QMargins());
    BoxButton plus(QSize(20, 20)), minus(QSize(20, 20));
    row.add(&plus);
    row.add(&minus);
    BoxButton fit(QSize(30, 20));
    fit.set_can_grow_width(true);
    root.add(&row);
    root.add(&fit);
    EXPECT_EQ(row.prefSize(), QSize(50, 20));
    EXPECT_EQ(root.prefSize(), QSize(70, 10 + 20 + 10 + 20 + 10));
    // Smaller than the content needs, so the layout falls back to the preferred 70 by 70 and the
    // children don't shrink or overlap.
    root.sizeGiven = QSize(1, 1);
    root.do_layout();
    EXPECT_EQ(root.getRect(), QRect(0, 0, 70, 70));
    EXPECT_EQ(row.getRect(), QRect(10, 10, 50, 20));
    EXPECT_EQ(minus.getRect(), QRect(30, 0, 20, 20)); // relative to the row
    // The top is 10 + 20 + 10 = 40. The button keeps its preferred 30 although it may grow and the
    // row above is 50 wide.
    EXPECT_EQ(fit.getRect(), QRect(10, 40, 30, 20));
    EXPECT_EQ(root.count_can_grow_width(), 1);
}

TEST(LWLayout, DefaultPlacementBottomRight)
{
    QWidget owner;
    LW::ContentPanel root(&owner);
    root.setLayoutHorz(0, QMargins());
    BoxLabel box(QSize(100, 40));
    root.add(&box);
    root.on_resize(QSize(400, 300));
    // With no resizeHandler the panel takes its preferred size and sits 10 pixels from the lower
    // right corner: 400 - 100 - 10 = 290 and 300 - 40 - 10 = 250.
    EXPECT_EQ(root.offset, QPoint(290, 250));
    EXPECT_EQ(root.sizeGiven, QSize(100, 40));
}

TEST(LWQuery, Paths)
{
    QWidget owner;
    LW::ContentPanel root(&owner);
    root.setLayoutHorz(0, QMargins());
    LW::Panel info;
    info.setLayoutHorz(0, QMargins());
    info.setName("info");
    LW::Panel other;
    other.setLayoutHorz(0, QMargins());
    root.add(&other);
    root.add(&info);
    LW::Label first("a"), named("b");
    named.setName("size");
    info.add(&first);
    info.add(&named);

    // createQuery is the reverse of query: it writes the type of each step from the root down and
    // adds @name where a name is set.
    EXPECT_EQ(named.createQuery(), "/ContentPanel/Panel@info/Label@size");
    struct Case
    {
        const char* path;
        LW::Component* expected;
    };
    // An absolute path starts with the root's own type, so "/Panel" finds nothing. A step without
    // a name gives the child added first, here other and first. An unknown name, a step below a
    // leaf or a missing leading slash gives null.
    const Case cases[] = {
        {"", nullptr},
        {".", &root},
        {"/", &root},
        {"/ContentPanel", &root},
        {"/Panel", nullptr},
        {"/ContentPanel/Panel", &other},
        {"/ContentPanel/Panel@info", &info},
        {"/ContentPanel/Panel@info/Label", &first},
        {"/ContentPanel/Panel@info/Label@size", &named},
        {"/ContentPanel/Panel@info/Label@nope", nullptr},
        {"/ContentPanel/Panel@info/Label@size/Label", nullptr},
        {"ContentPanel/Panel", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root.query(c.path), c.expected) << c.path;
    // a query from a leaf's panel starts at the root too
    EXPECT_EQ(info.query("/ContentPanel/Panel@info/Label@size"), &named);
}

TEST(LWDispatch, PressAndReleaseOnTheSameButtonIsOneClick)
{
    Owner owner;
    LW::ContentPanel& root = owner.panel;
    root.setLayoutHorz(10, QMargins(10, 10, 10, 10));
    BoxButton a(QSize(50, 30)), b(QSize(50, 30));
    BoxLabel label(QSize(50, 30));
    root.add(&a);
    root.add(&b);
    root.add(&label);
    // Replaces the default corner placement, so the panel starts at (100, 100) and the points
    // below can be computed.
    root.resizeHandler = [](LW::ContentPanel* p, const QSize&) {
        p->sizeGiven = p->prefSize();
        p->offset = QPoint(100, 100);
    };
    root.on_resize(owner.size());
    int clicksA = 0, clicksB = 0;
    a.listenerClicked += [&] { ++clicksA; };
    b.listenerClicked += [&] { ++clicksB; };

    // Each point is the panel's offset, plus the child's position, plus half its size. The
    // children start at x = 10, 70 and 130, because each is 50 wide with a gap of 10.
    const QPoint onA(100 + 10 + 25, 100 + 10 + 15);
    const QPoint onB(100 + 70 + 25, 100 + 10 + 15);
    const QPoint onLabel(100 + 130 + 25, 100 + 25);

    sendMouse(owner, QEvent::MouseButtonPress, onA);
    EXPECT_EQ(root.componentPressed(), &a);
    // A click needs press and release on the same component. The release elsewhere counts for
    // neither button, but it still ends the press.
    sendMouse(owner, QEvent::MouseButtonRelease, onB);
    EXPECT_EQ(clicksA + clicksB, 0);
    EXPECT_EQ(root.componentPressed(), nullptr);

    sendMouse(owner, QEvent::MouseButtonPress, onB);
    sendMouse(owner, QEvent::MouseButtonRelease, onB);
    EXPECT_EQ(clicksB, 1);
    EXPECT_TRUE(b.is_hoover());

    // over a label its panel is the target
    sendMouse(owner, QEvent::MouseMove, onLabel);
    EXPECT_EQ(root.componentUnderMouse(), &root);
    EXPECT_FALSE(b.is_hoover());

    sendMouse(owner, QEvent::MouseMove, onA);
    EXPECT_TRUE(a.is_hoover());
    // The point lies outside the panel, which begins at (100, 100), so the hover state is cleared
    // and no component is under the mouse.
    sendMouse(owner, QEvent::MouseMove, QPoint(5, 5));
    EXPECT_FALSE(a.is_hoover());
    EXPECT_EQ(root.componentUnderMouse(), nullptr);
}

TEST(LWDraw, SelectedButtonUnderTheMouseShowsTheSelectedColour)
{
    QWidget owner;
    LW::ContentPanel root(&owner);
    root.setLayoutHorz(0, QMargins());
    BoxButton b(QSize(40, 20));
    b.setText(QString());
    b.colorBackground = Qt::white;
    root.add(&b);
    root.sizeGiven = QSize(40, 20);
    root.do_layout();

    QImage img(40, 20, QImage::Format_ARGB32);
    // Refills the image before each drawing, so a black result means that nothing was drawn. The
    // painter is ended before the pixel in the middle is read, as the image must not be in use by
    // then.
    auto pixel = [&]() {
        img.fill(Qt::black);
        XPainter p(&img);
        root.draw(p);
        p.end();
        return QColor(img.pixel(20, 10));
    };
    EXPECT_EQ(pixel(), QColor(Qt::white));
    b.set_hoover(true);
    EXPECT_NE(pixel(), QColor(Qt::white));
    b.set_selected(true);
    // Hover is still on at this point, so the check shows that the selected colour takes
    // precedence over the hover colour.
    EXPECT_EQ(pixel(), QColor("#2F6B32"));
    // Hiding the root hides its children as well: the button's own flag is unchanged, yet the
    // pixel stays black.
    root.set_visible(false);
    EXPECT_EQ(pixel(), QColor(Qt::black));
}
