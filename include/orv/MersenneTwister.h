/*
 * Produces pseudo-random numbers, characters and strings from an MT19937 state that each object
 * keeps for itself. The init methods set up that state and the draw methods use it up, so the
 * results depend on the seed and on the order of the draws. State, key and string buffer sit
 * behind raw pointers.
 */
#ifndef ORV_MERSENNETWISTER_H
#define ORV_MERSENNETWISTER_H

#include <orv/base_export.h>

#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstddef>

namespace orv {

// MT19937 pseudo-random generator with the reference seeding procedures.
class ORV_BASE_EXPORT MersenneTwister
{
public:
    explicit MersenneTwister(bool seedFromClock = false, size_t maxRandString = 65536);
    // Copying is declared by hand because a member-wise copy would leave two objects pointing at
    // the same arrays.
    MersenneTwister(const MersenneTwister& other);
    MersenneTwister& operator=(const MersenneTwister& other);
    ~MersenneTwister();

    void init_genrand(unsigned long s);
    void init_by_array(unsigned long* key, int len);
    void init();
    void resizeInternalStringBuffer(size_t n);

    // A const draw can still advance the generator: m_index is mutable, and const protects the
    // pointer mt_, not the words behind it.
    unsigned long genrand_int32() const;
    int nextInt() const;
    long genrand_int31() const;
    int nextInt(int n) const;
    int nextIntRange(int lo, int hi) const;
    unsigned int nextUINTRange(unsigned int lo, unsigned int hi) const;
    double nextDouble() const;
    double genrand_real1() const;
    double genrand_real2() const;
    double genrand_real3() const;
    double genrand_res53() const;
    double nextDoublePlusMinus() const;
    double nextDoubleRange(double a, double b) const;
    bool nextBool() const;
    char nextAsciiLetter(bool upperOnly) const;
    QChar next_greek_char();
    QChar next_chin_char(bool small);
    QChar next_unicode_char(QChar lo, QChar hi);
    QChar next_word_delimiter(const QString& s);
    QChar next_sentence_delimiter(const QString& s);

    void fillCharArray(char* buf, size_t n, unsigned int lo, unsigned int hi);
    void fillQByteArray(QByteArray& ar, size_t n, unsigned int lo, unsigned int hi);
    QByteArray randQByteArray(size_t n, unsigned int lo, unsigned int hi);
    const char* randString(size_t len) const;
    const char* randLine(size_t len, size_t wordLen, bool upperOnly, char last) const;

    size_t maxRandString() const { return m_maxRandString; }
    unsigned long seed() const { return m_seed; }
    bool isSeededByArray() const { return m_seededByArray; }
    bool isSeededByValue() const { return m_seededByValue; }

    // The process-wide generator, seeded with the fixed key.
    static MersenneTwister& global();

private:
    // MT19937 keeps N words of 32 bits; each new word is made from word k, its successor and the
    // word M places on, with indexes wrapping at N.
    static const int N = 624;
    static const int M = 397;
    static const unsigned long MATRIX_A = 0x9908B0DFUL;
    // The two masks split a 32-bit word into its top bit and its low 31 bits, so together they
    // cover it without overlap.
    static const unsigned long UPPER_MASK = 0x80000000UL;
    static const unsigned long LOWER_MASK = 0x7FFFFFFFUL;

    size_t clampStringLength(size_t len) const;
    void copyFrom(const MersenneTwister& other);

    size_t m_maxRandString = 0;
    unsigned long* mt_ = nullptr;
    // Starts at 625, one past N; in the reference algorithm this value marks a state that has not
    // been seeded yet.
    mutable int m_index = N + 1;
    unsigned long* init_key_ = nullptr;
    int m_keyLength = 0;
    unsigned long m_seed = 0;
    bool m_seededByArray = false;
    bool m_seededByValue = false;
    char* bufRandString = nullptr;
};

int ORV_BASE_EXPORT gRand(int n);
int ORV_BASE_EXPORT gRand(int lo, int hi);
void ORV_BASE_EXPORT gRandBuffer(char* buf, int n);
void ORV_BASE_EXPORT gRandIni();
QString ORV_BASE_EXPORT gRandString(int n);

} // namespace orv

#endif
