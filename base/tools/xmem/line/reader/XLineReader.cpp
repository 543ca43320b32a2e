/*
 * Walks a block of memory line by line, copying each line as a C string into one buffer that the
 * reader owns. The block itself is only pointed at, so it must outlive the reader and its copies.
 * setMemory comes first and sets the block, the position and the buffer; nextLine then moves the
 * position until it returns null. A pointer from nextLine holds only until the next call or until
 * the buffer is replaced. all_lines_from_file runs the same loop over a mapped file and collects
 * the lines as strings.
 */
#include <orv/XLineReader.h>

#include "../../QtSizeLimits_p.h"

#include <orv/AbstractMemory.h>
#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/XFileMapper.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace orv {

namespace {
// One byte of text plus the closing zero. With 1, nextLine would copy nothing from a line without
// a line feed and never advance.
constexpr unsigned long long kMinLineLength = 2;
}

XLineReader::XLineReader() = default;

XLineReader::XLineReader(const AbstractMemory& mem, unsigned long long maxLen)
{
    setMemory(&mem, maxLen);
}

// The copy looks at the same block from the same position but gets a buffer of its own; the text
// of the current line is not carried over.
XLineReader::XLineReader(const XLineReader& other)
    : m_start(other.m_start), m_pos(other.m_pos), m_end(other.m_end), m_memory(other.m_memory)
{
    if (other.m_line && !allocLine(other.m_maxLen))
        ORV_FATAL_NULL("pLine == NULL");
}

XLineReader& XLineReader::operator=(const XLineReader& other)
{
    // Without this exit, self-assignment would replace the buffer and lose the line last returned.
    if (this == &other)
        return *this;
    if (other.m_line) {
        // allocLine also sets m_maxLen, so only the block pointers are left to copy below.
        if (!allocLine(other.m_maxLen))
            ORV_FATAL_NULL("pLine == NULL");
    } else {
        delete[] m_line;
        m_line = nullptr;
        m_maxLen = 0;
    }
    m_start = other.m_start;
    m_pos = other.m_pos;
    m_end = other.m_end;
    m_memory = other.m_memory;
    return *this;
}

XLineReader::~XLineReader()
{
    delete[] m_line;
}

// Allocates the new buffer before the old one is freed, so a failure keeps the reader usable.
bool XLineReader::allocLine(unsigned long long sz)
{
    char* fresh = new (std::nothrow) char[sz];
    if (!fresh)
        return false;
    fresh[0] = 0;
    delete[] m_line;
    m_line = fresh;
    m_maxLen = sz;
    return true;
}

void XLineReader::setMemory(const AbstractMemory* mem, unsigned long long maxLen)
{
    if (mem == nullptr)
        ORV_FATAL_NULL("mem == NULL");
    // Too small a length is raised here, whereas setMaxLineLength refuses it.
    if (maxLen < kMinLineLength)
        maxLen = kMinLineLength;
    if (!allocLine(maxLen))
        ORV_FATAL_NULL("pLine == NULL");
    const char* start = mem->mem();
    const unsigned long long len = mem->length();
    if (len > 0 && start == nullptr)
        ORV_FATAL_NULL("pMem == NULL");
    m_memory = mem;
    // An empty block leaves all three pointers null whatever address it reports, so nextLine ends
    // at once and length() is 0.
    m_start = len > 0 ? start : nullptr;
    m_end = len > 0 ? start + len : nullptr;
    m_pos = m_start;
}

// The position is not touched, so the length may change between two lines, but a line pointer
// returned earlier is then no longer valid.
bool XLineReader::setMaxLineLength(unsigned long long sz)
{
    if (sz < kMinLineLength) {
        logError("XLineReader::setMaxLineLength, sz == $", sz);
        return false;
    }
    if (sz == m_maxLen && m_line)
        return true;
    if (!allocLine(sz)) {
        logError("XLineReader::setMaxLineLength, MEMORY PROBLEM, pLine == nullptr");
        return false;
    }
    return true;
}

// Returns the next line without its line end, or null at the end of the block. A line that does
// not fit comes back in pieces over several calls.
const char* XLineReader::nextLine() const
{
    if (m_line == nullptr || m_pos == nullptr || m_pos >= m_end)
        return nullptr;
    const unsigned long long n = static_cast<unsigned long long>(m_end - m_pos);
    // A line feed farther away than maxLen - 1 bytes cuts the line anyway, so look no farther:
    // a long line costs linear time, not quadratic.
    const unsigned long long window = std::min(n, m_maxLen);
    // With m_maxLen 5, "abcd" and its line feed fit the window and fill the buffer exactly with
    // the closing zero. "abcde" has no line feed within 5 bytes, so it comes back as "abcd" and
    // then "e".
    const char* lf = static_cast<const char*>(std::memchr(m_pos, '\n', window));
    if (lf) {
        size_t k = static_cast<size_t>(lf - m_pos);
        // The test for k > 0 keeps lf[-1] from looking back past the start of this line.
        const size_t copy = (k > 0 && lf[-1] == '\r') ? k - 1 : k;
        std::memcpy(m_line, m_pos, copy);
        m_line[copy] = 0;
        m_pos = lf + 1;
        return m_line;
    }
    // Reached by a line that is too long and by a last line without a line feed. One byte of the
    // buffer stays free for the zero.
    const size_t copy = static_cast<size_t>(std::min(n, m_maxLen - 1));
    std::memcpy(m_line, m_pos, copy);
    m_line[copy] = 0;
    m_pos += copy;
    return m_line;
}

void XLineReader::seekHome()
{
    if (m_memory == nullptr) {
        logError("XLineReader::seekHome, memory == nullptr");
        return;
    }
    m_pos = m_start;
}

bool XLineReader::isValid() const
{
    // A block of a single byte does not count as valid here, though nextLine would still read it.
    return m_memory != nullptr && length() > 1;
}

bool XLineReader::isValidPos(unsigned long long pos) const
{
    return m_memory != nullptr && pos < length();
}

unsigned long long XLineReader::length() const
{
    return m_memory ? static_cast<unsigned long long>(m_end - m_start) : 0;
}

const char* XLineReader::getMemory() const
{
    return m_memory ? m_start : nullptr;
}

const char* XLineReader::getMemoryLastPosition() const
{
    // One past the last byte: a bound to compare with, not to read.
    return m_memory ? m_end : nullptr;
}

unsigned long long XLineReader::posMemory() const
{
    return m_memory ? static_cast<unsigned long long>(m_pos - m_start) : 0;
}

// Decodes the half-open range from posStart to posEnd and leaves the reading position alone.
QString XLineReader::midString(unsigned long long posStart, unsigned long long posEnd) const
{
    if (m_memory == nullptr)
        ORV_FATAL_NULL("memory == NULL");
    if (posEnd <= posStart) {
        logError("XLineReader::midString, posEnd <= posStart, $ <= $", posEnd, posStart);
        return QString();
    }
    const unsigned long long len = length();
    // The end is clamped: in a block of 10 bytes, 8 to 20 yields bytes 8 and 9.
    posEnd = std::min(posEnd, len);
    if (posStart >= posEnd)
        return QString();
    // Must come before the cast to int below, which a larger count would not survive.
    if (posEnd - posStart > kMaxStringChars) {
        logError("XLineReader::midString, $ bytes are too many for one string", posEnd - posStart);
        return QString();
    }
    return QString::fromUtf8(m_start + posStart, static_cast<int>(posEnd - posStart));
}

XUTF8_Detector XLineReader::detect_UTF8(unsigned long long len) const
{
    XUTF8_Detector det;
    if (m_memory == nullptr) {
        logError("XLineReader::detect_UTF8, memory == nullptr");
        return det;
    }
    const unsigned long long n = std::min(len, length());
    det.analyze(m_start, n);
    return det;
}

std::vector<QString> XLineReader::all_lines_from_file(const QString& path, unsigned int flags,
                                                      unsigned long long maxLen)
{
    return all_lines_from_file(QFileInfo(path), flags, maxLen);
}

std::vector<QString> XLineReader::all_lines_from_file(const QFileInfo& file, unsigned int flags,
                                                      unsigned long long maxLen)
{
    std::vector<QString> lines;
    const QString path = file.absoluteFilePath();
    if (!isRegularFile(path)) {
        logDebug("XLineReader::all_lines_from_file, problems with '$'", qt::toString(file));
        return lines;
    }
    XFileMapper mapper(path);
    if (!mapper.mapReadOnly()) {
        logDebug("XLineReader::all_lines_from_file, problems with '$'", qt::toString(file));
        return lines;
    }
    // An empty file is a normal result, so it returns no lines and logs nothing.
    if (mapper.length() == 0)
        return lines;
    if (mapper.mem() == nullptr) {
        logDebug("XLineReader::all_lines_from_file, problems with '$'", qt::toString(file));
        return lines;
    }
    XLineReader reader(mapper, maxLen);
    for (;;) {
        const char* line = nullptr;
        // the file may shrink under the mapping; a fault ends the list
        if (!XFileMapper::runGuarded([&reader, &line] { line = reader.nextLine(); }))
            break;
        if (line == nullptr)
            break;
        // nextLine has already removed the CR, so a line holding only CR LF counts as empty too.
        if ((flags & SKIP_EMPTY_LINES) && line[0] == 0)
            continue;
        // Only the very first byte is tested; a '#' after leading blanks does not make the line a
        // comment.
        if ((flags & SKIP_COMMENT_LINES) && line[0] == '#')
            continue;
        // The string is a copy, which is why the list survives the unmapping. A zero byte inside
        // the line ends it early.
        lines.push_back(QString::fromUtf8(line));
    }
    mapper.unMap();
    return lines;
}

} // namespace orv
