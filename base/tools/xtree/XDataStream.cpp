/*
 * Reads and writes length-prefixed strings, counts, raw blocks and typed values on top of
 * QDataStream. Blocks travel through one loop that moves them piece by piece, and string lengths
 * read from the stream are checked before memory is reserved for them. Errors are recorded in the
 * stream status, where the first failure stays, so a caller can do several reads and test isOK
 * once. A typed value is framed as category, type name and payload; the type supporter decides
 * which types are accepted and handles the payload.
 */
#include <orv/XDataStream.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/XTypeSupporter.h>

#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace orv {

XAtomic<bool> XDataStream::atomicConsiderByteOrder{false};
XAtomic<bool> XDataStream::atomicFlagDebug{false};

namespace {
// Fixes the encoding of Qt types whatever Qt library is in use. QDataStream starts with the
// library's own version, so each constructor must set this one.
constexpr int STREAM_VERSION = QDataStream::Qt_5_6; // 17

// Log texts for one kind of transfer, so that writing, reading and skipping can share the loop in
// movePieces.
struct PieceMessages
{
    const char* failed;     // a full piece refused
    const char* restFailed; // the last, shorter piece refused
    const char* shortCount; // "$" the bytes moved, "$" the length asked for
};

// Moves length bytes in pieces of at most pieceSize with step(offset, piece), which returns
// the bytes moved or a negative count on error; fail() runs on an error or a short total.
template <typename Step, typename Fail>
qint64 movePieces(quint64 length, quint64 pieceSize, const PieceMessages& messages, Step step, Fail fail)
{
    quint64 total = 0;
    while (total < length) {
        // The last piece may be shorter: length 10 with pieceSize 4 gives 4, 4 and 2. pieceSize
        // must fit an int, since the raw QDataStream functions take one.
        const int piece = int(std::min<quint64>(pieceSize, length - total));
        const int r = step(total, piece);
        if (r < 0) {
            logError(piece == int(pieceSize) ? messages.failed : messages.restFailed);
            fail();
            return -1;
        }
        // No progress, for instance at the end of the data. Without the break the loop would not
        // end.
        if (r == 0)
            break;
        total += quint64(r);
    }
    // A short transfer returns the bytes moved, not -1, so callers compare the result with the
    // length. If 10 are asked for and 6 exist, fail() runs and 6 is returned.
    if (total != length) {
        logError(messages.shortCount, total, length);
        fail();
    }
    return qint64(total);
}
} // namespace

// Read-only stream over the array. Only the supporter's address is kept, here and in the other
// constructors, so it must outlive the stream.
XDataStream::XDataStream(const QByteArray& array, const XTypeSupporter& supporter)
    : QDataStream(array), m_supporter(&supporter)
{
    setVersion(STREAM_VERSION);
}

// Has no device yet; until one is set, bytesRemaining gives 0.
XDataStream::XDataStream(const XTypeSupporter& supporter) : m_supporter(&supporter)
{
    setVersion(STREAM_VERSION);
}

// Works directly on the caller's array, which must outlive the stream.
XDataStream::XDataStream(QByteArray* array, QIODevice::OpenMode mode, const XTypeSupporter& supporter)
    : QDataStream(array, mode), m_supporter(&supporter)
{
    setVersion(STREAM_VERSION);
}

// The device stays owned by the caller.
XDataStream::XDataStream(QIODevice* device, const XTypeSupporter& supporter)
    : QDataStream(device), m_supporter(&supporter)
{
    setVersion(STREAM_VERSION);
}

XDataStream::~XDataStream() = default;

// ---- checks -----------------------------------------------------------------------------------------

quint64 XDataStream::bytesRemaining() const
{
    QIODevice* d = device();
    if (d == nullptr)
        return 0;
    // A sequential device such as a socket has no size, so only bytes that have already arrived
    // count.
    if (d->isSequential())
        return quint64(std::max<qint64>(0, d->bytesAvailable()));
    return quint64(std::max<qint64>(0, d->size() - d->pos()));
}

bool XDataStream::canHold(quint64 count, quint64 itemBytes) const
{
    if (count == 0)
        return true;
    // Divides where a product could overflow: 2^62 items of 8 bytes would wrap to 0 and seem to
    // fit. With 10 bytes left and 4 per item, at most 2 items pass. The lower bound of 1 prevents
    // a division by zero.
    return count <= bytesRemaining() / std::max<quint64>(1, itemBytes);
}

void XDataStream::failRead(QDataStream::Status why)
{
    setStatus(why); // keeps an earlier failure
}

void XDataStream::failWrite()
{
    setStatus(QDataStream::WriteFailed);
}

bool XDataStream::enterNested()
{
    // Bounds the recursion that nested trees in the input can cause. m_depth is raised only when
    // the result is true.
    if (m_depth >= XTree::MAX_READ_DEPTH) {
        logError("XDataStream, trees nested deeper than $ levels", XTree::MAX_READ_DEPTH);
        failRead();
        return false;
    }
    ++m_depth;
    return true;
}

// ---- strings and counts -----------------------------------------------------------------------------

bool XDataStream::write_UTF8_String(const QString& text)
{
    // The length prefix counts UTF-8 bytes, not characters, and readString expects the same 64-bit
    // form.
    const QByteArray bytes = text.toUtf8();
    *this << qint64(bytes.size());
    // The isOK test also catches a failed write of the length, which the byte count alone would
    // not show for an empty text.
    if (writeBigData(bytes.constData(), quint64(bytes.size())) != bytes.size() || !isOK()) {
        logError("XDataStream::write_UTF8_String, cannot write $ bytes", bytes.size());
        failWrite();
        return false;
    }
    return true;
}

bool XDataStream::write_short_UTF8_String(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // The limit applies to bytes: 200 letters of two bytes each make 400 and are cut to 127
    // letters. The result fits the one-byte length.
    if (bytes.size() > 254) {
        logWarning("XDataStream::write_short_UTF8_String, str.length() > 254, $ > 254, cut now", text.length());
        bytes.truncate(254);
    }
    *this << quint8(bytes.size());
    if (writeBigData(bytes.constData(), quint64(bytes.size())) != bytes.size() || !isOK()) {
        logError("XDataStream::write_short_UTF8_String, cannot write $ bytes", bytes.size());
        failWrite();
        return false;
    }
    return true;
}

QString XDataStream::readString()
{
    qint64 count = 0;
    *this >> count;
    if (!isOK())
        return QString();
    // Checked before the buffer is created, so a damaged length cannot cause a huge allocation.
    if (count < 0 || !canHold(quint64(count), 1)) {
        logError("XDataStream::readString, length $ does not fit the stream", count);
        failRead();
        return QString();
    }
    if (count == 0)
        return QString();
    QByteArray bytes(int(count), Qt::Uninitialized);
    // readBigData has already set the failure status, so returning is enough.
    if (readBigData(bytes.data(), quint64(count)) != count)
        return QString();
    // The text ends at the first zero byte, but the full length has been consumed, so the stream
    // stands at the next item.
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(bytes.constData(), zero < 0 ? bytes.size() : zero);
}

QString XDataStream::readShortString()
{
    quint8 count = 0;
    *this >> count;
    if (!isOK() || count == 0)
        return QString();
    // A one-byte length is at most 255, so the buffer is large enough without a check.
    char buffer[256];
    if (readBigData(buffer, count) != count)
        return QString();
    const char* zero = static_cast<const char*>(memchr(buffer, 0, count));
    return QString::fromUtf8(buffer, zero ? int(zero - buffer) : int(count));
}

// Reads the form in which QDataStream stores a QString: a 32-bit byte length, then UTF-16 units.
// 0xFFFFFFFF marks a null string, while 0 gives one that is empty but not null.
QString XDataStream::readQtString()
{
    quint32 bytes = 0;
    *this >> bytes;
    if (!isOK())
        return QString();
    if (bytes == 0xFFFFFFFFu)
        return QString(); // null string
    if (bytes == 0)
        return QString(QLatin1String(""));
    // A UTF-16 unit takes two bytes, so an odd length can only come from damaged data.
    if ((bytes & 1u) != 0 || !canHold(bytes, 1)) {
        logError("XDataStream::readQtString, length $ does not fit the stream", bytes);
        failRead();
        return QString();
    }
    // Six bytes make a string of three units. The bytes are read straight into it and then swapped
    // in place where the host is little-endian.
    QString text(int(bytes / 2), Qt::Uninitialized);
    ushort* units = reinterpret_cast<ushort*>(text.data());
    if (readBigData(reinterpret_cast<char*>(units), bytes) != qint64(bytes))
        return QString();
    // the units travel big-endian
    for (int i = 0; i < text.size(); ++i)
        units[i] = qFromBigEndian(units[i]);
    return text;
}

bool XDataStream::writeCount(quint64 count)
{
    *this << qint64(count);
    return isOK();
}

// Gives 0 both for a stored 0 and on failure, so test isOK to tell them apart. The count is not
// compared with the bytes left; canHold does that once the item size is known.
quint64 XDataStream::readCount()
{
    qint64 count = 0;
    *this >> count;
    if (!isOK())
        return 0;
    if (count < 0) {
        logError("XDataStream::readCount, negative count $", count);
        failRead();
        return 0;
    }
    return quint64(count);
}

// ---- blocks -----------------------------------------------------------------------------------------

qint64 XDataStream::writeBigData(const char* data, quint64 length)
{
    // Comes before the null test, because an empty block may have a null pointer.
    if (length == 0)
        return 0;
    if (data == nullptr)
        ORV_FATAL_NULL(QStringLiteral("pData == NULL"));
    static const PieceMessages messages{"XDataStream::writeBigData failed", "XDataStream::writeBigData,REST failed",
                                        "XDataStream::writeBigData, bytesWritten:$, len:$"};
    // The lambda names QDataStream explicitly; a plain writeRawData would pick this class's own
    // version, which logs an error.
    return movePieces(
        length, PIECE, messages,
        [this, data](quint64 offset, int piece) { return QDataStream::writeRawData(data + offset, piece); },
        [this] { failWrite(); });
}

qint64 XDataStream::writeBigData(const XMem& mem)
{
    return writeBigData(mem.mem(), mem.size());
}

qint64 XDataStream::readBigData(char* data, quint64 length)
{
    if (length == 0)
        return 0;
    if (data == nullptr)
        ORV_FATAL_NULL(QStringLiteral("pData == NULL"));
    // After an earlier failure nothing is read and data stays untouched.
    if (!isOK())
        return -1;
    static const PieceMessages messages{"XDataStream::readBigData failed", "XDataStream::readBigData,REST failed",
                                        "XDataStream::readBigData, bytesRead:$, len:$"};
    return movePieces(
        length, PIECE, messages,
        [this, data](quint64 offset, int piece) { return QDataStream::readRawData(data + offset, piece); },
        [this] { failRead(QDataStream::ReadPastEnd); });
}

XMem XDataStream::readBigData(quint64 length)
{
    // Tested before the block is allocated, as length may itself come from the stream.
    if (!canHold(length, 1)) {
        logError("XDataStream::readBigData, length $ does not fit the stream", length);
        failRead();
        return XMem();
    }
    XMem mem(length, -1);
    // A partly filled block is discarded, so the caller gets all the bytes or an empty block.
    if (length && readBigData(mem.mem(), length) != qint64(length))
        return XMem();
    return mem;
}

// Needs no buffer. Running out of data sets ReadPastEnd and returns the number of bytes skipped.
qint64 XDataStream::skipBigData(quint64 length)
{
    static const PieceMessages messages{"XDataStream::skipBigData failed", "XDataStream::skipBigData,REST failed",
                                        "XDataStream::skipBigData, bytesSkipped:$, len:$"};
    return movePieces(
        length, SKIP_PIECE, messages, [this](quint64, int piece) { return QDataStream::skipRawData(piece); },
        [this] { failRead(QDataStream::ReadPastEnd); });
}

// Hides the QDataStream function of the same name, which is not virtual. A call on an XDataStream
// lands here, is logged as an error and is still carried out; the big-data functions go round it.
// The write and skip versions below work alike.
int XDataStream::readRawData(char* data, int len)
{
    logError("XDataStream::readRawData, should NOT be here, len:$", len);
    return QDataStream::readRawData(data, len);
}

int XDataStream::writeRawData(const char* data, int len)
{
    logError("XDataStream::writeRawData, should NOT be here, len:$", len);
    return QDataStream::writeRawData(data, len);
}

int XDataStream::skipRawData(int len)
{
    logError("XDataStream::skipRawData, should NOT be here, len:$", len);
    return QDataStream::skipRawData(len);
}

// ---- value frames -----------------------------------------------------------------------------------

bool XDataStream::writeVal(const XVal& value)
{
    const unsigned char kind = m_supporter->kindOf(value.getType());
    // Tested before the first byte goes out, so a refused value leaves the stream and its status
    // unchanged.
    if (kind == 0 || kind != value.getCategory() || !value.hasData()) {
        logError("XDataStream::writeVal, refused value of type <$>, category $, typeSupporter@$", value.getType(),
                 XVal::categoryToString(value.getCategory()), m_supporter->getName());
        return false;
    }
    *this << qint8(value.getCategory());
    if (!write_short_UTF8_String(value.getType()))
        return false;
    // The payload follows category and type name; readVal must take the three in this order.
    return m_supporter->writeVal(*this, value) && isOK();
}

bool XDataStream::readVal(XVal& value)
{
    qint8 category = 0;
    *this >> category;
    const QString type = readShortString();
    // One test covers both reads above, since a failure stays in the status.
    if (!isOK())
        return false;
    const unsigned char kind = m_supporter->kindOf(type);
    // The category travels as a signed byte, so 200 arrives as -56; the cast makes it 200 again
    // before the comparison.
    if (kind == 0 || kind != static_cast<unsigned char>(category)) {
        logError("XDataStream::readVal, type problems <$>, category $, typeSupporter@$", type, int(category),
                 m_supporter->getName());
        failRead();
        return false;
    }
    // Reading goes into a separate object, so value keeps its old content if anything fails.
    XVal fresh;
    if (!m_supporter->readVal(*this, type, fresh) || !isOK()) {
        logError("XDataStream::readVal, type problems <$>, typeSupporter@$", type, m_supporter->getName());
        failRead();
        return false;
    }
    value = std::move(fresh);
    value.setCategory(static_cast<unsigned char>(category));
    return true;
}

} // namespace orv
