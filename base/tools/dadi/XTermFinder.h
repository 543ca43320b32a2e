#ifndef ORV_DADI_XTERMFINDER_H
#define ORV_DADI_XTERMFINDER_H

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

    explicit XTermFinder(const XSymbol& term);

    // Appends the hits in data[0, size) to out; stops after limit hits when limit > 0.
    // scratch holds decoded text when the term needs it.
    void findAll(const char* data, long long size, long long limit, std::vector<Hit>& out, QString& scratch) const;

private:
    void findBytes(const char* data, long long size, long long limit, std::vector<Hit>& out) const;
    void findDecoded(const char* data, long long size, long long limit, std::vector<Hit>& out, QString& line) const;
    bool accept(const char* data, long long size, long long start, long long end) const;
    bool equalsAt(const char* p) const;

    QString text;
    QByteArray pattern;
    QByteArray folded; // ASCII lower case of pattern (case-insensitive ASCII terms)
    bool caseInsensitive;
    bool wholeWord;
    bool asciiPattern = true;
    bool never = false;       // the term can never be a hit (empty, a line feed, or no word possible)
    bool hasCR = false;
    int anchor = 0;           // index of the pattern byte that memchr looks for
};

} // namespace dadi
} // namespace orv

#endif
