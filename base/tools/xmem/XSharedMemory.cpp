/*
 * Copies data between process memory and a QSharedMemory segment. The copying methods hold the
 * segment's lock through a scoped XLockerSharedMem and give up with false or an empty array if it
 * cannot be taken. writeCreateMem makes a new segment sized to its source, while writeMem, readMem
 * and createByteArray need one that is already attached. mem() and length() take no lock.
 */
#include <orv/XSharedMemory.h>

#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/XByteArray.h>

#include <cstring>

namespace orv {

namespace {
const unsigned int LEVEL_DEST = 0x1000;
}

XSharedMemory::XSharedMemory()
{
    if (isDebug())
        logDebug("XSharedMemory::XSharedMemory");
}

XSharedMemory::XSharedMemory(const QString& key, QObject* parent) : QSharedMemory(key, parent)
{
    if (isDebug())
        logDebug("XSharedMemory::XSharedMemory, key:'$'", key);
}

XSharedMemory::~XSharedMemory()
{
    if (isAttached()) {
        if (isDebug())
            logAtLevel(LEVEL_DEST, 0, "XSharedMemory::~XSharedMemory, detach");
        detach();
    } else if (isDebug()) {
        logAtLevel(LEVEL_DEST, 0, "XSharedMemory::~XSharedMemory");
    }
}

const char* XSharedMemory::mem() const
{
    // Null while nothing is attached. Callers that share the segment with other processes must
    // hold the lock while they use the pointer.
    return static_cast<const char*>(QSharedMemory::constData());
}
char* XSharedMemory::mem()
{
    return static_cast<char*>(QSharedMemory::data());
}
quint64 XSharedMemory::length() const
{
    return quint64(QSharedMemory::size());
}

XByteArray XSharedMemory::createByteArray() const
{
    if (!isAttached() || error() != QSharedMemory::NoError) {
        logError("XSharedMemory::createByteArray, not attached !");
        return XByteArray();
    }
    // Locking is not const in QSharedMemory, so the const is cast away for the locker alone; the
    // segment's bytes are only read.
    XSharedMemory* self = const_cast<XSharedMemory*>(this);
    XLockerSharedMem locker(*self);
    if (!locker.isLocked())
        return XByteArray();
    return XByteArray(static_cast<const char*>(constData()), size());
}

bool XSharedMemory::createMem(unsigned int size, QSharedMemory::AccessMode mode)
{
    return QSharedMemory::create(int(size), mode);
}

bool XSharedMemory::writeCreateMem(AbstractMemory& source)
{
    const quint32 n = quint32(source.length() & 0xFFFFFFFFu);
    // QSharedMemory refuses to create a segment of zero bytes, so this case ends before the call.
    if (n == 0)
        return false;
    // This fails if a segment with the same key already exists; it does not attach to that one.
    if (!QSharedMemory::create(int(n), QSharedMemory::ReadWrite)) {
        logError("XSharedMemory::writeCreateMem, cannot create_growable shared memory $ bytes, err:$",
                 format1000((long long)n), errorString());
        return false;
    }
    XLockerSharedMem locker(*this);
    if (!locker.isLocked())
        return false;
    std::memcpy(data(), source.mem(), n);
    logInfo("XSharedMemory::writeCreateMem, size is now:$", size());
    return true;
}

bool XSharedMemory::writeMem(AbstractMemory& source)
{
    if (!isAttached()) {
        logError("XSharedMemory::writeMem, NOT ATTACHED !");
        return false;
    }
    const quint64 n = source.length();
    // A source smaller than the segment is accepted: 100 bytes written to a segment of 4096
    // replace the first 100 and leave the other 3996 as they were.
    if (n > quint64(size())) {
        logError("XSharedMemory::writeMem, xmem.size() > sharedMem.Size(), $ > $", n, size());
        return false;
    }
    XLockerSharedMem locker(*this);
    if (!locker.isLocked())
        return false;
    if (n)
        std::memcpy(data(), source.mem(), size_t(n));
    return true;
}

bool XSharedMemory::readMem(AbstractMemory& destination)
{
    if (!isAttached()) {
        logError("XSharedMemory::readMem, NOT ATTACHED !, size:$", size());
        return false;
    }
    logDebug("XSharedMemory::readMem, size:$", size());
    XLockerSharedMem locker(*this);
    if (!locker.isLocked())
        return false;
    const void* p = constData();
    if (!p) {
        logError("XSharedMemory::readMem, pData == nullptr !");
        return false;
    }
    // The whole segment is copied, not just the part last written. The system may also have made
    // it larger than the size asked for in create.
    return destination.setMem(p, quint64(size()));
}

QString XSharedMemory::toString() const
{
    QString s = isAttached() ? QStringLiteral("attached, size:") + format1000(size()) : QStringLiteral("not attached");
    if (error() != QSharedMemory::NoError)
        s += QStringLiteral(", ") + errorString();
    return s;
}

// QSharedMemory does not count nested locks, so two lockers must not overlap on one object: the
// inner one's unlock would end the lock for both. Users have to check isLocked() before they touch
// the memory.
XLockerSharedMem::XLockerSharedMem(XSharedMemory& memory) : m_memory(memory)
{
    m_locked = m_memory.lock();
    if (!m_locked)
        logWarning(4, "XLockerSharedMem::XLockerSharedMem - locker problems, err:$", m_memory.errorString());
}

XLockerSharedMem::~XLockerSharedMem()
{
    // Unlocks only what this object locked, so a failed constructor leaves nothing to undo here.
    if (m_locked && !m_memory.unlock())
        logWarning(4, "XLockerSharedMem::~XLockerSharedMem - un-locker problems, err:$", m_memory.errorString());
}

} // namespace orv
