// Generated large input files for the benchmarks: random words in lines, one long line, raw bytes.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace benchfiles {

// xorshift: fast enough that generating the files does not dominate
struct Random
{
    uint64_t s = 0x9E3779B97F4A7C15ull;
    uint64_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
};

// Writes `total` bytes, asking `fill` for one chunk at a time.
inline bool writeChunks(const QString& path, qint64 total, const std::function<void(QByteArray&)>& fill)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    for (qint64 written = 0; written < total;) {
        fill(chunk);
        const qint64 n = std::min<qint64>(chunk.size(), total - written);
        if (f.write(chunk.constData(), n) != n)
            return false;
        written += n;
    }
    return true;
}

// 80-byte lines of lower-case words
inline bool makeLines(const QString& path, qint64 bytes)
{
    Random rnd;
    return writeChunks(path, bytes, [&rnd](QByteArray& chunk) {
        chunk.resize(80 * 8192);
        char* p = chunk.data();
        for (int line = 0; line < 8192; ++line, p += 80) {
            for (int i = 0; i < 79; ++i) {
                const uint64_t r = rnd.next();
                p[i] = (r & 7) == 0 ? ' ' : char('a' + (r >> 8) % 26);
            }
            p[79] = '\n';
        }
    });
}

// words without any line feed; with `sentences` about one in 64 characters is a '.'
inline bool makeOneLine(const QString& path, qint64 bytes, bool sentences)
{
    Random rnd;
    return writeChunks(path, bytes, [&rnd, sentences](QByteArray& chunk) {
        chunk.resize(1 << 20);
        for (char& c : chunk) {
            const uint64_t r = rnd.next();
            if ((r & 7) == 0)
                c = ' ';
            else if (sentences && (r & 63) == 1)
                c = '.';
            else
                c = char('a' + (r >> 8) % 26);
        }
    });
}

// random bytes
inline bool makeBinary(const QString& path, qint64 bytes)
{
    Random rnd;
    return writeChunks(path, bytes, [&rnd](QByteArray& chunk) {
        chunk.resize(1 << 20);
        for (int i = 0; i + 8 <= chunk.size(); i += 8) {
            const uint64_t r = rnd.next();
            std::copy_n(reinterpret_cast<const char*>(&r), 8, chunk.data() + i);
        }
    });
}

} // namespace benchfiles
