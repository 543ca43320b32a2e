// Content expressions from random bytes, parsed and evaluated on a small text.
// Input: one byte of options (bits 0-1 scope, bit 2 regular expression), then the expression,
// then, after the first zero byte, the text (a fixed text when there is none).
// Checks: a refused expression says why, an accepted one does not; every mark lies inside the
// text and is not empty; the symbol cursor is back at the start. The text is an exactly sized
// heap copy, so the address sanitizer sees any read past it.
#include "../FuzzCheck.h"
#include <orv/dadi/XContentFilter.h>

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const char kDefaultText[] = "alpha beta, Gamma.\r\nDelta alpha! epsilon? beta\n\nzeta \xC3\xA4lpha \xFF\xFE end";

void checkOne(orv::dadi::XContentFilter& filter, const char* text, size_t size)
{
    const orv::dadi::XRamLayer layer = filter.dadi_in_memory(0, text, size, false);
    CHECK(filter.index == 0, filter.index, 0);
    const long long end = static_cast<long long>(size);
    for (const orv::dadi::XRam& mark : layer.arMarkRam) {
        CHECK(mark.start >= 0 && mark.start < mark.end, mark.start, mark.end);
        CHECK(mark.end <= end, mark.end, end);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned options = data[0];
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const size_t restSize = size - 1;
    const char* zero = static_cast<const char*>(std::memchr(rest, 0, restSize));
    const size_t exprSize = zero ? static_cast<size_t>(zero - rest) : restSize;

    std::unique_ptr<char[]> text;
    size_t textSize = 0;
    if (zero) {
        textSize = restSize - exprSize - 1;
        text.reset(new char[textSize ? textSize : 1]);
        std::memcpy(text.get(), zero + 1, textSize);
    } else {
        textSize = sizeof(kDefaultText) - 1;
        text.reset(new char[textSize]);
        std::memcpy(text.get(), kDefaultText, textSize);
    }

    orv::dadi::XContentFilter filter;
    filter.scope = static_cast<orv::dadi::XContentFilter::Scope>(options & 3u); // 3 is no scope
    const bool regEx = (options & 4u) != 0;
    const QString expression = QString::fromUtf8(rest, static_cast<int>(exprSize));
    const bool ok = filter.createSymbols(expression, regEx);
    CHECK(ok == filter.parse_message().isEmpty(), ok, filter.parse_message().size());
    if (!ok)
        return 0;
    checkOne(filter, text.get(), textSize);
    // a copy searches the same way, also twice in a row
    orv::dadi::XContentFilter copy = filter;
    checkOne(copy, text.get(), textSize);
    checkOne(copy, text.get(), textSize);
    return 0;
}
