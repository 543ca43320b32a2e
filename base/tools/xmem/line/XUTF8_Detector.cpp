/*
 * Counts the characters in a byte buffer by the length of their UTF-8 encoding and tells which
 * length is the most frequent. analyze runs a state machine over the bytes and stores its totals
 * in member counters; the queries and toString only read those, so analyze has to come first.
 * XUtf8_Info stands apart from this and shows the UTF-8 bytes of a single character as hex and as
 * a number.
 */
#include <orv/XUTF8_Detector.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/StringTools.h>

#include <cstring>

namespace orv {

namespace {

// Each state says which bytes may follow. The narrower ranges after E0 and F0 shut out overlong
// forms, the one after ED shuts out surrogates, and the one after F4 shuts out values above
// U+10FFFF.
enum State : unsigned char {
    S_START,
    S_LAST,  // expect the last continuation byte
    S_E0,    // after E0: A0..BF
    S_E1,    // after E1..EC, EE, EF: 80..BF
    S_ED,    // after ED: 80..9F
    S_F0,    // after F0: 90..BF
    S_F1,    // after F1..F3: 80..BF
    S_F4,    // after F4: 80..8F
    S_THIRD4 // four-byte: expect the third byte
};

} // namespace

void XUTF8_Detector::analyze(const char* buf, unsigned long long len)
{
    analyze(reinterpret_cast<const unsigned char*>(buf), len);
}

void XUTF8_Detector::analyze(const unsigned char* buf, unsigned long long len)
{
    // Cleared before the early returns, so an empty buffer does not keep the counts of the one
    // before.
    m_ascii = m_byte2 = m_byte3 = m_byte4 = m_lineFeeds = 0;
    m_bytes = static_cast<unsigned int>(len);
    m_bom = false;
    if (len == 0) {
        // nothing to read: never scan for a terminator
        logDebug("UTF8_Detector::analyze, empty string");
        return;
    }
    if (buf == nullptr)
        ORV_FATAL_NULL("pBuf == NULL");

    // The mark is only noted, not skipped: its three bytes are scanned too and count as one 3-byte
    // character.
    if (len >= 3)
        m_bom = buf[0] == 0xEF && buf[1] == 0xBB && buf[2] == 0xBF;

    // The scan ends at the first zero byte, while m_bytes keeps the full length: for the 5 bytes
    // a, b, 0, c, d, effLen is 2 and m_bytes is 5.
    const void* zero = std::memchr(buf, 0, len);
    const unsigned long long effLen =
        zero ? static_cast<unsigned long long>(static_cast<const unsigned char*>(zero) - buf) : len;
    if (effLen < len)
        logDebug("UTF8_Detector::analyze, len > lenTmp, $ > $, set len to $", len, effLen, effLen);
    if (effLen == 0) {
        logDebug("UTF8_Detector::analyze, empty string");
        return;
    }

    unsigned int ascii = 0, b2 = 0, b3 = 0, b4 = 0, lf = 0;
    State st = S_START;
    // For S_LAST: which counter a completed sequence goes to.
    unsigned char width = 0;
    for (unsigned long long i = 0; i < effLen; ++i) {
        const unsigned char c = buf[i];
        if (c < 0x80) {
            ++ascii;
            if (c == 0x0A)
                ++lf;
            continue;
        }
        // ASCII has been dealt with above, so c is at least 0x80 and the upper bound alone proves
        // a continuation byte. The tests in S_ED and S_F4 rely on this too.
        const bool cont = c <= 0xBF;
        // E2 82 AC goes through S_E1 and S_LAST with width 3 and ends in b3. F0 9F 98 80 goes
        // through S_F0, S_THIRD4 and S_LAST with width 4 and ends in b4.
        switch (st) {
        case S_START:
            if (c >= 0xC2 && c <= 0xDF) {
                st = S_LAST;
                width = 2;
            } else if (c == 0xE0) {
                st = S_E0;
            } else if (c == 0xED) {
                // Must be tested before the E1 to EF range below, which contains ED.
                st = S_ED;
            } else if (c >= 0xE1 && c <= 0xEF) {
                st = S_E1;
            } else if (c == 0xF0) {
                st = S_F0;
            } else if (c >= 0xF1 && c <= 0xF3) {
                st = S_F1;
            } else if (c == 0xF4) {
                st = S_F4;
            }
            break;
        case S_LAST:
            if (cont) {
                if (width == 2)
                    ++b2;
                else if (width == 3)
                    ++b3;
                else
                    ++b4;
            }
            st = S_START;
            break;
        case S_E0:
            st = (c >= 0xA0 && cont) ? S_LAST : S_START;
            // Set even when the sequence has just failed. That does no harm, because only S_LAST
            // reads width and each way into S_LAST sets it first.
            width = 3;
            break;
        case S_E1:
            st = cont ? S_LAST : S_START;
            width = 3;
            break;
        case S_ED:
            st = (c <= 0x9F) ? S_LAST : S_START;
            width = 3;
            break;
        case S_F0:
            st = (c >= 0x90 && cont) ? S_THIRD4 : S_START;
            break;
        case S_F1:
            st = cont ? S_THIRD4 : S_START;
            break;
        case S_F4:
            st = (c <= 0x8F) ? S_THIRD4 : S_START;
            break;
        case S_THIRD4:
            st = cont ? S_LAST : S_START;
            width = 4;
            break;
        }
    }
    m_ascii = ascii;
    m_byte2 = b2;
    m_byte3 = b3;
    m_byte4 = b4;
    m_lineFeeds = lf;
}

unsigned int XUTF8_Detector::count_detected_characters() const
{
    return m_ascii + m_byte2 + m_byte3 + m_byte4;
}

unsigned int XUTF8_Detector::count_un_detected_bytes() const
{
    return m_bytes - count_detected_characters();
}

XUTF8_Detector::UTF_TYPE::Utf XUTF8_Detector::getTheMostSignifcantType() const
{
    // The comparisons are strict, so a tie goes to the shorter encoding: counts of 5, 5, 7 and 7
    // for one to four bytes give BYTE3_ENCODED.
    const unsigned int m = m_ascii > m_byte2 ? m_ascii : m_byte2;
    const unsigned int m3 = m_byte3 > m ? m_byte3 : m;
    if (m_byte4 > m3)
        return UTF_TYPE::BYTE4_ENCODED;
    if (m_byte3 > m)
        return UTF_TYPE::BYTE3_ENCODED;
    if (m_byte2 > m_ascii)
        return UTF_TYPE::BYTE2_ENCODED;
    if (m_ascii > 0)
        return UTF_TYPE::ASCII_ENCODED;
    return UTF_TYPE::UTF_NOT_DETECTED;
}

int XUTF8_Detector::get_factor_for_gui() const
{
    const UTF_TYPE::Utf t = getTheMostSignifcantType();
    // The enum's numeric value is itself the factor, so renumbering UTF_TYPE would change this
    // result.
    return t == UTF_TYPE::UTF_NOT_DETECTED ? 1 : int(t);
}

bool XUTF8_Detector::matchFirstByteOfSequences(unsigned char b)
{
    // Rejects continuation bytes, C0 and C1, which only overlong forms would use, and F5 upward.
    // The line indexer steps back to a byte accepted here when it finds no delimiter to wrap at,
    // so the cut falls before a character.
    return b < 0x80 || (b >= 0xC2 && b <= 0xF4);
}

QString XUTF8_Detector::utfTypeToString(UTF_TYPE::Utf t)
{
    // Switching on int lets a value outside the enum reach the default branch.
    switch (int(t)) {
    case UTF_TYPE::UTF_NOT_DETECTED:
        return QStringLiteral("UTF_NOT_DETECTED");
    case UTF_TYPE::ASCII_ENCODED:
        return QStringLiteral("ASCII_ENCODED");
    case UTF_TYPE::BYTE2_ENCODED:
        return QStringLiteral("BYTE2_ENCODED");
    case UTF_TYPE::BYTE3_ENCODED:
        return QStringLiteral("BYTE3_ENCODED");
    case UTF_TYPE::BYTE4_ENCODED:
        return QStringLiteral("BYTE4_ENCODED");
    default:
        return QStringLiteral("UTF_MYSTERIOUS");
    }
}

QString XUTF8_Detector::toString() const
{
    QString s = format1000(count_detected_characters()) + QStringLiteral(" Characters, LF:")
                + QString::number(m_lineFeeds) + QStringLiteral(", Type is:")
                + utfTypeToString(getTheMostSignifcantType()) + QStringLiteral(", { ");
    // The braces list the encoding lengths that occur, so text with ASCII and 3-byte characters
    // shows "{ 1 3 }".
    if (m_ascii)
        s += QStringLiteral("1 ");
    if (m_byte2)
        s += QStringLiteral("2 ");
    if (m_byte3)
        s += QStringLiteral("3 ");
    if (m_byte4)
        s += QStringLiteral("4 ");
    s += QStringLiteral("}, {1-byte-enc:") + QString::number(m_ascii) + QStringLiteral(", 2-bytes-enc:")
         + QString::number(m_byte2) + QStringLiteral(", 3-bytes-enc:") + QString::number(m_byte3)
         + QStringLiteral(", 4-bytes-enc:") + QString::number(m_byte4) + QStringLiteral(" }");
    return s;
}

// codeValue is the UTF-8 bytes strung together, first byte highest, and not the Unicode code
// point: U+20AC gives E2 82 AC, thus 14844588. toString prints what the last decode left, so call
// this again after changing character.
void XUtf8_Info::decode()
{
    codeValue = 0;
    const QByteArray bytes = QString(character).toUtf8();
    hexText.clear();
    for (const char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        hexText += QString::asprintf("%02X ", b);
        codeValue = (codeValue << 8) | b;
    }
}

QString XUtf8_Info::toHTML() const
{
    return encode_char(character);
}

QString XUtf8_Info::toString() const
{
    return QStringLiteral("'%1', hex:%2, dec:%3").arg(QString(character), hexText, format1000(codeValue));
}

} // namespace orv
