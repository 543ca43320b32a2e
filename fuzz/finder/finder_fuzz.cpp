// The byte finder against a plain search, on random patterns and texts.
// Input: one byte of options (bit 0 case-insensitive), one byte of pattern size (mod 41), the
// pattern, then the text. Every start the finder gives, in every block loop, must equal the
// plain search's, from 0 on and from a few other starts. The text is an exactly sized heap copy,
// so the address sanitizer sees any read past it.
#include "../FuzzCheck.h"
#include "XBytesFinder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using orv::dadi::XBytesFinder;

unsigned char lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

long long plainFind(const char* data, long long size, const char* pattern, long long m, bool ci, long long from)
{
    for (long long s = from < 0 ? 0 : from; s + m <= size; ++s) {
        long long i = 0;
        for (; i < m; ++i) {
            const unsigned char a = static_cast<unsigned char>(data[s + i]);
            const unsigned char b = static_cast<unsigned char>(pattern[i]);
            if (ci ? lower(a) != lower(b) : a != b)
                break;
        }
        if (i == m)
            return s;
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize)
{
    if (inputSize < 2)
        return 0;
    const bool ci = (input[0] & 1u) != 0;
    const size_t wanted = input[1] % 41u;
    const size_t m = wanted <= inputSize - 2 ? wanted : inputSize - 2;
    const char* pattern = reinterpret_cast<const char*>(input + 2);
    const long long size = static_cast<long long>(inputSize - 2 - m);
    std::unique_ptr<char[]> text(new char[static_cast<size_t>(size) + (size == 0 ? 1 : 0)]);
    std::memcpy(text.get(), input + 2 + m, static_cast<size_t>(size));
    const char* data = text.get();

    const QByteArray bytes(pattern, static_cast<int>(m));
    const XBytesFinder::Level levels[] = {XBytesFinder::Level::Best, XBytesFinder::Level::Sse2,
                                          XBytesFinder::Level::Scalar};
    for (XBytesFinder::Level level : levels) {
        const XBytesFinder finder(bytes, ci, level);
        // every start in turn, the way the term search walks overlapping hits
        long long expected = plainFind(data, size, pattern, static_cast<long long>(m), ci, 0);
        long long got = finder.find(data, size, 0);
        long long steps = 0;
        while (true) {
            CHECK(got == expected, got, expected);
            if (got < 0 || ++steps > size + 1)
                break;
            expected = plainFind(data, size, pattern, static_cast<long long>(m), ci, got + 1);
            got = finder.find(data, size, got + 1);
        }
        for (long long from : {size / 2, size - static_cast<long long>(m), size, size + 3, -1ll})
            CHECK(finder.find(data, size, from) == plainFind(data, size, pattern, static_cast<long long>(m), ci, from),
                  from, size);
    }
    return 0;
}
