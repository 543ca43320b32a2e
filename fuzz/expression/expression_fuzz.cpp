// Content expressions from random bytes, parsed and evaluated on a small text.
// Input: one byte of options (bits 0-1 scope, bit 2 regular expression), then the expression,
// then, after the first zero byte, the text (a fixed text when there is none).
// Checks: a refused expression says why, an accepted one does not; every mark lies inside the
// text and is not empty (a regular expression's match may be); the symbol cursor is back at the start. The text is an exactly sized
// heap copy, so the address sanitizer sees any read past it.
#include "../FuzzCheck.h"
#include "../FuzzInput.h"
#include <orv/dadi/XContentFilter.h>

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const char kDefaultText[] = "alpha beta, Gamma.\r\nDelta alpha! epsilon? beta\n\nzeta \xC3\xA4lpha \xFF\xFE end";

void checkOne(orv::dadi::XContentFilter& filter, const char* text, size_t size, bool regEx)
{
    const orv::dadi::XRamLayer layer = filter.dadi_in_memory(0, text, size, false);
    CHECK(filter.index == 0, filter.index, 0);
    const long long end = static_cast<long long>(size);
    for (const orv::dadi::XRam& mark : layer.arMarkRam) {
        CHECK(mark.start >= 0 && (mark.start < mark.end || (regEx && mark.start == mark.end)), mark.start, mark.end);
        CHECK(mark.end <= end, mark.end, end);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzExpressionInput in;
    if (!readExpressionInput(data, size, kDefaultText, in))
        return 0;
    const unsigned options = in.options;
    const char* text = in.text.get();
    const size_t textSize = in.textSize;

    orv::dadi::XContentFilter filter;
    filter.scope = static_cast<orv::dadi::XContentFilter::Scope>(options & 3u); // 3 is no scope
    const bool regEx = (options & 4u) != 0;
    const QString expression = QString::fromUtf8(in.expression, static_cast<int>(in.expressionSize));
    const bool ok = filter.createSymbols(expression, regEx);
    CHECK(ok == filter.parse_message().isEmpty(), ok, filter.parse_message().size());
    if (!ok)
        return 0;
    checkOne(filter, text, textSize, regEx);
    // a copy searches the same way, also twice in a row
    orv::dadi::XContentFilter copy = filter;
    checkOne(copy, text, textSize, regEx);
    checkOne(copy, text, textSize, regEx);
    return 0;
}
