#ifndef ORV_XDELIMITER_H
#define ORV_XDELIMITER_H

#include <orv/base_export.h>

#include <QString>

#include <vector>

namespace orv {

// The word and sentence delimiter sets and the whole-word test.
struct ORV_BASE_EXPORT XDelimiter
{
    static const char* pDelimASCII;
    static const char* pDelimASCII_Sentence;
    static const QString sDelimAscii;
    static const QString sDelimAscii_Sentence;
    static const std::vector<const char*> arDelimChinese;
    static const QString sDelimChinese;
    static const QString sDelimAll;
    static const QString sDelimAll_Sentence;

    // text[first..last] (both inclusive) is a whole word.
    static bool isWord(const QString& text, int first, int last, const QString& delimiters);
    // word points into mem; wordLen bytes form the candidate.
    static bool isWord(const char* mem, unsigned long long memSize, const char* word, unsigned long long wordLen,
                       const char* delimiters);
};

// The first whole-word occurrence of word in the block, or null.
ORV_BASE_EXPORT char* memSearchWord(const char* mem, unsigned long long memSize, const QString& word, bool ignoreCase);

} // namespace orv

#endif
