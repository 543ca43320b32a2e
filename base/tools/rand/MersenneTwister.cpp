/*
 * Generates pseudo-random numbers with the MT19937 recurrence, and letters, strings and buffers
 * built on them. Seeding fills a table of N words; genrand_int32() hands them out one by one and
 * recomputes the table when it is used up. The other methods of the class draw from it, so the
 * same seed and the same order of calls give the same results. randString() and randLine() return
 * the object's own buffer. The gRand functions use std::rand() instead, which has its own seed.
 */
#include <orv/MersenneTwister.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/TimeTools.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace orv {

MersenneTwister::MersenneTwister(bool seedFromClock, size_t maxRandString)
    : m_maxRandString(maxRandString), mt_(new unsigned long[N])
{
    unsigned long key[4] = {0x123, 0x234, 0x345, 0x456};
    // Runs even if the clock seeds afterwards: it allocates init_key_, which the destructor
    // insists on.
    init_by_array(key, 4);
    if (seedFromClock)
        init();
    bufRandString = new char[maxRandString ? maxRandString : 1];
    bufRandString[0] = 0;
}

MersenneTwister::MersenneTwister(const MersenneTwister& other) : mt_(new unsigned long[N])
{
    // copyFrom() frees the current buffer when it resizes, so there must be one already.
    bufRandString = new char[1];
    bufRandString[0] = 0;
    copyFrom(other);
}

MersenneTwister& MersenneTwister::operator=(const MersenneTwister& other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

void MersenneTwister::copyFrom(const MersenneTwister& other)
{
    std::memcpy(mt_, other.mt_, sizeof(unsigned long) * N);
    m_index = other.m_index;
    delete[] init_key_;
    init_key_ = nullptr;
    m_keyLength = other.m_keyLength;
    if (other.init_key_ && m_keyLength > 0) {
        init_key_ = new unsigned long[size_t(m_keyLength)];
        std::memcpy(init_key_, other.init_key_, sizeof(unsigned long) * size_t(m_keyLength));
    }
    m_seed = other.m_seed;
    m_seededByArray = other.m_seededByArray;
    m_seededByValue = other.m_seededByValue;
    resizeInternalStringBuffer(other.m_maxRandString);
}

MersenneTwister::~MersenneTwister()
{
    if (!mt_)
        ORV_FATAL_NULL("mt_ == NULL");
    delete[] mt_;
    if (!init_key_)
        ORV_FATAL_NULL("init_key_ == NULL");
    delete[] init_key_;
    if (!bufRandString)
        ORV_FATAL_NULL("bufRandString == NULL");
    delete[] bufRandString;
}

void MersenneTwister::init_genrand(unsigned long s)
{
    mt_[0] = s & 0xffffffffUL;
    for (int i = 1; i < N; ++i) {
        // unsigned long can have 64 bits, so each word is masked back to 32 after the
        // multiplication.
        mt_[i] = (1812433253UL * (mt_[i - 1] ^ (mt_[i - 1] >> 30)) + (unsigned long)i);
        mt_[i] &= 0xffffffffUL;
    }
    // N marks the table as used up: the next draw recomputes it first.
    m_index = N;
    m_seed = (unsigned long)(s & 0xffffffffUL);
    m_seededByValue = true;
    m_seededByArray = false;
}

void MersenneTwister::init_by_array(unsigned long* key, int len)
{
    // keep a copy first: key may be our own stored key
    unsigned long* copy = new unsigned long[size_t(len > 0 ? len : 1)];
    for (int i = 0; i < len; ++i)
        copy[i] = key[i];
    init_genrand(19650218UL);
    int i = 1, j = 0;
    // Runs max(N, len) times so that each key word is used at least once; with 4 key words j goes
    // 0, 1, 2, 3, 0 and so on.
    for (int k = (N > len ? N : len); k; --k) {
        mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * 1664525UL)) + copy[j] + (unsigned long)j;
        mt_[i] &= 0xffffffffUL;
        ++i;
        ++j;
        if (i >= N) {
            mt_[0] = mt_[N - 1];
            i = 1;
        }
        if (j >= len)
            j = 0;
    }
    for (int k = N - 1; k; --k) {
        mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * 1566083941UL)) - (unsigned long)i;
        mt_[i] &= 0xffffffffUL;
        ++i;
        if (i >= N) {
            mt_[0] = mt_[N - 1];
            i = 1;
        }
    }
    mt_[0] = 0x80000000UL;
    delete[] init_key_;
    init_key_ = copy;
    m_keyLength = len;
    // Set after init_genrand(), which marked the state as seeded by value.
    m_seededByArray = true;
    m_seededByValue = false;
}

void MersenneTwister::init()
{
    init_genrand((unsigned long)(getMicroseconds() & 0xffffffffULL));
}

// n counts the terminator. Pointers returned earlier by randString() or randLine() become invalid
// here. The new buffer is allocated before the old one is freed, so a failing allocation leaves
// the object as it was.
void MersenneTwister::resizeInternalStringBuffer(size_t n)
{
    char* buffer = new char[n ? n : 1];
    buffer[0] = 0;
    delete[] bufRandString;
    bufRandString = buffer;
    m_maxRandString = n;
}

// Although const, each call advances m_index, so two calls on a const object give successive
// numbers.
unsigned long MersenneTwister::genrand_int32() const
{
    static const unsigned long mag01[2] = {0x0UL, MATRIX_A};
    unsigned long y;
    if (m_index >= N) {
        // N + 1 stands for a table that was never seeded; it gets a fixed default seed.
        if (m_index == N + 1)
            const_cast<MersenneTwister*>(this)->init_genrand(5489UL);
        int kk;
        for (kk = 0; kk < N - M; ++kk) {
            y = (mt_[kk] & UPPER_MASK) | (mt_[kk + 1] & LOWER_MASK);
            mt_[kk] = mt_[kk + M] ^ (y >> 1) ^ mag01[y & 0x1UL];
        }
        // From here kk + M would pass the end, so the index wraps back by N to words already
        // renewed in this pass.
        for (; kk < N - 1; ++kk) {
            y = (mt_[kk] & UPPER_MASK) | (mt_[kk + 1] & LOWER_MASK);
            mt_[kk] = mt_[kk + (M - N)] ^ (y >> 1) ^ mag01[y & 0x1UL];
        }
        y = (mt_[N - 1] & UPPER_MASK) | (mt_[0] & LOWER_MASK);
        mt_[N - 1] = mt_[M - 1] ^ (y >> 1) ^ mag01[y & 0x1UL];
        m_index = 0;
    }
    y = mt_[m_index++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9d2c5680UL;
    y ^= (y << 15) & 0xefc60000UL;
    y ^= (y >> 18);
    return y & 0xffffffffUL;
}

// Dropping the lowest bit leaves 0 to 2147483647, never negative, so the remainders taken from it
// elsewhere are not negative either.
int MersenneTwister::nextInt() const
{
    return int(genrand_int32() >> 1);
}
long MersenneTwister::genrand_int31() const
{
    return long(genrand_int32() >> 1);
}
// n must not be 0; 6 gives 0 to 5.
int MersenneTwister::nextInt(int n) const
{
    return nextInt() % n;
}

// Both ends are included: 3 and 5 give a remainder by 3, hence 3, 4 or 5.
int MersenneTwister::nextIntRange(int lo, int hi) const
{
    return lo + nextInt() % (hi - lo + 1);
}

// hi - lo + 1 must fit into a positive int.
unsigned int MersenneTwister::nextUINTRange(unsigned int lo, unsigned int hi) const
{
    return lo + unsigned(nextInt() % int(hi - lo + 1));
}

double MersenneTwister::nextDouble() const
{
    return genrand_real1();
}
// Dividing by 2^32 - 1 includes both 0 and 1.
double MersenneTwister::genrand_real1() const
{
    return double(genrand_int32()) * (1.0 / 4294967295.0);
}
// Dividing by 2^32 includes 0 but never reaches 1.
double MersenneTwister::genrand_real2() const
{
    return double(genrand_int32()) * (1.0 / 4294967296.0);
}
// The added half keeps the result strictly between 0 and 1.
double MersenneTwister::genrand_real3() const
{
    return (double(genrand_int32()) + 0.5) * (1.0 / 4294967296.0);
}

// Joins 27 bits of one draw and 26 of the next into a 53-bit number, the precision of a double: a
// * 2^26 + b, divided by 2^53.
double MersenneTwister::genrand_res53() const
{
    const unsigned long a = genrand_int32() >> 5;
    const unsigned long b = genrand_int32() >> 6;
    return (double(a) * 67108864.0 + double(b)) * (1.0 / 9007199254740992.0);
}

double MersenneTwister::nextDoublePlusMinus() const
{
    const double sign = (nextInt() % 11) < 6 ? -1.0 : 1.0;
    return nextDouble() * sign;
}

// nextDouble() can return 1, so b itself is a possible result.
double MersenneTwister::nextDoubleRange(double a, double b) const
{
    return nextDouble() * (b - a) + a;
}

// Remainders 6 to 10 give true, so it comes up in about 5 of 11 draws.
bool MersenneTwister::nextBool() const
{
    return nextInt() % 11 > 5;
}

char MersenneTwister::nextAsciiLetter(bool upperOnly) const
{
    if (!upperOnly && nextInt() % 11 < 6)
        return char('a' + nextInt() % 26);
    return char('A' + nextInt() % 26);
}

// Covers 0x0391 to 0x03C9, as the largest remainder is 56.
QChar MersenneTwister::next_greek_char()
{
    return QChar(ushort(0x0391 + nextInt() % 57));
}

// The small range is 0x4F00 to 0x520F; the wide one runs from 0x0400 to 0x9FFF and so holds other
// scripts too.
QChar MersenneTwister::next_chin_char(bool small)
{
    if (small)
        return QChar(ushort(0x4F00 + nextInt() % 784));
    return QChar(ushort(0x0400 + nextInt() % 39936));
}

QChar MersenneTwister::next_unicode_char(QChar lo, QChar hi)
{
    return QChar(ushort(lo.unicode() + nextInt() % (hi.unicode() - lo.unicode() + 1)));
}

// s must not be empty, since its size is the divisor.
QChar MersenneTwister::next_word_delimiter(const QString& s)
{
    return s.at(nextInt() % s.size());
}
QChar MersenneTwister::next_sentence_delimiter(const QString& s)
{
    return s.at(nextInt() % s.size());
}

// n counts the terminator: 10 gives 9 characters between lo and hi, both included.
void MersenneTwister::fillCharArray(char* buf, size_t n, unsigned int lo, unsigned int hi)
{
    if (!buf || n == 0)
        return;
    for (size_t i = 0; i + 1 < n; ++i)
        buf[i] = char(lo + unsigned(nextInt()) % (hi - lo + 1));
    buf[n - 1] = 0;
}

// Appends n bytes to what ar already holds.
void MersenneTwister::fillQByteArray(QByteArray& ar, size_t n, unsigned int lo, unsigned int hi)
{
    ar.reserve(ar.size() + int(n));
    for (size_t i = 0; i < n; ++i)
        ar.append(char(lo + unsigned(nextInt()) % (hi - lo + 1)));
}

QByteArray MersenneTwister::randQByteArray(size_t n, unsigned int lo, unsigned int hi)
{
    QByteArray ar;
    fillQByteArray(ar, n, lo, hi);
    return ar;
}

// Leaves room for the terminator: a buffer of 65536 holds at most 65535 characters. For size 0 one
// byte is still allocated, enough for an empty string.
size_t MersenneTwister::clampStringLength(size_t len) const
{
    if (m_maxRandString == 0)
        return 0;
    if (len >= m_maxRandString - 1) {
        if (len > m_maxRandString - 1 || len == m_maxRandString - 1)
            logWarning("MersenneTwister::randString, len > MAX_RAND_STRING, cut to:$", quint64(m_maxRandString));
        return m_maxRandString - 1;
    }
    return len;
}

// The result points into the object's buffer and is overwritten by the next randString() or
// randLine().
const char* MersenneTwister::randString(size_t len) const
{
    len = clampStringLength(len);
    for (size_t i = 0; i < len; ++i)
        bufRandString[i] = char('A' + nextInt() % 26);
    bufRandString[len] = 0;
    return bufRandString;
}

const char* MersenneTwister::randLine(size_t len, size_t wordLen, bool upperOnly, char last) const
{
    len = clampStringLength(len);
    if (len == 0 || wordLen == 0) {
        bufRandString[0] = 0;
        return bufRandString;
    }
    size_t w = size_t(nextInt()) % wordLen + 1;
    for (size_t i = 0; i + 1 < len; ++i) {
        // The test uses the position in the line, not the distance from the last space: with w 4
        // the first space is at 4, and if 3 is drawn there the next is at 6.
        if (i > 0 && i % w == 0) {
            bufRandString[i] = ' ';
            w = size_t(nextInt()) % wordLen + 1;
            continue;
        }
        const unsigned long x = genrand_int32();
        if (upperOnly)
            bufRandString[i] = char('A' + (x >> 1) % 26);
        else if ((x >> 1) % 11 < 6)
            bufRandString[i] = char('a' + nextInt() % 26);
        else
            bufRandString[i] = char('A' + nextInt() % 26);
    }
    bufRandString[len - 1] = last;
    bufRandString[len] = 0;
    return bufRandString;
}

// Starts from the constructor's fixed key, so each run gives the same sequence until it is seeded
// anew.
MersenneTwister& MersenneTwister::global()
{
    static MersenneTwister generator(false, 65536);
    return generator;
}

int gRand(int n)
{
    return std::rand() % n;
}
// hi is excluded here, unlike in nextIntRange(), and must differ from lo.
int gRand(int lo, int hi)
{
    return lo + std::rand() % (hi - lo);
}

void gRandBuffer(char* buf, int n)
{
    for (int i = 0; i < n; ++i)
        buf[i] = char(std::rand() % 255);
}

void gRandIni()
{
    std::srand(unsigned(std::time(nullptr)));
}

QString gRandString(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar('A' + std::rand() % 26);
    return s;
}

} // namespace orv
