// Line index over random bytes and random maximal line lengths: the records must tile the
// block, line numbers step by 0 or 1, and no byte past the block may be read (the block is an
// exactly sized heap copy, so the address sanitizer sees any over-read).
#include "FuzzCheck.h"
#include "../tests/common/ExactBlock.h"

#include <orv/AbstractMemory.h>
#include <orv/XByteArray.h>
#include <orv/XLineReader.h>
#include <orv/XLineReaderDA.h>
#include <orv/XUTF8_Detector.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using orvtest::ExactBlock;

// Rebuilds the expected offset and line number from the record lengths and LF flags alone, then
// holds each record and the raw bytes against them.
void checkIndex(orv::XLineReaderDA& reader, const char* bytes, unsigned long long size, unsigned long long maxLen)
{
    const std::vector<orv::XLineInfo>& recs = reader.lineInfos();
    // A maximal length of 0 or 1 is expected to cut like 2.
    const unsigned long long cut = maxLen < 2 ? 2 : maxLen;
    unsigned long long pos = 0;
    unsigned long long lines = 0;
    bool lineOpen = false; // a piece without LF came before
    for (size_t i = 0; i < recs.size(); ++i) {
        const orv::XLineInfo& li = recs[i];
        CHECK(li.posMemory == pos, li.posMemory, pos);
        CHECK(li.lenTotal >= 1, i, li.lenTotal);
        CHECK(li.lenBytes <= li.lenTotal, li.lenBytes, li.lenTotal);
        CHECK(li.posMemory + li.lenTotal <= size, li.posMemory + li.lenTotal, size);
        CHECK(li.lineNumber == lines, li.lineNumber, lines);
        // The flag marks the end of a line, which may also be the end of the block: "ab" without
        // LF must still give a closing record, with lenTotal 2 and nothing stripped.
        if (li.flagLF) {
            CHECK(li.lenBytes <= cut, li.lenBytes, cut);
            CHECK(std::memchr(bytes + li.posMemory, '\n', li.lenBytes) == nullptr, i, li.lenBytes);
            const unsigned long long extra = li.lenTotal - li.lenBytes;
            const unsigned long long endPos = li.posMemory + li.lenTotal;
            if (endPos < size || bytes[endPos - 1] == '\n')
                CHECK(bytes[endPos - 1] == '\n', i, endPos);
            // 0 for a last line without LF, 1 for LF, 2 for CR LF.
            CHECK(extra <= 2, i, extra);
            if (extra == 2)
                CHECK(bytes[li.posMemory + li.lenBytes] == '\r', i, extra);
            ++lines;
            lineOpen = false;
        } else {
            CHECK(li.lenBytes == li.lenTotal, li.lenBytes, li.lenTotal);
            CHECK(li.lenBytes <= cut, li.lenBytes, cut);
            // Strictly less, because a cut piece needs a later record to close its line.
            CHECK(li.posMemory + li.lenTotal < size, li.posMemory + li.lenTotal, size);
            lineOpen = true;
        }
        // A line cut into three pieces counts 0, 1, 2; the record after a closing one starts at 0
        // again.
        const int expectWrap = (i == 0 || recs[i - 1].flagLF) ? 0 : recs[i - 1].wrapIndex + 1;
        CHECK(li.wrapIndex == expectWrap, static_cast<unsigned long long>(li.wrapIndex),
              static_cast<unsigned long long>(expectWrap));
        CHECK(reader.file_to_screen(static_cast<unsigned int>(i)) == static_cast<int>(li.lineNumber), i, li.lineNumber);
        const orv::XLineInfo found = reader.lineInfoAtRamPos(static_cast<long long>(li.posMemory));
        CHECK(found.isInRange(li.posMemory), found.posMemory, li.posMemory);
        // The results are dropped: these two calls are here for the reads they make.
        reader.lineAt(static_cast<unsigned int>(i));
        reader.cStringAt(li);
        pos += li.lenTotal;
    }
    CHECK(!lineOpen, recs.size(), size);
    CHECK(pos == size, pos, size);
    unsigned long long lfCount = 0;
    for (unsigned long long i = 0; i < size; ++i)
        lfCount += bytes[i] == '\n';
    // An unterminated tail counts as a line: "a\nb" gives 2, "a\n" gives 1, an empty block 0.
    const unsigned long long expectLines = lfCount + ((size > 0 && bytes[size - 1] != '\n') ? 1 : 0);
    CHECK(lines == expectLines, lines, expectLines);
}

// Runs the forward reader to its end; the position must grow with every line, so there can be no
// more lines than bytes and the loop ends.
void checkSequentialReader(const ExactBlock& block, unsigned long long maxLen)
{
    orv::XLineReader reader(block, maxLen);
    const unsigned long long cut = maxLen < 2 ? 2 : maxLen;
    unsigned long long calls = 0;
    unsigned long long before = reader.posMemory();
    while (const char* line = reader.nextLine()) {
        // An upper bound only, since strlen stops early at a zero byte inside the line.
        CHECK(std::strlen(line) <= cut - 1, std::strlen(line), cut);
        CHECK(reader.posMemory() > before, reader.posMemory(), before);
        before = reader.posMemory();
        CHECK(++calls <= block.length(), calls, block.length());
    }
    CHECK(reader.posMemory() == block.length(), reader.posMemory(), block.length());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // Range 0..511: the lowest bit of the second byte adds 256, so bytes 5 and 1 give 261.
    const unsigned long long maxLen = data[0] + 256ull * (data[1] & 1);
    ExactBlock block(data + 2, size - 2);

    orv::XLineReaderDA reader(block, maxLen, true);
    checkIndex(reader, block.mem(), block.length(), maxLen);

    // a second build with another length starts again from the first byte
    const unsigned long long other = (maxLen * 7 + 3) % 300;
    reader.re_load(other);
    // After a reload with 0 or 1 the earlier length is expected to stay in force: maxLen 171 gives
    // (1197 + 3) % 300 = 0, so the index is checked against 171 again.
    checkIndex(reader, block.mem(), block.length(), other < 2 ? maxLen : other);

    checkSequentialReader(block, maxLen);

    orv::XUTF8_Detector det;
    det.analyze(block.mem(), block.length());
    // A character takes at least one byte, so the count cannot exceed the block length.
    CHECK(det.count_detected_characters() <= block.length(), det.count_detected_characters(), block.length());
    return 0;
}
