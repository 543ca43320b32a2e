#ifndef ORV_DADI_XTERMFINDER_H
#define ORV_DADI_XTERMFINDER_H

#include "XBytesFinder.h"
#include "XTextBytes.h"

#include <orv/dadi/XSymbol.h>

#include <QByteArray>
#include <QString>

#include <vector>

namespace orv {
namespace dadi {

// All occurrences of one search term in a file's bytes, overlapping ones included,
// in file order. A hit never crosses a line end.
class XTermFinder
{
public:
    struct Hit
    {
        long long start;
        long long end;
    };

    // A character outside ASCII whose case folding is an ASCII character.
    struct FoldToAscii
    {
        unsigned char folded; // the ASCII character it folds to
        QByteArray utf8;
    };

    explicit XTermFinder(const XSymbol& term);

    // Appends the hits in data[0, size) to out; stops after limit hits when limit > 0.
    // scratch holds decoded text when the term needs it.
    void findAll(const char* data, long long size, long long limit, std::vector<Hit>& out, QString& scratch) const;
    // The number of hits in data[0, size) that start at from or later, none of them kept.
    long long countFrom(const char* data, long long size, long long from, QString& scratch) const;

    // The byte strings one of which every hit contains: each with its own case rule (an
    // ASCII-case-insensitive needle folds ASCII letters only). Empty when the term can never
    // be a hit; false when no such list is known (a case-insensitive term with other letters).
    bool needles(std::vector<XBytesFinder>& out) const;

    // The characters outside ASCII whose case folding is an ASCII character.
    static const std::vector<FoldToAscii>& foldsToAscii();

private:
    // Finders of the UTF-8 of foldsToAscii(), in the same order.
    static const std::vector<XBytesFinder>& foldFinders();
    // True when the character of foldsToAscii()[k] may stand for a byte of the term.
    bool foldsIntoTerm(size_t k) const;

    void findBytes(const char* data, long long size, long long limit, std::vector<Hit>& out) const;
    // The number of byte-pattern hits in data[0, size) that start at from or later.
    long long countBytes(const char* data, long long size, long long from) const;
    // The same for a pattern of one byte.
    long long countByte(const char* data, long long size, long long from) const;
    void findDecoded(const char* data, long long size, long long limit, std::vector<Hit>& out, QString& line) const;
    // The hits in window (a part of the line lineRange) that start in [acceptFrom, acceptBefore);
    // false when the limit was reached.
    bool findInWindow(const char* data, XTextBytes::Range lineRange, XTextBytes::Range window, long long acceptFrom,
                      long long acceptBefore, long long limit, long long& found, std::vector<Hit>& out,
                      QString& line) const;
    bool accept(const char* data, long long size, long long start, long long end) const;

    QString text;
    QByteArray pattern;
    XBytesFinder bytes; // the pattern, ASCII letters folded for case-insensitive terms
    bool caseInsensitive;
    bool wholeWord;
    bool asciiPattern = true;
    bool never = false; // the term can never be a hit (empty, a line feed, or no word possible)
    bool hasCR = false;
};

} // namespace dadi
} // namespace orv

#endif
