/*
 * Tests a mark, a range of positions, against a text row, and copies or prints it.
 */
#include <orv/dadi/XRam.h>

#include <orv/XLineInfo.h>

namespace orv {
namespace dadi {

// Both directions are tested, as either range may contain the other: for a row from 10 to 20 and a
// mark from 5 to 30, only the row's ends lie inside. The position just after the row's bytes
// counts as touching it.
bool XRam::intersects(const XLineInfo& row) const
{
    if (!isValid() || row.lenTotal == 0)
        return false;
    const long long rowStart = static_cast<long long>(row.posMemory);
    const long long rowEnd = rowStart + row.lenBytes;
    auto inRow = [&](long long p) { return rowStart <= p && p <= rowEnd; };
    return inRow(start) || inRow(end) || isInRange(rowStart) || isInRange(rowEnd);
}

// The category and the active flag stay as they are.
void XRam::set_mark_contents(const XRam& other)
{
    start = other.start;
    end = other.end;
    color = other.color;
}

QString XRam::toString() const
{
    if (!isValid())
        return QStringLiteral("{ id:%1, status NOT VALID }").arg(category);
    return QStringLiteral("{  id:%1, start:%2, end:%3, len:%4 }")
        .arg(category)
        .arg(start)
        .arg(end)
        .arg(end - start + 1);
}

QString XRam::asShortForm() const
{
    if (!isValid())
        return QStringLiteral("{}");
    const QString range = QStringLiteral("%1/%2=%3").arg(start).arg(end).arg(end - start + 1);
    if (category == CATEGORY_SEARCH_RESULT_NOT)
        return QStringLiteral("{ NOT - %1 }").arg(range);
    return QStringLiteral("{ %1 }").arg(range);
}

} // namespace dadi
} // namespace orv
