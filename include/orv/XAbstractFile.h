#ifndef ORV_XABSTRACTFILE_H
#define ORV_XABSTRACTFILE_H

#include <orv/base_export.h>

#include <QMutex>
#include <QString>
#include <cstdio>

namespace orv {

// A buffered C file with its name and a mutex guarding the handle.
class ORV_BASE_EXPORT XAbstractFile
{
public:
    XAbstractFile() = default;
    XAbstractFile(const XAbstractFile&) = delete;
    XAbstractFile& operator=(const XAbstractFile&) = delete;

    virtual bool open(const QString& path) = 0;
    virtual bool isOpen() const;
    virtual qint64 tell();
    virtual void close();

    QString getFileName() const { return m_name; }

protected:
    ~XAbstractFile();
    void closeLocked();

    FILE* m_fp = nullptr;
    QString m_name;
    mutable QMutex m_mutex;
};

} // namespace orv

#endif
