// ThreadSanitizer does not see into Qt's own library, which is not instrumented: a hand-over
// through QMutex, QWaitCondition or QSemaphore looks like a race. In a ThreadSanitizer build
// this library takes the place of their entry points, calls Qt's own and tells the sanitizer
// about the acquire and release (a posted event is acquired by the kernel's notify). Other
// builds get nothing from this file.
#if defined(__SANITIZE_THREAD__)

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <orv/TsanHooks.h>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Qt's own definition of a symbol this library also defines.
template <typename F>
F qtOwn(const char* mangled)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, mangled));
}

char g_poolRunsEnded = 0;
char g_poolHandOver = 0;

// The function wrapped so that the pool thread acquires what the starting thread released
// before it runs it, and tells the end of its run (acquired by waitForDone). The release comes
// after the wrapper is built and on an address of its own: the pool thread reads the wrapper's
// captures, so it must acquire before it touches them.
std::function<void()> handedOver(std::function<void()>&& function)
{
    auto handed = std::make_shared<std::function<void()>>(std::move(function));
    std::function<void()> run = [handed] {
        __tsan_acquire(&g_poolHandOver);
        (*handed)();
        orv::tsanPoolRunEnded();
    };
    __tsan_release(&g_poolHandOver);
    return run;
}

} // namespace

void* orv::tsanPoolRunsEnded()
{
    return &g_poolRunsEnded;
}

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto own = qtOwn<void (*)(QMutex*)>("_ZN6QMutex4lockEv");
    own(this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto own = qtOwn<bool (*)(QMutex*, int)>("_ZN6QMutex7tryLockEi");
    const bool locked = own(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QMutex::unlock() noexcept
{
    static const auto own = qtOwn<void (*)(QMutex*)>("_ZN6QMutex6unlockEv");
    __tsan_release(this);
    own(this);
}

void QBasicMutex::lockInternal() QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto own = qtOwn<void (*)(QBasicMutex*)>("_ZN11QBasicMutex12lockInternalEv");
    own(this);
    __tsan_acquire(this);
}

bool QBasicMutex::lockInternal(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto own = qtOwn<bool (*)(QBasicMutex*, int)>("_ZN11QBasicMutex12lockInternalEi");
    const bool locked = own(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QBasicMutex::unlockInternal() noexcept
{
    static const auto own = qtOwn<void (*)(QBasicMutex*)>("_ZN11QBasicMutex14unlockInternalEv");
    __tsan_release(this);
    own(this);
}

bool QWaitCondition::wait(QMutex* lockedMutex, QDeadlineTimer deadline)
{
    static const auto own =
        qtOwn<bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer)>("_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    __tsan_release(lockedMutex);
    const bool woken = own(this, lockedMutex, deadline);
    __tsan_acquire(lockedMutex);
    return woken;
}

bool QWaitCondition::wait(QMutex* lockedMutex, unsigned long time)
{
    static const auto own =
        qtOwn<bool (*)(QWaitCondition*, QMutex*, unsigned long)>("_ZN14QWaitCondition4waitEP6QMutexm");
    __tsan_release(lockedMutex);
    const bool woken = own(this, lockedMutex, time);
    __tsan_acquire(lockedMutex);
    return woken;
}

// The receiving thread acquires the event in the application's notify.
void QCoreApplication::postEvent(QObject* receiver, QEvent* event, int priority)
{
    static const auto own =
        qtOwn<void (*)(QObject*, QEvent*, int)>("_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    __tsan_release(event);
    own(receiver, event, priority);
}

// A pool thread acquires its runnable when it starts it (orv::tsanAcquire in run).
void QThreadPool::start(QRunnable* runnable, int priority)
{
    static const auto own = qtOwn<void (*)(QThreadPool*, QRunnable*, int)>("_ZN11QThreadPool5startEP9QRunnablei");
    __tsan_release(runnable);
    own(this, runnable, priority);
}

bool QThreadPool::tryStart(QRunnable* runnable)
{
    static const auto own = qtOwn<bool (*)(QThreadPool*, QRunnable*)>("_ZN11QThreadPool8tryStartEP9QRunnable");
    __tsan_release(runnable);
    return own(this, runnable);
}

bool QThreadPool::tryStart(std::function<void()> functionToRun)
{
    static const auto own =
        qtOwn<bool (*)(QThreadPool*, std::function<void()>)>("_ZN11QThreadPool8tryStartESt8functionIFvvEE");
    return own(this, handedOver(std::move(functionToRun)));
}

void QThreadPool::start(std::function<void()> functionToRun, int priority)
{
    static const auto own =
        qtOwn<void (*)(QThreadPool*, std::function<void()>, int)>("_ZN11QThreadPool5startESt8functionIFvvEEi");
    own(this, handedOver(std::move(functionToRun)), priority);
}

// Every run that ended told so (our runnables and the functions above).
bool QThreadPool::waitForDone(int msecs)
{
    static const auto own = qtOwn<bool (*)(QThreadPool*, int)>("_ZN11QThreadPool11waitForDoneEi");
    const bool done = own(this, msecs);
    if (done)
        orv::tsanAcquire(orv::tsanPoolRunsEnded());
    return done;
}

// The started thread acquires its object at the start of its run (orv::tsanAcquire) and
// releases it at its end; a wait that saw the end acquires it.
void QThread::start(Priority priority)
{
    static const auto own = qtOwn<void (*)(QThread*, Priority)>("_ZN7QThread5startENS_8PriorityE");
    __tsan_release(this);
    own(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    static const auto own = qtOwn<bool (*)(QThread*, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = own(this, deadline);
    if (ended)
        __tsan_acquire(this);
    return ended;
}

bool QThread::wait(unsigned long time)
{
    static const auto own = qtOwn<bool (*)(QThread*, unsigned long)>("_ZN7QThread4waitEm");
    const bool ended = own(this, time);
    if (ended)
        __tsan_acquire(this);
    return ended;
}

void QSemaphore::acquire(int n)
{
    static const auto own = qtOwn<void (*)(QSemaphore*, int)>("_ZN10QSemaphore7acquireEi");
    own(this, n);
    __tsan_acquire(this);
}

bool QSemaphore::tryAcquire(int n)
{
    static const auto own = qtOwn<bool (*)(QSemaphore*, int)>("_ZN10QSemaphore10tryAcquireEi");
    const bool taken = own(this, n);
    if (taken)
        __tsan_acquire(this);
    return taken;
}

bool QSemaphore::tryAcquire(int n, int timeout)
{
    static const auto own = qtOwn<bool (*)(QSemaphore*, int, int)>("_ZN10QSemaphore10tryAcquireEii");
    const bool taken = own(this, n, timeout);
    if (taken)
        __tsan_acquire(this);
    return taken;
}

void QSemaphore::release(int n)
{
    static const auto own = qtOwn<void (*)(QSemaphore*, int)>("_ZN10QSemaphore7releaseEi");
    __tsan_release(this);
    own(this, n);
}

#endif
