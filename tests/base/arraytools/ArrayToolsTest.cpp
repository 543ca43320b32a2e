/*
 * Checks the byte-array helpers: zero-free framing with and without an MD5 check, the raw buffer
 * codec, checksum, removal and text dumps, and finally the text forms of Vector3. Framing is
 * tested first against fixed bytes and then by round trips, so a matching error in encoder and
 * decoder can't go unnoticed.
 */
#include <orv/ArrayTools.h>
#include <orv/MD5.h>
#include <orv/Vector3.h>

#include <gtest/gtest.h>

#include <cfloat>

using orv::ArrayTools;

// A frame starts and ends with a zero byte, and zeros in the payload are replaced by length codes.
// Each code is the number of non-zero bytes that follow it plus one: 11 00 22 00 33 becomes 02 11,
// 02 22, 02 33 between the two zeros. An empty payload still yields the single code 01.
TEST(ArrayTools, FrameGoldenBytes)
{
    struct Case
    {
        const char* name;
        QByteArray payload;
        QByteArray frame;
    };
    // 254 is the longest run one code can cover, as its code is ff. Such a full block implies no
    // zero after it, so byte 255 simply opens a new block with 02.
    const QByteArray run254(254, '\x11');
    const QByteArray run255(255, '\x11');
    const Case cases[] = {
        {"empty", QByteArray(), QByteArray::fromHex("000100")},
        {"one zero", QByteArray(1, '\0'), QByteArray::fromHex("00010100")},
        {"zero inside", QByteArray::fromHex("1100220033"), QByteArray::fromHex("0002110222023300")},
        {"ends in zero", QByteArray::fromHex("1100"),
         QByteArray::fromHex(("00021101"
                              "00"))},
        {"254 bytes", run254, QByteArray::fromHex("00ff") + run254 + QByteArray(1, '\0')},
        {"255 bytes", run255, QByteArray::fromHex("00ff") + run254 + QByteArray::fromHex("021100")},
        {"254 then zero", run254 + QByteArray(1, '\0'),
         QByteArray::fromHex("00ff") + run254 + QByteArray::fromHex("010100")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArrayTools::frameQByteArray(c.payload).toHex(), c.frame.toHex()) << c.name;
        EXPECT_EQ(ArrayTools::unFrameQByteArray(c.frame).toHex(), c.payload.toHex()) << c.name;
    }
}

TEST(ArrayTools, FramesRoundTripAnyPayload)
{
    // The lengths lie around one and two full blocks of 254 bytes, where the encoder has to start
    // another block.
    for (int n : {1, 2, 253, 254, 255, 256, 508, 509, 1000}) {
        for (int zeroEvery : {0, 1, 3, 254, 255}) {
            QByteArray payload(n, '\0');
            // The filler runs from 1 to 250 and is never zero, so zeros appear only where the
            // pattern asks for them. With zeroEvery 3 the bytes are 0, 2, 3, 0, 5 and so on; with
            // 0 there are none.
            for (int i = 0; i < n; ++i)
                payload[i] = (zeroEvery && i % zeroEvery == 0) ? '\0' : char(1 + i % 250);
            const QByteArray frame = ArrayTools::frameQByteArray(payload);
            // Only the two delimiters may be zero, since a receiver finds the frame limits by
            // them.
            EXPECT_EQ(frame.count('\0'), 2) << n << "/" << zeroEvery;
            EXPECT_EQ(ArrayTools::unFrameQByteArray(frame), payload) << n << "/" << zeroEvery;
            // The decoder appends to its output, so the prefix must survive.
            QByteArray out("prefix");
            EXPECT_TRUE(ArrayTools::unFrameQByteArray_MD5(ArrayTools::frameQByteArray_MD5(payload), out));
            EXPECT_EQ(out, QByteArray("prefix") + payload);
        }
    }
}

// A refused frame must leave the output as it was, whether it is damaged, empty or cut in half.
TEST(ArrayTools, Md5FrameRefusesDamage)
{
    const QByteArray frame = ArrayTools::frameQByteArray_MD5("payload");
    QByteArray damaged = frame;
    damaged[2] = char(damaged[2] ^ 0x04);
    QByteArray out("keep");
    EXPECT_FALSE(ArrayTools::unFrameQByteArray_MD5(damaged, out));
    EXPECT_EQ(out, QByteArray("keep"));
    // This frame is intact, but an empty payload is refused as well.
    EXPECT_FALSE(ArrayTools::unFrameQByteArray_MD5(ArrayTools::frameQByteArray_MD5(QByteArray()), out));
    EXPECT_FALSE(ArrayTools::unFrameQByteArray_MD5(QByteArray(), out));
    EXPECT_FALSE(ArrayTools::unFrameQByteArray_MD5(frame.left(frame.size() / 2), out));
    EXPECT_EQ(out, QByteArray("keep"));
    // two frames in a row decode as one stream
    const QByteArray two = ArrayTools::frameQByteArray("ab") + ArrayTools::frameQByteArray("cd");
    // The frame boundary decodes to one zero byte. The explicit length of 5 is needed because the
    // literal would otherwise end at that zero.
    EXPECT_EQ(ArrayTools::unFrameQByteArray(two), QByteArray("ab\0cd", 5));
}

// The raw functions write into a buffer supplied by the caller and return the number of bytes
// written, so only that many are compared.
TEST(ArrayTools, RawCodecAgreesWithArrayForm)
{
    const QByteArray payload = QByteArray::fromHex("00010203000000ff");
    unsigned char encoded[16] = {};
    const size_t n = ArrayTools::stuffData(reinterpret_cast<const unsigned char*>(payload.constData()),
                                           size_t(payload.size()), encoded);
    QByteArray viaArray;
    ArrayTools::stuffToQByteArray(payload, viaArray);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(encoded), int(n)), viaArray);
    unsigned char decoded[16] = {};
    const size_t m = ArrayTools::unStuffData(encoded, n, decoded);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(decoded), int(m)), payload);
    QByteArray untouched("x");
    // Empty input leaves the output alone instead of clearing it.
    ArrayTools::unStuffQData(QByteArray(), untouched);
    EXPECT_EQ(untouched, QByteArray("x"));
}

TEST(ArrayTools, ChecksumCountAndRemove)
{
    QByteArray a = QByteArray::fromHex("010203");
    ArrayTools::addChecksumByte(a);
    // The added byte brings the sum to zero modulo 256: 01 + 02 + 03 = 06, and 06 + fa = 100 in
    // hex.
    EXPECT_EQ(a.toHex(), QByteArray("010203fa"));
    QByteArray empty;
    ArrayTools::addChecksumByte(empty);
    EXPECT_EQ(empty, QByteArray(1, '\0'));
    EXPECT_EQ(ArrayTools::countCharsOf("a,b,,c", ','), 3u);

    QByteArray r("0123456789");
    EXPECT_TRUE(ArrayTools::canRemove(r, 8, 2));
    // 8 + 3 would reach past the ten bytes, whereas 8 + 2 ends exactly at the end. Removing zero
    // bytes is refused too.
    EXPECT_FALSE(ArrayTools::canRemove(r, 8, 3));
    EXPECT_FALSE(ArrayTools::canRemove(r, 0, 0));
    // The removed bytes are returned and r gets shorter, so the later positions refer to the seven
    // bytes that remain.
    EXPECT_EQ(ArrayTools::arRemove(r, 2, 3), QByteArray("234"));
    EXPECT_EQ(r, QByteArray("0156789"));
    EXPECT_TRUE(ArrayTools::arRemove(r, 7, 1).isEmpty());
    // A range that runs past the end removes nothing; it is not cut down to fit.
    EXPECT_TRUE(ArrayTools::arRemove(r, 5, 9).isEmpty());
    EXPECT_EQ(r, QByteArray("0156789"));
    EXPECT_EQ(ArrayTools::arRemoveFromBegin(r, 2), QByteArray("01"));
    EXPECT_EQ(ArrayTools::arRemoveAll(r), QByteArray("56789"));
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(ArrayTools::createQByteArrayABC(28), QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZAB"));
    const QByteArray rnd = ArrayTools::randQByteArray(500, 10, 12);
    EXPECT_EQ(rnd.size(), 500);
    // Both bounds are inclusive.
    for (char c : rnd)
        ASSERT_TRUE(c >= 10 && c <= 12);
}

TEST(ArrayTools, Dumps)
{
    QByteArray ten;
    for (int i = 0; i < 10; ++i)
        ten.append(char(i));
    EXPECT_EQ(ArrayTools::qByteArray_to_hex_string(ten, 2, 2, 0), QString("00 01  .. 08 09"));
    // 5 + 5 would cover all ten bytes, but the last argument limits the output to three; 0 above
    // sets no limit.
    EXPECT_EQ(ArrayTools::qByteArray_to_hex_string(ten, 5, 5, 3), QString("00 01 02"));
    EXPECT_EQ(ArrayTools::qByteArrayToString(QByteArray("ABCDEFGH"), 10, 10, false, true, false, 0, 4, ","),
              QString("[8] = HEX{41 42 43 44,45 46 47 48} "));
    EXPECT_EQ(ArrayTools::qByteArrayToString(QByteArray("A\nz"), 5, 5, true, true, true, 0, 0, ","),
              QString("[3] = {A.z} HEX{41 0A 7A} MD5{") + orv::MD5::md5FromString("A\nz") + "} ");
    // The binary part prints the lowest bit first: 41 has bits 0 and 6 set, giving *.....*. with a
    // star for each set bit.
    EXPECT_EQ(ArrayTools::showText(QByteArray::fromHex("41007a"), 4 | 2 | 8 | 16, 5, 5),
              QString("[3] = ASC{A.z} HEX{41 00 7A} DEC{065 000 122} BIN{*.....*.|........|.*.****.} "));
}

TEST(Vector3, TextForms)
{
    EXPECT_EQ(orv::Vector3(1.0f, -2.5f, 0.0f).toString(false), QString("[+1.000, -2.500, +0.000]"));
    EXPECT_EQ(orv::Vector3::INVALID.toString(false), QString("Vector3-INVALID"));
    // Two components at FLT_MAX don't make a vector invalid. Only the bracket is compared, as the
    // number itself is very long.
    EXPECT_EQ(orv::Vector3(FLT_MAX, FLT_MAX, 0.0f).toString(false).left(1), QString("["));
    // The long form has no plus signs. 0.5 is exact in binary, so all further digits are zero.
    EXPECT_EQ(orv::Vector3(0.5f, 0.0f, 0.0f).toString(true),
              QString("[0.500000000000000000000000000000, 0.000000000000000000000000000000, "
                      "0.000000000000000000000000000000]"));
    EXPECT_EQ(ArrayTools::toStringHelper(orv::Vector3(1, 2, 3)), QString("[+1.000, +2.000, +3.000]"));
}
