/*
 * Joins Qt's shared memory to the memory-block interface, so a segment visible to several
 * processes can be used wherever an AbstractMemory is expected. Content moves between the segment
 * and another block through writeMem and readMem, and XLockerSharedMem ties the segment's lock to
 * a scope.
 */
#ifndef ORV_XSHAREDMEMORY_H
#define ORV_XSHAREDMEMORY_H

#include <orv/base_export.h>
#include <orv/AbstractMemory.h>

#include <QSharedMemory>
#include <QString>

namespace orv {

// A named shared-memory segment seen as a memory block.
class ORV_BASE_EXPORT XSharedMemory : public QSharedMemory, public AbstractMemory
{
public:
    XSharedMemory();
    explicit XSharedMemory(const QString& key, QObject* parent = nullptr);
    ~XSharedMemory() override;

    const char* mem() const override;
    char* mem() override;
    quint64 length() const override;
    XByteArray createByteArray() const override;

    bool createMem(unsigned int size, QSharedMemory::AccessMode mode);
    bool writeCreateMem(AbstractMemory& source);
    bool writeMem(AbstractMemory& source);
    bool readMem(AbstractMemory& destination);
    using AbstractMemory::toString;
    QString toString() const;
};

// Scoped lock of a shared-memory segment.
class ORV_BASE_EXPORT XLockerSharedMem
{
public:
    explicit XLockerSharedMem(XSharedMemory& memory);
    ~XLockerSharedMem();
    XLockerSharedMem(const XLockerSharedMem&) = delete;
    XLockerSharedMem& operator=(const XLockerSharedMem&) = delete;

    // Locking can fail, so check this before touching the segment.
    bool isLocked() const { return m_locked; }

private:
    // Held by reference: the segment object must outlive the locker.
    XSharedMemory& m_memory;
    bool m_locked = false;
};

} // namespace orv

#endif
