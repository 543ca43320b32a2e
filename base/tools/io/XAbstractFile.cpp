/*
 * Guards a C file stream with a mutex: isOpen, tell and close take the lock themselves, while
 * closeLocked leaves locking to its caller.
 */
#include <orv/XAbstractFile.h>

#include <orv/ErrorHandling.h>

#include <QMutexLocker>

namespace orv {

XAbstractFile::~XAbstractFile() = default;

bool XAbstractFile::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_fp != nullptr;
}

qint64 XAbstractFile::tell()
{
    QMutexLocker lock(&m_mutex);
    if (!m_fp)
        ORV_FATAL_NULL("fp == NULL");
    return qint64(ftello(m_fp));
}

void XAbstractFile::close()
{
    QMutexLocker lock(&m_mutex);
    closeLocked();
}

void XAbstractFile::closeLocked()
{
    if (m_fp) {
        std::fclose(m_fp);
        // Marks the file as closed, so closing twice does nothing.
        m_fp = nullptr;
    }
}

} // namespace orv
