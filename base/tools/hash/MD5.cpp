/*
 * Implements the MD5 algorithm and wraps it for buffers, strings and files. update collects input
 * into 64-byte blocks and hands each full one to transform; finalize adds the padding and the bit
 * length and writes m_digest. From then on m_finalized makes update ignore input and lets the text
 * methods show the digest, where before they give a marker or an empty array. The other
 * constructors delegate to the default one, which sets the start state.
 */
#include <orv/MD5.h>

#include <orv/ErrorHandling.h>

#include <QFile>

#include <cstdio>
#include <cstring>
#include <vector>

namespace orv {

namespace {

const char* const NOT_FINALIZED = "MD5-NOT-FINALIZED";

// n must lie between 1 and 31, as a shift by 32 is undefined; the amounts in S run from 4 to 23.
inline quint32 rotl(quint32 x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// Builds words from little-endian bytes whatever the host order: 01 02 03 04 becomes 0x04030201.
// len counts bytes and must be a multiple of 4.
void decode(quint32* out, const unsigned char* in, unsigned int len)
{
    for (unsigned int i = 0, j = 0; j < len; ++i, j += 4)
        out[i] = quint32(in[j]) | (quint32(in[j + 1]) << 8) | (quint32(in[j + 2]) << 16) | (quint32(in[j + 3]) << 24);
}

// The inverse of decode, used for both the bit count and the final digest.
void encode(unsigned char* out, const quint32* in, unsigned int len)
{
    for (unsigned int i = 0, j = 0; j < len; ++i, j += 4) {
        out[j] = in[i] & 0xFF;
        out[j + 1] = (in[i] >> 8) & 0xFF;
        out[j + 2] = (in[i] >> 16) & 0xFF;
        out[j + 3] = (in[i] >> 24) & 0xFF;
    }
}

// One added constant per step of transform, picked by the step number; the order matters as much
// as the values.
const quint32 K[64] = {0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
                       0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
                       0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
                       0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
                       0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
                       0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
                       0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
                       0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Rotation per step: four rounds of 16 steps, each round repeating its own four amounts.
const int S[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                   14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                   4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

QString hexOf(const unsigned char* bytes, int count, bool upper, bool blanks)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    QString s;
    // Enough for either form: 16 bytes need 32 characters, or 47 with blanks.
    s.reserve(count * 3);
    for (int i = 0; i < count; ++i) {
        if (blanks && i > 0)
            s += QLatin1Char(' ');
        s += QLatin1Char(digits[bytes[i] >> 4]);
        s += QLatin1Char(digits[bytes[i] & 0x0F]);
    }
    return s;
}

} // namespace

MD5::MD5()
{
    std::memset(m_buffer, 0, sizeof(m_buffer));
    std::memset(m_digest, 0, sizeof(m_digest));
    m_count[0] = m_count[1] = 0;
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
}

MD5::MD5(const unsigned char* buffer, unsigned int length) : MD5()
{
    if (!buffer)
        ORV_FATAL_NULL("buf == NULL");
    update(buffer, length);
    finalize();
}

MD5::MD5(const void* buffer, unsigned int length) : MD5(static_cast<const unsigned char*>(buffer), length) {}

// Hashes the UTF-8 bytes, while updateString takes Latin-1. Text beyond ASCII therefore gives
// different digests on the two routes: U+00E9 is C3 A9 here and E9 there.
MD5::MD5(const QString& text) : MD5()
{
    const QByteArray u = text.toUtf8();
    update(u.constData(), unsigned(u.size()));
    finalize();
}

// Adopts 16 finished digest bytes and hashes nothing. With a length as second argument the same
// pointer type means data instead.
MD5::MD5(const unsigned char* digest) : MD5()
{
    if (!digest)
        ORV_FATAL_NULL("digest == NULL");
    std::memcpy(m_digest, digest, 16);
    m_finalized = true;
}

// Mixes one block into m_state. Each round has its own function f and its own order g of reading
// the words: step 16 takes word 1, step 17 word 6, step 32 word 5, step 48 word 0.
void MD5::transform(const unsigned char block[64])
{
    quint32 a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3], x[16];
    decode(x, block, 64);
    for (int i = 0; i < 64; ++i) {
        quint32 f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // d is overwritten next, but its old value must still become the new a.
        const quint32 t = d;
        d = c;
        c = b;
        b = b + rotl(a + f + K[i] + x[g], S[i]);
        a = t;
    }
    // The result is added to the old state, not stored over it, which chains each block to those
    // before.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void MD5::update(const unsigned char* input, unsigned int length)
{
    if (m_finalized || length == 0 || !input)
        return;
    // m_count holds the number of bits, low word first. After 70 bytes it is 560, and 560 >> 3
    // masked with 0x3F gives 6 bytes waiting in m_buffer.
    unsigned int index = (m_count[0] >> 3) & 0x3F;
    // An unsigned sum smaller than what was added has wrapped, so the high word takes a carry.
    if ((m_count[0] += (length << 3)) < (length << 3))
        m_count[1]++;
    // Adds the bits that length << 3 loses: a length of 0x20000000 shifts to 0 there and to 1
    // here.
    m_count[1] += (length >> 29);
    const unsigned int partLen = 64 - index;
    unsigned int i = 0;
    // With 6 bytes waiting and 200 new ones, 58 fill the buffer, two blocks are hashed straight
    // from the input, and 14 bytes are left for the buffer.
    if (length >= partLen) {
        std::memcpy(&m_buffer[index], input, partLen);
        transform(m_buffer);
        for (i = partLen; i + 63 < length; i += 64)
            transform(&input[i]);
        index = 0;
    }
    std::memcpy(&m_buffer[index], &input[i], length - i);
}

void MD5::update(const char* input, unsigned int length)
{
    update(reinterpret_cast<const unsigned char*>(input), length);
}

void MD5::update(char c)
{
    update(&c, 1);
}

void MD5::updateString(const QString& text)
{
    if (text.isEmpty())
        return;
    const QByteArray l = text.toLatin1();
    update(l.constData(), unsigned(l.size()));
}

void MD5::updateString(const char* text)
{
    if (!text)
        return;
    update(text, unsigned(std::strlen(text)));
}

void MD5::updateFile(const char* path)
{
    addMD5FromFile(path, *this);
}

MD5& MD5::finalize()
{
    if (m_finalized)
        return *this;
    static const unsigned char padding[64] = {0x80};
    unsigned char bits[8];
    // The length must be saved before the padding goes in, because update counts those bytes too.
    encode(bits, m_count, 8);
    const unsigned int index = (m_count[0] >> 3) & 0x3f;
    // Pads to 56 modulo 64, leaving 8 bytes for the length. With 3 bytes waiting the padding is
    // 53; with 60 it is 60 and spills into one more block.
    const unsigned int padLen = (index < 56) ? (56 - index) : (120 - index);
    update(padding, padLen);
    update(bits, 8);
    encode(m_digest, m_state, 16);
    std::memset(m_buffer, 0, sizeof(m_buffer));
    m_count[0] = m_count[1] = 0;
    // Set only now, since update would have ignored the padding and length otherwise.
    m_finalized = true;
    return *this;
}

// Leaves a finished digest of zeros, so toString gives 32 zeros rather than the marker, and
// isValid is false.
void MD5::setInvalid()
{
    m_finalized = true;
    std::memset(m_digest, 0, sizeof(m_digest));
}

bool MD5::isValid() const
{
    for (unsigned char b : m_digest)
        if (b != 0)
            return true;
    return false;
}

// An object that is not finalized equals nothing, not even itself.
bool MD5::operator==(const MD5& other) const
{
    if (!m_finalized)
        return false;
    return std::memcmp(m_digest, other.m_digest, 16) == 0;
}

QString MD5::toString() const
{
    return hexdigest(true, false);
}

QString MD5::hexdigest(bool upper, bool blanks) const
{
    if (!m_finalized)
        return QString::fromLatin1(NOT_FINALIZED);
    return hexOf(m_digest, 16, upper, blanks);
}

QByteArray MD5::hexDigest(bool blanks) const
{
    if (!m_finalized)
        return QByteArray();
    return hexOf(m_digest, 16, true, blanks).toLatin1();
}

QString MD5::bytes16AsHex(const char* digest)
{
    if (!digest)
        ORV_FATAL_NULL("digest == NULL");
    return hexOf(reinterpret_cast<const unsigned char*>(digest), 16, false, false);
}

QString MD5::md5FromBuffer(const unsigned char* buffer, unsigned int length)
{
    return md5_from_Buffer(buffer, length).toString();
}

MD5 MD5::md5_from_Buffer(const unsigned char* buffer, unsigned int length)
{
    if (!buffer)
        ORV_FATAL_NULL("pBuffer == NULL");
    MD5 md5;
    md5.update(buffer, length);
    md5.finalize();
    return md5;
}

QString MD5::md5FromString(const QString& text)
{
    return MD5(text).toString();
}

// A file that cannot be opened or read yields 32 zeros; bytes hashed before the error are
// discarded.
QString MD5::md5FromFile(const char* path)
{
    if (!path)
        ORV_FATAL_NULL("pFile == NULL");
    MD5 md5;
    if (!addMD5FromFile(path, md5)) {
        md5.setInvalid();
        return md5.toString();
    }
    return md5.finalize().toString();
}

QString MD5::md5FromFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    return md5FromFile(name.constData());
}

QByteArray MD5::md5_16(const QByteArray& data)
{
    MD5 md5;
    md5.update(data.constData(), unsigned(data.size()));
    md5.finalize();
    // This constructor copies the bytes, which is needed as md5 ends with the method.
    return QByteArray(reinterpret_cast<const char*>(md5.getDigest()), 16);
}

// Shows 11 of the 16 bytes: the first ten separated by blanks, then the last one. Bytes 10 to 14
// are left out, so this text cannot be compared with hexdigest. The bool has no effect.
QByteArray MD5::md5FromQByteArray(const QByteArray& data, bool)
{
    MD5 md5;
    md5.update(data.constData(), unsigned(data.size()));
    md5.finalize();
    const unsigned char* d = md5.getDigest();
    QString text = hexOf(d, 10, true, true);
    text += QLatin1Char(' ');
    text += hexOf(d + 15, 1, true, false);
    return text.toLatin1();
}

// Adds the contents without finalizing, so several files can go into one digest. On a read error
// md5 already holds the bytes read up to then.
bool MD5::addMD5FromFile(const char* path, MD5& md5)
{
    if (!path)
        return false;
    FILE* fp = std::fopen(path, "rb");
    if (!fp)
        return false;
    std::vector<unsigned char> buffer(65536);
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), fp);
        if (n > 0)
            md5.update(buffer.data(), unsigned(n));
        // A short count means the end or an error, and ferror tells which. A file of exactly 65536
        // bytes needs a second read that returns 0.
        if (n < buffer.size()) {
            ok = !std::ferror(fp);
            break;
        }
    }
    std::fclose(fp);
    return ok;
}

} // namespace orv
