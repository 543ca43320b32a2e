/*
 * Formatting helpers that copy a format text up to its next '$' and turn UTF-8 C strings into
 * QString or stream text.
 */
#include <orv/XPrint.h>

namespace orv {

QString xprintF(const char* fmt)
{
    if (!fmt)
        return QString();
    return QString::fromUtf8(fmt);
}

namespace xprint_detail {

// Returns the position after the '$', so "a$b" yields "b"; null means that no placeholder is left.
const char* writeUntilPlaceholder(XStringStream& stream, const char* fmt)
{
    for (const char* p = fmt; *p; ++p) {
        if (*p == '$')
            return p + 1;
        stream << *p;
    }
    return nullptr;
}

void writeUtf8(XStringStream& stream, const char* text)
{
    if (!text)
        stream << "nullptr";
    else
        stream << QString::fromUtf8(text);
}

} // namespace xprint_detail
} // namespace orv
