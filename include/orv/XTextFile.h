#ifndef ORV_XTEXTFILE_H
#define ORV_XTEXTFILE_H

#include <orv/base_export.h>

#include <QString>

#include <cstdio>

namespace orv {

// Writes UTF-8 text lines into a file; makes fresh temporary files.
class ORV_BASE_EXPORT XFile
{
public:
    enum MODE : unsigned int { MODE_NONE = 0, MODE_READ = 1, MODE_WRITE = 2 };

    XFile(const QString& path, MODE mode);
    virtual ~XFile();

    XFile(const XFile&) = delete;
    XFile& operator=(const XFile&) = delete;

    bool is_valid() const { return m_fp != nullptr; }
    explicit operator bool() const { return is_valid(); }
    MODE mode() const { return m_mode; }

    bool write(const QString& text, bool newline);
    bool write_cstring(const char* text);
    bool write_random_line(unsigned int length, unsigned int count, bool numbered);

    // Creates a new empty file (exclusive, mode 0600) named by length random upper-case
    // letters in the temporary folder and returns its path; empty on failure.
    static QString createTmpFileName(unsigned int length, bool txt);

private:
    FILE* m_fp = nullptr;
    QString m_fileName;
    MODE m_mode = MODE_NONE;
};

} // namespace orv

#endif
