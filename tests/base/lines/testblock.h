#ifndef TESTBLOCK_H
#define TESTBLOCK_H

#include "common/ExactBlock.h"

#include <orv/AbstractMemory.h>
#include <orv/XByteArray.h>
#include <orv/XLineInfo.h>

#include <QByteArray>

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
    unsigned int lenTotal;
    unsigned int line;
    int wrap;
    bool lf;
};

inline bool operator==(const Rec& r, const orv::XLineInfo& li)
{
    return r.pos == li.posMemory && r.lenBytes == li.lenBytes && r.lenTotal == li.lenTotal
        && r.line == li.lineNumber && r.wrap == li.wrapIndex && r.lf == li.flagLF;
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
    if (!recs.empty() && !recs.back().flagLF)
        return "last record does not end its line";
    return std::string();
}

#endif
