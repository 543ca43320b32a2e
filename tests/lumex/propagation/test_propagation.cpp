/*
 * Checks how XEventPropagation, a mix-in for Qt widgets, spreads one Qt event over dispatchers,
 * listener lists and the widget's own handler. Probe calls propagateEvent() first and passes the
 * event to QWidget only when that returns false, while Recorder writes down which lists fired and
 * in which order. Dispatchers are asked before the listeners, and one that returns true ends the
 * matter. Tests use sendEvent(), which delivers before it returns, so results can be read on the
 * next line. The switch for enter events is static, so a test that turns it off has to turn it on
 * again.
 */
#include "common/LogCapture.h"

#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/event/XEventDispatcher.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <memory>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace orv;

// A framework-style widget that records what its Qt handler sees.
class Probe : public QWidget, public XEventPropagation<Probe>
{
public:
    Probe() : XEventPropagation<Probe>(this) {}

    std::vector<QEvent::Type> qtSeen;

protected:
    bool event(QEvent* e) override
    {
        // True means consumed: QWidget::event() is skipped and the type is not recorded, so qtSeen
        // holds just the events that were let through.
        if (propagateEvent(e))
            return true;
        qtSeen.push_back(e->type());
        return QWidget::event(e);
    }
};

namespace {

// Registers a recorder on every list; the list named `consumer` marks its event consumed.
struct Recorder
{
    std::vector<std::string> calls;
    std::string consumer;
    // Set inside the press listener, to tell whether the focus had arrived by then and not just by
    // the end of the event.
    bool focusAtPress = false;

    template <typename E>
    std::function<void(const E&)> take(const char* name)
    {
        // The listener keeps this and the name pointer, so names should be string literals, and
        // the recorder must not move or go away while events can still arrive.
        return [this, name](const E& e) {
            calls.push_back(name);
            // The event arrives as const, yet it can be marked consumed; the mark is how a
            // listener reports back, as it returns nothing.
            if (consumer == name)
                e.setConsumed(true);
        };
    }

    void attach(Probe& p)
    {
        p.listenerMouseMove += take<XMouseEvent>("Move");
        p.listenerMouseDrag += take<XMouseEvent>("Drag");
        p.listenerMousePress += take<XMouseEvent>("Press");
        p.listenerMousePress += [this, &p](const XMouseEvent&) { focusAtPress = p.hasFocus(); };
        p.listenerMouseRelease += take<XMouseEvent>("Release");
        p.listenerMouseDoubleClick += take<XMouseEvent>("Double");
        p.listenerMousePressRight += take<XMouseEvent>("PressRight");
        p.listenerWheel += take<XWheelEvent>("Wheel");
        // Lists that carry a bare bool, a size or nothing give their listener no event object, so
        // these entries cannot consume.
        p.listenerWheelForward += [this](bool f) { calls.push_back(f ? "Forward(1)" : "Forward(0)"); };
        p.listenerFocus += [this](bool in) { calls.push_back(in ? "Focus(1)" : "Focus(0)"); };
        p.listenerUpdate += [this] { calls.push_back("Update"); };
        p.listenerKeyPress += take<XOrvKeyEvent>("KeyPress");
        p.listenerKeyRelease += take<XOrvKeyEvent>("KeyRelease");
        p.listenerEnterLeave += take<XEnterEvent>("EnterLeave");
        p.listenerEntered += [this](bool in) { calls.push_back(in ? "Entered(1)" : "Entered(0)"); };
        p.listenerResize += take<XResizeEvent>("Resize");
        p.listenerSize += [this](const QSize& s) { calls.push_back("Size(" + std::to_string(s.width()) + ")"); };
        p.listenerTouch += take<XTouchEvent>("Touch");
    }
};

using Maker = std::function<std::unique_ptr<QEvent>()>;

// Returns a factory and not an event, so the table can be written as data and each row builds a
// new event when it runs. The arguments are captured by value because they are gone by then.
Maker mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
{
    return
        [=] { return std::make_unique<QMouseEvent>(type, QPointF(4, 5), QPointF(4, 5), button, held, Qt::NoModifier); };
}

Maker wheel(int dy)
{
    return [=] {
        return std::make_unique<QWheelEvent>(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, dy), Qt::NoButton,
                                             Qt::NoModifier, Qt::NoScrollPhase, false);
    };
}

Maker key(QEvent::Type type)
{
    return [=] { return std::make_unique<QKeyEvent>(type, Qt::Key_A, Qt::NoModifier); };
}

Maker plain(QEvent::Type type)
{
    return [=] { return std::make_unique<QEvent>(type); };
}

Maker focus(QEvent::Type type)
{
    return [=] { return std::make_unique<QFocusEvent>(type, Qt::OtherFocusReason); };
}

// Builds one touch point with id 1 whose state follows from the event type: begin is pressed, end
// is released, anything else is moved.
Maker touch(QEvent::Type type, QPointF at = QPointF(7, 9))
{
    return [=] {
        const Qt::TouchPointState state = type == QEvent::TouchBegin ? Qt::TouchPointPressed
                                          : type == QEvent::TouchEnd ? Qt::TouchPointReleased
                                                                     : Qt::TouchPointMoved;
        QTouchEvent::TouchPoint tp(1);
        tp.setPos(at);
        tp.setState(state);
        return std::make_unique<QTouchEvent>(type, nullptr, Qt::NoModifier, state, QList<QTouchEvent::TouchPoint>{tp});
    };
}

// how often the widget's Qt handler saw the type
int qtCount(const Probe& p, QEvent::Type type)
{
    return static_cast<int>(std::count(p.qtSeen.begin(), p.qtSeen.end(), type));
}

using Calls = std::vector<std::string>;

struct ConsumeAll : XEventDispatcher
{
    int seen = 0;
    bool dispatchEvent(QWidget*, QEvent*) override
    {
        ++seen;
        return true;
    }
};

struct ConsumeNone : XEventDispatcher
{
    int seen = 0;
    bool dispatchEvent(QWidget*, QEvent*) override
    {
        ++seen;
        return false;
    }
};

} // namespace

TEST(XEventPropagation, EventToListenerTable)
{
    const Qt::MouseButtons none = Qt::NoButton;
    // Each row gives an event, the list whose listener consumes it, the calls expected in order,
    // and whether Probe's Qt handler still runs. For a consumed right press PressRight runs, Press
    // is skipped and Update still follows, so consuming stops the later event list and Qt but not
    // the update. The key, focus and resize rows have no Update at all.
    struct Row
    {
        const char* name;
        Maker make;
        std::string consumer;
        Calls calls;
        bool qtHandlerRuns;
    } rows[] = {
        {"left press", mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton), "", {"Press", "Update"}, true},
        {"left press consumed",
         mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton),
         "Press",
         {"Press", "Update"},
         false},
        {"left press never reaches the right list",
         mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton),
         "PressRight",
         {"Press", "Update"},
         true},
        {"press with right held",
         mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton),
         "",
         {"PressRight", "Press", "Update"},
         true},
        {"right press consumed before press",
         mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton),
         "PressRight",
         {"PressRight", "Update"},
         false},
        {"release", mouse(QEvent::MouseButtonRelease, Qt::LeftButton, none), "", {"Release", "Update"}, true},
        {"release consumed",
         mouse(QEvent::MouseButtonRelease, Qt::LeftButton, none),
         "Release",
         {"Release", "Update"},
         false},
        {"double click",
         mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton),
         "Double",
         {"Double", "Update"},
         false},
        {"move", mouse(QEvent::MouseMove, Qt::NoButton, none), "", {"Move", "Update"}, true},
        {"drag", mouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton), "Drag", {"Drag", "Update"}, false},
        {"wheel forward", wheel(120), "", {"Wheel", "Forward(1)", "Update"}, true},
        {"wheel consumed still tells the direction", wheel(-120), "Wheel", {"Wheel", "Forward(0)", "Update"}, false},
        {"wheel without delta", wheel(0), "", {"Wheel", "Forward(0)", "Update"}, true},
        {"key press consumed, no update", key(QEvent::KeyPress), "KeyPress", {"KeyPress"}, false},
        {"key release", key(QEvent::KeyRelease), "", {"KeyRelease"}, true},
        {"focus in is never consumed", focus(QEvent::FocusIn), "", {"Focus(1)"}, true},
        {"focus out is never consumed", focus(QEvent::FocusOut), "", {"Focus(0)"}, true},
        {"enter", plain(QEvent::Enter), "", {"Entered(1)", "EnterLeave", "Update"}, true},
        {"leave consumed", plain(QEvent::Leave), "EnterLeave", {"Entered(0)", "EnterLeave", "Update"}, false},
        {"resize, no update",
         [] { return std::make_unique<QResizeEvent>(QSize(33, 10), QSize(1, 1)); },
         "",
         {"Size(33)", "Resize"},
         true},
        {"resize consumed",
         [] { return std::make_unique<QResizeEvent>(QSize(34, 10), QSize(1, 1)); },
         "Resize",
         {"Size(34)", "Resize"},
         false},
        {"touch begin", touch(QEvent::TouchBegin), "", {"Touch", "Update"}, true},
        {"touch begin consumed", touch(QEvent::TouchBegin), "Touch", {"Touch", "Update"}, false},
        {"other event", plain(QEvent::StatusTip), "", {}, true},
    };
    for (const Row& r : rows) {
        Probe probe;
        probe.enableTouchEvents(true);
        Recorder rec;
        rec.consumer = r.consumer;
        rec.attach(probe);
        const std::unique_ptr<QEvent> e = r.make();
        const QEvent::Type type = e->type();
        QCoreApplication::sendEvent(&probe, e.get());
        EXPECT_EQ(rec.calls, r.calls) << r.name;
        EXPECT_EQ(qtCount(probe, type), r.qtHandlerRuns ? 1 : 0) << r.name;
    }
}

TEST(XEventPropagation, DispatchersComeFirst)
{
    Probe probe;
    Recorder rec;
    rec.attach(probe);
    // Asked in the order they were added: pass lets both events go on, stop consumes them, and
    // never is not reached. Hence the counts 2, 2 and 0.
    ConsumeNone pass;
    ConsumeAll stop;
    ConsumeNone never;
    probe.add_event_dispatcher(&pass);
    probe.add_event_dispatcher(&stop);
    probe.add_event_dispatcher(&never);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&probe, &press);
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&probe, &in);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_TRUE(probe.qtSeen.empty());
    EXPECT_EQ(pass.seen, 2);
    EXPECT_EQ(stop.seen, 2);
    EXPECT_EQ(never.seen, 0);
    EXPECT_FALSE(probe.hasFocus());

    // With false the dispatchers are only taken off the list; they live on this stack frame and
    // must not be deleted.
    probe.clear_event_dispatcher(false);
    EXPECT_TRUE(probe.get_event_dispatcher().empty());
    QCoreApplication::sendEvent(&probe, &press);
    EXPECT_EQ(rec.calls, (Calls{"Press", "Update"}));
}

TEST(XEventPropagation, PressTakesTheFocusBeforeAnyListener)
{
    // Declared before the window, whose destructor deletes the probe, so the recorder is still
    // there for events fired during that teardown.
    Recorder rec;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit;
    auto* probe = new Probe;
    probe->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(other);
    layout->addWidget(probe);
    window.show();
    // Keyboard focus needs an active window. The line edit takes the focus first, so that the
    // probe has to gain it from the press.
    QApplication::setActiveWindow(&window);
    other->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(other->hasFocus());

    // Attached after the setup, so the calls start with what the press causes. Focus(1) comes
    // first, then Press, which finds the focus already there and consumes the event.
    rec.consumer = "Press";
    rec.attach(*probe);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(probe, &press);
    EXPECT_TRUE(rec.focusAtPress);
    EXPECT_TRUE(probe->hasFocus());
    ASSERT_FALSE(rec.calls.empty());
    EXPECT_EQ(rec.calls.front(), "Focus(1)");
    // the focus event itself reached the widget's Qt handler
    EXPECT_EQ(qtCount(*probe, QEvent::FocusIn), 1);
    EXPECT_EQ(qtCount(*probe, QEvent::MouseButtonPress), 0);
}

TEST(XEventPropagation, DisabledEnterEventsGoOnlyToQt)
{
    Probe probe;
    Recorder rec;
    rec.consumer = "EnterLeave";
    rec.attach(probe);
    // The switch is not tied to this probe, so it is set back right after the two events; other
    // tests expect enter events to reach the listeners.
    BaseEventPropagation::enableEnterEvent(false);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&probe, &enter);
    QCoreApplication::sendEvent(&probe, &leave);
    BaseEventPropagation::enableEnterEvent(true);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(qtCount(probe, QEvent::Enter), 1);
    EXPECT_EQ(qtCount(probe, QEvent::Leave), 1);
    EXPECT_TRUE(BaseEventPropagation::isEnterEventEnabled());
}

TEST(XEventPropagation, TapBecomesAClickAtTheTouchPoint)
{
    Probe probe;
    probe.enableTouchEvents(true);
    probe.resize(50, 50);
    std::vector<QPoint> pressAt;
    std::vector<QPoint> releaseAt;
    probe.listenerMousePress += [&](const XMouseEvent& e) {
        pressAt.push_back(e.pos());
        EXPECT_TRUE(e.isLeftButton(true));
        EXPECT_FALSE(e.hasModifiers());
    };
    probe.listenerMouseRelease += [&](const XMouseEvent& e) { releaseAt.push_back(e.pos()); };
    // Qt hands a widget the rest of a touch sequence only when it accepted the begin
    std::vector<std::string> touches;
    int updates = 0;
    probe.listenerTouch += [&](const XTouchEvent& e) {
        touches.push_back(e.is_Begin() ? "begin" : e.is_Update() ? "update" : "end");
        // Consumes the begin and the update but not the end, so a TouchEnd that is absent from
        // qtSeen is due to the mix-in and not to this listener.
        e.setConsumed(e.is_Begin() || e.is_Update());
    };
    probe.listenerUpdate += [&] { ++updates; };

    auto send = [&probe](const Maker& m) {
        const std::unique_ptr<QEvent> e = m();
        QCoreApplication::sendEvent(&probe, e.get());
    };
    send(touch(QEvent::TouchBegin, QPointF(7, 9)));
    send(touch(QEvent::TouchEnd, QPointF(7, 9)));
    // Begin and end at the same point make a left press followed by a release there, both going
    // through the ordinary mouse lists.
    EXPECT_EQ(pressAt, (std::vector<QPoint>{{7, 9}}));
    EXPECT_EQ(releaseAt, (std::vector<QPoint>{{7, 9}}));
    EXPECT_EQ(touches, (std::vector<std::string>{"begin", "end"}));
    // the begin and the synthetic press and release; not the end
    EXPECT_EQ(updates, 3);
    // a touch end is always consumed, even without listeners
    EXPECT_EQ(qtCount(probe, QEvent::TouchEnd), 0);
    EXPECT_EQ(qtCount(probe, QEvent::MouseButtonPress), 1);

    // with movement in between there is no click
    send(touch(QEvent::TouchBegin, QPointF(7, 9)));
    // The point moves from x = 7 to 20 and ends at 30, so the end adds no press and pressAt stays
    // at one entry.
    send(touch(QEvent::TouchUpdate, QPointF(20, 9)));
    send(touch(QEvent::TouchEnd, QPointF(30, 9)));
    EXPECT_EQ(pressAt.size(), 1u);
    EXPECT_EQ(touches.size(), 5u);
    EXPECT_EQ(touches[3], "update");
    EXPECT_EQ(qtCount(probe, QEvent::TouchUpdate), 0);

    // the next tap clicks again
    send(touch(QEvent::TouchBegin, QPointF(3, 4)));
    send(touch(QEvent::TouchEnd, QPointF(3, 4)));
    EXPECT_EQ(pressAt.size(), 2u);
    EXPECT_EQ(pressAt.back(), QPoint(3, 4));
}

TEST(XEventPropagation, ListenersMayChangeTheirListWhileFiring)
{
    Probe probe;
    int firstCalls = 0;
    int addedCalls = 0;
    unsigned firstId = 0;
    // firstId is captured by reference because the id exists only once += has returned; by the
    // time the listener runs it is set.
    firstId = probe.listenerMouseRelease += [&](const XMouseEvent&) {
        ++firstCalls;
        // The listener removes itself and adds another during the call. The added one waits for
        // the next firing: the first event gives the counts 1 and 0, the second 1 and 1.
        probe.listenerMouseRelease.remove(firstId);
        probe.listenerMouseRelease += [&](const XMouseEvent&) { ++addedCalls; };
    };
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&probe, &release);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(addedCalls, 0);
    QCoreApplication::sendEvent(&probe, &release);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(addedCalls, 1);
}

TEST(XEventPropagation, ConveniencesOfTheMixIn)
{
    Probe probe;
    // Without mouse tracking Qt sends moves only while a button is held, and listenerMouseMove
    // would stay silent.
    EXPECT_TRUE(probe.testAttribute(Qt::WA_MouseTracking));
    EXPECT_EQ(probe.toString(), "XEventPropagation<Probe>");

    // The last argument leaves no trace in the style sheet, and setXStyle() below replaces the
    // whole sheet instead of adding to it.
    probe.setBorder(QColor(Qt::red), QColor(Qt::blue), 2, "ignored");
    EXPECT_EQ(probe.styleSheet(),
              "background-color:#ff0000; border-color:#0000ff; border-width:2; border-style:solid;");
    probe.setXStyle("color: red;");
    EXPECT_EQ(probe.styleSheet(), "color: red;");

    probe.enableTouchEvents(true);
    EXPECT_TRUE(probe.testAttribute(Qt::WA_AcceptTouchEvents));
    probe.enableTouchEvents(false);
    EXPECT_FALSE(probe.testAttribute(Qt::WA_AcceptTouchEvents));
}

TEST(XEventPropagation, DelayedFocusIsDroppedWithItsWidget)
{
    bool keptFocused = false;
    QEventLoop loop;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit;
    layout->addWidget(first);
    auto* kept = new Probe;
    auto* gone = new Probe;
    kept->setFocusPolicy(Qt::StrongFocus);
    gone->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(kept);
    layout->addWidget(gone);
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(first->hasFocus());

    kept->listenerFocus += [&](bool in) { keptFocused = keptFocused || in; };
    // This widget is deleted while its delayed focus is still pending. That request would fall due
    // after 1 ms, ahead of the 5 ms one of kept, so it has to be dropped without touching the
    // deleted widget.
    gone->setFocusMS(1);
    delete gone;
    kept->setFocusMS(5);

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    kept->listenerFocus += [&](bool in) {
        if (in)
            loop.quit();
    };
    // Ends the loop after 5 seconds if the focus never comes, so a failure shows in the checks
    // below and not as a hang.
    deadline.start(5000);
    loop.exec();
    EXPECT_TRUE(keptFocused);
    EXPECT_TRUE(kept->hasFocus());
}

TEST(XEventPropagation, ListenersAddedFromAnotherThreadWhileEventsArrive)
{
    Probe probe;
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop) {
            // Adds and removes a listener over and over while the main thread fires the same list.
            // The id is needed to remove just this one.
            const unsigned id = probe.listenerMouseMove += [&](const XMouseEvent&) { ++calls; };
            probe.listenerMouseMove.remove(id);
        }
    });
    probe.listenerMouseMove += [&](const XMouseEvent&) { ++calls; };
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    for (int i = 0; i < 2000; ++i)
        QCoreApplication::sendEvent(&probe, &move);
    stop = true;
    worker.join();
    // The listener added on the main thread accounts for one call per event, 2000 in all; the
    // worker's short-lived ones can add more, so only a lower bound holds.
    EXPECT_GE(calls.load(), 2000);
    EXPECT_EQ(probe.listenerMouseMove.size(), 1u);
}

TEST(XEventPropagation, ClearingWithDeleteDestroysTheDispatchers)
{
    // Static because a class declared inside a function cannot use the function's automatic
    // variables.
    static int destroyed = 0;
    struct Counted : ConsumeNone
    {
        ~Counted() override { ++destroyed; }
    };
    Probe probe;
    probe.add_event_dispatcher(new Counted);
    probe.add_event_dispatcher(new Counted);
    // True makes the list delete its dispatchers, so they have to come from new and must not be
    // used or deleted by the caller afterwards.
    probe.clear_event_dispatcher(true);
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(probe.get_event_dispatcher().empty());
}

TEST(XEventPropagationDeath, NullDispatcherEndsTheProgram)
{
    Probe probe;
    // The statement runs in a child process, so its exit with code 1 does not end the test run.
    EXPECT_EXIT(probe.add_event_dispatcher(nullptr), ::testing::ExitedWithCode(1), "");
}
