#ifndef ORV_LUMEX_VIEWTEXT_XTEXTVIEWMODEL_H
#define ORV_LUMEX_VIEWTEXT_XTEXTVIEWMODEL_H

#include <orv/XByteArray.h>
#include <orv/XEventListener.h>
#include <orv/XLineInfo.h>
#include <orv/XUTF8_Detector.h>
#include <orv/lumex/XStringListModel.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orv {

class XLineReaderDA;

namespace viewText {

// The rows of a text view: row texts, row records and byte-range questions answered from a
// line index. Positions are 64-bit byte offsets into the UTF-8 bytes of the text.
class ORV_LUMEX_EXPORT XTextViewModel : public XStringListModel
{
public:
    // Byte window around a position that the sentence search joins at most.
    static constexpr quint64 PARAGRAPH_WINDOW = 64 * 1024;

    XTextViewModel();
    ~XTextViewModel() override;

    virtual bool isFileModel() const = 0;
    virtual bool reset(unsigned int maxRowBytes) = 0;
    // reset(maxRowBytes) would give the rows shown now: every line fits into a row of both
    // lengths. Such a reset changes no row and needs no model reset.
    virtual bool keepsRows(unsigned int maxRowBytes) const
    {
        (void)maxRowBytes;
        return false;
    }
    virtual XUTF8_Detector detect_UTF8(quint64 bytes) = 0;
    virtual int file_to_screen(unsigned int row) const = 0;
    virtual const XLineInfo& lineInfoFromRamPos(quint64 pos) const;
    virtual const XLineInfo& lineInfoAt(unsigned int row) const;
    virtual std::vector<const XLineInfo*> paragraphLineInfosAt(unsigned int row) const;
    virtual const std::vector<XLineInfo>& lineInfos() const = 0;
    virtual qint64 bytesCount() const;
    virtual QString midString(quint64 start, quint64 end);
    virtual int logicalRow(quint64 pos) const;
    // The text of the row's file line, joined from its rows within PARAGRAPH_WINDOW bytes of
    // the row; index moves from the row into the joined text; startPos gets the byte position
    // of the joined text's first row.
    virtual QString paragraphAtRow(int row, const XLineInfo& info, int& index, quint64* startPos = nullptr);
    virtual int countRealLines() const;
    // The row's text from its start, at most maxBytes bytes of it cut at a character boundary;
    // whole tells whether that is all of the row. A long row is shown without decoding it all.
    virtual QString rowPrefix(int row, quint64 maxBytes, bool& whole) const;
    // Bytes [from, to) of the row (offsets within the row), read under the fault guard; shorter
    // when the row is, empty without such a row or on a read fault.
    virtual QByteArray rowBytes(int row, quint64 from, quint64 to) const;

    // reset() keeps the rows and replaces them later from a background build (with a model reset
    // of its own): callers do not wrap it in a model reset.
    virtual bool rebuildsInBackground() const { return false; }

    // First and last row of the row's file line, {-1, -1} without such a row.
    std::pair<int, int> paragraphRows(unsigned int row) const;

    void begin_Reset_Model();
    void end_Reset_Model();
    // The text's first limit bytes, cut at a character boundary; truncated tells whether
    // text was left out.
    QString get_text(quint64 limit, bool* truncated = nullptr);
    XLineReaderDA& lineReaderDA();
    const XLineReaderDA& lineReaderDA() const;

    XEventListener<std::function<void()>> listenerReset;

protected:
    // The reader that holds the shown line index; replaced when a background build ends.
    std::unique_ptr<XLineReaderDA> reader;
    XByteArray textBytes;

    static const XLineInfo& emptyRecord();
    // The cut moved back so that it does not split a UTF-8 sequence of mem's size bytes; the
    // bytes are read under the fault guard.
    static quint64 charBoundaryBefore(const char* mem, quint64 size, quint64 cut);
};

// Rows of a mapped file or of a text given in memory, from the direct-access line reader.
// Large files show their first rows at once and build the full index on a pool thread.
class ORV_LUMEX_EXPORT XTextViewModel_File : public XTextViewModel
{
public:
    // Files up to this size are indexed in the calling thread when opened.
    static constexpr quint64 SYNC_INDEX_BYTES = 16ull * 1024 * 1024;
    // Files up to this size get new row lengths in the calling thread; larger ones keep their
    // rows while the new ones are built on a pool thread.
    static constexpr quint64 SYNC_REWRAP_BYTES = 1024 * 1024;
    // Bytes indexed at once for the first screen of a larger file, at most.
    static constexpr quint64 HEAD_BYTES = 1024 * 1024;

    XTextViewModel_File();
    ~XTextViewModel_File() override;

    static XTextViewModel_File* openFile(const QString& path);
    static XTextViewModel_File* fromString(const QString& text);
    bool open(const QString& path);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QString stringAtRow(int row) const override;
    unsigned int longestLine() const override;
    bool isWrappedUTF8Extended() const override;

    bool isFileModel() const override { return true; }
    bool reset(unsigned int maxRowBytes) override;
    bool keepsRows(unsigned int maxRowBytes) const override;
    XUTF8_Detector detect_UTF8(quint64 bytes) override;
    int file_to_screen(unsigned int row) const override;
    const XLineInfo& lineInfoFromRamPos(quint64 pos) const override;
    const XLineInfo& lineInfoAt(unsigned int row) const override;
    std::vector<const XLineInfo*> paragraphLineInfosAt(unsigned int row) const override;
    const std::vector<XLineInfo>& lineInfos() const override;
    qint64 bytesCount() const override;
    QString midString(quint64 start, quint64 end) override;
    int logicalRow(quint64 pos) const override;
    QString paragraphAtRow(int row, const XLineInfo& info, int& index, quint64* startPos = nullptr) override;
    int countRealLines() const override;
    QString rowPrefix(int row, quint64 maxBytes, bool& whole) const override;
    QByteArray rowBytes(int row, quint64 from, quint64 to) const override;

    bool rebuildsInBackground() const override;
    // The full index is being built in the background; the rows are the first ones only.
    bool isIndexing() const;
    // Waits for a running background build and installs its index (tests, benchmarks).
    bool waitIndexed(int timeoutMs);
    // A read of the mapped file faulted: the file shrank while shown.
    bool isReadFaulted() const;

private:
    void startIndexJob(unsigned int maxLen);
    void finishIndexJob(void* job);

    class Private;
    std::unique_ptr<Private> d;
};

// A few rows given as strings; the empty model after a file was closed.
class ORV_LUMEX_EXPORT XTextViewModel_Generated : public XTextViewModel
{
public:
    XTextViewModel_Generated();

    void setArrayString(const std::vector<QString>& strings);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QString stringAtRow(int row) const override;
    unsigned int longestLine() const override;

    bool isFileModel() const override { return false; }
    bool reset(unsigned int maxRowBytes) override;
    XUTF8_Detector detect_UTF8(quint64 bytes) override;
    int file_to_screen(unsigned int row) const override;
    const std::vector<XLineInfo>& lineInfos() const override;
    int logicalRow(quint64 pos) const override;

    std::vector<QString> rows;
};

} // namespace viewText
} // namespace orv

#endif
