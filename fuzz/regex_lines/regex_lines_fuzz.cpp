// Regular expressions from random bytes over a small text: the lines the screen names must give
// the marks, hit count and completeness of matching every line on its own.
// Input: one byte of options (bits 0-1 scope, 3 taken as Paragraph), then the pattern, then, after
// the first zero byte, the text (a fixed text when there is none).
#include "../FuzzCheck.h"
#include <orv/dadi/XContentFilter.h>

#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const char kDefaultText[] = "alpha beta, Gamma.\r\nDelta alpha! epsilon? beta\n\nzeta \xC3\xA4lpha \xFF\xFE end\r\n"
                            "  trail \t\nx.y \xD0\x9C\xD0\xB8\xD1\x80 the the\rend";

struct Result
{
    std::vector<orv::dadi::XRam> marks;
    unsigned long long hits;
    bool incomplete;
};

Result searchOnce(const QString& pattern, orv::dadi::XContentFilter::Scope scope, const char* text, size_t size,
                  bool byLine, bool& valid)
{
    orv::dadi::XContentFilter filter;
    filter.scope = scope;
    filter.regexByLine = byLine;
    valid = filter.createSymbols(pattern, true);
    const orv::dadi::XRamLayer layer = filter.dadi_in_memory(0, text, size, false);
    return {layer.arMarkRam, layer.countHits(), layer.isIncomplete()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned options = data[0] & 3u;
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const size_t restSize = size - 1;
    const char* zero = static_cast<const char*>(std::memchr(rest, 0, restSize));
    const size_t patternSize = zero ? static_cast<size_t>(zero - rest) : restSize;
    if (patternSize > 200)
        return 0; // long patterns only make the engines slow
    std::unique_ptr<char[]> text;
    size_t textSize = 0;
    if (zero) {
        textSize = restSize - patternSize - 1;
        text.reset(new char[textSize ? textSize : 1]);
        std::memcpy(text.get(), zero + 1, textSize);
    } else {
        textSize = sizeof(kDefaultText) - 1;
        text.reset(new char[textSize]);
        std::memcpy(text.get(), kDefaultText, textSize);
    }
    const auto scope = static_cast<orv::dadi::XContentFilter::Scope>(options == 3 ? 1 : options);
    const QString pattern = QString::fromUtf8(rest, static_cast<int>(patternSize));
    bool valid = false;
    const Result screened = searchOnce(pattern, scope, text.get(), textSize, false, valid);
    if (!valid)
        return 0;
    const Result byLine = searchOnce(pattern, scope, text.get(), textSize, true, valid);
    CHECK(screened.marks.size() == byLine.marks.size(), screened.marks.size(), byLine.marks.size());
    for (size_t i = 0; i < screened.marks.size(); ++i) {
        CHECK(screened.marks[i].start == byLine.marks[i].start, screened.marks[i].start, byLine.marks[i].start);
        CHECK(screened.marks[i].end == byLine.marks[i].end, screened.marks[i].end, byLine.marks[i].end);
    }
    CHECK(screened.hits == byLine.hits, screened.hits, byLine.hits);
    CHECK(screened.incomplete == byLine.incomplete, screened.incomplete, byLine.incomplete);
    return 0;
}
