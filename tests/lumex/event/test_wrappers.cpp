/*
 * Wraps hand-built Qt events and checks what the wrappers answer, which listener handlers they
 * lead to, and how mouse points turn into distances. A wrapper keeps a pointer to the Qt event, so
 * the event has to outlive it; the tests therefore hold each event in a local variable. Dispatch
 * runs through the doAction methods of a Recorder, whose overrides append a name per call, so
 * order and repeats can be compared. The listener remembers a pressed button and XMouseDelta its
 * anchor and previous point, so their results depend on the order of the calls.
 */
#include <orv/lumex/event/XEnterEvent.h>
#include <orv/lumex/event/XMouseDelta.h>
#include <orv/lumex/event/XMouseEvent.h>
#include <orv/lumex/event/XMouseEventListener.h>
#include <orv/lumex/event/XOrvKeyEvent.h>
#include <orv/lumex/event/XResizeEvent.h>
#include <orv/lumex/event/XWheelEvent.h>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <string>
#include <vector>

using namespace orv;

namespace {

// The global position is the local one plus 100 on both axes, so 3,4 becomes 103,104 and a mix-up
// of the two shows.
QMouseEvent mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                  Qt::KeyboardModifiers mods = Qt::NoModifier, QPoint at = QPoint(3, 4))
{
    return QMouseEvent(type, at, at + QPoint(100, 100), button, held, mods);
}

// The vertical step comes first in the parameters but second in the QPoint. It is passed as the
// angle delta, and the pixel delta stays null.
QWheelEvent wheel(int dy, int dx = 0, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    return QWheelEvent(QPointF(5, 6), QPointF(105, 106), QPoint(), QPoint(dx, dy), Qt::NoButton, mods,
                       Qt::NoScrollPhase, false);
}

// records which handlers ran
struct Recorder : XMouseEventListener
{
    // Holds the calls in order and with repeats, because one event can run several handlers and
    // the same handler can run for two events in a row.
    std::vector<std::string> calls;
    void mousePressLeft(const XMouseEvent&) override { calls.push_back("pressLeft"); }
    void mousePressRight(const XMouseEvent&) override { calls.push_back("pressRight"); }
    void mousePressMiddle(const XMouseEvent&) override { calls.push_back("pressMiddle"); }
    void mouseReleaseLeft(const XMouseEvent&) override { calls.push_back("releaseLeft"); }
    void mouseReleaseRight(const XMouseEvent&) override { calls.push_back("releaseRight"); }
    void mouseReleaseMiddle(const XMouseEvent&) override { calls.push_back("releaseMiddle"); }
    void mouseMove(const XMouseEvent&) override { calls.push_back("move"); }
    void mouseDragLeft(const XMouseEvent&) override { calls.push_back("dragLeft"); }
    void mouseDragRight(const XMouseEvent&) override { calls.push_back("dragRight"); }
    void mouseDragMiddle(const XMouseEvent&) override { calls.push_back("dragMiddle"); }
    void mouseEnter(const XEnterEvent&) override { calls.push_back("enter"); }
    void mouseLeave(const XEnterEvent&) override { calls.push_back("leave"); }
    void mouseWheelForward(const XWheelEvent&) override { calls.push_back("wheelForward"); }
    void mouseWheelBackward(const XWheelEvent&) override { calls.push_back("wheelBackward"); }
    void mouseDoubleClick(const XMouseEvent&) override { calls.push_back("double"); }
};

// As in Qt, button is the one that caused the event and held is the state after it: releasing left
// while right stays down is LeftButton with RightButton held.
struct Step
{
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons held;
};

} // namespace

TEST(XMouseEvent, ButtonsModifiersAndText)
{
    const QMouseEvent plain = mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    const XMouseEvent e(nullptr, &plain);
    EXPECT_FALSE(e.isConsumed());
    EXPECT_EQ(e.toString(), "Mouse {POS: 3,4, }");
    EXPECT_FALSE(e.isAnyButton());
    EXPECT_FALSE(e.hasModifiers());
    // The flag can be set through a const wrapper, which matters because the handlers receive
    // const references. A copy made afterwards carries the flag and points to the same Qt event.
    e.setConsumed(true);
    const XMouseEvent copy = e;
    EXPECT_TRUE(copy.isConsumed());
    EXPECT_EQ(copy.event(), &plain);

    const QMouseEvent rich = mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton,
                                   Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier);
    const XMouseEvent r(nullptr, &rich);
    // With true the question is which button caused the event, with false which buttons are down.
    // Here right was pressed while left was held, so left answers false to the first and true to
    // the second.
    EXPECT_TRUE(r.isRightButton(true));
    EXPECT_FALSE(r.isLeftButton(true));
    EXPECT_TRUE(r.isLeftButton(false));
    EXPECT_FALSE(r.isMiddleButton(false));
    EXPECT_TRUE(r.isShift());
    EXPECT_TRUE(r.isControl());
    EXPECT_FALSE(r.isAlt());
    EXPECT_TRUE(r.isAnyMetaKey());
    EXPECT_EQ(r.posGlobal(), QPoint(103, 104));
    // The text lists the held buttons, not just the one that was pressed, and it leaves out the
    // Meta modifier although the event has it.
    EXPECT_EQ(r.toString(), "Mouse {POS: 3,4, META ( , SHIFT, CONTROL )BUTTON (, LEFT, RIGHT)}");

    // The two modifier queries differ: hasModifiers counts the Meta modifier, isAnyMetaKey does
    // not.
    const QMouseEvent metaOnly = mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::MetaModifier);
    const XMouseEvent m(nullptr, &metaOnly);
    EXPECT_TRUE(m.hasModifiers());
    EXPECT_FALSE(m.isAnyMetaKey());
}

TEST(XWheelEvent, DeltaSignAndText)
{
    // The delta is the vertical step, and the horizontal one is used only when the vertical is 0:
    // 0 and -240 give -240, while 30 and 10 give 30. A delta of 0 counts as positive, so exactly
    // one of isPositive and isNegative holds.
    struct Row
    {
        int dy;
        int dx;
        int delta;
        bool positive;
    } rows[] = {
        {120, 0, 120, true}, {-120, 0, -120, false}, {0, 0, 0, true}, {0, -240, -240, false}, {30, 10, 30, true}};
    for (const Row& row : rows) {
        const QWheelEvent w = wheel(row.dy, row.dx);
        const XWheelEvent e(nullptr, &w);
        EXPECT_EQ(e.delta(), row.delta);
        EXPECT_EQ(e.isPositive(), row.positive);
        EXPECT_EQ(e.isNegative(), !row.positive);
    }
    const QWheelEvent alt = wheel(-120, 0, Qt::AltModifier);
    EXPECT_EQ(XWheelEvent(nullptr, &alt).toString(), "DELTA: -120, POS: 5,6, META ( , ALT )");
}

TEST(XOrvKeyEvent, KeyTestsAndText)
{
    struct Row
    {
        int key;
        // A pointer to the key test, so that one loop can run each test against the key of each
        // row.
        bool (XOrvKeyEvent::*test)() const;
    } rows[] = {{Qt::Key_Alt, &XOrvKeyEvent::isKeyAlt},
                {Qt::Key_Control, &XOrvKeyEvent::isKeyControl},
                {Qt::Key_Shift, &XOrvKeyEvent::isKeyShift},
                {Qt::Key_Delete, &XOrvKeyEvent::isKeyDelete},
                {Qt::Key_Insert, &XOrvKeyEvent::isKeyInsert},
                {Qt::Key_Escape, &XOrvKeyEvent::isKeyEscape},
                {Qt::Key_Return, &XOrvKeyEvent::isKeyReturn},
                {Qt::Key_Space, &XOrvKeyEvent::isKeySpace},
                {Qt::Key_F1, &XOrvKeyEvent::isKeyF1},
                {Qt::Key_Up, &XOrvKeyEvent::isKeyUp},
                {Qt::Key_Down, &XOrvKeyEvent::isKeyDown},
                {Qt::Key_Left, &XOrvKeyEvent::isKeyLeft},
                {Qt::Key_Right, &XOrvKeyEvent::isKeyRight},
                {Qt::Key_PageUp, &XOrvKeyEvent::isKeyPageUp},
                {Qt::Key_PageDown, &XOrvKeyEvent::isKeyPageDown}};
    for (const Row& row : rows) {
        // Pairing the 15 rows with each other makes 225 checks: a key test has to be true for its
        // own key and false for the other 14. A test that accepts too much fails here as well.
        for (const Row& other : rows) {
            const QKeyEvent k(QEvent::KeyPress, other.key, Qt::NoModifier);
            EXPECT_EQ((XOrvKeyEvent(nullptr, &k).*row.test)(), row.key == other.key) << row.key << " " << other.key;
        }
    }
    // Qt reports the keypad's Enter as a key of its own, so code that waits for isKeyReturn does
    // not see it. The keypad flag alone makes hasModifiers true.
    const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    const XOrvKeyEvent e(nullptr, &enter);
    EXPECT_FALSE(e.isKeyReturn());
    EXPECT_TRUE(e.hasModifiers());
    EXPECT_EQ(e.toString(), QStringLiteral("key:%1").arg(int(Qt::Key_Enter)));

    // Both events have the same Qt key and modifier and differ only in the native scan code, 105
    // against 37, so the side is told from that code.
    const QKeyEvent rightCtrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, 105, 0, 0);
    EXPECT_TRUE(XOrvKeyEvent(nullptr, &rightCtrl).isControlKeyRight());
    const QKeyEvent leftCtrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, 37, 0, 0);
    EXPECT_FALSE(XOrvKeyEvent(nullptr, &leftCtrl).isControlKeyRight());
    // Unlike key(), this query answers false for a null event and does not end the program.
    EXPECT_FALSE(XOrvKeyEvent(nullptr, nullptr).isControlKeyRight());
}

TEST(XOrvKeyEventDeath, NullEventEndsTheProgram)
{
    // Wrapping null is allowed, and it is the access to the key that exits. EXPECT_EXIT runs that
    // statement in a child process, so the exit with code 1 does not end the test run.
    const XOrvKeyEvent e(nullptr, nullptr);
    EXPECT_EXIT(e.key(), ::testing::ExitedWithCode(1), "");
}

TEST(SmallWrappers, ResizeAndEnterTexts)
{
    // QResizeEvent takes the new size first and the old one second; getSize returns the new one.
    const QResizeEvent r(QSize(30, 20), QSize(10, 10));
    const XResizeEvent re(nullptr, &r);
    EXPECT_EQ(re.getSize(), QSize(30, 20));
    EXPECT_TRUE(re.toString().startsWith("RESIZE: "));
    EXPECT_TRUE(re.toString().endsWith(", "));

    // The third argument decides between entering and leaving, not the type of the Qt event: the
    // same Enter event reads as LEAVE when false is passed.
    const QEvent enter(QEvent::Enter);
    EXPECT_EQ(XEnterEvent(nullptr, &enter, true).toString(), "ENTER");
    EXPECT_TRUE(XEnterEvent(nullptr, &enter, true).isEnteredComponent());
    EXPECT_TRUE(XEnterEvent(nullptr, &enter, false).isExitedComponent());
    EXPECT_EQ(XEnterEvent(nullptr, &enter, false).toString(), "LEAVE");
}

TEST(XMouseEventListener, DispatchSequences)
{
    const Qt::MouseButtons none = Qt::NoButton;
    // A press reports every button that is down, so pressing right while left is held calls
    // pressLeft again before pressRight. A release reports the remembered button: the two releases
    // of the first case give one releaseRight, and a release with nothing remembered gives no
    // call. A double click is not remembered as a press, so its release is silent. A move calls
    // one drag handler per held button, and move when none is held.
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> calls;
        // What pressedButton returns after the last step: 0 once the press has been released or if
        // there was none, 3 while the middle button is remembered.
        int pressedAfter;
    } cases[] = {
        {"right pressed while left held, released twice",
         {{QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton},
          {QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton},
          {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton},
          {QEvent::MouseButtonRelease, Qt::RightButton, none}},
         {"pressLeft", "pressLeft", "pressRight", "releaseRight"},
         0},
        {"release without press", {{QEvent::MouseButtonRelease, Qt::LeftButton, none}}, {}, 0},
        {"double click between clicks",
         {{QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton},
          {QEvent::MouseButtonRelease, Qt::LeftButton, none},
          {QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton},
          {QEvent::MouseButtonRelease, Qt::LeftButton, none}},
         {"pressLeft", "releaseLeft", "double"},
         0},
        {"moves and drags",
         {{QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::MiddleButton},
          {QEvent::MouseMove, Qt::NoButton, Qt::RightButton},
          {QEvent::MouseMove, Qt::NoButton, none}},
         {"dragLeft", "dragMiddle", "dragRight", "move"},
         0},
        {"middle press remembered",
         {{QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton}},
         {"pressMiddle"},
         3},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh listener, since a button remembered from the case before would
        // change what a release does.
        Recorder r;
        for (const Step& s : c.steps) {
            const QMouseEvent e = mouse(s.type, s.button, s.held);
            r.doActionMouseEvent(XMouseEvent(nullptr, &e));
        }
        EXPECT_EQ(r.calls, c.calls) << c.name;
        EXPECT_EQ(r.pressedButton(), c.pressedAfter) << c.name;
    }
}

TEST(XMouseEventListener, WheelAndEnterDispatch)
{
    Recorder r;
    // The step of 0 goes to wheelForward, in line with isPositive, which is why that name is
    // expected twice.
    for (int dy : {0, 120, -120}) {
        const QWheelEvent w = wheel(dy);
        r.doActionWheelEvent(XWheelEvent(nullptr, &w));
    }
    const QEvent enter(QEvent::Enter);
    const QEvent leave(QEvent::Leave);
    r.doActionEnterEvent(XEnterEvent(nullptr, &enter, true));
    r.doActionEnterEvent(XEnterEvent(nullptr, &leave, false));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"wheelForward", "wheelForward", "wheelBackward", "enter", "leave"}));
}

TEST(XMouseDelta, AnchorsThenTracksDistanceAndLastStep)
{
    XMouseDelta d;
    // The first point only sets the anchor: there is a start but no distance yet, so hasData stays
    // false.
    d.fromPoint(QPoint(10, 10), XMouseDelta::DELTA_XY);
    EXPECT_FALSE(d.hasData());
    EXPECT_TRUE(d.hasStart);
    d.fromPoint(QPoint(15, 12), XMouseDelta::DELTA_XY);
    EXPECT_EQ(d.dx, 5);
    EXPECT_EQ(d.dxLast, 5);
    EXPECT_EQ(d.dy, 2);
    // dx and dy count from the anchor 10,10, giving 12 and 1. The Last values count from the
    // previous point 15,12, giving 7 and -1.
    d.fromPoint(QPoint(22, 11), XMouseDelta::DELTA_XY);
    EXPECT_EQ(d.dx, 12);
    EXPECT_EQ(d.dxLast, 7);
    EXPECT_EQ(d.dy, 1);
    EXPECT_EQ(d.dyLast, -1);
    EXPECT_EQ(d.pointLast(), QPoint(15, 12));
    EXPECT_TRUE(d.hasDragData());
    EXPECT_EQ(d.toString(), "XMouseDelta, ptStart (10,10), pt (22,11) dx:12, dy:1, dxLast:7, dyLast:-1");

    // only x is updated, the point is still stored
    d.fromPoint(QPoint(30, 40), XMouseDelta::DELTA_X);
    // 30 - 10 gives 20. The y values keep their old results, so after such a call they no longer
    // match the stored point, whose y is 40.
    EXPECT_EQ(d.dx, 20);
    EXPECT_EQ(d.dy, 1);
    EXPECT_EQ(d.dyLast, -1);
    EXPECT_EQ(d.pt, QPoint(30, 40));

    // A reset drops the anchor and the distances but leaves the last point in place. The next
    // point therefore becomes a new anchor and is not measured against 30,40.
    d.reset();
    EXPECT_FALSE(d.hasDragData());
    EXPECT_EQ(d.pt, QPoint(30, 40));
    d.fromPoint(QPoint(1, 1), XMouseDelta::DELTA_XY);
    EXPECT_FALSE(d.hasData());
    EXPECT_EQ(d.ptStart, QPoint(1, 1));

    // the mouse form updates both axes whatever it is told
    const QMouseEvent e = mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    d.fromMouse(XMouseEvent(nullptr, &e), XMouseDelta::DELTA_Y);
    // The helper's default position 3,4 minus the new anchor 1,1 gives 2,3.
    EXPECT_EQ(d.pointDelta(), QPoint(2, 3));
}

TEST(XMouseDelta, PointsAndLastStepAsGeometry)
{
    XMouseDelta d;
    EXPECT_FALSE(d.getLineSegment().isDefined());
    d.fromPoint(QPoint(0, 0), XMouseDelta::DELTA_XY);
    d.fromPoint(QPoint(4, 2), XMouseDelta::DELTA_XY);
    d.fromPoint(QPoint(10, 5), XMouseDelta::DELTA_XY);
    EXPECT_EQ(d.getPoint().x, 10.0f);
    EXPECT_EQ(d.getPointLast().x, 4.0f);
    EXPECT_EQ(d.getPointLast().y, 2.0f);
    // The segment covers the last step only, from the previous point 4,2 to the current 10,5, not
    // the way from the anchor 0,0.
    const orv::LineSegment2 step = d.getLineSegment();
    ASSERT_TRUE(step.isDefined());
    EXPECT_EQ(step.getPoint1().x, 4.0f);
    EXPECT_EQ(step.getPoint2().y, 5.0f);
    d.reset();
    // After a reset the segment is undefined again, as it was before the first point.
    EXPECT_FALSE(d.getLineSegment().isDefined());

    const QMouseEvent e(QEvent::MouseMove, QPointF(2.5, 3.5), QPointF(2.5, 3.5), Qt::NoButton, Qt::NoButton,
                        Qt::NoModifier);
    // The position keeps its fraction, where the integer pos() of a Qt mouse event would round it.
    EXPECT_EQ(XMouseEvent(nullptr, &e).getVPos().x, 2.5f);
    EXPECT_EQ(XMouseEvent(nullptr, &e).getVPos().y, 3.5f);
}
