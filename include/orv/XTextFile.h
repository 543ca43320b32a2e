#ifndef ORV_XTEXTFILE_H
#define ORV_XTEXTFILE_H

#include <orv/base_export.h>

#include <QString>

#include <memory>

class QSaveFile;

namespace orv {

// Writes UTF-8 text lines into a file; makes fresh temporary files.
// The text goes to a temporary file beside the target; close() puts it in place once all of it is on
// disk. A failed write or close leaves the old file as it was, and so does an object destroyed
// without close().
class ORV_BASE_EXPORT XFile
{
public:
    enum MODE : unsigned int { MODE_NONE = 0, MODE_READ = 1, MODE_WRITE = 2 };

    XFile(const QString& path, MODE mode);
    virtual ~XFile();

    XFile(const XFile&) = delete;
    XFile& operator=(const XFile&) = delete;

    bool is_valid() const { return m_file != nullptr; }
    explicit operator bool() const { return is_valid(); }
    MODE mode() const { return m_mode; }

    bool write(const QString& text, bool newline);
    bool write_cstring(const char* text);
    bool write_random_line(unsigned int length, unsigned int count, bool numbered);
    // Flushes, syncs and checks the text, then replaces the target with it; false (and why, when
    // given) on any failure of a write or of the close, and the target stays as it was. The object
    // is not valid afterwards.
    bool close(QString* why = nullptr);

    // Creates a new empty file (exclusive, mode 0600) named by length random upper-case
    // letters in the temporary folder and returns its path; empty on failure.
    static QString createTmpFileName(unsigned int length, bool txt);

private:
    bool put(const QByteArray& bytes);

    std::unique_ptr<QSaveFile> m_file;
    QString m_fileName;
    MODE m_mode = MODE_NONE;
};

} // namespace orv

#endif
