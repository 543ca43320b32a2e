/*
 * Produces random text lines from a Params description, using the Mersenne Twister base class as
 * its source of randomness. Params selects line and word length, language and the sets of
 * delimiters and sentence endings; the static helpers shorten and show the lines.
 */
#ifndef ORV_XTESTLINEGENERATOR_H
#define ORV_XTESTLINEGENERATOR_H

#include <orv/base_export.h>
#include <orv/MersenneTwister.h>

#include <QString>
#include <QStringRef>

#include <vector>

namespace orv {

// Lines of made-up text of a fixed length, for exercising readers, viewer and search.
class ORV_BASE_EXPORT XLineGenerator : public MersenneTwister
{
public:
    enum LANG { ASCII = 0, CHINESE_SMALL = 1, CHINESE_FULL = 2, GREEK = 3 };

    // The wrapping struct keeps the enumerators apart: LANG already puts ASCII into the class
    // scope, and a second unscoped ASCII there would not compile.
    struct WORD_DELIMITER
    {
        enum WordDelim { SPACE_ONLY = 0, ASCII = 1, CHINESE = 2, EXTENDED = 3 };
    };
    struct SENTENCE_ENDING
    {
        enum SE { ASCII = 0, CHINESE = 1, EXTENDED = 2 };
    };

    struct ORV_BASE_EXPORT Params
    {
        unsigned int lineLen = 80;
        unsigned int wordLen = 12;
        bool uppercase = true;
        bool sequence = true;
        LANG lang = ASCII;
        WORD_DELIMITER::WordDelim wordDelimiter = WORD_DELIMITER::SPACE_ONLY;
        SENTENCE_ENDING::SE sentenceEnding = SENTENCE_ENDING::ASCII;

        QString toString() const;
    };

    static const QString sWordDelimiterSpaceOnly;
    static const QString sWordDelimiterASCII;
    static const QString sWordDelimiterChin;
    static const QString sWordDelimiterExt;
    static const QString sLineEndingASCII;
    static const QString sLineEndingChin;
    static const QString sLineEndingExt;

    // The generator's output is fixed by its seed, so a clock seed gives up repeatable lines.
    explicit XLineGenerator(bool seedFromClock);

    void iniRandom();
    QString genLine(const Params& p) const;
    std::vector<QString> genLines(unsigned int n, const Params& p);

    // A QStringRef does not own its text, so the string behind the result has to outlive it, as
    // the static constants above do.
    static QStringRef getWordDelimiter(WORD_DELIMITER::WordDelim d);
    static QStringRef getSentenceEnding(SENTENCE_ENDING::SE e);
    static QString langToString(LANG lang);

    static QString elidedLine(const QString& s, unsigned int left, unsigned int right);
    static void showLines(const std::vector<QString>& lines, unsigned int first, unsigned int last, unsigned int left,
                          unsigned int right);
    static void showLines(unsigned int indent, const std::vector<QString>& lines, unsigned int first, unsigned int last,
                          unsigned int left, unsigned int right);

private:
    QChar randChar(const QStringRef& r) const;
    QChar randChar(const QString& s) const;
    unsigned int drawWordLength(unsigned int wordLen) const;
};

} // namespace orv

#endif
