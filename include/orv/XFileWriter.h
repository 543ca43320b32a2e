#ifndef ORV_XFILEWRITER_H
#define ORV_XFILEWRITER_H

#include <orv/base_export.h>
#include <orv/AbstractMemory.h>
#include <orv/XAbstractFile.h>

#include <QByteArray>
#include <QString>
#include <memory>

class QSaveFile;

namespace orv {

// Writes raw values in host byte order, byte arrays and ASCII lines.
// The data go to a temporary file beside the target; commit() or close() puts it in place only when
// every write succeeded, so a failed save leaves the old file as it was. A writer destroyed before
// that drops its temporary file and leaves the target untouched.
class ORV_BASE_EXPORT FileWriter : public XAbstractFile, public AbstractWriter
{
public:
    FileWriter();
    ~FileWriter() override;

    bool open(const QString& path) override;
    bool isOpen() const override;
    qint64 tell() override;
    // Commits the file (see commit); the result is kept in hasError().
    void close() override;
    // Flushes, syncs and checks the temporary file, then renames it over the target; false on any
    // failure so far, and the target stays as it was.
    bool commit();
    // Drops the temporary file, leaving the target untouched.
    void discard();
    bool hasError() const { return m_error; }

    void write(const char* data, quint64 count) override;
    void write(const QByteArray& data);
    void writeString(const QString& text) override;
    void writeLONG(qint64 value) override;
    void writeUINT(unsigned int value) override;
    void writeBool(bool value) override;

    void writeChar(char value);
    void writeShort(short value);
    void writeInt(int value);
    void writeFloat(float value);
    void writeDouble(double value);
    void writeLineAscii(const QString& text);

private:
    void failLocked(const char* what, const QString& reason);

    std::unique_ptr<QSaveFile> m_file;
    bool m_error = false;
};

} // namespace orv

#endif
