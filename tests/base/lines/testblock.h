/*
 * Gives the line index tests their expected records and the checks to hold a reader's index
 * against. referenceIndex works the records out with a plain search for each line feed, and
 * expectIndex compares them one by one with what the reader built. indexProblem needs no expected
 * records: it walks an index once and returns the first broken rule as text, empty when there is
 * none.
 */
#ifndef TESTBLOCK_H
#define TESTBLOCK_H

#include "common/ExactBlock.h"

#include <orv/AbstractMemory.h>
#include <orv/XByteArray.h>
#include <orv/XLineInfo.h>

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using orvtest::ExactBlock;

// (posMemory, lenBytes, lenTotal, lineNumber, wrapIndex, flagLF)
struct Rec
{
    unsigned long long pos;
    unsigned int lenBytes;
    // Distance to the next record: the text plus its line end, which lenBytes leaves out.
    unsigned int lenTotal;
    unsigned int line;
    int wrap;
    bool lf;
};

inline bool operator==(const Rec& r, const orv::XLineInfo& li)
{
    return r.pos == li.posMemory && r.lenBytes == li.lenBytes && r.lenTotal == li.lenTotal && r.line == li.lineNumber
           && r.wrap == li.wrapIndex && r.lf == li.flagLF;
}

// Index invariants: tiling from 0 to the block end, line numbers step by 0 or 1 after a line end,
// pieces numbered 0, 1, ... within a line.
inline std::string indexProblem(const std::vector<orv::XLineInfo>& recs, unsigned long long size,
                                unsigned long long maxLen)
{
    unsigned long long pos = 0;
    unsigned int line = 0;
    int wrap = 0;
    for (size_t i = 0; i < recs.size(); ++i) {
        const orv::XLineInfo& li = recs[i];
        const std::string at = " at record " + std::to_string(i);
        if (li.posMemory != pos)
            return "gap or overlap" + at;
        if (li.lenTotal == 0 || li.lenBytes > li.lenTotal)
            return "bad lengths" + at;
        // Only the text counts against the limit; a line end may take lenTotal past it.
        if (li.lenBytes > maxLen)
            return "record longer than the maximal length" + at;
        if (li.lineNumber != line)
            return "line number step" + at;
        if (li.wrapIndex != wrap)
            return "piece number" + at;
        if (!li.flagLF && li.lenBytes != li.lenTotal)
            return "piece with line end" + at;
        pos += li.lenTotal;
        if (li.flagLF) {
            ++line;
            wrap = 0;
        } else {
            ++wrap;
        }
    }
    if (pos != size)
        return "records end at " + std::to_string(pos) + ", block has " + std::to_string(size);
    // Holds without a final line feed too: flagLF marks the last piece of a line, and the end of
    // the block ends a line.
    if (!recs.empty() && !recs.back().flagLF)
        return "last record does not end its line";
    return std::string();
}

// The index of a block of 'x', CR and LF only: a line of k bytes before its LF (CR included) is
// one record when k <= maxLen, otherwise it is cut into maxLen-byte pieces (no delimiters).
inline std::vector<Rec> referenceIndex(const std::string& bytes, unsigned long long maxLen)
{
    // A cut of 0 would add empty pieces without end, as pos would never move.
    const unsigned long long L = std::max(maxLen, 2ull);
    std::vector<Rec> out;
    unsigned long long pos = 0;
    unsigned int line = 0;
    int piece = 0;
    while (pos < bytes.size()) {
        const size_t lf = bytes.find('\n', pos);
        const bool hasLF = lf != std::string::npos;
        const unsigned long long k = (hasLF ? lf : bytes.size()) - pos;
        // With L = 4, five x and CR LF give k = 6: first the piece {0, 4, 4}, then k = 2 and the
        // record {4, 1, 3}, piece 1 of the same line.
        if (k <= L) {
            const bool cr = k > 0 && bytes[pos + k - 1] == '\r';
            const unsigned int total = static_cast<unsigned int>(hasLF ? k + 1 : k);
            out.push_back({pos, static_cast<unsigned int>(cr ? k - 1 : k), total, line, piece, true});
            pos += total;
            ++line;
            piece = 0;
        } else {
            out.push_back({pos, static_cast<unsigned int>(L), static_cast<unsigned int>(L), line, piece, false});
            pos += L;
            ++piece;
        }
    }
    return out;
}

// k counts the CR: line(3, true) is two x, CR and LF. With crlf, k must be at least 1, or k - 1
// wraps round to a huge length.
inline std::string line(size_t k, bool crlf)
{
    return crlf ? std::string(k - 1, 'x') + "\r\n" : std::string(k, 'x') + "\n";
}

inline void expectIndex(const std::vector<orv::XLineInfo>& got, const std::vector<Rec>& want)
{
    // Checked first because the loop indexes want by the size of got. A failed ASSERT leaves this
    // helper only; the calling test runs on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_TRUE(want[i] == got[i]) << "record " << i << ": " << got[i].toString().toStdString();
}

#endif
