/*
 * Renders a search symbol as text: an operator or bracket becomes its sign, and a term becomes its
 * text followed by its options in braces.
 */
#include <orv/dadi/XSymbol.h>

namespace orv {
namespace dadi {

QString XSymbol::toString() const
{
    switch (type) {
    case AND:
        return QStringLiteral("&");
    case OR:
        return QStringLiteral("|");
    case NOT:
        return QStringLiteral("~");
    case BRACKET_OPEN:
        return QStringLiteral("(");
    case BRACKET_CLOSE:
        return QStringLiteral(")");
    default:
        break;
    }
    QString options;
    if (flagWholeWord)
        options += QStringLiteral("w,");
    if (flagCaseInsensitive)
        options += QStringLiteral("i,");
    if (countMinimum != 0)
        options += QStringLiteral("countMinimum");
    // Only the flags leave a trailing comma: "abc" with both flags gives abc{w,i}, and with no
    // options abc{}.
    if (options.endsWith(QLatin1Char(',')))
        options.chop(1);
    return text + QLatin1Char('{') + options + QLatin1Char('}');
}

} // namespace dadi
} // namespace orv
