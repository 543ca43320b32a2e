/*
 * Encodes byte arrays so that they contain no zero byte, which leaves zero free to mark the start
 * and end of a frame, and decodes them again. Framing stuffs the data and puts a zero on each
 * side; unframing drops the zeros and unstuffs the rest. The _MD5 pair adds a checksum to the
 * payload before stuffing and checks it after unstuffing. Separate helpers cut pieces out of
 * arrays or fill them with patterned or random bytes.
 */
#include <orv/ArrayTools.h>

#include <orv/Log.h>
#include <orv/MD5.h>
#include <orv/MersenneTwister.h>
#include <orv/Vector3.h>

namespace orv {

// Consistent Overhead Byte Stuffing: each block starts with a code byte, one more than the count
// of non-zero bytes after it, and normally stands for those bytes plus a zero. 11 22 00 33 (hex)
// becomes 03 11 22 02 33. The target needs room for length + length / 254 + 1 bytes.
size_t ArrayTools::stuffData(const unsigned char* source, size_t length, unsigned char* target)
{
    size_t out = 1;
    size_t codePos = 0;
    unsigned char code = 1;
    for (size_t i = 0; i < length; ++i) {
        // A full block of 254 bytes implies no zero. Testing here, when another byte arrives,
        // avoids an empty extra block at the end.
        if (code == 0xFF) {
            target[codePos] = code;
            codePos = out++;
            code = 1;
        }
        if (source[i] == 0) {
            target[codePos] = code;
            codePos = out++;
            code = 1;
        } else {
            target[out++] = source[i];
            ++code;
        }
    }
    target[codePos] = code;
    return out;
}

size_t ArrayTools::unStuffData(const unsigned char* source, size_t length, unsigned char* target)
{
    size_t in = 0, out = 0;
    bool first = true;
    unsigned char previous = 0xFF;
    while (in < length) {
        const unsigned char code = source[in++];
        if (code == 0)
            break;
        // The zero is added only when a further block follows, so the last block's implied zero is
        // not output.
        if (!first && previous < 0xFF)
            target[out++] = 0;
        first = false;
        for (unsigned i = 1; i < code && in < length; ++i)
            target[out++] = source[in++];
        previous = code;
    }
    return out;
}

void ArrayTools::stuffToQByteArray(QByteArray source, QByteArray& target)
{
    const size_t n = size_t(source.size());
    target.resize(int(n + n / 254 + 1));
    const size_t len = stuffData(reinterpret_cast<const unsigned char*>(source.constData()), n,
                                 reinterpret_cast<unsigned char*>(target.data()));
    target.resize(int(len));
}

void ArrayTools::unStuffQData(QByteArray source, QByteArray& target)
{
    // Empty input leaves the target's old content in place.
    if (source.isEmpty())
        return;
    // a decoding is never longer than its input
    target.resize(source.size());
    const size_t len = unStuffData(reinterpret_cast<const unsigned char*>(source.constData()), size_t(source.size()),
                                   reinterpret_cast<unsigned char*>(target.data()));
    target.resize(int(len));
}

QByteArray ArrayTools::frameQByteArray(QByteArray data)
{
    QByteArray body;
    stuffToQByteArray(data, body);
    QByteArray frame;
    frame.reserve(body.size() + 2);
    frame.append('\0');
    frame.append(body);
    frame.append('\0');
    return frame;
}

QByteArray ArrayTools::frameQByteArray_MD5(QByteArray data)
{
    QByteArray body = data;
    body.append(MD5::md5FromQByteArray(data));
    return frameQByteArray(body);
}

QByteArray ArrayTools::unFrameQByteArray(QByteArray framed)
{
    if (framed.isEmpty()) {
        logWarning("ArrayTools::unFrameQByteArray, arSrcFramed.size() == 0");
        return framed;
    }
    QByteArray stream;
    stream.reserve(framed.size());
    for (char c : framed)
        if (c != 0)
            stream.append(c);
    QByteArray out;
    unStuffQData(stream, out);
    return out;
}

bool ArrayTools::unFrameQByteArray_MD5(QByteArray framed, QByteArray& out)
{
    const QByteArray body = unFrameQByteArray(framed);
    // 32 checksum bytes plus at least one payload byte: a framed empty payload is refused.
    if (body.size() < 33)
        return false;
    const QByteArray payload = body.left(body.size() - 32);
    if (MD5::md5FromQByteArray(payload) != body.right(32)) {
        logError("ArrayTools::unFrameQByteArray_MD5, CHECKSUM problems");
        return false;
    }
    // Appended, so earlier content of out is kept.
    out.append(payload);
    return true;
}

void ArrayTools::addChecksumByte(QByteArray& ar)
{
    unsigned int sum = 0;
    for (char c : ar)
        sum += (unsigned char)c;
    // Makes the sum of all bytes zero modulo 256: 01 02 gets FD. The outer mask turns 0x100 into 0
    // when the sum is already zero.
    ar.append(char((0x100 - (sum & 0xFF)) & 0xFF));
}

unsigned int ArrayTools::countCharsOf(QByteArray ar, char c)
{
    return unsigned(ar.count(c));
}

bool ArrayTools::canRemove(QByteArray& ar, unsigned int pos, unsigned int len)
{
    if (len == 0) {
        logError("ArrayTools::arRemove, len == 0");
        return false;
    }
    const unsigned int size = unsigned(ar.size());
    // Widened to 64 bits so that pos + len can't wrap.
    return pos < size && quint64(pos) + len <= size;
}

bool ArrayTools::canRemoveFromBegin(QByteArray& ar, unsigned int len)
{
    return canRemove(ar, 0, len);
}

QByteArray ArrayTools::arRemove(QByteArray& ar, unsigned int pos, unsigned int len)
{
    if (len == 0) {
        logError("ArrayTools::arRemove, len == 0");
        return QByteArray();
    }
    const unsigned int size = unsigned(ar.size());
    if (pos >= size) {
        logError("ArrayTools::arRemove, posMemory:$, ar.size():$", pos, size);
        return QByteArray();
    }
    // A range running past the end removes nothing; it is not shortened.
    if (quint64(pos) + len > size)
        return QByteArray();
    const QByteArray part = ar.mid(int(pos), int(len));
    ar.remove(int(pos), int(len));
    return part;
}

QByteArray ArrayTools::arRemoveFromBegin(QByteArray& ar, unsigned int len)
{
    return arRemove(ar, 0, len);
}

QByteArray ArrayTools::arRemoveAll(QByteArray& ar)
{
    const QByteArray copy = ar;
    ar.clear();
    return copy;
}

QByteArray ArrayTools::createQByteArrayABC(size_t n)
{
    QByteArray ar;
    ar.reserve(int(n));
    for (size_t i = 0; i < n; ++i)
        ar.append(char('A' + i % 26));
    return ar;
}

QByteArray ArrayTools::randQByteArray(size_t n, unsigned int min, unsigned int max)
{
    return MersenneTwister::global().randQByteArray(n, min, max);
}

void ArrayTools::randomfillQByteArray(QByteArray& ar, size_t n, unsigned int min, unsigned int max)
{
    MersenneTwister::global().fillQByteArray(ar, n, min, max);
}

QString ArrayTools::toStringHelper(const Vector3& v)
{
    return v.toString(false);
}

} // namespace orv
