#include <orv/QuitSignals.h>

#include <orv/Log.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orv {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// written by the handler, read in the event loop's thread
int pipeFds[2] = {-1, -1};
// set by the first signal: the quit it asks for is under way
volatile sig_atomic_t signalSeen = 0;

struct State
{
    std::function<void(int)> onSignal;
    // owned by the application object
    QPointer<QSocketNotifier> notifier;
    std::array<struct sigaction, kSignals.size()> previous{};
};

State& state()
{
    static State s;
    return s;
}

// only async-signal-safe calls: one byte into the pipe, errno kept; a second signal while the
// first one's quit is pending ends the process at once, by the signal's default action
void onSignalRaised(int sig)
{
    if (signalSeen) {
        struct sigaction fallback;
        std::memset(&fallback, 0, sizeof(fallback));
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(sig, &fallback, nullptr);
        // delivered once the handler returns
        ::raise(sig);
        return;
    }
    signalSeen = 1;
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    if (pipeFds[1] >= 0) {
        const ssize_t written = ::write(pipeFds[1], &byte, 1);
        (void)written; // a full pipe already holds a signal that ends the program
    }
    errno = saved;
}

void readPending()
{
    unsigned char bytes[16];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], bytes, sizeof(bytes));
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n; ++i) {
            logInfo("QuitSignals, signal $ received", static_cast<int>(bytes[i]));
            // copied: the function may install another one
            const std::function<void(int)> fn = state().onSignal;
            if (fn)
                fn(bytes[i]);
        }
    }
}

void closePipe()
{
    for (int& fd : pipeFds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace

bool QuitSignals::install(std::function<void(int)> onSignal)
{
    State& s = state();
    if (pipeFds[0] >= 0) {
        s.onSignal = std::move(onSignal);
        return true;
    }
    if (!QCoreApplication::instance())
        return false;
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        logError("QuitSignals::install, no pipe: $", QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = &onSignalRaised;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        if (::sigaction(kSignals[i], &action, &s.previous[i]) != 0) {
            logError("QuitSignals::install, signal $: $", kSignals[i], QString::fromLocal8Bit(std::strerror(errno)));
            for (size_t j = 0; j < i; ++j)
                ::sigaction(kSignals[j], &s.previous[j], nullptr);
            closePipe();
            return false;
        }
    }
    signalSeen = 0;
    s.onSignal = std::move(onSignal);
    s.notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(s.notifier, &QSocketNotifier::activated, s.notifier, [] { readPending(); });
    return true;
}

void QuitSignals::uninstall()
{
    State& s = state();
    if (pipeFds[0] < 0)
        return;
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &s.previous[i], nullptr);
    delete s.notifier;
    s.notifier = nullptr;
    s.onSignal = nullptr;
    closePipe();
    signalSeen = 0;
}

bool QuitSignals::isInstalled()
{
    return pipeFds[0] >= 0 && state().notifier;
}

} // namespace orv
