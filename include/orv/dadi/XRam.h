/*
 * Describes a marked stretch of a file as a plain value that XRamLayer keeps in its list. A
 * default mark is invalid until a range is set, and reset makes it so again. Equality, length and
 * position tests use start and end alone; the category tells what kind of mark it is.
 */
#ifndef ORV_DADI_XRAM_H
#define ORV_DADI_XRAM_H

#include <orv/base_export.h>

#include <QString>

namespace orv {
struct XLineInfo;

namespace dadi {

// A marked byte range [start, end) of a file, with colour, active flag and category.
// Offsets are 64-bit byte offsets into the file as it lies on disk.
struct ORV_BASE_EXPORT XRam
{
    static constexpr unsigned int COLOR_BG_DEFAULT = 0xFF73D216u;

    // Units grow in value with their width, from a character at 20 to a paragraph at 50, with
    // search hits below them.
    enum Category : int {
        CATEGORY_SEARCH_RESULT = 10,
        CATEGORY_SEARCH_RESULT_NOT = 11,
        CATEGORY_CHAR = 20,
        CATEGORY_WORD = 30,
        CATEGORY_LINE = 40,
        CATEGORY_SENTENCE = 45,
        CATEGORY_PARAGRAPH = 50
    };

    long long start = -1;
    long long end = -1;
    unsigned int color = COLOR_BG_DEFAULT;
    bool active = false;
    int category = CATEGORY_SEARCH_RESULT;

    XRam() = default;
    XRam(long long start, long long end, int category = CATEGORY_SEARCH_RESULT, unsigned int color = COLOR_BG_DEFAULT)
        : start(start), end(end), color(color), category(category)
    {}

    bool isValid() const { return start >= 0 && end >= 1; }
    explicit operator bool() const { return isValid(); }

    // Colour, active flag and category do not count: a hit and a word mark over the same bytes are
    // equal.
    bool isEquals(const XRam& other) const { return start == other.start && end == other.end; }
    bool operator==(const XRam& other) const { return isEquals(other); }
    bool operator!=(const XRam& other) const { return !isEquals(other); }

    long long len() const { return end - start; }
    // The end itself counts as inside, so contains_range accepts the mark's own bounds: for [10,
    // 15) position 15 is in range, though len() is 5.
    bool isInRange(long long position) const { return start <= position && position <= end; }
    bool contains_range(long long a, long long b) const { return isInRange(a) && isInRange(b); }
    bool intersects(const XLineInfo& row) const;

    bool is_category(int c) const { return category == c; }
    bool is_search_result() const { return category == CATEGORY_SEARCH_RESULT; }
    bool is_search_result_NOT() const { return category == CATEGORY_SEARCH_RESULT_NOT; }
    bool is_category_char() const { return category == CATEGORY_CHAR; }
    bool is_category_word() const { return category == CATEGORY_WORD; }
    bool is_category_line() const { return category == CATEGORY_LINE; }
    bool is_category_sentence() const { return category == CATEGORY_SENTENCE; }
    bool is_category_paragraph() const { return category == CATEGORY_PARAGRAPH; }

    // Colour, active flag and category keep their values; len() is then 0.
    void reset() { start = end = -1; }
    void setInvalid() { reset(); }
    void set_mark_contents(const XRam& other);

    QString toString() const;
    QString asShortForm() const;
};

} // namespace dadi
} // namespace orv

#endif
