/*
 * Presents a block of memory as lines of bytesPerLine bytes. The block is not copied, so it must
 * stay valid until the next setData(). A failed read in getLines() sets a flag that setData() and
 * shrinkTo() clear.
 */
#include <orv/lumex/filePreview/hexViewer/MemMapModel.h>

#include <orv/Log.h>
#include <orv/XFileMapper.h>

#include <QString>

namespace orv {
namespace hexViewer {

MemMapModel::~MemMapModel() = default;

void MemMapModel::setData(const char* data, quint64 size)
{
    pMem = size > 0 ? data : nullptr;
    szBytes = pMem ? size : 0;
    pLast = pMem ? pMem + szBytes - 1 : nullptr;
    widthSize = qMax(6, QString::number(szBytes).size());
    faulted = false;
}

void MemMapModel::shrinkTo(quint64 bytes)
{
    // The data never grows here; a larger value just clears the fault flag.
    if (bytes < szBytes)
        setData(pMem, bytes);
    faulted = false;
}

quint64 MemMapModel::size() const
{
    // Rounds up: at 16 bytes per line, 33 bytes make 3 lines.
    return (szBytes + bytesPerLine - 1) / bytesPerLine;
}

QByteArray MemMapModel::getLines(quint64 first, quint64 count) const
{
    if (!pMem || count == 0)
        return QByteArray();
    const quint64 lines = size();
    if (first >= lines)
        return QByteArray();
    const quint64 begin = first * bytesPerLine;
    const quint64 end = qMin(szBytes, (first + count) * bytesPerLine);
    QByteArray out(int(end - begin), Qt::Uninitialized);
    // Mapped memory can become unreadable when the file shrinks, hence the guarded copy.
    if (!XFileMapper::copyGuarded(out.data(), pMem + begin, size_t(end - begin))) {
        faulted = true;
        return QByteArray();
    }
    return out;
}

QByteArray MemMapModel::getAt(quint64 line) const
{
    if (!pMem) {
        logWarning("MemMapModel::getAt, pMem == null");
        return QByteArray();
    }
    if (line >= size()) {
        logTest("MemMapModel::index problem, index:$, size():$", line, size());
        return QByteArray();
    }
    return getLines(line, 1);
}

} // namespace hexViewer
} // namespace orv
