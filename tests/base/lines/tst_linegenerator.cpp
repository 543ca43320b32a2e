/*
 * Checks the text that XLineGenerator makes: its fixed letter sequence, the characters allowed for
 * a language, line lengths down to zero, repeatability and the shared delimiter tables. The
 * generators are all built with false, and FixedSeedRepeats expects two of them to give the same
 * lines. Where a character may vary, the tests look it up in a table or range instead of comparing
 * exact text.
 */
#include <orv/XTestLineGenerator.h>

#include <gtest/gtest.h>

using orv::XLineGenerator;

TEST(LineGenerator, SequenceWithShortWords)
{
    XLineGenerator gen(false);
    XLineGenerator::Params p;
    // Nine fixed characters and one sentence ending fill the ten. Each call starts again at A, so
    // only the ending may differ between rounds.
    p.lineLen = 10;
    p.wordLen = 2;
    for (int i = 0; i < 20; ++i) {
        const QString line = gen.genLine(p);
        ASSERT_EQ(line.left(9), QStringLiteral("AB C D EF"));
        EXPECT_TRUE(XLineGenerator::sLineEndingASCII.contains(line.at(9))) << line.toStdString();
    }
}

TEST(LineGenerator, LettersStayInTheirRange)
{
    struct Case
    {
        XLineGenerator::LANG lang;
        bool upper;
        ushort lo, hi;
    };
    // The Greek bounds run from capital alpha to small omega, so that row accepts either case.
    const Case cases[] = {{XLineGenerator::ASCII, true, 'A', 'Z'},
                          {XLineGenerator::ASCII, false, 'a', 'z'},
                          {XLineGenerator::GREEK, true, 0x0391, 0x03C9},
                          {XLineGenerator::CHINESE_SMALL, true, 0x4F00, 0x520F},
                          {XLineGenerator::CHINESE_FULL, true, 0x4E00, 0x9FFF}};
    XLineGenerator gen(false);
    for (const Case& c : cases) {
        for (bool sequence : {false, true}) {
            XLineGenerator::Params p;
            p.lang = c.lang;
            p.uppercase = c.upper;
            p.sequence = sequence;
            p.wordDelimiter = XLineGenerator::WORD_DELIMITER::EXTENDED;
            p.sentenceEnding = XLineGenerator::SENTENCE_ENDING::EXTENDED;
            const QString line = gen.genLine(p);
            // 80 is the default lineLen. Index 79 holds the sentence ending, so the loop below
            // stops before it.
            ASSERT_EQ(line.size(), 80);
            for (int i = 0; i < 79; ++i) {
                const ushort u = line.at(i).unicode();
                const bool letter = u >= c.lo && u <= c.hi;
                // The extended delimiters are accepted in sequence mode only; otherwise a plain
                // space is the one delimiter allowed, although p asks for EXTENDED in both modes.
                const bool delim =
                    sequence ? XLineGenerator::sWordDelimiterExt.contains(line.at(i)) : line.at(i) == QLatin1Char(' ');
                ASSERT_TRUE(letter || delim) << int(c.lang) << " pos " << i << " " << u;
            }
            EXPECT_TRUE(XLineGenerator::sLineEndingExt.contains(line.at(79)));
        }
    }
}

TEST(LineGenerator, ShortLinesAndOddWordLengths)
{
    XLineGenerator gen(false);
    XLineGenerator::Params p;
    // With room for one character, the sentence ending takes it and no letter is left.
    p.lineLen = 1;
    const QString one = gen.genLine(p);
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(XLineGenerator::sLineEndingASCII.contains(one.at(0)));
    p.lineLen = 0;
    EXPECT_TRUE(gen.genLine(p).isEmpty());
    p.lineLen = 30;
    p.wordLen = 1; // would divide by zero; acts as 2
    EXPECT_EQ(gen.genLine(p).size(), 30);
}

TEST(LineGenerator, FixedSeedRepeats)
{
    XLineGenerator a(false), b(false);
    XLineGenerator::Params p;
    // In sequence mode lines start alike, so the check below that neighbouring lines differ would
    // mean little.
    p.sequence = false;
    EXPECT_EQ(a.genLines(5, p), b.genLines(5, p));
    const std::vector<QString> lines = a.genLines(3, p);
    EXPECT_NE(lines[0], lines[1]);
}

TEST(LineGenerator, TextsAndTables)
{
    EXPECT_EQ(XLineGenerator::Params().toString(),
              QStringLiteral("lineLen:80, wordLen:12, uppercase:true, sequence:true, lang:ASCII, "));
    EXPECT_EQ(XLineGenerator::elidedLine(QStringLiteral("abcdefghij"), 3, 2), QStringLiteral("abc...ij"));
    // Five characters are just 3 + 2, so nothing is left out and no dots appear.
    EXPECT_EQ(XLineGenerator::elidedLine(QStringLiteral("abcde"), 3, 2), QStringLiteral("abcde"));
    EXPECT_EQ(XLineGenerator::sWordDelimiterASCII.size(), 27);
    EXPECT_EQ(XLineGenerator::sWordDelimiterExt.size(), 35);
    EXPECT_EQ(XLineGenerator::sLineEndingExt.size(), 7);
    EXPECT_EQ(XLineGenerator::getWordDelimiter(XLineGenerator::WORD_DELIMITER::CHINESE).toString(),
              XLineGenerator::sWordDelimiterChin);
    EXPECT_EQ(XLineGenerator::getSentenceEnding(XLineGenerator::SENTENCE_ENDING::EXTENDED).toString(),
              XLineGenerator::sLineEndingExt);
    EXPECT_EQ(XLineGenerator::langToString(static_cast<XLineGenerator::LANG>(9)), QStringLiteral("ASCII"));
}
