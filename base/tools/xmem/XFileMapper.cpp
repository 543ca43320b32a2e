/*
 * Gives access to a file as a memory block through a lazy mapping: the mapRead methods only open
 * the file, and the first mem() maps all of it. From then on the length is fixed until unMap() or
 * resize() drops the mapping. If the file shrinks meanwhile, touching the lost pages raises
 * SIGBUS, so the copying and hashing here run under runGuarded(), which turns that signal into a
 * false return.
 */
#include <orv/XFileMapper.h>

#include "QtSizeLimits_p.h"

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/XByteArray.h>

#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>
#include <new>
#include <unistd.h>

namespace orv {

namespace {

// Points to the jump buffer of the innermost guarded call, or is null outside one. It is per
// thread because a memory fault is delivered to the thread that caused it, which may only jump
// within its own stack.
thread_local sigjmp_buf* t_guardJump = nullptr;
struct sigaction g_previousBus;
std::once_flag g_installOnce;

void busHandler(int sig, siginfo_t* info, void* context)
{
    if (t_guardJump)
        siglongjmp(*t_guardJump, 1);
    // Not a guarded read: hand the fault on.
    if (g_previousBus.sa_flags & SA_SIGINFO) {
        // SA_SIGINFO tells which of the two handler fields is in use, and the two take different
        // arguments.
        if (g_previousBus.sa_sigaction) {
            g_previousBus.sa_sigaction(sig, info, context);
            return;
        }
    } else if (g_previousBus.sa_handler != SIG_DFL && g_previousBus.sa_handler != SIG_IGN) {
        g_previousBus.sa_handler(sig);
        return;
    }
    // The default action ends the process when the faulting read runs again.
    signal(SIGBUS, SIG_DFL);
}

void installBusHandler()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = busHandler;
    // SA_NODEFER keeps SIGBUS unblocked while the handler runs, which may leave by a jump instead
    // of returning.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &g_previousBus);
}

} // namespace

// Runs work and returns false if it was cut short by SIGBUS. The jump skips the rest of work
// without running destructors, so work should hold no locks or owning objects while it reads the
// memory.
bool XFileMapper::runGuarded(const std::function<void()>& work)
{
    std::call_once(g_installOnce, installBusHandler);
    sigjmp_buf jump;
    // Remembering the outer buffer lets guarded calls nest. It is volatile so that its value is
    // still reliable after the jump.
    sigjmp_buf* volatile previous = t_guardJump;
    // Returns 0 on the direct call and 1 when busHandler() jumps back. The second argument saves
    // the signal mask so that the jump restores it.
    if (sigsetjmp(jump, 1) != 0) {
        t_guardJump = previous;
        return false;
    }
    t_guardJump = &jump;
    try {
        work();
    } catch (...) {
        // an exception (no memory for the work's results) leaves the guard like a return
        t_guardJump = previous;
        throw;
    }
    t_guardJump = previous;
    return true;
}

// After a false return the target may be partly filled, so its contents must be dropped.
bool XFileMapper::copyGuarded(void* target, const void* source, size_t count)
{
    return runGuarded([&] { std::memcpy(target, source, count); });
}

XFileMapper::XFileMapper()
{
    if (isDebug())
        logDebug("XFileMapper::XFileMapper");
}

XFileMapper::XFileMapper(const QString& fileName, QObject*) : m_file(fileName)
{
    if (isDebug())
        logDebug("XFileMapper::XFileMapper, sFilename:'$'", fileName);
}

XFileMapper::XFileMapper(const QFileInfo& info, QObject*) : m_file(info.absoluteFilePath())
{
    if (isDebug())
        logDebug("XFileMapper::XFileMapper, fi:'$'", qt::toString(info));
}

XFileMapper::~XFileMapper()
{
    if (m_map)
        unMap();
    if (isDebug())
        logDebug("XFileMapper::~XFileMapper");
}

void XFileMapper::setFileName(const QString& name)
{
    m_file.setFileName(name);
}

QString XFileMapper::fileName() const
{
    return m_file.fileName();
}

bool XFileMapper::isFileName(const QString& name) const
{
    return m_file.fileName() == name;
}

// Only opens the file, so true does not yet mean that it could be mapped; mem() shows that.
bool XFileMapper::mapReadOnly()
{
    if (m_map) {
        logError("XFileMapper::mapReadOnly, already mapped !");
        return false;
    }
    return m_file.open(QIODevice::ReadOnly);
}

// Takes over the descriptor in every case: it is closed when refused or when opening fails, and
// otherwise closed together with m_file.
bool XFileMapper::mapReadOnly(int fd)
{
    if (m_map || m_file.isOpen()) {
        logError("XFileMapper::mapReadOnly, already mapped !");
        ::close(fd);
        return false;
    }
    if (m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

bool XFileMapper::mapReadWrite()
{
    if (m_map) {
        logError("XFileMapper::mapReadWrite, already mapped !");
        return false;
    }
    return m_file.open(QIODevice::ReadWrite);
}

char* XFileMapper::mapNow() const
{
    if (isDebug())
        logDebug("XFileMapper::mem");
    if (m_map)
        return reinterpret_cast<char*>(m_map);
    if (!m_file.isOpen()) {
        logError("XFileMapper::mem, forgot to call 'mapReadOnly' ?");
        return nullptr;
    }
    // An empty file cannot be mapped, so it gives nullptr without a log line.
    const qint64 size = m_file.size();
    if (size <= 0)
        return nullptr;
    uchar* p = m_file.map(0, size, QFileDevice::NoOptions);
    if (!p)
        return nullptr;
    m_map = p;
    m_mappedLength = quint64(size);
    return reinterpret_cast<char*>(m_map);
}

const char* XFileMapper::mem() const
{
    return mapNow();
}

char* XFileMapper::mem()
{
    return mapNow();
}

// Before mapping this is the file's current size; afterwards it is the mapped length, even if the
// file has grown or shrunk since.
quint64 XFileMapper::length() const
{
    if (m_map)
        return m_mappedLength;
    const qint64 size = m_file.size();
    return size > 0 ? quint64(size) : 0;
}

// Does not map by itself, so mem() must have succeeded before. For 10 mapped bytes it points at
// offset 9.
const char* XFileMapper::lastChar() const
{
    if (!m_map) {
        logError("XFileMapper::lastChar, pMap == nullptr");
        return nullptr;
    }
    if (m_mappedLength == 0) {
        logError("XFileMapper::lastChar, size() == 0");
        return nullptr;
    }
    return reinterpret_cast<const char*>(m_map) + m_mappedLength - 1;
}

// Pointers obtained from mem() earlier are dead after this call. The file stays open, so the next
// mem() maps it at its new size.
bool XFileMapper::resize(quint64 size)
{
    if (m_map) {
        // the mapping keeps its length: remap after the size changed
        m_file.unmap(m_map);
        m_map = nullptr;
        m_mappedLength = 0;
    }
    return m_file.resize(qint64(size));
}

// Also closes the file, so it has to be opened again with one of the mapRead methods before mem()
// works.
bool XFileMapper::unMap()
{
    if (!m_map) {
        logError("XFileMapper::mapReadyOnly, was NOT mapped !");
        return false;
    }
    if (isDebug())
        logDebug("XFileMapper::mapReadyOnly, unMap !");
    m_file.unmap(m_map);
    m_map = nullptr;
    m_mappedLength = 0;
    m_file.close();
    return true;
}

// Needs an existing mapping. The bytes are copied, so the result stays usable after unMap().
XByteArray XFileMapper::createByteArray() const
{
    if (!m_map) {
        logError("XFileMapper::createByteArray, NOT mapped - call");
        return XByteArray();
    }
    if (m_mappedLength > kMaxByteArrayBytes) {
        logError("XFileMapper::createByteArray, file '$' of $ bytes is too large for a byte array", m_file.fileName(),
                 m_mappedLength);
        return XByteArray();
    }
    XByteArray result;
    try {
        result = XByteArray(int(m_mappedLength), '\0');
    } catch (const std::bad_alloc&) {
        logError("XFileMapper::createByteArray, file '$' of $ bytes does not fit into memory", m_file.fileName(),
                 m_mappedLength);
        return XByteArray();
    }
    if (!copyGuarded(result.data(), m_map, m_mappedLength)) {
        logError("XFileMapper::createByteArray, file '$' shrank while mapped", m_file.fileName());
        return XByteArray();
    }
    return result;
}

MD5 XFileMapper::createMD5() const
{
    // Without a mapping the base version takes over, which logs the reason and returns a default
    // MD5.
    if (!mapNow() || m_mappedLength == 0)
        return AbstractMemory::createMD5();
    MD5 md5;
    const char* p = reinterpret_cast<const char*>(m_map);
    const quint64 n = m_mappedLength;
    const bool ok = runGuarded([&md5, p, n] {
        for (quint64 done = 0; done < n;) {
            const quint64 step = qMin<quint64>(n - done, 1u << 20);
            md5.update(p + done, unsigned(step));
            done += step;
        }
    });
    // A fault leaves md5 with only part of the file hashed, so it is marked invalid instead of
    // being finalized.
    if (!ok) {
        logError("XFileMapper::createMD5, file '$' shrank while mapped", m_file.fileName());
        md5.setInvalid();
        return md5;
    }
    return md5.finalize();
}

} // namespace orv
