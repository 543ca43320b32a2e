#include <orv/lumex/viewText/XTextViewModel.h>

#include <orv/FileNames.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/XFileMapper.h>
#include <orv/XLineReaderDA.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <climits>

#include <sys/stat.h>

namespace orv {
namespace viewText {

namespace {

constexpr unsigned int kMaxRowBytes = 0x10000;
// The first rows of a large file: a few screens of them, from a copy of at first this many bytes.
constexpr size_t kHeadRows = 1024;
constexpr quint64 kHeadPiece = 128 * 1024;

// One index build on a pool thread: its own reader maps the file again and indexes it.
struct IndexJob
{
    QString path;
    unsigned int maxLen = kMaxRowBytes;
    std::unique_ptr<XLineReaderDA> result;
    bool ok = false;
    bool tooLarge = false; // no memory for the index
    bool done = false;
    QMutex mutex;
    QWaitCondition finished;
};

} // namespace

class XTextViewModel_File::Private
{
public:
    QString path;
    bool emptyFile = false;
    unsigned int maxLen = kMaxRowBytes;
    // first rows of a large file while its full index is built
    bool head = false;
    XByteArray headBytes;
    std::unique_ptr<XLineReaderDA> headReader;
    std::vector<XLineInfo> headRows;
    unsigned int headLongest = 0;
    std::shared_ptr<IndexJob> job;
    unsigned int pendingMaxLen = 0;
    // the running build is for rows no longer wanted: its result is dropped
    bool dropRunning = false;

    const std::vector<XLineInfo>& rows(const XLineReaderDA& reader) const
    {
        return head ? headRows : reader.lineInfos();
    }
    void buildHead(XLineReaderDA& reader, unsigned int maxRowBytes);
};

// Indexes a copy of the file's first bytes; the last row may be cut by the copy and is dropped.
// A small piece is copied first and all of HEAD_BYTES only when the piece holds too few rows:
// fresh memory is costly in the GUI thread, and short lines need little of it.
void XTextViewModel_File::Private::buildHead(XLineReaderDA& reader, unsigned int maxRowBytes)
{
    const quint64 size = reader.getMemorySize();
    headRows.clear();
    headLongest = 0;
    head = true;
    for (quint64 piece = std::min(kHeadPiece, HEAD_BYTES);; piece = HEAD_BYTES) {
        const quint64 n = std::min(size, piece);
        headBytes = XByteArray();
        headBytes.resize(static_cast<int>(n));
        if (n == 0 || !XFileMapper::copyGuarded(headBytes.data(), reader.getMemory(), static_cast<size_t>(n))) {
            headBytes.clear();
            headRows.clear();
            return;
        }
        headReader.reset(new XLineReaderDA);
        headReader->setMemory(headBytes, maxRowBytes);
        headReader->re_load(maxRowBytes);
        headRows = headReader->lineInfos();
        if (n < size && !headRows.empty())
            headRows.pop_back();
        if (n == size || n >= HEAD_BYTES || headRows.size() >= kHeadRows)
            break;
    }
    for (const XLineInfo& li : headRows)
        headLongest = std::max(headLongest, li.lenBytes);
}

XTextViewModel_File::XTextViewModel_File() : d(new Private) {}

XTextViewModel_File::~XTextViewModel_File() = default;

XTextViewModel_File* XTextViewModel_File::openFile(const QString& path)
{
    auto* model = new XTextViewModel_File;
    if (!model->open(path)) {
        logError("onFileLoad, problems with '$'", path);
        delete model;
        return nullptr;
    }
    return model;
}

XTextViewModel_File* XTextViewModel_File::fromString(const QString& text)
{
    auto* model = new XTextViewModel_File;
    model->textBytes = XByteArray(text.toUtf8());
    model->reader->setMemory(model->textBytes, kMaxRowBytes);
    model->reader->re_load(kMaxRowBytes);
    return model;
}

bool XTextViewModel_File::open(const QString& path)
{
    d->path = path;
    // (also past the system's path limit)
    struct stat st;
    const bool known = statLongPath(QFile::encodeName(path), &st);
    // an empty regular file shows no rows; the reader refuses to map it
    if (known && S_ISREG(st.st_mode) && st.st_size == 0) {
        d->emptyFile = true;
        return true;
    }
    const bool big = known && static_cast<quint64>(st.st_size) > SYNC_INDEX_BYTES;
    reader.reset(new XLineReaderDA);
    if (!reader->openFile(path, kMaxRowBytes, !big)) {
        if (reader->isTooLarge())
            logError("XTextViewModel_File::open, '$' is too large to show", path);
        else
            logError("XTextViewModel_File::open, problems with '$'", path);
        return false;
    }
    if (big) {
        d->buildHead(*reader, kMaxRowBytes);
        startIndexJob(kMaxRowBytes);
    }
    return true;
}

void XTextViewModel_File::startIndexJob(unsigned int maxLen)
{
    if (d->job) {
        // one build at a time; the latest request follows the running one
        d->pendingMaxLen = maxLen;
        return;
    }
    d->dropRunning = false;
    auto job = std::make_shared<IndexJob>();
    job->path = d->path;
    job->maxLen = maxLen;
    d->job = job;
    QPointer<XTextViewModel_File> guard(this);
    QThreadPool::globalInstance()->start([job, guard] {
        std::unique_ptr<XLineReaderDA> built(new XLineReaderDA);
        const bool ok = built->openFile(job->path, job->maxLen, true);
        // the longest row is measured here, not by the first paint in the GUI thread
        if (ok)
            built->longestLine();
        {
            QMutexLocker lock(&job->mutex);
            job->tooLarge = !ok && built->isTooLarge();
            job->result = std::move(built);
            job->ok = ok;
            job->done = true;
            job->finished.wakeAll();
        }
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [job, guard] {
                    if (guard)
                        guard->finishIndexJob(job.get());
                },
                Qt::QueuedConnection);
    });
}

void XTextViewModel_File::finishIndexJob(void* which)
{
    if (!d->job || d->job.get() != which)
        return; // a stale build, already installed or replaced
    std::shared_ptr<IndexJob> job = std::move(d->job);
    d->job.reset();
    {
        QMutexLocker lock(&job->mutex);
        if (!job->done)
            return;
    }
    // rows of a width already given up (a resize followed) are not shown: the next build starts
    // at once, and the GUI thread skips a model reset, a relayout and a paint
    const bool stale = d->dropRunning || (d->pendingMaxLen != 0 && d->pendingMaxLen != job->maxLen && !d->head);
    d->dropRunning = false;
    const bool installed = job->ok && !stale;
    if (!job->ok && job->tooLarge) {
        // the first rows stay on show
        logError("XTextViewModel_File::open, '$' is too large to show", d->path);
    } else if (!job->ok) {
        logError("XTextViewModel_File::open, problems with '$'", d->path);
    } else if (stale) {
        XLineReaderDA* unused = job->result.release();
        QThreadPool::globalInstance()->start([unused] { delete unused; });
    } else {
        beginResetModel();
        std::unique_ptr<XLineReaderDA> old = std::move(reader);
        reader = std::move(job->result);
        d->head = false;
        d->headRows = std::vector<XLineInfo>();
        d->headReader.reset();
        d->headBytes = XByteArray();
        endResetModel();
        // returning a large index and its mapping to the system takes a while: not here
        XLineReaderDA* retired = old.release();
        QThreadPool::globalInstance()->start([retired] { delete retired; });
    }
    if (d->pendingMaxLen != 0) {
        const unsigned int next = d->pendingMaxLen;
        d->pendingMaxLen = 0;
        if (next != job->maxLen || !installed)
            startIndexJob(next);
    }
}

bool XTextViewModel_File::rebuildsInBackground() const
{
    if (d->emptyFile || !textBytes.isEmpty())
        return false;
    return d->head || d->job || reader->getMemorySize() > SYNC_REWRAP_BYTES;
}

bool XTextViewModel_File::isIndexing() const
{
    return d->job != nullptr;
}

bool XTextViewModel_File::waitIndexed(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (d->job) {
        std::shared_ptr<IndexJob> job = d->job;
        {
            QMutexLocker lock(&job->mutex);
            while (!job->done) {
                if (!job->finished.wait(&job->mutex, deadline))
                    return false;
            }
        }
        finishIndexJob(job.get());
    }
    return true;
}

bool XTextViewModel_File::isReadFaulted() const
{
    return reader->isReadFaulted();
}

int XTextViewModel_File::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    const size_t n = d->rows(*reader).size();
    return n > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

QString XTextViewModel_File::stringAtRow(int row) const
{
    if (row < 0 || row >= rowCount()) {
        logError("XTextViewModel_File::stringAtRow, row <0 || row >= reader.size()");
        return QString();
    }
    if (d->head)
        return d->headReader->lineAt(static_cast<unsigned int>(row));
    return reader->lineAt(static_cast<unsigned int>(row));
}

QString XTextViewModel_File::rowPrefix(int row, quint64 maxBytes, bool& whole) const
{
    whole = true;
    if (row < 0 || row >= rowCount())
        return stringAtRow(row);
    const XLineInfo& info = d->rows(*reader)[static_cast<size_t>(row)];
    // a binary row shows its bytes one by one: such rows come whole
    const bool binary = d->head ? d->headReader && d->headReader->isBinaryFile() : reader->isBinaryFile();
    const char* mem = reader->getMemory() ? reader->getMemory() : reader->memoryBlock();
    if (info.lenBytes <= maxBytes || binary || mem == nullptr || d->emptyFile)
        return stringAtRow(row);
    const quint64 cut = charBoundaryBefore(mem + info.posMemory, info.lenBytes, maxBytes);
    if (cut == 0)
        return stringAtRow(row);
    whole = false;
    return reader->midString(info.posMemory, info.posMemory + cut);
}

QByteArray XTextViewModel_File::rowBytes(int row, quint64 from, quint64 to) const
{
    if (row < 0 || row >= rowCount() || d->emptyFile)
        return QByteArray();
    const XLineInfo& info = d->rows(*reader)[static_cast<size_t>(row)];
    const char* mem = reader->getMemory() ? reader->getMemory() : reader->memoryBlock();
    to = std::min<quint64>(to, info.lenBytes);
    if (mem == nullptr || from >= to || info.posMemory + to > reader->getMemorySize())
        return QByteArray();
    QByteArray bytes(static_cast<int>(to - from), Qt::Uninitialized);
    if (!XFileMapper::copyGuarded(bytes.data(), mem + info.posMemory + from, static_cast<size_t>(to - from)))
        return QByteArray();
    return bytes;
}

unsigned int XTextViewModel_File::longestLine() const
{
    if (d->head)
        return d->headLongest;
    return static_cast<unsigned int>(std::min<unsigned long long>(reader->longestLine(), UINT_MAX));
}

bool XTextViewModel_File::isWrappedUTF8Extended() const
{
    return d->head ? d->headReader && d->headReader->isWrappedUTF8Extended() : reader->isWrappedUTF8Extended();
}

bool XTextViewModel_File::reset(unsigned int maxRowBytes)
{
    if (d->emptyFile)
        return true;
    if (!reader->isOpen()) {
        logDebug("XTextViewModel_File::reset, !reader.isOpen() ");
        return false;
    }
    d->maxLen = maxRowBytes;
    if (keepsRows(maxRowBytes)) {
        // a build for other rows may still run: the rows shown are the ones wanted
        if (d->job) {
            d->dropRunning = true;
            d->pendingMaxLen = 0;
        }
        return true;
    }
    if (!rebuildsInBackground()) {
        reader->re_load(maxRowBytes);
        return true;
    }
    // a large file keeps its rows until the new index is built on a pool thread; only the
    // first rows of a file still being indexed are rebuilt at once
    if (d->head) {
        beginResetModel();
        d->buildHead(*reader, maxRowBytes);
        endResetModel();
    }
    startIndexJob(maxRowBytes);
    return true;
}

bool XTextViewModel_File::keepsRows(unsigned int maxRowBytes) const
{
    if (d->emptyFile)
        return true;
    // the first rows of a file still being indexed are no full index
    if (d->head || !reader->isOpen())
        return false;
    const std::vector<XLineInfo>& rows = reader->lineInfos();
    if (rows.empty())
        return false;
    // every line is one row: none was cut
    if (static_cast<size_t>(rows.back().lineNumber) + 1 != rows.size())
        return false;
    // a line stays whole while its bytes up to the line feed, a carriage return among them,
    // fit into a row
    return reader->longestLine() + 1 <= std::max(2u, maxRowBytes);
}

XUTF8_Detector XTextViewModel_File::detect_UTF8(quint64 bytes)
{
    if (d->emptyFile)
        return XUTF8_Detector();
    return reader->detect_UTF8(bytes);
}

int XTextViewModel_File::file_to_screen(unsigned int row) const
{
    const std::vector<XLineInfo>& rows = d->rows(*reader);
    return row < rows.size() ? static_cast<int>(rows[row].lineNumber) : -1;
}

const XLineInfo& XTextViewModel_File::lineInfoAt(unsigned int row) const
{
    const std::vector<XLineInfo>& rows = d->rows(*reader);
    return row < rows.size() ? rows[row] : emptyRecord();
}

int XTextViewModel_File::logicalRow(quint64 pos) const
{
    const std::vector<XLineInfo>& rows = d->rows(*reader);
    // rows tile the text in order: the first row ending at or after pos is the only candidate
    // (a position at a row's end belongs to that row, not to the next)
    const auto it =
        std::lower_bound(rows.begin(), rows.end(), pos, [](const XLineInfo& li, quint64 p) { return li.posEnd() < p; });
    if (it == rows.end() || it->posMemory > pos)
        return -1;
    return static_cast<int>(it - rows.begin());
}

const XLineInfo& XTextViewModel_File::lineInfoFromRamPos(quint64 pos) const
{
    const int row = logicalRow(pos);
    return row < 0 ? emptyRecord() : d->rows(*reader)[static_cast<size_t>(row)];
}

std::vector<const XLineInfo*> XTextViewModel_File::paragraphLineInfosAt(unsigned int row) const
{
    std::vector<const XLineInfo*> out;
    const std::pair<int, int> range = paragraphRows(row);
    const std::vector<XLineInfo>& rows = d->rows(*reader);
    for (int i = range.first; i >= 0 && i <= range.second; ++i)
        out.push_back(&rows[static_cast<size_t>(i)]);
    return out;
}

const std::vector<XLineInfo>& XTextViewModel_File::lineInfos() const
{
    return d->rows(*reader);
}

qint64 XTextViewModel_File::bytesCount() const
{
    const std::vector<XLineInfo>& rows = d->rows(*reader);
    return rows.empty() ? -1 : static_cast<qint64>(rows.back().posEnd());
}

QString XTextViewModel_File::midString(quint64 start, quint64 end)
{
    if (d->emptyFile)
        return QString();
    return reader->midString(start, end);
}

QString XTextViewModel_File::paragraphAtRow(int row, const XLineInfo& info, int& index, quint64* startPos)
{
    const std::pair<int, int> range = paragraphRows(static_cast<unsigned int>(std::max(row, 0)));
    if (row < 0 || range.first < 0)
        return QString();
    const std::vector<XLineInfo>& rows = d->rows(*reader);
    const quint64 lo = info.posMemory > PARAGRAPH_WINDOW ? info.posMemory - PARAGRAPH_WINDOW : 0;
    const quint64 hi = info.posEnd() + PARAGRAPH_WINDOW;
    // only the rows of the line that reach into the window around the row are joined
    const auto first = std::lower_bound(rows.begin() + range.first, rows.begin() + row, lo,
                                        [](const XLineInfo& li, quint64 v) { return li.posEnd() < v; });
    const auto last = std::upper_bound(rows.begin() + row, rows.begin() + range.second + 1, hi,
                                       [](quint64 v, const XLineInfo& li) { return v < li.posMemory; });
    const quint64 from = first->posMemory;
    const quint64 to = (last - 1)->posEnd();
    if (startPos)
        *startPos = from;
    if (info.posMemory > from)
        index += midString(from, info.posMemory).size();
    return to > from ? midString(from, to) : QString();
}

int XTextViewModel_File::countRealLines() const
{
    const std::vector<XLineInfo>& rows = d->rows(*reader);
    return rows.empty() ? 0 : static_cast<int>(rows.back().lineNumber) + 1;
}

} // namespace viewText
} // namespace orv
