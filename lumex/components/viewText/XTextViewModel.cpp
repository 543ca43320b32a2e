/*
 * Supplies the shared half of a Qt row model for showing text, plus a variant whose rows are a
 * plain list of strings. The base class answers most queries with neutral values (empty, 0 or -1),
 * so a subclass overrides just what its source can provide. Its own working parts are the lookup
 * of all rows of one line, through the virtual lineInfos(), and get_text(), which reads from the
 * reader and cuts at a UTF-8 character boundary.
 */
#include <orv/lumex/viewText/XTextViewModel.h>

#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/XFileMapper.h>
#include <orv/XLineReaderDA.h>

#include <algorithm>

namespace orv {
namespace viewText {

XTextViewModel::XTextViewModel() : reader(new XLineReaderDA)
{
    // endResetModel() emits modelReset, so these listeners run once the new rows are in place.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { listenerReset.fire(); });
}

XTextViewModel::~XTextViewModel() = default;

const XLineInfo& XTextViewModel::emptyRecord()
{
    // Static, because callers get a reference that must outlive the call.
    static const XLineInfo empty;
    return empty;
}

// The first byte left out must not be a continuation byte.
quint64 XTextViewModel::charBoundaryBefore(const char* mem, quint64 size, quint64 cut)
{
    // At cut >= size there is no byte at mem[cut] to inspect, and at 0 nothing is kept.
    if (cut == 0 || cut >= size)
        return cut;
    // A UTF-8 character has at most three continuation bytes, so looking back three is enough to
    // find its first byte.
    const quint64 from = cut >= 3 ? cut - 3 : 0;
    unsigned char bytes[4] = {0, 0, 0, 0};
    // Copied rather than read in place, as the read may fail; the answer is then the lowest
    // candidate.
    if (!XFileMapper::copyGuarded(bytes, mem + from, static_cast<size_t>(cut - from + 1)))
        return from;
    quint64 n = cut;
    // With cut 10 and a three-byte character at 8 to 10, bytes 10 and 9 are continuations and 8 is
    // not, so 8 is returned and the character is left out whole.
    while (n > from && (bytes[n - from] & 0xC0u) == 0x80u)
        --n;
    return n;
}

// Setting whole tells the caller that nothing was cut; an override that returns a shorter text has
// to clear it.
QString XTextViewModel::rowPrefix(int row, quint64, bool& whole) const
{
    whole = true;
    return stringAtRow(row);
}

QByteArray XTextViewModel::rowBytes(int, quint64, quint64) const
{
    return QByteArray();
}

const XLineInfo& XTextViewModel::lineInfoFromRamPos(quint64) const
{
    return emptyRecord();
}

const XLineInfo& XTextViewModel::lineInfoAt(unsigned int) const
{
    return emptyRecord();
}

std::vector<const XLineInfo*> XTextViewModel::paragraphLineInfosAt(unsigned int) const
{
    return {};
}

qint64 XTextViewModel::bytesCount() const
{
    return -1;
}

QString XTextViewModel::midString(quint64, quint64)
{
    return QString();
}

int XTextViewModel::logicalRow(quint64) const
{
    return -1;
}

QString XTextViewModel::paragraphAtRow(int, const XLineInfo&, int&, quint64*)
{
    return QString();
}

int XTextViewModel::countRealLines() const
{
    return 0;
}

// Returns the first and last row, both inclusive. For line numbers 0, 1, 1, 1, 2 and row 2 the
// result is {1, 3}.
std::pair<int, int> XTextViewModel::paragraphRows(unsigned int row) const
{
    const std::vector<XLineInfo>& rows = lineInfos();
    if (row >= rows.size())
        return {-1, -1};
    // line numbers never fall along the index: the rows of one line lie together
    const unsigned int line = rows[row].lineNumber;
    // The search stops at row itself, which is the answer when no earlier row shares its line.
    const auto first = std::lower_bound(rows.begin(), rows.begin() + row, line,
                                        [](const XLineInfo& li, unsigned int v) { return li.lineNumber < v; });
    const auto last = std::upper_bound(rows.begin() + row, rows.end(), line,
                                       [](unsigned int v, const XLineInfo& li) { return v < li.lineNumber; });
    return {static_cast<int>(first - rows.begin()), static_cast<int>(last - rows.begin()) - 1};
}

void XTextViewModel::begin_Reset_Model()
{
    beginResetModel();
}

void XTextViewModel::end_Reset_Model()
{
    endResetModel();
}

QString XTextViewModel::get_text(quint64 limit, bool* truncated)
{
    if (truncated)
        *truncated = false;
    // Text held in memory is returned whole: limit applies only to the path below.
    if (reader->memoryBlock() != nullptr || !textBytes.isEmpty())
        return QString::fromUtf8(textBytes);
    const char* mem = reader->getMemory();
    const quint64 size = reader->getMemorySize();
    if (mem == nullptr) {
        logError("XTextViewModel::get_text, pMem == nullptr, sz:$, return empty string !", size);
        return QString();
    }
    quint64 n = size;
    if (limit < size) {
        logError("XTextViewModel::get_text, sz > sizeLimit, set limit to:$", format1000(static_cast<long long>(limit)));
        // The cut can fall up to three bytes below limit; a limit of 0 gives an empty string with
        // truncated set.
        n = charBoundaryBefore(mem, size, limit);
        if (truncated)
            *truncated = true;
    }
    logDebug("XTextViewModel::get_text, sz:$", limit);
    return n > 0 ? reader->midString(0, n) : QString();
}

XLineReaderDA& XTextViewModel::lineReaderDA()
{
    return *reader;
}

const XLineReaderDA& XTextViewModel::lineReaderDA() const
{
    return *reader;
}

// ---------------------------------------------------------------------------------------------

XTextViewModel_Generated::XTextViewModel_Generated() = default;

// Emits no model signals, so with a view attached the caller brackets it with begin_Reset_Model()
// and end_Reset_Model().
void XTextViewModel_Generated::setArrayString(const std::vector<QString>& strings)
{
    rows = strings;
}

int XTextViewModel_Generated::rowCount(const QModelIndex&) const
{
    return static_cast<int>(rows.size());
}

QString XTextViewModel_Generated::stringAtRow(int row) const
{
    if (row >= 0 && row < static_cast<int>(rows.size()))
        return rows[static_cast<size_t>(row)];
    return QStringLiteral("GENERATED TEXT, row:%1").arg(row);
}

// Counts UTF-16 units, not bytes.
unsigned int XTextViewModel_Generated::longestLine() const
{
    int longest = 0;
    for (const QString& s : rows)
        longest = std::max(longest, s.size());
    return static_cast<unsigned int>(longest);
}

bool XTextViewModel_Generated::reset(unsigned int)
{
    return true;
}

XUTF8_Detector XTextViewModel_Generated::detect_UTF8(quint64)
{
    return XUTF8_Detector();
}

int XTextViewModel_Generated::file_to_screen(unsigned int) const
{
    return -1;
}

// With no records here, paragraphRows() yields {-1, -1} for every row.
const std::vector<XLineInfo>& XTextViewModel_Generated::lineInfos() const
{
    static const std::vector<XLineInfo> empty;
    return empty;
}

int XTextViewModel_Generated::logicalRow(quint64 pos) const
{
    logDebug("XTextViewModel_Generated::logicalRow, bytePos:$", pos);
    quint64 offset = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const quint64 len = static_cast<quint64>(XLineInfo::countBytes(rows[i]));
        logDebug(4, "<<<$>>>, offSet:$, len:$", rows[i], offset, len);
        // Both ends count, so a shared boundary goes to the earlier row: with rows of 3 and 4
        // bytes, 3 gives row 0, 4 gives row 1 and 8 gives -1.
        if (offset <= pos && pos <= offset + len)
            return static_cast<int>(i);
        offset += len;
    }
    return -1;
}

} // namespace viewText
} // namespace orv
