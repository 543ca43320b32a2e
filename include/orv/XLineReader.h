#ifndef ORV_XLINEREADER_H
#define ORV_XLINEREADER_H

#include <orv/base_export.h>
#include <orv/XLineInfo.h>
#include <orv/XUTF8_Detector.h>

#include <QFileInfo>
#include <QString>

#include <vector>

namespace orv {

class AbstractMemory;
class XLineReaderDAPrivate;

// Random access to the lines of a text.
class ORV_BASE_EXPORT XDirectLineAccess
{
public:
    virtual ~XDirectLineAccess() = default;

    virtual QString lineAt(unsigned int index) = 0;
    virtual QString lineAt(const XLineInfo& li) = 0;
    virtual QString paragraphAt(unsigned int index) = 0;
    virtual QString lineAtRamPos(long long pos) = 0;
    virtual XLineInfo lineInfoAtRamPos(long long pos) = 0;
    virtual unsigned long long countLines() const = 0;
    virtual unsigned long long longestLine() const = 0;
    virtual unsigned long long countAllBytes() const = 0;
    virtual QString toString(bool full) = 0;
    virtual QString midString(unsigned long long posStart, unsigned long long posEnd) = 0;
};

// Sequential reader over a memory block: hands out one zero-terminated line after the other.
class ORV_BASE_EXPORT XLineReader
{
public:
    enum Flags : unsigned int {
        SKIP_COMMENT_LINES = 1, // lines starting with '#'
        SKIP_EMPTY_LINES = 2
    };

    XLineReader();
    XLineReader(const AbstractMemory& mem, unsigned long long maxLen);
    XLineReader(const XLineReader& other);
    XLineReader& operator=(const XLineReader& other);
    virtual ~XLineReader();

    // maxLen below 2 is raised to 2. The block is not owned.
    void setMemory(const AbstractMemory* mem, unsigned long long maxLen);
    bool setMaxLineLength(unsigned long long sz);

    const char* nextLine() const;
    void seekHome();

    bool isValid() const;
    bool isValidPos(unsigned long long pos) const;
    unsigned long long length() const;
    unsigned long long getMemorySize() const { return length(); }
    const char* getMemory() const;
    const char* getMemoryLastPosition() const;
    unsigned long long posMemory() const;
    unsigned long long maxLineLength() const { return m_maxLen; }

    // Bytes [posStart, posEnd) decoded from UTF-8; posEnd is clamped to the block.
    QString midString(unsigned long long posStart, unsigned long long posEnd) const;
    XUTF8_Detector detect_UTF8(unsigned long long len) const;

    static std::vector<QString> all_lines_from_file(const QFileInfo& file, unsigned int flags,
                                                    unsigned long long maxLen);
    static std::vector<QString> all_lines_from_file(const QString& path, unsigned int flags, unsigned long long maxLen);

private:
    friend class XLineReaderDAPrivate; // the indexed reader moves the cursor and uses the buffer

    const char* posPointer() const { return m_pos; }
    void setPosPointer(const char* p) const { m_pos = p; }
    char* lineBuffer() const { return m_line; }
    bool allocLine(unsigned long long sz);

    char* m_line = nullptr;
    const char* m_start = nullptr;
    mutable const char* m_pos = nullptr;
    const char* m_end = nullptr;
    const AbstractMemory* m_memory = nullptr;
    unsigned long long m_maxLen = 0;
};

} // namespace orv

#endif
