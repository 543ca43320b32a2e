#ifndef ORV_LUMEX_FILEPREVIEW_HEXVIEWER_HEXLINEFORMAT_H
#define ORV_LUMEX_FILEPREVIEW_HEXVIEWER_HEXLINEFORMAT_H

#include <orv/lumex/lumex_export.h>

#include <QByteArray>
#include <QString>

namespace orv {
namespace hexViewer {

// The text of one hex-dump line: offset, 16 bytes in hex and their ASCII form.
struct ORV_LUMEX_EXPORT HexLine
{
    QString offset;
    QString hex;
    QString ascii;

    // offset + two blanks + hex + one blank + ascii
    QString text() const;
};

class ORV_LUMEX_EXPORT HexLineFormat
{
public:
    static constexpr int bytesPerLine = 16;

    // hex digits of the offset column: the larger of 8 and the decimal digits of the line count
    static int offsetDigits(quint64 lineCount);
    // the byte offset of the line in upper-case hex, zero-padded, "." after the fourth digit
    static QString offsetText(quint64 line, int digits);
    // bytes: at most 16 bytes of the line; missing ones show as blanks
    static HexLine format(quint64 line, const QByteArray& bytes, int digits);
    // 0x20 to 0x7F as themselves, everything else "."
    static QChar asciiOf(unsigned char byte);
};

} // namespace hexViewer
} // namespace orv

#endif
