/*
 * Gives access by number or byte offset to the lines of a memory block or a mapped file.
 * createLineInfos scans from the cursor and yields one record per line or piece, then stores the
 * cursor and counters so that a later call continues there. The text is not kept: lineAt, bytesAt
 * and cStringAt fetch it through a record when asked. In file mode those reads run under a fault
 * guard, because the file can shrink while mapped, and a fault sets a flag and gives an empty
 * result. A block or file must be set and an index built before lines can be looked up.
 */
#include <orv/XLineReaderDA.h>

#include "XLineIndexer_p.h"
#include "XLineStorage_p.h"
#include "../../QtSizeLimits_p.h"

#include <orv/AbstractMemory.h>
#include <orv/FileNames.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/XFileMapper.h>

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace orv {

// State behind XLineReaderDA: the source of the bytes, the index over them and the point where the
// last build stopped. The index holds offsets into the block of lineReader, so it has meaning only
// while that block is in place.
class XLineReaderDAPrivate
{
public:
    QString path;
    XFileMapper fileMapper;
    XLineReader lineReader;
    std::vector<XLineInfo> arLines;
    // Cached by longestLine on first use; 0 means not computed yet. It must be set back to 0
    // whenever the index changes.
    mutable std::atomic<unsigned long long> longest{0};
    // Tells a mapped file from a memory block. closeFile leaves it set, which is how isOpen can
    // report a closed file. Being atomic, these flags can be read while another thread sets them.
    std::atomic<bool> fileMode{false};
    std::atomic<bool> binary{false};
    // Set when a read faults or the file turns out shorter than its mapping.
    std::atomic<bool> faulted{false};
    // Set when a build ran out of memory; each createLineInfos clears it first.
    std::atomic<bool> tooLarge{false};
    // Numbering reached by the last build, from which the next one goes on. It belongs to the
    // cursor, so the two are saved and reset together.
    unsigned int lineCounter = 0;
    unsigned int pieceCounter = 0;
    bool utf8Wrap = false;

    bool guarded() const { return fileMode.load(); }
    const char* cursor() const { return lineReader.posPointer(); }
    void setCursor(const char* p) { lineReader.setPosPointer(p); }
    char* lineBuffer() const { return lineReader.lineBuffer(); }
    bool readBytes(unsigned long long pos, unsigned long long len, QByteArray& out);
    bool checkRecord(const XLineInfo& li, const char* what, const char* whatB, bool showRecord);
    bool indexFromFile(LineIndexCursor& cur, bool wrap, std::vector<XLineInfo>& out, bool& binary);
    size_t guessRecords(unsigned long long from, unsigned long long len, unsigned long long maxLen);
    // The index's block goes to the spare for the next build.
    void dropIndex() { lineindex::parkIndexStorage(arLines); }
};

// The record count of an index of the len bytes at from, guessed from samples: read through
// the mapped file's descriptor (a read cannot fault), else from the block.
size_t XLineReaderDAPrivate::guessRecords(unsigned long long from, unsigned long long len, unsigned long long maxLen)
{
    const int fd = guarded() ? fileMapper.handle() : -1;
    const char* start = lineReader.getMemory();
    const bool mapped = guarded();
    return lineindex::estimateRecords(
        [&](char* buf, size_t bytes, unsigned long long at) -> size_t {
            if (fd >= 0)
                return lineindex::readFileAt(fd, buf, bytes, at);
            // A plain memory block cannot shrink like a file, so it is copied without the guard.
            if (!mapped) {
                std::memcpy(buf, start + at, bytes);
                return bytes;
            }
            // A sample that faults is reported as 0 bytes read instead of ending the estimate with
            // a fault.
            return XFileMapper::copyGuarded(buf, start + at, bytes) ? bytes : 0;
        },
        from, len, maxLen);
}

// Builds the index of a mapped file from its descriptor (see buildIndexFromFile); false when
// that way is not open and the mapping must be scanned.
bool XLineReaderDAPrivate::indexFromFile(LineIndexCursor& cur, bool wrap, std::vector<XLineInfo>& out, bool& binary)
{
    // Above 1048576 bytes per record the buffered build is not allowed, and the caller scans the
    // mapping instead.
    if (cur.maxLen > lineindex::kMaxBufferedCut)
        return false;
    // the mapped file's own descriptor: the path may since name another file, or be too long
    const int fd = fileMapper.handle();
    if (fd < 0)
        return false;
    // the mapped length bounds the index, whatever the file does meanwhile
    const unsigned long long len = lineReader.length();
    // Taken before the build, which moves cur.
    const unsigned long long from = static_cast<unsigned long long>(cur.pos - cur.start);
    binary = lineindex::fileLooksBinary(fd, len);
    unsigned long long endOffset = from;
    bool complete = true;
    // The parallel build needs a fresh cursor, so it is tried only from offset 0. When it returns
    // false it has done nothing, and the serial build can start with the same cur and out.
    if (from != 0 || !lineindex::buildIndexFromFileParallel(fd, len, cur, wrap, out, endOffset, complete))
        complete = lineindex::buildIndexFromFile(fd, len, from, cur, wrap, out, endOffset);
    // The caller stores cur.pos as the reader's position, so the cursor has to point into the
    // mapping again: endOffset bytes after its start, with base 0.
    cur.start = lineReader.getMemory();
    cur.base = 0;
    cur.pos = cur.start + endOffset;
    cur.end = lineReader.getMemoryLastPosition();
    // The records found before the early end are kept. The result is still true, since scanning
    // the shortened mapping would gain nothing.
    if (!complete) {
        faulted = true;
        logError("XLineReaderDA::createLineInfos, <$> shrank while indexed, $ records", path,
                 static_cast<unsigned long long>(out.size()));
    }
    return true;
}

namespace {
// lineInfoAt returns a reference, so it needs a record that outlives the call for an index out of
// range.
const XLineInfo kDefaultRecord;
}

// Copies bytes of the block; a mapped file is read under the fault guard.
bool XLineReaderDAPrivate::readBytes(unsigned long long pos, unsigned long long len, QByteArray& out)
{
    // every caller makes a string of the bytes, of up to one character per byte
    if (len > kMaxStringChars) {
        logError("XLineReaderDA, $ bytes at $ of <$> are too many for one string", len, pos, path);
        out.clear();
        return false;
    }
    out.resize(static_cast<int>(len));
    const char* src = lineReader.getMemory() + pos;
    if (!guarded()) {
        std::memcpy(out.data(), src, len);
        return true;
    }
    if (XFileMapper::copyGuarded(out.data(), src, len))
        return true;
    faulted = true;
    logError("XLineReaderDA, read fault in <$>, file changed while mapped", path);
    // A fault can strike midway, so the partly filled bytes are dropped.
    out.clear();
    return false;
}

// Range checks shared by lineAt and cStringAt; false when the record cannot be read.
bool XLineReaderDAPrivate::checkRecord(const XLineInfo& li, const char* what, const char* whatB, bool showRecord)
{
    if (!lineReader.isValidPos(li.posMemory)) {
        logError(what, li.posMemory);
        return false;
    }
    // Callers must sort out lenBytes == 0 beforehand, as the subtraction would name the byte
    // before the record. In a block of 100 bytes, a record at 98 with 3 bytes has its last byte at
    // 100 and is refused.
    const unsigned long long last = li.posMemory + li.lenBytes - 1;
    if (!lineReader.isValidPos(last)) {
        logError(whatB, last, lineReader.length());
        if (showRecord)
            logError("li:$", li.toString());
        return false;
    }
    return true;
}

XLineReaderDA::XLineReaderDA() : d(new XLineReaderDAPrivate) {}

XLineReaderDA::XLineReaderDA(const AbstractMemory& mem, unsigned long long maxLen, bool createIndex)
    : d(new XLineReaderDAPrivate)
{
    d->lineReader.setMemory(&mem, maxLen);
    if (createIndex)
        d->arLines = createLineInfos(true);
}

XLineReaderDA::~XLineReaderDA()
{
    // The index storage is handed on for reuse by a later build rather than simply freed.
    d->dropIndex();
    if (d->fileMode && d->fileMapper.isMapped())
        d->fileMapper.unMap();
}

bool XLineReaderDA::openFile(const QFileInfo& file, unsigned long long maxLen, bool createIndex)
{
    return openFile(file.absoluteFilePath(), maxLen, createIndex);
}

// Maps a regular file and, if asked, indexes it at once. An empty file returns false without a log
// entry.
bool XLineReaderDA::openFile(const QString& path, unsigned long long maxLen, bool createIndex)
{
    if (d->fileMode) {
        logError("XLineReaderDA::openFile, <<<$>>> already mapped", path);
        return false;
    }
    d->fileMode = true;
    d->longest = 0;
    d->path = path;
    d->fileMapper.setFileName(path);
    // FIFOs, devices and sockets are never mapped: they block or never end (the open does not
    // block). Paths past the kernel's limit are opened folder by folder.
    const int fd = openLongPath(QFile::encodeName(path), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    // The check is made on the open descriptor, not on the path, so the file tested is the very
    // one that gets mapped.
    const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // A descriptor of another kind never reaches the mapper, so it is closed here.
    if (!regular && fd >= 0)
        ::close(fd);
    if (!regular || !d->fileMapper.mapReadOnly(fd)) {
        logError("XLineReaderDA::open, problems mapping file <$> !", path);
        return false;
    }
    if (d->fileMapper.length() == 0)
        return false;
    if (d->fileMapper.mem() == nullptr) {
        logError("XLineReaderDA::open, mem() == nullptr, file <$> !", path);
        return false;
    }
    d->lineReader.setMemory(&d->fileMapper, maxLen);
    if (createIndex) {
        d->arLines = createLineInfos(true);
        // Without an index the open counts as failed and the mapping is given up. tooLarge stays
        // set through closeFile, so isTooLarge can still tell the reason.
        if (d->tooLarge) {
            closeFile();
            return false;
        }
    }
    return true;
}

// Switches to a memory block that the caller keeps alive. No index is built here; re_load or
// create_internal_line_infos does that.
void XLineReaderDA::setMemory(const AbstractMemory& mem, unsigned long long maxLen)
{
    if (d->fileMode && d->fileMapper.isMapped()) {
        // The records describe the mapped bytes, so they go together with the mapping.
        d->dropIndex();
        d->fileMapper.unMap();
    }
    d->lineReader.setMemory(&mem, maxLen);
    d->fileMode = false;
    d->path.clear();
}

// Builds the index anew from the start of the block, for instance to cut lines at another length.
void XLineReaderDA::re_load(unsigned long long maxLen)
{
    d->lineCounter = 0;
    d->pieceCounter = 0;
    if (d->fileMode && !d->fileMapper.isMapped()) {
        logError("XLineReaderDA::re_load, !fileMapper.isMapped()");
        return;
    }
    d->lineReader.seekHome();
    // A maxLen below 2 is refused with a log entry, and the build then uses the former length.
    d->lineReader.setMaxLineLength(maxLen);
    d->longest = 0;
    // the old index's block is the first candidate for the new one
    d->dropIndex();
    d->arLines = createLineInfos(true);
}

// Scans from the cursor to the end of the block and leaves the cursor where the scan stopped. To
// cover the whole block a second time, call seekHome first.
std::vector<XLineInfo> XLineReaderDA::createLineInfos(bool wrap)
{
    std::vector<XLineInfo> out;
    d->binary = false;
    d->tooLarge = false;
    const char* start = d->lineReader.getMemory();
    const unsigned long long len = d->lineReader.length();
    if (start == nullptr || len == 0)
        return out;

    LineIndexCursor cur;
    cur.start = start;
    cur.pos = d->cursor();
    cur.end = d->lineReader.getMemoryLastPosition();
    cur.maxLen = d->lineReader.maxLineLength();
    cur.lineCounter = d->lineCounter;
    cur.pieceCounter = d->pieceCounter;
    cur.utf8Wrap = d->utf8Wrap;
    // Kept for the out-of-memory case, where position and counters must all go back together.
    const LineIndexCursor first = cur;

    bool binary = false;
    try {
        // a guess of the record count from samples saves nearly all regrowth of the index
        const unsigned long long from = static_cast<unsigned long long>(cur.pos - cur.start);
        out = lineindex::takeIndexStorage(d->guessRecords(from, len - from, cur.maxLen));
        // Three ways lead to the index: through the file descriptor, through the guarded mapping
        // if that is not possible, and directly over a memory block.
        if (d->guarded() && d->indexFromFile(cur, wrap, out, binary)) {
            // done through the file descriptor
        } else if (d->guarded()) {
            // The binary test reads the mapping as well, so it needs the guard. If it faults, the
            // build below is not attempted and out stays empty.
            const bool read =
                XFileMapper::runGuarded([&binary, start, len] { binary = lineindex::looksBinary(start, len); });
            if (!read || !lineindex::buildIndexMapped(cur, wrap, out)) {
                d->faulted = true;
                logError("XLineReaderDA::createLineInfos, read fault in <$> after $ records, file changed "
                         "while mapped",
                         d->path, static_cast<unsigned long long>(out.size()));
            }
        } else {
            binary = lineindex::looksBinary(start, len);
            lineindex::buildIndex(cur, wrap, out);
        }
    } catch (const std::bad_alloc&) {
        // no index rather than an end of the program; the cursor stays where the build began
        std::vector<XLineInfo>().swap(out);
        // Counters and position return as one, so a later attempt numbers the lines as this one
        // would have.
        cur = first;
        binary = false;
        d->tooLarge = true;
        logError("XLineReaderDA::createLineInfos, <$> is too large, no memory for the index of its $ bytes "
                 "(limit $ bytes)",
                 d->path.isEmpty() ? QStringLiteral("memory block") : d->path, len, lineindex::indexLimitBytes());
    }
    // Published only now, after the build, so a failed one leaves the flag false.
    d->binary = binary;
    d->setCursor(cur.pos);
    d->lineCounter = cur.lineCounter;
    d->pieceCounter = cur.pieceCounter;
    d->utf8Wrap = cur.utf8Wrap;
    return out;
}

// Replaces the index with one built from the current cursor. After a complete build the cursor is
// at the end, so seekHome has to come first. Returns the number of records.
unsigned int XLineReaderDA::create_internal_line_infos()
{
    d->dropIndex();
    d->arLines = createLineInfos(true);
    return static_cast<unsigned int>(d->arLines.size());
}

// Cursor, counters and wrap state go back together; with only some of them reset, the next build
// would give wrong line numbers. The existing index is left as it is.
void XLineReaderDA::seekHome()
{
    d->lineReader.seekHome();
    d->lineCounter = 0;
    d->pieceCounter = 0;
    d->utf8Wrap = false;
}

// Has no effect on a memory block, which is not owned here.
void XLineReaderDA::closeFile()
{
    if (d->fileMode && d->fileMapper.isMapped()) {
        d->fileMapper.unMap();
        // the index and the cursor refer to the unmapped bytes: drop them with the mapping
        d->lineReader = XLineReader();
        d->dropIndex();
        d->longest = 0;
    }
}

bool XLineReaderDA::isOpen() const
{
    // A memory block has nothing to close and always counts as open.
    return d->fileMode ? d->fileMapper.isMapped() : true;
}

QString XLineReaderDA::getFile() const
{
    return d->path;
}

// Answers only for a mapped file and memoryBlock only for a memory block, so at most one of the
// two is non-null.
const char* XLineReaderDA::getMemory() const
{
    return (d->fileMode && d->fileMapper.isMapped()) ? d->lineReader.getMemory() : nullptr;
}

const char* XLineReaderDA::memoryBlock() const
{
    return d->fileMode ? nullptr : d->lineReader.getMemory();
}

unsigned long long XLineReaderDA::getMemorySize() const
{
    if (d->fileMode && !d->fileMapper.isMapped())
        return 0;
    return d->lineReader.length();
}

unsigned long long XLineReaderDA::countAllBytes() const
{
    // Counts the bytes of a mapped file only; for a memory block it is 0, where getMemorySize
    // gives the real length.
    return (d->fileMode && d->fileMapper.isMapped()) ? d->lineReader.length() : 0;
}

unsigned long long XLineReaderDA::countLines() const
{
    return d->arLines.size();
}

// The reference shows the live index, so re_load, closeFile or another build changes what it
// refers to.
const std::vector<XLineInfo>& XLineReaderDA::lineInfos() const
{
    return d->arLines;
}

std::vector<XLineInfo>::const_iterator XLineReaderDA::begin() const
{
    return d->arLines.cbegin();
}

std::vector<XLineInfo>::const_iterator XLineReaderDA::end() const
{
    return d->arLines.cend();
}

const XLineInfo& XLineReaderDA::lineInfoAt(unsigned int index) const
{
    return index < d->arLines.size() ? d->arLines[index] : kDefaultRecord;
}

// Finds the record holding a byte offset by binary search; a miss gives a default record.
XLineInfo XLineReaderDA::lineInfoAtRamPos(long long pos)
{
    if (pos < 0 || d->arLines.empty())
        return XLineInfo();
    const unsigned long long p = static_cast<unsigned long long>(pos);
    // records are sorted by offset: the first candidate is the last one starting at or before p,
    // or the one before it when p is the boundary of two pieces
    auto it = std::upper_bound(d->arLines.begin(), d->arLines.end(), p,
                               [](unsigned long long v, const XLineInfo& li) { return v < li.posMemory; });
    // p lies before the first record, which can happen when the build did not begin at offset 0.
    if (it == d->arLines.begin())
        return XLineInfo();
    auto cand = it - 1;
    // When both records claim p, the earlier one is returned.
    if (cand != d->arLines.begin() && (cand - 1)->isInRange(p))
        return *(cand - 1);
    return cand->isInRange(p) ? *cand : XLineInfo();
}

QString XLineReaderDA::lineAt(unsigned int index)
{
    if (index >= d->arLines.size()) {
        logError("XLineReaderDA::lineAt, index:$, allowed range:0-$", index,
                 static_cast<unsigned long long>(d->arLines.size()));
        return QString();
    }
    const XLineInfo& li = d->arLines[index];
    // An empty line is a normal result and must leave before checkRecord, which needs at least one
    // byte.
    if (li.lenBytes == 0)
        return QString();
    if (!d->checkRecord(li, "XLineReaderDA::lineAt, !lineReader.isValidPos(li.posMemory), pos:$",
                        "XLineReaderDA::lineAt,B, !lineReader.isValidPos(li.posMemory), pos:$, get_max pos:$", false))
        return QString();
    QByteArray bytes;
    if (!d->readBytes(li.posMemory, li.lenBytes, bytes))
        return QString();
    if (!d->binary)
        return QString::fromUtf8(bytes.constData(), std::max(0, bytes.size()));
    // Binary data is shown with one character per byte, so columns match byte offsets. The bytes
    // 41 00 42 (hex) become "A.B", and bytes from 0x80 up become dots too.
    QString s(bytes.size(), QChar('.'));
    for (int i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x20 && b <= 0x7F)
            s[i] = QChar(b);
    }
    return s;
}

// Takes any record, not just one from the index, and decodes it as UTF-8 even when the block was
// found to be binary.
QString XLineReaderDA::lineAt(const XLineInfo& li)
{
    if (li.lenBytes == 0)
        return QString();
    if (!d->checkRecord(li, "XLineReaderDA::lineAt, !lineReader.isValidPos(li.posMemory), pos:$",
                        "XLineReaderDA::lineAt,B, !lineReader.isValidPos(li.posMemory), pos:$, get_max pos:$", true))
        return QString();
    QByteArray bytes;
    if (!d->readBytes(li.posMemory, li.lenBytes, bytes))
        return QString();
    return QString::fromUtf8(bytes.constData(), std::max(0, bytes.size()));
}

// Returns the raw bytes undecoded. The result is empty for an empty line, a bad record and a
// failed read alike.
QByteArray XLineReaderDA::bytesAt(const XLineInfo& li)
{
    QByteArray bytes;
    if (li.lenBytes == 0)
        return bytes;
    if (!d->checkRecord(li, "XLineReaderDA::bytesAt, !lineReader.isValidPos(li.posMemory), pos:$",
                        "XLineReaderDA::bytesAt,B, !lineReader.isValidPos(li.posMemory), pos:$, get_max pos:$", true))
        return bytes;
    d->readBytes(li.posMemory, li.lenBytes, bytes);
    return bytes;
}

QString XLineReaderDA::paragraphAt(unsigned int index)
{
    return lineAt(index);
}

QString XLineReaderDA::lineAtRamPos(long long pos)
{
    const XLineInfo li = lineInfoAtRamPos(pos);
    // The lookup reports a miss as a default record, so validity is tested before any text is
    // read.
    return li.isValid() ? lineAt(li) : QString();
}

// Copies the record into the line buffer shared with lineReader. The pointer holds until the next
// call, or until the buffer is replaced by a new length or block, and must not be freed.
const char* XLineReaderDA::cStringAt(const XLineInfo& li) const
{
    static const char kEmpty[1] = {0};
    if (li.lenBytes == 0)
        return kEmpty;
    if (!d->checkRecord(li, "XLineReaderDA::cStringAt, !lineReader.isValidPos(li.posMemory), pos:$",
                        "XLineReaderDA::cStringAt,C, !lineReader.isValidPos(li.posMemory), pos:$, get_max pos:$",
                        false))
        return kEmpty;
    char* buf = d->lineBuffer();
    if (buf == nullptr)
        return kEmpty;
    // Leaves room for the zero: with a line length of 16, a record of 20 bytes is cut to 15.
    const unsigned long long n = std::min<unsigned long long>(li.lenBytes, d->lineReader.maxLineLength() - 1);
    const char* src = d->lineReader.getMemory() + li.posMemory;
    if (d->guarded()) {
        if (!XFileMapper::copyGuarded(buf, src, n)) {
            d->faulted = true;
            logError("XLineReaderDA, read fault in <$>, file changed while mapped", d->path);
            // The copy may have stopped partway, so the buffer is turned into an empty string.
            buf[0] = 0;
            return buf;
        }
    } else {
        std::memcpy(buf, src, n);
    }
    buf[n] = 0; // a zero byte inside ends the C string on its own
    return buf;
}

QString XLineReaderDA::midString(unsigned long long posStart, unsigned long long posEnd)
{
    // A memory block can be read directly. For a mapped file the same range rules are repeated
    // below, so that the bytes pass through the guarded readBytes.
    if (!d->guarded())
        return d->lineReader.midString(posStart, posEnd);
    if (posEnd <= posStart) {
        logError("XLineReader::midString, posEnd <= posStart, $ <= $", posEnd, posStart);
        return QString();
    }
    posEnd = std::min(posEnd, d->lineReader.length());
    if (posStart >= posEnd || !d->fileMapper.isMapped())
        return QString();
    QByteArray bytes;
    if (!d->readBytes(posStart, posEnd - posStart, bytes))
        return QString();
    return QString::fromUtf8(bytes.constData(), std::max(0, bytes.size()));
}

// The first call walks the whole index and later ones use the cached value. If all records are
// empty the result stays 0 and is worked out again each time.
unsigned long long XLineReaderDA::longestLine() const
{
    unsigned long long cached = d->longest;
    if (cached != 0)
        return cached;
    for (const XLineInfo& li : d->arLines)
        cached = std::max<unsigned long long>(cached, li.lenBytes);
    d->longest = cached;
    return cached;
}

bool XLineReaderDA::isWrappedUTF8Extended() const
{
    return d->utf8Wrap;
}

// Maps a record index to its line number, or -1 when out of range. Pieces of one wrapped line
// share a number, so several indexes can give the same result.
int XLineReaderDA::file_to_screen(unsigned int index) const
{
    if (index >= d->arLines.size()) {
        logError("XLineReaderDA::file_to_screen, range problem, index >= arLines.size(), $ >=$", index,
                 static_cast<unsigned long long>(d->arLines.size()));
        return -1;
    }
    // line numbers start at 0 and step by 0 or 1, so the record carries the answer
    return static_cast<int>(d->arLines[index].lineNumber);
}

XUTF8_Detector XLineReaderDA::detect_UTF8(unsigned long long len)
{
    if (!d->guarded())
        return d->lineReader.detect_UTF8(len);
    XUTF8_Detector det;
    if (!d->fileMapper.isMapped())
        return det;
    QByteArray bytes;
    const unsigned long long n = std::min(len, d->lineReader.length());
    // readBytes refuses more than kMaxStringChars bytes, so a very large len ends in the empty
    // analysis below, as a read fault does.
    if (n > 0 && d->readBytes(0, n, bytes))
        det.analyze(bytes.constData(), n);
    else
        det.analyze(bytes.constData(), 0);
    return det;
}

bool XLineReaderDA::isBinaryFile() const
{
    // Reflects the last createLineInfos; before any build it is false.
    return d->binary;
}

bool XLineReaderDA::looksBinary(const char* data, unsigned long long size)
{
    return lineindex::looksBinary(data, size);
}

bool XLineReaderDA::isReadFaulted() const
{
    return d->faulted;
}

bool XLineReaderDA::isTooLarge() const
{
    return d->tooLarge;
}

void XLineReaderDA::setIndexMemoryLimit(unsigned long long bytes)
{
    // The limit is held by lineindex, not by this object, so it is not a setting of one reader
    // alone.
    lineindex::setIndexLimitBytes(bytes);
}

unsigned long long XLineReaderDA::indexMemoryLimit()
{
    return lineindex::indexLimitBytes();
}

QString XLineReaderDA::toString(bool full)
{
    // A memory block has no path, so it ends up here too.
    if (d->path.isEmpty())
        return QStringLiteral("file ???");
    if (d->fileMode && !d->fileMapper.isMapped())
        return QStringLiteral("not open (XLineReaderDA)");
    const unsigned long long count = d->arLines.size();
    if (!full)
        return QStringLiteral("lines:%1").arg(count);
    unsigned long long total = 0, inLines = 0;
    // The full form walks the whole index, so its cost grows with the number of records.
    for (const XLineInfo& li : d->arLines) {
        total += li.lenTotal;
        inLines += li.lenBytes;
    }
    // Each arg call fills the lowest markers still open, so the calls must keep the order of the
    // numbers.
    return QStringLiteral("lines:%1, bytesTotal:%2, bytesInLines:%3, longestLine:%4")
        .arg(count)
        .arg(format1000(static_cast<long long>(total)), format1000(static_cast<long long>(inLines)))
        .arg(longestLine());
}

} // namespace orv
