/*
 * Checks touch handling, from single geometry helpers up to complete swipes sent through Qt's
 * event delivery. makeTouch builds synthetic events, which some tests hand over directly while the
 * fixture sends them to a Target with the swipe filter installed. The filter turns a begin,
 * update, end sequence into an XBasicTouchEvent for the listener, which stores it in swipes; the
 * target counts what still arrives behind the filter. Time comes from fakeNow, so durations are
 * exact without waiting.
 */
#include "common/LogCapture.h"

#include <orv/lumex/event/XBasicTouchEvent.h>
#include <orv/lumex/event/XBasicTouchEventFilter.h>
#include <orv/lumex/event/XSingleFingerGesture.h>
#include <orv/lumex/event/XTouchEvent.h>
#include <orv/lumex/event/XTouchLine.h>
#include <orv/lumex/event/XTouchParameter.h>
#include <orv/lumex/event/XTouchPoints.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTouchEvent>

#include <cmath>
#include <vector>

using namespace orv;

namespace {

// one touch point per position, ids from firstId on
QTouchEvent makeTouch(QEvent::Type type, const std::vector<QPointF>& positions, int firstId = 0,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The same state goes to the event and its points, so a mix such as one finger moving while
    // another lifts can't be built here.
    const Qt::TouchPointState state = type == QEvent::TouchBegin ? Qt::TouchPointPressed
                                      : type == QEvent::TouchEnd ? Qt::TouchPointReleased
                                                                 : Qt::TouchPointMoved;
    QList<QTouchEvent::TouchPoint> points;
    int id = firstId;
    for (const QPointF& p : positions) {
        QTouchEvent::TouchPoint tp(id++);
        tp.setPos(p);
        tp.setLastPos(p);
        tp.setState(state);
        points << tp;
    }
    return QTouchEvent(type, nullptr, mods, state, points);
}

// counts what reaches the object after the filters
class Target : public QObject
{
public:
    int touchEvents = 0;
    // Qt calls this after the installed filters have let the event through, so a filter that
    // returned true would keep the count down.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::TouchBegin || e->type() == QEvent::TouchUpdate || e->type() == QEvent::TouchEnd)
            ++touchEvents;
        return QObject::event(e);
    }
};

// The time as the filter sees it. At namespace scope, the lambda given to setClock can read it
// without a capture.
quint64 fakeNow = 0;

struct SwipeFixture : ::testing::Test
{
    Target target;
    std::vector<XBasicTouchEvent> swipes;
    // The 3 is the minimum number of points for a gesture, as the "too less points" message in
    // RejectedSwipes shows.
    XBasicTouchEventFilter& filter = XBasicTouchEventFilter::get_instance(3);

    void SetUp() override
    {
        XBasicTouchEventFilter::setClock([] { return fakeNow; });
        fakeNow = 1000;
        target.installEventFilter(&filter);
        // Cleared before adding, because the lambda captures this: one left from an earlier test
        // would write into the swipes of a destroyed fixture.
        filter.listener.clear();
        filter.listener += [this](const XBasicTouchEvent& e) { swipes.push_back(e); };
    }

    void send(QEvent::Type type, std::vector<QPointF> positions)
    {
        // sendEvent delivers synchronously, so the event can live on the stack and the results can
        // be checked as soon as it returns.
        QTouchEvent e = makeTouch(type, positions);
        QCoreApplication::sendEvent(&target, &e);
    }

    // begin at the first point, updates at the middle ones, end at the last
    void swipe(const std::vector<QPointF>& path, quint64 duration)
    {
        send(QEvent::TouchBegin, {path.front()});
        // Four points give a begin, two updates and an end; two points give no update. The path
        // must not be empty.
        for (std::size_t i = 1; i + 1 < path.size(); ++i)
            send(QEvent::TouchUpdate, {path[i]});
        // The clock moves before the end is sent, so the filter measures exactly this duration:
        // 300 takes it from 1000 to 1300.
        fakeNow += duration;
        send(QEvent::TouchEnd, {path.back()});
    }
};

} // namespace

TEST(XTouchLine, AngleQuadrantAndLength)
{
    // Angles run clockwise from up, with y growing downwards, so (0, -10) is 0 degrees and (10, 0)
    // is 90. On the axes, 90 belongs to quadrant 0 and 180 to 1, but 270 already to 3.
    struct Row
    {
        QPoint p1, p2;
        float degrees;
        unsigned quadrant;
    } rows[] = {{{0, 0}, {10, 0}, 90.0f, 0},   {{0, 0}, {0, 10}, 180.0f, 1},  {{0, 0}, {-10, -10}, 315.0f, 3},
                {{0, 0}, {0, -10}, 0.0f, 0},   {{0, 0}, {-10, 0}, 270.0f, 3}, {{0, 0}, {10, -10}, 45.0f, 0},
                {{5, 5}, {-5, 15}, 225.0f, 2}, {{0, 0}, {10, 10}, 135.0f, 1}};
    for (const Row& r : rows) {
        const XTouchLine line(r.p1, r.p2);
        EXPECT_NEAR(line.degreesF(), r.degrees, 1e-3f) << line.toString().toStdString();
        EXPECT_EQ(line.quadrant(), r.quadrant) << line.toString().toStdString();
    }
    EXPECT_FLOAT_EQ(XTouchLine(QPoint(0, 0), QPoint(3, 4)).length(), 5.0f);
    const XTouchLine dot(QPoint(2, 3), QPoint(2, 3));
    EXPECT_TRUE(dot.isDot());
    // A dot has no angle. NaN is unequal to itself, hence isnan; the integer form gives 0 instead.
    EXPECT_TRUE(std::isnan(dot.degreesF()));
    EXPECT_EQ(dot.degrees(), 0u);
    EXPECT_EQ(dot.length(), 0.0f);
    EXPECT_EQ(dot.toString(), "(2, 3):DOT");
    EXPECT_EQ(XTouchLine(QPoint(1, 2), QPoint(3, 4)).toString(), "(1, 2) - (3, 4)");
}

TEST(XTouchLine, CrossingsWithARectangle)
{
    const QRect rect(0, 0, 100, 100);
    QPoint a;
    QPoint b;
    // QRect counts pixels: a width of 100 from 0 ends at x = 99, so the right and bottom crossings
    // are expected at 99.
    EXPECT_EQ(XTouchLine(QPoint(50, 50), QPoint(150, 50)).intersetcsRect_1(rect, a), XTouchLine::RIGHT);
    EXPECT_EQ(a, QPoint(99, 50));
    EXPECT_EQ(XTouchLine(QPoint(50, 50), QPoint(50, 150)).intersetcsRect_1(rect, a), XTouchLine::BOTTOM);
    EXPECT_EQ(a, QPoint(50, 99));
    EXPECT_EQ(XTouchLine(QPoint(50, -50), QPoint(50, 50)).intersetcsRect_1(rect, a), XTouchLine::TOP);
    EXPECT_EQ(XTouchLine(QPoint(10, 10), QPoint(20, 20)).intersetcsRect_1(rect, a), XTouchLine::NOT_INTERESECTED);

    // Two crossings are required. The right one comes first although the line starts on the left,
    // so a and b don't follow the line's direction.
    EXPECT_TRUE(XTouchLine(QPoint(-50, 50), QPoint(150, 50)).intersetcsRect_2(rect, a, b));
    EXPECT_EQ(a, QPoint(99, 50));
    EXPECT_EQ(b, QPoint(0, 50));
    EXPECT_FALSE(XTouchLine(QPoint(50, 50), QPoint(150, 50)).intersetcsRect_2(rect, a, b));

    EXPECT_EQ(XTouchLine::intersectionToString(XTouchLine::LEFT), "LEFT");
    EXPECT_EQ(XTouchLine::intersectionToString(XTouchLine::NOT_INTERESECTED), "NOT_INTERESECTED");
    EXPECT_EQ(XTouchLine::intersectionToString(static_cast<XTouchLine::INTERSECT>(9)), "unknown-enum");
}

TEST(XSingleFingerGesture, DirectionTable)
{
    const QRect big(0, 0, 1000, 1000);
    const XTouchParameter defaults;
    // a 200-pixel line at an angle clockwise from up
    auto at = [](int degrees, float length = 200.0f) {
        // Rounding to the nearest pixel matters at a sector's edge: 55 degrees gives (164, -115),
        // about 54.96 degrees and within 10 of north-east. Cutting off the fractions would give
        // (163, -114), about 55.03 and just outside.
        const double rad = degrees * M_PI / 180.0;
        const QPoint p1(500, 500);
        return XTouchLine(p1, p1
                                  + QPoint(static_cast<int>(std::lround(length * std::sin(rad))),
                                           static_cast<int>(std::lround(-length * std::cos(rad)))));
    };
    // The rows cover sector edges, the wrap at 360 degrees, the minimum length and the rectangle.
    // A line entering at x = 100 and ending at 150 has 50 pixels inside, so it is too short
    // although it is 150 long; ending at 300 leaves 200, which is enough.
    struct Row
    {
        const char* name;
        XTouchLine line;
        QRect rect;
        XSingleFingerGesture::XDIR expected;
    } rows[] = {
        {"up", XTouchLine(QPoint(100, 300), QPoint(100, 100)), big, XSingleFingerGesture::NORTH},
        {"right", at(90), big, XSingleFingerGesture::EAST},
        {"down-right", at(135), big, XSingleFingerGesture::SOUTH_EAST},
        {"down", at(180), big, XSingleFingerGesture::SOUTH},
        {"left", at(270), big, XSingleFingerGesture::WEST},
        {"up-left", at(315), big, XSingleFingerGesture::NORTH_WEST},
        {"up-right edge of sector", at(55), big, XSingleFingerGesture::NORTH_EAST},
        {"just left of up", at(355), big, XSingleFingerGesture::NORTH},
        {"between sectors", at(30), big, XSingleFingerGesture::UNDEFINED},
        {"too short", XTouchLine(QPoint(100, 300), QPoint(100, 201)), big, XSingleFingerGesture::UNDEFINED},
        {"exactly long enough", XTouchLine(QPoint(100, 300), QPoint(100, 200)), big, XSingleFingerGesture::NORTH},
        {"end outside", XTouchLine(QPoint(100, 300), QPoint(100, 100)), QRect(0, 200, 500, 500),
         XSingleFingerGesture::UNDEFINED},
        {"dot", XTouchLine(QPoint(100, 300), QPoint(100, 300)), big, XSingleFingerGesture::UNDEFINED},
        // measured from where the line enters the rectangle
        {"entering, short inside", XTouchLine(QPoint(0, 300), QPoint(150, 300)), QRect(100, 100, 400, 400),
         XSingleFingerGesture::UNDEFINED},
        {"entering, long inside", XTouchLine(QPoint(0, 300), QPoint(300, 300)), QRect(100, 100, 400, 400),
         XSingleFingerGesture::EAST},
    };
    for (const Row& r : rows) {
        XSingleFingerGesture g;
        g.line = r.line;
        EXPECT_EQ(g.calcDirection(r.rect, defaults), r.expected) << r.name;
        EXPECT_EQ(g.direction, r.expected) << r.name;
        EXPECT_EQ(g.isValid(), r.expected != XSingleFingerGesture::UNDEFINED) << r.name;
    }
    XSingleFingerGesture wide;
    // Refused above with the default tolerance of 10. The line is at about 30.03 degrees: 14.97
    // from north-east, but slightly more than 30 from north.
    wide.line = at(30);
    EXPECT_EQ(wide.calcDirection(big, 30.0f, 100.0f), XSingleFingerGesture::NORTH_EAST);
    EXPECT_EQ(wide.toString(), "north-east");
    EXPECT_EQ(XSingleFingerGesture().toString(), "no-gesture");
    EXPECT_EQ(XSingleFingerGesture::xDirToString(static_cast<XSingleFingerGesture::XDIR>(42)), "UNDEFINED");
    EXPECT_EQ(defaults.toString(), "degreeTolerance:10, minLen:100, timeout:500");
}

TEST(XBasicTouchEvent, TextForms)
{
    std::vector<QPoint> points;
    for (int i = 0; i < 10; ++i)
        points.push_back(QPoint(i, i));
    // Ten points already bring in the "..." between the first and last five, although none is left
    // out.
    const XBasicTouchEvent ten(points, XBasicTouchEvent::LEFT, 12);
    EXPECT_EQ(ten.toStringPoints(), "[10] {0/0, 1/1, 2/2, 3/3, 4/4, ... 5/5, 6/6, 7/7, 8/8, 9/9}");
    EXPECT_EQ(ten.toString(), "LEFT");
    points.resize(3);
    EXPECT_EQ(XBasicTouchEvent(points, 7, 0).toStringPoints(), "[3] {0/0, 1/1, 2/2}");
    EXPECT_EQ(XBasicTouchEvent(points, 7, 0).toString(), "??? DIRECTION");
}

TEST(XTouchPoints, FingersInOrderOfAppearance)
{
    XTouchPoints tp;
    QTouchEvent begin = makeTouch(QEvent::TouchBegin, {{10.7, 20.2}, {30, 40}}, 7);
    // ids 7 and 8: reorder so that finger 7 comes first and 3 second
    QList<QTouchEvent::TouchPoint> pts = begin.touchPoints();
    // The ids are now 7 and 3, so sorting by id would put the wrong finger at index 0.
    pts[1].setId(3);
    QTouchEvent first(QEvent::TouchBegin, nullptr, Qt::NoModifier, Qt::TouchPointPressed, pts);
    tp.fromTouchEvent(XTouchEvent(nullptr, &first));
    QTouchEvent move = makeTouch(QEvent::TouchUpdate, {{15, 25}}, 7);
    tp.fromTouchEvent(XTouchEvent(nullptr, &move));
    QTouchEvent end = makeTouch(QEvent::TouchEnd, {{50, 60}}, 7);
    tp.fromTouchEvent(XTouchEvent(nullptr, &end));

    EXPECT_EQ(tp.countPointArrays(), 2u);
    // Fractions are cut off, not rounded: 10.7 becomes 10. The later events carry id 7 alone, so
    // finger 1 keeps one point and its line is a dot.
    EXPECT_EQ(tp.pointsFromFinger(0), (std::vector<QPoint>{{10, 20}, {15, 25}, {50, 60}}));
    EXPECT_EQ(tp.pointsFromFinger(1), (std::vector<QPoint>{{30, 40}}));
    const XTouchLine line = tp.touchLineFromFinger(0);
    EXPECT_EQ(line.p1, QPoint(10, 20));
    EXPECT_EQ(line.p2, QPoint(50, 60));
    EXPECT_TRUE(tp.touchLineFromFinger(1).isDot());

    LogCapture log;
    EXPECT_TRUE(tp.pointsFromFinger(2).empty());
    EXPECT_TRUE(log.find(log.lines(), "XTouchPoints::pointsFromFinger - index '2' >= fingers:2"));

    // a new begin forgets the previous sequence
    tp.fromTouchEvent(XTouchEvent(nullptr, &first));
    EXPECT_EQ(tp.pointsFromFinger(0).size(), 1u);
    EXPECT_FALSE(tp.isTimedOut());
}

TEST(XTouchEvent, StatesAndText)
{
    QTouchEvent begin = makeTouch(QEvent::TouchBegin, {{1.7, 2.6}}, 4, Qt::ShiftModifier | Qt::AltModifier);
    const XTouchEvent e(nullptr, &begin);
    EXPECT_TRUE(e.is_Begin());
    EXPECT_FALSE(e.is_End());
    EXPECT_TRUE(e.isTouchPointPressed());
    EXPECT_FALSE(e.isTouchPointMoved());
    EXPECT_TRUE(e.isShift());
    EXPECT_EQ(e.touchPoints().size(), 1);
    EXPECT_EQ(e.toString(), "META { SHIFT ALT }BEGIN: Pressed TP[1] {<4>(1,2, 1,2),}");
}

TEST_F(SwipeFixture, OneFingerRightSwipeReachesTheListeners)
{
    swipe({{0, 0}, {60, 5}, {130, 12}, {200, 20}}, 300);
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0].direction, XBasicTouchEvent::RIGHT);
    EXPECT_EQ(swipes[0].points.size(), 4u);
    EXPECT_EQ(swipes[0].duration, 300);
    // Begin, two updates and end: recognising a swipe does not consume its events.
    EXPECT_EQ(target.touchEvents, 4);
}

TEST_F(SwipeFixture, DirectionTable)
{
    // When both distances are equal the vertical direction wins: (0, 0) to (50, 50) is BOTTOM, and
    // the way back is TOP.
    struct Row
    {
        std::vector<QPointF> path;
        int direction;
    } rows[] = {{{{100, 100}, {100, 50}, {100, 0}}, XBasicTouchEvent::TOP},
                {{{100, 100}, {50, 100}, {0, 100}}, XBasicTouchEvent::LEFT},
                {{{0, 0}, {20, 30}, {50, 50}}, XBasicTouchEvent::BOTTOM}, // |dx| = |dy|
                {{{50, 50}, {20, 30}, {0, 0}}, XBasicTouchEvent::TOP}};
    for (const Row& r : rows) {
        swipes.clear();
        swipe(r.path, 10);
        ASSERT_EQ(swipes.size(), 1u);
        EXPECT_EQ(swipes[0].direction, r.direction);
    }
}

TEST_F(SwipeFixture, RejectedSwipes)
{
    LogCapture log;
    // two fingers at the begin spoil the whole sequence
    send(QEvent::TouchBegin, {{0, 0}, {10, 10}});
    // One finger again, but the sequence stays rejected until the next begin.
    send(QEvent::TouchUpdate, {{50, 0}});
    send(QEvent::TouchEnd, {{200, 0}});
    // too slow, and at the limit
    swipe({{0, 0}, {100, 0}, {200, 0}}, 5001);
    EXPECT_TRUE(swipes.empty());
    swipe({{0, 0}, {100, 0}, {200, 0}}, 5000);
    EXPECT_EQ(swipes.size(), 1u);
    // too few points
    swipe({{0, 0}, {200, 0}}, 10);
    EXPECT_EQ(swipes.size(), 1u);
    // valid rectangle: starts inside, ends outside
    filter.setRectValid(QRect(0, 0, 100, 100));
    // The rectangle is set this late because the swipes before it end at x = 200 and would be
    // dropped. Here 150 is outside and 90 inside.
    swipe({{10, 10}, {50, 10}, {150, 10}}, 10);
    EXPECT_EQ(swipes.size(), 1u);
    swipe({{10, 10}, {50, 10}, {90, 10}}, 10);
    EXPECT_EQ(swipes.size(), 2u);

    const auto lines = log.lines();
    EXPECT_TRUE(log.find(lines, "XBasicTouchEventFilter::touchBegin, one finger allowed only !"));
    EXPECT_TRUE(
        log.find(lines, "XBasicTouchEventFilter::touchEnd, one finger allowed only ! - this event is not valid"));
    EXPECT_TRUE(
        log.find(lines, "XBasicTouchEventFilter::touchEnd, gesture not valid, time bigger than timeout, 5001 > 5000"));
    EXPECT_TRUE(log.find(
        lines, "XBasicTouchEventFilter::touchEnd, too less points, minimal points for a gesture:3, but we have:2"));
    // the swipe that left the rectangle is dropped silently
    int warnings = 0;
    // Four warnings: the two-finger begin, the end of that same sequence, the slow swipe and the
    // one with two points.
    for (const auto& l : lines)
        warnings += l.level == 0x8 ? 1 : 0;
    EXPECT_EQ(warnings, 4);
}

TEST_F(SwipeFixture, DisabledFilterOnlyLogsAndDelivers)
{
    LogCapture log;
    // The switch is static and outlives the fixture. It is turned on again before the checks, so a
    // failing one can't leave the filter off for later tests.
    XBasicTouchEventFilter::atomicEnableFilter = false;
    swipe({{0, 0}, {100, 0}, {200, 0}}, 10);
    XBasicTouchEventFilter::atomicEnableFilter = true;
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(target.touchEvents, 3);
    const auto lines = log.lines();
    EXPECT_TRUE(log.find(lines, "XBasicTouchEventFilter::eventFilter,disabled, touchBegin not used"));
    EXPECT_TRUE(log.find(lines, "XBasicTouchEventFilter::eventFilter,disabled, touchUpdate not used"));
    EXPECT_TRUE(log.find(lines, "XBasicTouchEventFilter::eventFilter,disabled, touchEnd not used"));
}

TEST(XTouchEventDeath, NullEventEndsTheProgram)
{
    // Wrapping a null event has to succeed in the test process; the exit happens in the child
    // process where EXPECT_EXIT runs is_Begin.
    const XTouchEvent e(nullptr, nullptr);
    EXPECT_EXIT(e.is_Begin(), ::testing::ExitedWithCode(1), "");
}
