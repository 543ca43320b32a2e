#ifndef ORV_LUMEX_FILEPREVIEW_HEXVIEWER_MEMMAPMODEL_H
#define ORV_LUMEX_FILEPREVIEW_HEXVIEWER_MEMMAPMODEL_H

#include <orv/lumex/lumex_export.h>

#include <QByteArray>

namespace orv {
namespace hexViewer {

// Lines of 16 bytes over a memory block or a file mapping. Reads are guarded: when the file
// shrinks under the mapping, the missing lines come back empty and the model is marked faulted.
class ORV_LUMEX_EXPORT MemMapModel
{
public:
    MemMapModel() = default;
    virtual ~MemMapModel();

    void setData(const char* data, quint64 size);
    // number of lines: size / 16 rounded up
    virtual quint64 size() const;
    virtual QByteArray getAt(quint64 line) const;
    virtual bool isEmpty() const { return pMem == nullptr; }

    // the bytes of count lines from the first one, cut at the end of the data; empty and faulted
    // when the read ran into a missing part of the file
    QByteArray getLines(quint64 first, quint64 count) const;

    quint64 sizeBytes() const { return szBytes; }
    const char* data() const { return pMem; }
    // a guarded read failed since the last setData / shrinkTo
    bool isFaulted() const { return faulted; }
    // keeps only the first bytes (the file became shorter)
    void shrinkTo(quint64 bytes);

    static constexpr int bytesPerLine = 16;

private:
    const char* pMem = nullptr;
    const char* pLast = nullptr;
    quint64 szBytes = 0;
    int widthSize = 6;
    mutable bool faulted = false;
};

} // namespace hexViewer
} // namespace orv

#endif
