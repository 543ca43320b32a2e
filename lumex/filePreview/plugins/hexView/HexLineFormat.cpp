/*
 * Turns a line number and its bytes into offset, hex and ASCII columns, which text() joins into
 * one line.
 */
#include <orv/lumex/filePreview/hexViewer/HexLineFormat.h>

namespace orv {
namespace hexViewer {

namespace {

const char kHex[] = "0123456789ABCDEF";

} // namespace

QString HexLine::text() const
{
    return offset + QStringLiteral("  ") + hex + QLatin1Char(' ') + ascii;
}

int HexLineFormat::offsetDigits(quint64 lineCount)
{
    // Eight digits at least, more for huge files: 100000000 lines give 9.
    return qMax(8, QString::number(lineCount).size());
}

QString HexLineFormat::offsetText(quint64 line, int digits)
{
    QString s = QString::number(line * bytesPerLine, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
    s.insert(4, QLatin1Char('.'));
    return s;
}

QChar HexLineFormat::asciiOf(unsigned char byte)
{
    return byte >= 0x20 && byte <= 0x7F ? QChar(char16_t(byte)) : QChar(u'.');
}

HexLine HexLineFormat::format(quint64 line, const QByteArray& bytes, int digits)
{
    HexLine out;
    out.offset = offsetText(line, digits);
    out.hex.reserve(bytesPerLine * 3);
    const int n = qMin(bytes.size(), bytesPerLine);
    for (int i = 0; i < bytesPerLine; ++i) {
        if (i < n) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            out.hex += QLatin1Char(kHex[b >> 4]);
            out.hex += QLatin1Char(kHex[b & 0xF]);
            out.hex += QLatin1Char(' ');
            out.ascii += asciiOf(b);
        } else {
            // A missing byte takes the same three characters as a present one, so the ASCII column
            // stays aligned on a short last line.
            out.hex += QStringLiteral("   ");
        }
    }
    return out;
}

} // namespace hexViewer
} // namespace orv
