#ifndef ORV_DADI_XREGEXSYNTAX_H
#define ORV_DADI_XREGEXSYNTAX_H

#include <orv/base_export.h>

#include <QString>

#include <vector>

namespace orv {
namespace dadi {

// One item of a regular expression as the engine reads it (PCRE2 syntax). Comments, "\Q...\E"
// and, in extended mode, white space and "#" comments give no items of their own: a quoted
// text gives one Char per character.
struct XRegexItem
{
    enum Kind {
        Char,      // a character standing for itself (ch)
        Escape,    // a backslash sequence that is no character: a class, an assertion, a reference (ch: its letter)
        Class,     // a bracket class
        Open,      // "(" of a group (group says which)
        Close,     // ")"
        Or,        // "|"
        Count,     // "*", "+", "?" or "{n,m}", with a following "?" or "+"
        LineStart, // "^"
        LineEnd,   // "$"
        Any,       // "."
        Options,   // "(?letters)": changes the options of the rest of its group
        Verb,      // "(*NAME...)"
        Call,      // a call of a group or the pattern: "(?1)", "(?R)", "(?&n)", "\g<1>"
    };
    // groups
    enum Group : char {
        Plain = 0,
        NonCapturing = ':',
        BranchReset = '|',
        Atomic = '>',
        Ahead = '=',
        NotAhead = '!',
        Behind = 'L',
        NotBehind = 'N',
        Named = 'n',
        WithOptions = 'o', // "(?letters:"
        Condition = 'C',
    };

    Kind kind = Char;
    int begin = 0; // the item's text in the pattern
    int end = 0;
    uint ch = 0;             // Char: the code point; Escape: the letter after the backslash
    char group = Plain;      // Open
    int other = -1;          // Open: the index of its Close; Close: of its Open
    int minimum = 0;         // Count: the least number of repeats
    bool possessive = false; // Count
    bool caseless = false;   // Char: letters of either case match it
    QString letters;         // Options, and Open of WithOptions: the letters
};

// Reads pattern p into items; false when it holds something not read with certainty (the items
// read so far are then not to be used).
ORV_BASE_EXPORT bool readRegex(const QString& p, std::vector<XRegexItem>& items);

} // namespace dadi
} // namespace orv

#endif
