/*
 * Holds the delimiter sets and decides whether a stretch of text stands as a word, meaning that a
 * delimiter or the edge of the text lies on both sides. One isWord works on QString positions, the
 * other on raw bytes. memSearchWord goes through the hits of memSearch and returns the first one
 * the byte form accepts.
 */
#include <orv/XDelimiter.h>

#include <orv/Log.h>
#include <orv/StringTools.h>

#include <QByteArray>

#include <cstring>

namespace orv {

namespace {

// Each part must end with a zero byte, because fromUtf8 gets no length here.
QString joinUtf8(const std::vector<const char*>& parts)
{
    QString out;
    for (const char* p : parts)
        out += QString::fromUtf8(p);
    return out;
}

} // namespace

const char* XDelimiter::pDelimASCII = " \t{,;:./}()[]@\\+-*/%^#!?<>|&~=\"'`";
const char* XDelimiter::pDelimASCII_Sentence = ".!?";
const QString XDelimiter::sDelimAscii = QString::fromLatin1(XDelimiter::pDelimASCII);
const QString XDelimiter::sDelimAscii_Sentence = QString::fromLatin1(XDelimiter::pDelimASCII_Sentence);
const std::vector<const char*> XDelimiter::arDelimChinese = {
    "\xE3\x80\x82", // U+3002 ideographic full stop
    "\xEF\xBC\x81", // U+FF01 full-width exclamation mark
    "\xEF\xBC\x8E", // U+FF0E full-width full stop
    "\xEF\xBC\x8C", // U+FF0C full-width comma
    "\xEF\xBC\x9F", // U+FF1F full-width question mark
    "\xEF\xBC\x9A", // U+FF1A full-width colon
    "\xE2\x80\xA6", // U+2026 ellipsis
    "\xEF\xBC\x88", // U+FF08 full-width left parenthesis
    "\xEF\xBC\x89", // U+FF09 full-width right parenthesis
    "\xE2\x80\x9D", // U+201D right double quotation mark
    "\xE3\x80\x8A", // U+300A left double angle bracket
    "\xE3\x80\x8B", // U+300B right double angle bracket
    "\xE2\x80\x9C", // U+201C left double quotation mark
    "\xE3\x80\x80", // U+3000 ideographic space
};
const QString XDelimiter::sDelimChinese = joinUtf8(XDelimiter::arDelimChinese);
// Statics in one source file are initialized in the order of their definitions, so this line must
// stay below the two strings it joins. The same holds for sDelimChinese and its table.
const QString XDelimiter::sDelimAll = XDelimiter::sDelimAscii + XDelimiter::sDelimChinese;
const QString XDelimiter::sDelimAll_Sentence = XDelimiter::sDelimAscii_Sentence + XDelimiter::sDelimChinese;

// Both positions are inclusive. In "a big dog" with a space as delimiter, 2 to 4 is a word, but 2
// to 3 isn't because "g" follows. Only the end characters and their neighbours are tested, so a
// delimiter inside the stretch doesn't matter.
bool XDelimiter::isWord(const QString& text, int first, int last, const QString& delimiters)
{
    const int n = text.length();
    if (first < 0 || first >= n || last < 0 || last >= n || delimiters.isEmpty())
        return false;
    if (delimiters.contains(text.at(first)) || delimiters.contains(text.at(last)))
        return false;
    // At the edge of the text the first delimiter stands in for the missing neighbour, so the edge
    // always counts as a boundary.
    const QChar before = first == 0 ? delimiters.at(0) : text.at(first - 1);
    const QChar after = last < n - 1 ? text.at(last + 1) : delimiters.at(0);
    return delimiters.contains(before) && delimiters.contains(after);
}

// word must point into mem, and delimiters must end with a zero byte. A space stands in at the
// edges of the memory, so a word there passes only if delimiters contains a space.
bool XDelimiter::isWord(const char* mem, unsigned long long memSize, const char* word, unsigned long long wordLen,
                        const char* delimiters)
{
    if (!mem) {
        logError("XDelimiter::isWord, pMem == nullptr");
        return false;
    }
    if (!word) {
        logError("XDelimiter::isWord, pWord == nullptr");
        return false;
    }
    if (!delimiters) {
        logError("XDelimiter::isWord, pDelim == nullptr");
        return false;
    }
    // The order matters: the first test keeps word - mem from being negative, the second keeps
    // memSize - wordLen from wrapping. With 10 bytes and a word of 4, the largest allowed offset
    // is 6.
    if (word < mem || wordLen > memSize || static_cast<unsigned long long>(word - mem) > memSize - wordLen) {
        logError("XDelimiter::isWord, range !");
        return false;
    }
    const unsigned long long offset = static_cast<unsigned long long>(word - mem);
    const char before = offset == 0 ? ' ' : word[-1];
    const char after = offset + wordLen < memSize ? word[wordLen] : ' ';
    // strchr also finds the terminating zero, so a zero byte beside the word counts as a
    // delimiter.
    return std::strchr(delimiters, before) != nullptr && std::strchr(delimiters, after) != nullptr;
}

char* memSearchWord(const char* mem, unsigned long long memSize, const QString& word, bool ignoreCase)
{
    if (!mem)
        return nullptr;
    const QByteArray needle = (ignoreCase ? word.toLower() : word).toUtf8();
    const unsigned long long len = static_cast<unsigned long long>(needle.size());
    const char* pos = mem;
    unsigned long long left = memSize;
    for (;;) {
        char* hit = memSearch(pos, left, needle.constData(), len, ignoreCase);
        if (!hit)
            return nullptr;
        // Checks against the full buffer and not pos, so the byte before a hit is still seen after
        // the search has moved on.
        if (XDelimiter::isWord(mem, memSize, hit, len, XDelimiter::pDelimASCII))
            return hit;
        // Moves one byte past the start of the rejected hit, not past its end, so an overlapping
        // match isn't missed. A hit 4 bytes after pos uses up 5.
        const unsigned long long consumed = static_cast<unsigned long long>(hit - pos) + 1;
        pos += consumed;
        left -= consumed;
        if (left < len)
            return nullptr;
    }
}

} // namespace orv
