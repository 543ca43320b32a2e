#ifndef ORV_DADI_XRAMLAYER_H
#define ORV_DADI_XRAMLAYER_H

#include <orv/base_export.h>
#include <orv/dadi/XRam.h>

#include <QString>

#include <vector>

namespace orv {
class XDirectLineAccess;

namespace dadi {

// An ordered list of marks with an id and a few flags; the content search returns
// the hits of one file as a layer.
struct ORV_BASE_EXPORT XRamLayer
{
    XDirectLineAccess* lineAccess = nullptr; // not owned; followed only by showInfo with text
    std::vector<XRam> arMarkRam;
    unsigned int idLayer = 0;
    bool flagEnabled = true;
    bool flagBinaryFile = false;
    // Hits past the mark limit of a search: counted, not kept as marks.
    unsigned long long hitsNotMarked = 0;
    // The search did not look at all of the text (a line too long, the regex engine gave up,
    // memory ran out): the marks may miss hits.
    bool flagIncomplete = false;

    bool isValid() const { return !arMarkRam.empty(); }
    explicit operator bool() const { return isValid(); }

    unsigned long long size() const { return arMarkRam.size(); }
    // Every hit: the marks and those counted past the limit.
    unsigned long long countHits() const { return arMarkRam.size() + hitsNotMarked; }
    bool isIncomplete() const { return flagIncomplete; }
    std::vector<XRam>::iterator begin() { return arMarkRam.begin(); }
    std::vector<XRam>::iterator end() { return arMarkRam.end(); }
    std::vector<XRam>::const_iterator begin() const { return arMarkRam.begin(); }
    std::vector<XRam>::const_iterator end() const { return arMarkRam.end(); }

    unsigned int id_layer() const { return idLayer; }
    void set_id_layer(unsigned int id) { idLayer = id; }
    bool is_id_layer(unsigned int id) const { return idLayer == id; }
    bool is_enabled() const { return flagEnabled; }
    void set_enabled(bool on) { flagEnabled = on; }
    bool is_binary_file() const { return flagBinaryFile; }
    void set_binary_file(bool on) { flagBinaryFile = on; }

    void add_mark(const XRam& mark) { arMarkRam.push_back(mark); }
    // Makes room for at least count marks, growing as push_back does (twice the room); a large
    // new block has its pages backed in one call before the marks move in, not by a fault on
    // each page as they are written.
    static void reserveMarks(std::vector<XRam>& marks, size_t count);
    // Room for one more mark (the next push_back or emplace_back does not move them).
    static void roomForMark(std::vector<XRam>& marks)
    {
        if (marks.size() == marks.capacity())
            reserveMarks(marks, marks.size() + 1);
    }
    // Appends the mark [start, end) while marks holds fewer than limit; false when it is full
    // (the caller counts the mark instead).
    static bool appendMark(std::vector<XRam>& marks, size_t limit, long long start, long long end)
    {
        if (marks.size() >= limit)
            return false;
        roomForMark(marks);
        marks.emplace_back(start, end);
        return true;
    }
    void add_ram_layer(const XRamLayer& other);
    // Appends the other layer's marks whose range is not yet present here.
    void merge_ramLayer(const XRamLayer& other);
    void clear() { arMarkRam.clear(); }

    void remove_mark(int category);
    bool contains_mark(int category) const { return mark_by_category(category) != nullptr; }
    bool contains_mark_line() const { return contains_mark(XRam::CATEGORY_LINE); }
    bool contains_mark_paragraph() const { return contains_mark(XRam::CATEGORY_PARAGRAPH); }
    XRam* mark_by_category(int category);
    const XRam* mark_by_category(int category) const;
    // The first paragraph mark, or a shared read-only invalid mark.
    const XRam& get_mark_paragraph() const;

    int index_mark_from_position(long long position) const;
    XRam* mark_from_position(long long position);
    const XRam* mark_from_position(long long position) const;

    XRam* active_mark();
    const XRam* active_mark() const;
    int active_mark_index() const;
    bool has_active_mark_index() const { return active_mark_index() >= 0; }
    void clear_active_mark();
    void set_active_mark_index(unsigned int index);
    void set_active_mark_first();
    void set_active_mark_last();
    void move_active_mark_index(bool backward);

    unsigned int color_background() const;
    void set_color_background(unsigned int color);

    // Sorts by category, widest first, so hits are painted last.
    void adapt_layers_order();

    QString toString() const;
    void showInfo(unsigned int indent, bool withText) const;
};

} // namespace dadi
} // namespace orv

#endif
