#ifndef ORV_XFILEMAPPER_H
#define ORV_XFILEMAPPER_H

#include <orv/base_export.h>
#include <orv/AbstractMemory.h>

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <functional>

namespace orv {

// A file on disk seen as a memory block through a memory mapping.
// The length is fixed when the file is mapped. Another process may truncate the file while it is
// mapped; reads of the mapping that may run into the missing part go through runGuarded.
class ORV_BASE_EXPORT XFileMapper : public AbstractMemory
{
public:
    XFileMapper();
    explicit XFileMapper(const QString& fileName, QObject* parent = nullptr);
    explicit XFileMapper(const QFileInfo& info, QObject* parent = nullptr);
    XFileMapper(const XFileMapper&) = delete;
    XFileMapper& operator=(const XFileMapper&) = delete;
    ~XFileMapper() override;

    void setFileName(const QString& name);
    QString fileName() const;
    bool isFileName(const QString& name) const;

    bool mapReadOnly();
    bool mapReadWrite();
    // Like mapReadOnly on a file already open for reading: the mapper takes fd and closes it.
    // The file name stays whatever setFileName gave (for messages).
    bool mapReadOnly(int fd);
    // The descriptor of the open file, -1 when none is open.
    int handle() const { return m_file.handle(); }
    const char* mem() const override;
    char* mem() override;
    // The mapped length while mapped, else the file's current size.
    quint64 length() const override;
    XByteArray createByteArray() const override;
    // Invalid digest when the file shrank under the mapping.
    MD5 createMD5() const override;

    bool isMapped() const { return m_map != nullptr; }
    const char* lastChar() const;
    bool resize(quint64 size);
    bool unMap();

    // Runs work with a guard against SIGBUS from reading a mapping whose file shrank.
    // Returns false when the guard caught such a fault (work was cut short), else true.
    // Work must not own objects with destructors or start threads across the faulting read: a
    // fault jumps out of it without unwinding. An exception thrown by work passes through.
    static bool runGuarded(const std::function<void()>& work);
    // memcpy under the guard.
    static bool copyGuarded(void* target, const void* source, size_t count);

private:
    char* mapNow() const;

    mutable QFile m_file;
    mutable unsigned char* m_map = nullptr;
    mutable quint64 m_mappedLength = 0;
};

} // namespace orv

#endif
