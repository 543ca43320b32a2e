#ifndef TROSKAR_FILERESULT_H
#define TROSKAR_FILERESULT_H

#include <orv/dadi/XRamLayer.h>

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <utility>

namespace troskar {

// The hit marks of the content expression in one file.
struct FileResult
{
    orv::dadi::XRamLayer ramLayer;
    // Shares one empty information until set: a result made for a file without hits costs no
    // allocation of its own.
    QFileInfo fileInfo = emptyInfo();
    // The bytes of the path when the file was handed in by them; else empty.
    QByteArray pathBytes;

    FileResult() = default;
    FileResult(const FileResult&) = default;
    FileResult& operator=(const FileResult&) = default;
    // QFileInfo has no move constructor of its own: without these a growing list copies every mark
    FileResult(FileResult&& other) noexcept : ramLayer(std::move(other.ramLayer)), pathBytes(std::move(other.pathBytes))
    {
        fileInfo.swap(other.fileInfo);
    }
    FileResult& operator=(FileResult&& other) noexcept
    {
        ramLayer = std::move(other.ramLayer);
        fileInfo.swap(other.fileInfo);
        pathBytes.swap(other.pathBytes);
        return *this;
    }

    // Hits found: as marks, or counted only (past a mark limit or the search's mark budget).
    bool hasHits() const { return ramLayer.countHits() != 0; }
    // Hits counted, none of them marked: the marks are found again when the file is shown.
    bool lacksMarks() const { return ramLayer.arMarkRam.empty() && ramLayer.hitsNotMarked != 0; }
    // Marks and hits counted past the mark limit.
    unsigned long long countHits() const { return ramLayer.countHits(); }
    // Not fully searched: kept as a result with or without hits, never taken for a clean miss.
    bool isIncomplete() const { return ramLayer.isIncomplete(); }
    bool isKept() const { return hasHits() || isIncomplete(); }
    // The file information of no file, shared by the results made in one thread.
    static const QFileInfo& emptyInfo();
    // The bytes of the file's path, as the file system names it.
    QByteArray encodedPath() const;
    // The number of hits, or "not-valid" without any.
    QString hits_as_string() const;
};

} // namespace troskar

#endif
