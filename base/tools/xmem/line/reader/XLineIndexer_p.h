#ifndef ORV_XLINEINDEXER_P_H
#define ORV_XLINEINDEXER_P_H

#include <orv/XLineInfo.h>

#include <cstddef>
#include <vector>

namespace orv {

// The cursor of a line index build over [start, end).
struct LineIndexCursor
{
    const char* start = nullptr;
    unsigned long long base = 0; // block offset of start
    const char* pos = nullptr;
    const char* end = nullptr;
    unsigned long long maxLen = 2; // bytes per record before a line is cut
    unsigned int lineCounter = 0;
    unsigned int pieceCounter = 0;
    bool utf8Wrap = false; // a piece ended after a three-byte delimiter
};

namespace lineindex {

// Largest cut length whose records still fit the 32-bit length fields.
constexpr unsigned long long kMaxCut = 0xFFFFFFFEull;

// True for a byte below 0x20 other than backspace, tab, LF and CR in the first 1024 bytes.
bool looksBinary(const char* start, unsigned long long len);

// One record from the cursor; false at the end of the block.
bool nextRecord(LineIndexCursor& cur, XLineInfo& li, bool wrap);

// Records from the cursor to the end of the block, appended to out.
void buildIndex(LineIndexCursor& cur, bool wrap, std::vector<XLineInfo>& out);

// The same over a file mapping, read slice by slice under XFileMapper's fault guard, each
// slice's pages mapped ahead of its scan. False when the file shrank under the mapping: the
// index and the cursor then end before the slice that faulted.
bool buildIndexMapped(LineIndexCursor& cur, bool wrap, std::vector<XLineInfo>& out);

// The same index read from a file descriptor through a buffer instead of a mapping: the bytes
// [fromOffset, fileLen) are indexed as if cur were over a mapping of the file. Copying into a
// small buffer is faster than faulting in mapped pages, and a file cut short cannot fault.
// A large file is read ahead on a second thread while the records are built.
// cur.maxLen must not exceed kMaxBufferedCut. Returns false when the file ended early;
// endOffset is where the build stopped.
constexpr unsigned long long kMaxBufferedCut = 1u << 20;
bool buildIndexFromFile(int fd, unsigned long long fileLen, unsigned long long fromOffset, LineIndexCursor& cur,
                        bool wrap, std::vector<XLineInfo>& out, unsigned long long& endOffset);

// The same build split into parts on several threads, for a whole file of at least
// kParallelIndexBytes from a fresh cursor and an empty out, when the environment variable
// ORV_LINE_INDEX_THREADS asks for more than one thread; false (nothing done) otherwise.
// complete is false when the file ended early.
constexpr unsigned long long kParallelIndexBytes = 32ull << 20;
constexpr unsigned int kMaxIndexThreads = 8;
bool buildIndexFromFileParallel(int fd, unsigned long long fileLen, LineIndexCursor& cur, bool wrap,
                                std::vector<XLineInfo>& out, unsigned long long& endOffset, bool& complete);

// pread until count bytes are in or the file ends; the number of bytes read.
size_t readFileAt(int fd, char* buf, size_t count, unsigned long long offset);

// True when the first 1024 bytes of the file look binary; false also when they cannot be read.
bool fileLooksBinary(int fd, unsigned long long fileLen);

bool isAsciiDelimiter(unsigned char b);
bool isCjkDelimiter(const unsigned char* p); // three bytes

} // namespace lineindex
} // namespace orv

#endif
