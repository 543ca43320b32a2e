#ifndef ORV_XLINEREADERDA_H
#define ORV_XLINEREADERDA_H

#include <orv/base_export.h>
#include <orv/XLineInfo.h>
#include <orv/XLineReader.h>
#include <orv/XUTF8_Detector.h>

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <memory>
#include <vector>

namespace orv {

class AbstractMemory;
class XLineReaderDAPrivate;

// Indexed line reader over a read-only mapped file or a memory block.
// Index invariants: the records tile the block from offset 0 without gap or overlap
// (each starts where the previous one ended, and none reaches past the block);
// lineNumber starts at 0 and steps by 0 or 1; wrapIndex runs 0, 1, ... within a line;
// the last piece of a line has flagLF set.
class ORV_BASE_EXPORT XLineReaderDA : public XDirectLineAccess
{
public:
    XLineReaderDA();
    XLineReaderDA(const AbstractMemory& mem, unsigned long long maxLen, bool createIndex);
    ~XLineReaderDA() override;

    XLineReaderDA(const XLineReaderDA&) = delete;
    XLineReaderDA& operator=(const XLineReaderDA&) = delete;

    QString lineAt(unsigned int index) override;
    QString lineAt(const XLineInfo& li) override;
    QString paragraphAt(unsigned int index) override;
    QString lineAtRamPos(long long pos) override;
    XLineInfo lineInfoAtRamPos(long long pos) override;
    unsigned long long countLines() const override;
    unsigned long long longestLine() const override;
    unsigned long long countAllBytes() const override;
    QString toString(bool full) override;
    QString midString(unsigned long long posStart, unsigned long long posEnd) override;

    // Only regular files are opened; maxLen below 2 is raised to 2. False also when the index
    // does not fit in memory (isTooLarge()).
    bool openFile(const QString& path, unsigned long long maxLen, bool createIndex);
    bool openFile(const QFileInfo& file, unsigned long long maxLen, bool createIndex);
    void setMemory(const AbstractMemory& mem, unsigned long long maxLen);
    void re_load(unsigned long long maxLen);

    std::vector<XLineInfo> createLineInfos(bool wrap);
    unsigned int create_internal_line_infos();
    void seekHome();
    void closeFile();

    bool isOpen() const;
    QString getFile() const;
    const char* getMemory() const;
    unsigned long long getMemorySize() const;
    // The bytes of the block in memory mode (getMemorySize() of them); null in file mode.
    const char* memoryBlock() const;

    const std::vector<XLineInfo>& lineInfos() const;
    std::vector<XLineInfo>::const_iterator begin() const;
    std::vector<XLineInfo>::const_iterator end() const;
    const XLineInfo& lineInfoAt(unsigned int index) const;
    const char* cStringAt(const XLineInfo& li) const;
    // The record's text bytes, read as lineAt reads them; empty when they cannot be read.
    QByteArray bytesAt(const XLineInfo& li);

    bool isWrappedUTF8Extended() const;
    int file_to_screen(unsigned int index) const;
    XUTF8_Detector detect_UTF8(unsigned long long len);
    bool isBinaryFile() const;
    // The rule behind isBinaryFile: a control byte other than BS, TAB, LF and CR in the first 1024 bytes.
    static bool looksBinary(const char* data, unsigned long long size);

    // False when a read of the mapped file faulted (file truncated by another process).
    bool isReadFaulted() const;
    // True when the last index build ran out of memory or past indexMemoryLimit(): the index is
    // empty, and openFile returned false.
    bool isTooLarge() const;

    // The memory the index of one file may take; 0 restores the default, a quarter of the
    // physical memory and of the process's address space and data limits.
    static void setIndexMemoryLimit(unsigned long long bytes);
    static unsigned long long indexMemoryLimit();

private:
    std::unique_ptr<XLineReaderDAPrivate> d;
};

} // namespace orv

#endif
