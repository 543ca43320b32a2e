#ifndef ORV_TESTS_PROCESS_UNTIL_H
#define ORV_TESTS_PROCESS_UNTIL_H

// what callers of a wait use along with it
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace orvtest {

// What the wait does with the deleteLater() calls made outside an event loop (a test's own code
// runs outside one): an event loop would run them, processEvents() does not.
enum class PostedDeletes {
    Keep, // left for later
    Run   // run as the wait goes (a window closed with WA_DeleteOnClose goes away)
};

// Delivers posted events until done() holds or the deadline passes; whether done() holds at the end.
// The bound is wall time, not a number of rounds: a loaded machine may start pool threads late.
// At the deadline one more round is delivered: a process the machine held still past it finds
// its due timers there.
// Without an application object no events are delivered and the wait only polls done().
bool processUntil(const std::function<bool()>& done, int timeoutMs = 30000,
                  PostedDeletes deletes = PostedDeletes::Keep);

} // namespace orvtest

#endif
