/*
 * Keeps a layer's marks in one vector and finds them by category, by position or by their active
 * flag; where several fit, the first in the vector wins. The active mark is a flag on the mark
 * itself, not a stored index, so it survives sorting. Pointers handed out point into the vector
 * and are good only until marks are added, removed or reordered.
 */
#include <orv/dadi/XRamLayer.h>

#include <orv/Log.h>
#include <orv/XLineInfo.h>
#include <orv/XLineReader.h>
#include <orv/XPagesAhead.h>

#include <algorithm>
#include <unordered_set>

namespace orv {
namespace dadi {

// Grows at least twofold, so that adding marks one by one does not copy them each time: at
// capacity 16, a count of 17 gives 32. Growing moves the marks and ends the validity of pointers
// to them.
void XRamLayer::reserveMarks(std::vector<XRam>& marks, size_t count)
{
    if (count <= marks.capacity())
        return;
    const size_t capacity = std::max({count, 2 * marks.capacity(), size_t(16)});
    // a block smaller than this mostly comes from memory the heap has had before
    constexpr size_t kBacked = 64 << 10;
    if (capacity * sizeof(XRam) < kBacked) {
        marks.reserve(capacity);
        return;
    }
    std::vector<XRam> bigger;
    bigger.reserve(capacity);
    // The new block goes to backPages before the first mark is written into it. The swap then
    // hands it to the caller, and the old block is freed on return.
    orv::backPages(bigger.data(), bigger.capacity() * sizeof(XRam));
    bigger.insert(bigger.end(), marks.begin(), marks.end());
    marks.swap(bigger);
}

namespace {

struct RangeHash
{
    size_t operator()(const std::pair<long long, long long>& r) const
    {
        // The multiplication keeps start and end from cancelling out: with a plain XOR, the ranges
        // 5 to 5 and 9 to 9 would both give 0. The constant makes the product unsigned, so
        // overflow just wraps.
        return std::hash<long long>()(r.first * 0x9E3779B97F4A7C15ll ^ r.second);
    }
};

} // namespace

// Appends without looking for duplicates. The other layer must not be this one, as the insertion
// reads from it while this vector grows.
void XRamLayer::add_ram_layer(const XRamLayer& other)
{
    arMarkRam.insert(arMarkRam.end(), other.arMarkRam.begin(), other.arMarkRam.end());
}

// Only the marks present before the call are compared, so duplicates within the other layer are
// all taken over. Into an empty layer everything is copied.
void XRamLayer::merge_ramLayer(const XRamLayer& other)
{
    const size_t before = arMarkRam.size();
    if (before == 0) {
        add_ram_layer(other);
        return;
    }
    // Small layers: a plain scan; large ones: a hash set keeps the merge linear.
    if (before * other.arMarkRam.size() <= 4096) {
        for (const XRam& m : other.arMarkRam) {
            // Worked out anew for each mark, because push_back may move the vector and invalidate
            // iterators.
            auto last = arMarkRam.begin() + static_cast<long>(before);
            if (std::find(arMarkRam.begin(), last, m) == last)
                arMarkRam.push_back(m);
        }
        return;
    }
    // Here a mark is known by start and end alone; one that differs only in colour or category
    // counts as present and is not added.
    std::unordered_set<std::pair<long long, long long>, RangeHash> present;
    present.reserve(before * 2);
    for (size_t i = 0; i < before; ++i)
        present.emplace(arMarkRam[i].start, arMarkRam[i].end);
    for (const XRam& m : other.arMarkRam) {
        if (present.find({m.start, m.end}) == present.end())
            arMarkRam.push_back(m);
    }
}

// Removes just the first mark of the category and keeps the order of the rest; an absent category
// is no error.
void XRamLayer::remove_mark(int category)
{
    auto it =
        std::find_if(arMarkRam.begin(), arMarkRam.end(), [category](const XRam& m) { return m.category == category; });
    if (it != arMarkRam.end())
        arMarkRam.erase(it);
}

XRam* XRamLayer::mark_by_category(int category)
{
    for (XRam& m : arMarkRam) {
        if (m.category == category)
            return &m;
    }
    return nullptr;
}

const XRam* XRamLayer::mark_by_category(int category) const
{
    // The cast only saves a second copy of the loop: the other overload changes nothing.
    return const_cast<XRamLayer*>(this)->mark_by_category(category);
}

// Without a paragraph mark the caller gets a shared default mark and an error in the log, so the
// reference is usable either way.
const XRam& XRamLayer::get_mark_paragraph() const
{
    static const XRam placeholder;
    const XRam* m = mark_by_category(XRam::CATEGORY_PARAGRAPH);
    if (m)
        return *m;
    logError("XRamLayer::get_mark_paragraph, NOT VALID");
    return placeholder;
}

// Where marks overlap, the one with the lower index is returned; -1 means that no mark covers the
// position.
int XRamLayer::index_mark_from_position(long long position) const
{
    for (size_t i = 0; i < arMarkRam.size(); ++i) {
        if (arMarkRam[i].isInRange(position))
            return static_cast<int>(i);
    }
    return -1;
}

XRam* XRamLayer::mark_from_position(long long position)
{
    const int i = index_mark_from_position(position);
    return i < 0 ? nullptr : &arMarkRam[static_cast<size_t>(i)];
}

const XRam* XRamLayer::mark_from_position(long long position) const
{
    const int i = index_mark_from_position(position);
    return i < 0 ? nullptr : &arMarkRam[static_cast<size_t>(i)];
}

int XRamLayer::active_mark_index() const
{
    for (size_t i = 0; i < arMarkRam.size(); ++i) {
        if (arMarkRam[i].active)
            return static_cast<int>(i);
    }
    return -1;
}

XRam* XRamLayer::active_mark()
{
    const int i = active_mark_index();
    return i < 0 ? nullptr : &arMarkRam[static_cast<size_t>(i)];
}

const XRam* XRamLayer::active_mark() const
{
    const int i = active_mark_index();
    return i < 0 ? nullptr : &arMarkRam[static_cast<size_t>(i)];
}

void XRamLayer::clear_active_mark()
{
    if (XRam* m = active_mark())
        m->active = false;
}

// Does not switch off a mark that is already active. Call clear_active_mark first, or
// active_mark_index goes on returning whichever active mark has the lower index.
void XRamLayer::set_active_mark_index(unsigned int index)
{
    if (index >= arMarkRam.size()) {
        logError(QStringLiteral("XRamLayer::set_active_mark_index, index >= arMarkRam.size, %1 > %2")
                     .arg(index)
                     .arg(arMarkRam.size()));
        return;
    }
    arMarkRam[index].active = true;
}

void XRamLayer::set_active_mark_first()
{
    if (arMarkRam.empty()) {
        logError("XRamLayer::set_active_mark_first, arMarkRam.size() == 0");
        return;
    }
    arMarkRam.front().active = true;
}

void XRamLayer::set_active_mark_last()
{
    if (arMarkRam.empty()) {
        logError("XRamLayer::set_active_mark_last, arMarkRam.size() == 0");
        return;
    }
    arMarkRam.back().active = true;
}

// Stops at the ends and does not wrap: with three marks and index 2 active, a step forward gives
// 3, cut back to 2. The old flag is cleared before the new one is set, so that in this case the
// mark stays active. Without an active mark nothing happens.
void XRamLayer::move_active_mark_index(bool backward)
{
    const int current = active_mark_index();
    if (current < 0)
        return;
    arMarkRam[static_cast<size_t>(current)].active = false;
    int next = backward ? current - 1 : current + 1;
    next = std::max(0, std::min(next, static_cast<int>(arMarkRam.size()) - 1));
    arMarkRam[static_cast<size_t>(next)].active = true;
}

// The first mark's colour speaks for the whole layer.
unsigned int XRamLayer::color_background() const
{
    return arMarkRam.empty() ? XRam::COLOR_BG_DEFAULT : arMarkRam.front().color;
}

void XRamLayer::set_color_background(unsigned int color)
{
    for (XRam& m : arMarkRam)
        m.color = color;
}

// Highest category first. The sort is not stable, so marks of equal category may change places,
// and indexes taken earlier no longer hold.
void XRamLayer::adapt_layers_order()
{
    std::sort(arMarkRam.begin(), arMarkRam.end(), [](const XRam& a, const XRam& b) { return a.category > b.category; });
}

QString XRamLayer::toString() const
{
    return QStringLiteral("id:%1, size():%2").arg(idLayer).arg(arMarkRam.size());
}

void XRamLayer::showInfo(unsigned int indent, bool withText) const
{
    logDebug(indent, QStringLiteral("XRamLayer:%1").arg(arMarkRam.size()));
    for (size_t i = 0; i < arMarkRam.size(); ++i) {
        const XRam& m = arMarkRam[i];
        QString line = QStringLiteral("[%1] = %2").arg(i).arg(m.toString());
        if (withText && lineAccess && m.isValid()) {
            // Only the row in which the mark starts is shown; a mark that runs on is cut at that
            // row's end.
            const XLineInfo row = lineAccess->lineInfoAtRamPos(m.start);
            if (row.isValid()) {
                // Split the row's bytes at the mark so multi-byte characters stay whole.
                const QByteArray bytes = lineAccess->lineAt(row).toUtf8();
                // For a row at position 100 holding "abcdef" and a mark from 102 to 104, relStart
                // is 2 and relEnd is 4, printed as "ab[cd]ef". The limits keep all three lengths
                // from going negative when the mark ends past the row.
                const long long relStart =
                    std::min<long long>(m.start - static_cast<long long>(row.posMemory), bytes.size());
                const long long relEnd = std::min<long long>(
                    std::max(m.end - static_cast<long long>(row.posMemory), relStart), bytes.size());
                line +=
                    QStringLiteral(" <<<%1[%2]%3>>>")
                        .arg(QString::fromUtf8(bytes.constData(), static_cast<int>(relStart)))
                        .arg(QString::fromUtf8(bytes.constData() + relStart, static_cast<int>(relEnd - relStart)))
                        .arg(QString::fromUtf8(bytes.constData() + relEnd, static_cast<int>(bytes.size() - relEnd)));
            }
        }
        logDebug(indent + 4, line);
    }
}

} // namespace dadi
} // namespace orv
