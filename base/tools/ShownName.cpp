/*
 * Makes invisible Unicode format characters in a name visible as <U+XXXX>. A copy is started only
 * at the first such character; without one the name is returned unchanged.
 */
#include <orv/FileNames.h>

#include <QChar>

namespace orv {

QString shownName(const QString& name)
{
    QString out;
    bool changed = false;
    const int n = name.size();
    for (int i = 0; i < n;) {
        const QChar c = name.at(i);
        int length = 1;
        char32_t code = c.unicode();
        // A surrogate pair is joined and judged as one code point, and the index later moves by
        // two.
        if (c.isHighSurrogate() && i + 1 < n && name.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, name.at(i + 1));
            length = 2;
        }
        if (QChar::category(code) == QChar::Other_Format) {
            if (!changed) {
                out = name.left(i);
                out.reserve(n + 16);
                changed = true;
            }
            // The number is padded to at least four digits, so a soft hyphen becomes <U+00AD>.
            out += QStringLiteral("<U+") + QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'))
                   + QLatin1Char('>');
        } else if (changed) {
            out += name.midRef(i, length);
        }
        i += length;
    }
    return changed ? out : name;
}

} // namespace orv
