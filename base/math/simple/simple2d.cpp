/*
 * Reads exactly count decimal 64-bit integers from text into out. A wrong number of tokens leaves
 * out untouched, while a token that is no number returns false with the earlier values already
 * written.
 */
#include "Simple2DParse_p.h"

#include <orv/ErrorHandling.h>
#include <orv/Tokenizer.h>

#include <QString>

namespace orv {

bool parseSimple2D(const char* text, int count, long long* out)
{
    if (text == nullptr)
        ORV_FATAL_NULL(QStringLiteral("pStr == NULL"));
    Tokenizer tokens(QString::fromUtf8(text), QStringLiteral(", \t"));
    if (static_cast<int>(tokens.size()) != count)
        return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        out[i] = tokens.tokenAt(static_cast<unsigned int>(i)).toLongLong(&ok, 10);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace orv
