// Regular expressions from random bytes over a small text: the lines the screen names must give
// the marks, hit count and completeness of matching every line on its own.
// Input: one byte of options (bits 0-1 scope, 3 taken as Paragraph; bits 2-3 put the pattern after
// or around syntax a reader of patterns must not misread: a comment, extended mode, a quoted text),
// then the pattern, then, after the first zero byte, the text (a fixed text when there is none).
#include "../FuzzCheck.h"
#include "../FuzzInput.h"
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
    FuzzExpressionInput in;
    if (!readExpressionInput(data, size, kDefaultText, in))
        return 0;
    const unsigned options = in.options & 3u;
    if (in.expressionSize > 200)
        return 0; // long patterns only make the engines slow
    const char* text = in.text.get();
    const size_t textSize = in.textSize;
    const auto scope = static_cast<orv::dadi::XContentFilter::Scope>(options == 3 ? 1 : options);
    QString pattern = QString::fromUtf8(in.expression, static_cast<int>(in.expressionSize));
    switch ((in.options >> 2) & 3u) {
    case 1:
        pattern = QStringLiteral("(?#[\\Q(?!)") + pattern; // a comment holds a class, a quote, a look-ahead
        break;
    case 2:
        pattern = QStringLiteral("(?x)") + pattern + QStringLiteral(" # [\\A\n"); // white space, "#" to the line end
        break;
    case 3:
        pattern = QStringLiteral("\\Q[(?#\\E") + pattern; // a quoted text
        break;
    default:
        break;
    }
    bool valid = false;
    const Result screened = searchOnce(pattern, scope, text, textSize, false, valid);
    if (!valid)
        return 0;
    const Result byLine = searchOnce(pattern, scope, text, textSize, true, valid);
    CHECK(screened.marks.size() == byLine.marks.size(), screened.marks.size(), byLine.marks.size());
    for (size_t i = 0; i < screened.marks.size(); ++i) {
        CHECK(screened.marks[i].start == byLine.marks[i].start, screened.marks[i].start, byLine.marks[i].start);
        CHECK(screened.marks[i].end == byLine.marks[i].end, screened.marks[i].end, byLine.marks[i].end);
    }
    CHECK(screened.hits == byLine.hits, screened.hits, byLine.hits);
    CHECK(screened.incomplete == byLine.incomplete, screened.incomplete, byLine.incomplete);
    return 0;
}
