/*
 * Writes raw values and text to a file that replaces its target only when the writing is
 * committed. The order is open(), any number of writes, then commit() or close(). The typed
 * writers all end in write(const char*, quint64), which takes the mutex that also guards the file,
 * its name and the error flag. A failed write or commit drops the file and sets the flag, and
 * open() clears it again.
 */
#include <orv/XFileWriter.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/SaveFile.h>

#include <QMutexLocker>
#include <QSaveFile>

#include <cerrno>

namespace orv {

FileWriter::FileWriter() = default;

FileWriter::~FileWriter()
{
    // only commit() puts the file in place: a writer left early drops what it wrote
    discard();
}

bool FileWriter::open(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    m_name = path;
    m_error = false;
    // A second open() gives up the earlier file: its target keeps the old content.
    if (m_file)
        m_file->cancelWriting();
    m_file.reset(new QSaveFile(path));
    if (!m_file->open(QIODevice::WriteOnly)) {
        // Logging and reset() may change errno, so it is kept aside and put back for the caller.
        const int e = errno;
        logError("FileWriter::open, file problems - cannot open '$'", m_name);
        m_file.reset();
        errno = e;
        return false;
    }
    return true;
}

bool FileWriter::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_file != nullptr;
}

qint64 FileWriter::tell()
{
    QMutexLocker lock(&m_mutex);
    if (!m_file)
        ORV_FATAL_NULL("fp == NULL");
    return m_file->pos();
}

// The caller must hold m_mutex, as this method does not lock. It drops the file, so later writes
// return at once, and it hands errno back unchanged.
void FileWriter::failLocked(const char* what, const QString& reason)
{
    const int e = errno;
    logError("FileWriter::$, problems writing '$', err:$", what, m_name, reason);
    m_error = true;
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
    errno = e;
}

void FileWriter::write(const char* data, quint64 count)
{
    QMutexLocker lock(&m_mutex);
    if (!m_file && m_error)
        return; // the failure is already recorded
    if (!m_file)
        ORV_FATAL_NULL("fp == NULL");
    if (!data)
        ORV_FATAL_NULL("values == NULL");
    if (count == 0)
        return;
    // Cleared first, so that a value left by some earlier call is not reported as the reason for a
    // short write.
    errno = 0;
    const qint64 written = m_file->write(data, qint64(count));
    // a short write sets no error on the device: errno tells why
    if (written != qint64(count))
        failLocked("write", errno != 0 ? qt_error_string(errno) : m_file->errorString());
}

void FileWriter::write(const QByteArray& data)
{
    write(data.constData(), quint64(data.size()));
}

bool FileWriter::commit()
{
    QMutexLocker lock(&m_mutex);
    if (!m_file)
        return !m_error && !m_name.isEmpty();
    QString reason;
    if (!commitSaveFile(*m_file, &reason)) {
        failLocked("commit", reason);
        return false;
    }
    m_file.reset();
    return !m_error;
}

void FileWriter::close()
{
    commit();
}

void FileWriter::discard()
{
    QMutexLocker lock(&m_mutex);
    if (m_file) {
        // After cancelWriting(), commit() throws the temporary file away and leaves the target
        // alone.
        m_file->cancelWriting();
        m_file->commit();
        m_file.reset();
    }
}

// Writes neither a length nor an end mark, so a reader must know where the text stops.
void FileWriter::writeString(const QString& text)
{
    write(text.toLatin1());
}

// Writes the eight bytes as they lie in memory, so the file's byte order is that of the machine.
// The other number writers do the same: writeInt(1) gives 01 00 00 00 on a little-endian one.
void FileWriter::writeLONG(qint64 value)
{
    write(reinterpret_cast<const char*>(&value), sizeof(value));
}
void FileWriter::writeUINT(unsigned int value)
{
    write(reinterpret_cast<const char*>(&value), sizeof(value));
}

void FileWriter::writeBool(bool value)
{
    const char c = value ? 1 : 0;
    write(&c, 1);
}

void FileWriter::writeChar(char value)
{
    write(&value, 1);
}
void FileWriter::writeShort(short value)
{
    write(reinterpret_cast<const char*>(&value), sizeof(value));
}
void FileWriter::writeInt(int value)
{
    write(reinterpret_cast<const char*>(&value), sizeof(value));
}
void FileWriter::writeFloat(float value)
{
    write(reinterpret_cast<const char*>(&value), sizeof(value));
}
void FileWriter::writeDouble(double value)
{
    write(reinterpret_cast<const char*>(&value), sizeof(value));
}

void FileWriter::writeLineAscii(const QString& text)
{
    QByteArray bytes = text.toLatin1();
    bytes.append('\n');
    write(bytes);
}

} // namespace orv
