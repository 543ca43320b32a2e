/*
 * Checks the record that describes one line or line piece inside a block, then the static UTF-8
 * helpers of the same class. The records are filled by hand, so their range tests and text form
 * are checked without any reader. The helpers relate UTF-16 positions to UTF-8 byte counts and
 * answer -1 when a request runs past a non-null text.
 */
#include <orv/XLineInfo.h>

#include <gtest/gtest.h>

using orv::XLineInfo;

TEST(LineInfo, RangeAndLengths)
{
    XLineInfo li;
    EXPECT_FALSE(li.isValid());
    EXPECT_EQ(li.wrapIndex, -1);
    li.posMemory = 100;
    li.setLengths(5, 0);
    EXPECT_EQ(li.lenBytes, 5u);
    EXPECT_EQ(li.lenTotal, 5u);
    EXPECT_TRUE(li.isValid());
    EXPECT_TRUE(li.isInRange(100));
    EXPECT_TRUE(li.isInRange(105)); // the end is included
    EXPECT_FALSE(li.isInRange(106));
    EXPECT_EQ(li.getRelPos(99), -1);
    EXPECT_EQ(li.getRelPos(103), 3);
    EXPECT_TRUE(li.containsRange(100, 105));
    EXPECT_FALSE(li.containsRange(99, 105));

    // offsets beyond 4 GiB keep their high bits
    li.posMemory = 0x100000010ull;
    EXPECT_EQ(li.posEnd(), 0x100000015ull);
    EXPECT_TRUE(li.isInRange(0x100000012ull));
    // 0x12 is what 0x100000012 becomes when cut to 32 bits, so a comparison in 32 bits would
    // wrongly accept it.
    EXPECT_FALSE(li.isInRange(0x12ull));
}

TEST(LineInfo, ToString)
{
    XLineInfo li;
    li.posMemory = 1200;
    li.lenBytes = 10;
    li.lenTotal = 12;
    li.lineNumber = 2;
    li.wrapIndex = 0;
    li.flagLF = true;
    // The printed end is posMemory + lenBytes, 1200 + 10 = 1.210, and not 1.212 from lenTotal; a
    // wrapIndex of 0 isn't printed.
    EXPECT_EQ(li.toString(), QStringLiteral("{ [2] 1.200/1.210 => LEN:10,(12), FULL-LINE, LF:true }"));
    li.wrapIndex = 3;
    li.lineNumber = 1234;
    li.flagLF = false;
    EXPECT_EQ(li.toString(), QStringLiteral("{ [1.234/3] 1.200/1.210 => LEN:10,(12), FULL-LINE, LF:false }"));
    li.wrapIndex = -1;
    EXPECT_EQ(li.toString(), QStringLiteral("{ [1.234] 1.200/1.210 => LEN:10,(12), WRAPPED-LINE, LF:false }"));
}

TEST(LineInfo, Utf8Conversions)
{
    const QString s = QString::fromUtf8("aä€");
    EXPECT_EQ(XLineInfo::countBytes(s), 6);
    EXPECT_EQ(XLineInfo::countBytes(QChar(0x20AC)), 3);
    EXPECT_EQ(XLineInfo::get_UTF8_Bytes(QChar(0x00E4)), QByteArray("\xC3\xA4"));

    struct BytesCase
    {
        unsigned int pos, len;
        int expect;
    };
    // The text takes 1 + 2 + 3 bytes: two characters from index 1 give 5, while index 3 or a
    // length that runs past the end gives -1.
    for (const BytesCase& c : {BytesCase{1, 2, 5}, BytesCase{0, 1, 1}, BytesCase{2, 0, 0}, BytesCase{3, 1, -1},
                               BytesCase{2, 2, -1}, BytesCase{0, 3, 6}}) {
        EXPECT_EQ(XLineInfo::get_UTF8_Bytes_CountFromString(s, c.pos, c.len), c.expect) << c.pos << "," << c.len;
    }

    struct CharsCase
    {
        unsigned int bytes;
        int expect;
    };
    for (const CharsCase& c : {CharsCase{3, 2}, CharsCase{6, 3}, CharsCase{0, 0}, CharsCase{7, -1},
                               CharsCase{2, 2} /* cut inside ä: one replacement character */}) {
        EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(s, c.bytes), c.expect) << c.bytes;
    }
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(QString(), 5), 0);
    // Unlike the null string above, this empty view at the end of a non-null text refuses 1 byte
    // with -1.
    const QString base = QStringLiteral("xyz");
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(base.midRef(3), 0), 0);
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(base.midRef(3), 1), -1);
    // The literal is split because a and b are hex digits and would join the \xAC escape.
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes("\xE2\x82\xAC"
                                                       "ab",
                                                       5),
              3);

    EXPECT_EQ(XLineInfo::elidedText(QStringLiteral("abcdefghij"), 0), QStringLiteral("abcdefgh..."));
    EXPECT_EQ(XLineInfo::elidedText(QStringLiteral("abc"), 5), QStringLiteral("abc"));
}

TEST(LineInfoDeath, NullBytesAreFatal)
{
    EXPECT_EXIT(XLineInfo::get_UTF8_Chars_CountFromBytes(static_cast<const char*>(nullptr), 3),
                ::testing::ExitedWithCode(1), "");
}
