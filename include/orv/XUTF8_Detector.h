/*
 * Sorts the bytes of a block by UTF-8 sequence length and shows single UTF-16 units as bytes. A
 * detector is filled by analyze and queried afterwards; its counters start at zero and the type
 * tests are worked out from them on each call. XUtf8_Info shares no state with it and works on its
 * own three fields.
 */
#ifndef ORV_XUTF8_DETECTOR_H
#define ORV_XUTF8_DETECTOR_H

#include <orv/base_export.h>

#include <QChar>
#include <QString>

namespace orv {

// Counts well-formed UTF-8 sequences, line feeds and the byte order mark of a block.
class ORV_BASE_EXPORT XUTF8_Detector
{
public:
    struct UTF_TYPE
    {
        // The values 1 to 4 equal the byte length of the sequence; the enclosing struct keeps the
        // names out of the detector's own scope.
        enum Utf {
            UTF_NOT_DETECTED = 0,
            ASCII_ENCODED = 1,
            BYTE2_ENCODED = 2,
            BYTE3_ENCODED = 3,
            BYTE4_ENCODED = 4,
            UTF_MYSTERIOUS = 5
        };
    };

    XUTF8_Detector() = default;

    // An empty block (len 0) counts nothing; a null buffer with bytes to read is fatal.
    void analyze(const unsigned char* buf, unsigned long long len);
    void analyze(const char* buf, unsigned long long len);

    unsigned int countAscii() const { return m_ascii; }
    unsigned int count2ByteEncodings() const { return m_byte2; }
    unsigned int count3ByteEncodings() const { return m_byte3; }
    unsigned int count4ByteEncodings() const { return m_byte4; }
    unsigned int countLineFeeds() const { return m_lineFeeds; }
    unsigned int countBytes() const { return m_bytes; }
    bool is_urf8_bom() const { return m_bom; }

    unsigned int count_detected_characters() const;
    unsigned int count_un_detected_bytes() const;

    // One such sequence is enough, so several tests can hold at once: ten ASCII characters and one
    // two-byte sequence make both isAsciiType and is2BytesType true.
    bool isAsciiType() const { return m_ascii > 0; }
    bool is2BytesType() const { return m_byte2 > 0; }
    bool is3BytesType() const { return m_byte3 > 0; }
    bool is4BytesType() const { return m_byte4 > 0; }
    bool isValid() const { return true; }

    UTF_TYPE::Utf getTheMostSignifcantType() const;
    int get_factor_for_gui() const;

    static bool matchFirstByteOfSequences(unsigned char b);
    static QString utfTypeToString(UTF_TYPE::Utf t);

    QString toString() const;

private:
    unsigned int m_ascii = 0;
    unsigned int m_byte2 = 0;
    unsigned int m_byte3 = 0;
    unsigned int m_byte4 = 0;
    unsigned int m_lineFeeds = 0;
    unsigned int m_bytes = 0;
    bool m_bom = false;
};

// One UTF-16 code unit shown as its UTF-8 bytes.
struct ORV_BASE_EXPORT XUtf8_Info
{
    // A character above U+FFFF takes two QChar units, so one object cannot hold it whole.
    QChar character;
    QString hexText;
    unsigned int codeValue = 0;

    void decode();
    QString toHTML() const;
    QString toString() const;
};

} // namespace orv

#endif
