#ifndef ORV_DADI_XTEXTBYTES_H
#define ORV_DADI_XTEXTBYTES_H

#include <QString>

#include <cstdint>
#include <vector>

namespace orv {
namespace dadi {

// Byte-level helpers of the content search over UTF-8 text (the file's raw bytes).
class XTextBytes
{
public:
    // Text bytes [begin, end) of one line: the line end (LF, and a CR right before it) excluded.
    struct Range
    {
        long long begin = 0;
        long long end = 0;
    };

    // The line that starts at begin; next is the start of the following line.
    static Range lineFrom(const char* data, long long size, long long begin, long long& next);
    // The line that contains pos, searching back no further than floor.
    static Range lineAround(const char* data, long long size, long long floor, long long pos, long long& next);

    // The sentence of the line that starts at from (before the line's end): up to and with its
    // terminator, or to the line's end. A line of any length is cut one sentence at a time.
    static Range sentenceAt(const char* data, Range line, long long from);
    // The end of the first sentence terminator or line feed at or after from (before end); end
    // when there is none. A sentence of a line ends there, wherever the line begins.
    static long long sentenceBreak(const char* data, long long end, long long from);

    // Word delimiter tests: an ASCII byte, or a 3-byte delimiter ending before / starting at a position.
    static bool isAsciiDelimiter(unsigned char c);
    static bool delimiterEndsAt(const char* data, long long begin, long long pos);
    static bool delimiterStartsAt(const char* data, long long end, long long pos);
    // The occurrence [start, end) is a whole word inside the line [lineBegin, lineEnd).
    static bool isWordAt(const char* data, long long lineBegin, long long lineEnd, long long start, long long end);

    // One UTF-8 step at p (n bytes left, n > 0): bytes consumed, UTF-16 units produced and the code point.
    // Malformed bytes decode one by one as U+FFFD.
    static int step(const unsigned char* p, long long n, int& units, uint32_t& codePoint);
    // Decodes [begin, end) into out with the same steps.
    static void decode(const char* data, long long begin, long long end, QString& out);
};

// Maps UTF-16 positions of a decoded range back to byte offsets; positions must not decrease.
class XUtf16ToBytes
{
public:
    XUtf16ToBytes(const char* data, long long begin, long long end);
    long long byteAt(long long unit);

private:
    const unsigned char* data;
    long long end;
    long long bytePos;
    long long unitPos = 0;
};

} // namespace dadi
} // namespace orv

#endif
