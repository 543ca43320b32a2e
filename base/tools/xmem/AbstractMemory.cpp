/*
 * Provides the operations that memory blocks share, built on the mem() and length() of the
 * concrete block, such as a byte array or a mapped file. Text setters end in setMem(), which
 * checks the bounds, and the text output methods end in toString(). Failures are logged in most
 * cases and reported through the return value. Comparing and copying run under the guard of
 * XFileMapper, because a mapped file can become unreadable while it is being read.
 */
#include <orv/AbstractMemory.h>

#include "QtSizeLimits_p.h"

#include <orv/ArrayTools.h>
#include <orv/Log.h>
#include <orv/XByteArray.h>
#include <orv/XFileMapper.h>

#include <QBuffer>

#include <cstring>
#include <new>

namespace orv {

XAtomic<bool> AbstractMemory::atomicFlagDebug(false);

AbstractMemory::~AbstractMemory() = default;

// Overwrites the start of the block and never grows it; bytes after size keep their old values. A
// null src is refused even when size is 0.
bool AbstractMemory::setMem(const void* src, quint64 size)
{
    if (!src) {
        logError("AbstractMemory::set_mem_file, pMem == null");
        return false;
    }
    if (size > length()) {
        logError("AbstractMemory::set_mem_file, sz > length(), $ > $", size, length());
        return false;
    }
    char* target = mem();
    if (!target) {
        logError("AbstractMemory::set_mem_file, mem() == nullptr");
        return false;
    }
    // memmove allows src to lie inside this same block.
    if (size > 0)
        std::memmove(target, src, size);
    return true;
}

// The terminator counts against the length: "abc" with it needs a block of at least 4 bytes.
bool AbstractMemory::setString(const char* text, bool withTerminator)
{
    if (!text) {
        logError("AbstractMemory::setString, pMem == null");
        return false;
    }
    return setMem(text, std::strlen(text) + (withTerminator ? 1 : 0));
}

bool AbstractMemory::setQString(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    return setString(latin.constData(), true);
}

void AbstractMemory::fill(char value)
{
    char* p = mem();
    if (p && length() != 0)
        std::memset(p, value, length());
}

// Repeats the pattern over the whole block and cuts it at the end: "abc" over 7 bytes gives
// "abcabca". An empty pattern zeroes the block, which also keeps the modulo below from dividing by
// 0.
void AbstractMemory::fillPattern(const QString& pattern)
{
    char* p = mem();
    if (!p)
        return;
    const quint64 n = length();
    if (pattern.isEmpty()) {
        if (n)
            std::memset(p, 0, n);
        return;
    }
    const int count = pattern.size();
    for (quint64 i = 0; i < n; ++i)
        p[i] = pattern.at(int(i % quint64(count))).toLatin1();
}

int AbstractMemory::charAt(unsigned int pos) const
{
    const char* p = mem();
    if (!p) {
        logError("AbstractMemory::charAt, mem() == nullptr");
        return -1;
    }
    if (length() == 0) {
        logError("AbstractMemory::charAt, length() == nullptr");
        return 0;
    }
    if (pos >= length()) {
        logError("AbstractMemory::charAt, rnage problem, valid range 0-$, position to read:$", length(), pos);
        return 0;
    }
    // The byte is sign-extended, so 0x80 comes back as -128, not 128.
    return int(static_cast<signed char>(p[pos]));
}

MD5 AbstractMemory::createMD5() const
{
    const char* p = mem();
    if (!p) {
        logError("AbstractMemory::createMD5, mem() == nullptr");
        return MD5();
    }
    const quint64 n = length();
    if (n == 0) {
        logError("AbstractMemory::createMD5, length() == 0");
        return MD5();
    }
    MD5 md5;
    for (quint64 done = 0; done < n;) {
        // update() gets its count as unsigned, so a large block is fed in steps of at most 1 GiB.
        // A block of 2.5 GiB takes three steps; casting 5 GiB in one go would leave a count of
        // only 1 GiB.
        const quint64 step = qMin<quint64>(n - done, 1u << 30);
        md5.update(p + done, unsigned(step));
        done += step;
    }
    md5.finalize();
    return md5;
}

// Two empty blocks do not count as equal: an empty block gives false before the other one is
// looked at.
bool AbstractMemory::hasSameContents(const AbstractMemory& other) const
{
    const char* p = mem();
    if (!p) {
        logError("AbstractMemory::hasSameContents, mem() == nullptr");
        return false;
    }
    if (length() == 0) {
        logError("AbstractMemory::hasSameContents, length() == 0");
        return false;
    }
    // The lengths must match before memcmp, which reads n bytes from both blocks.
    if (other.length() != length())
        return false;
    const char* q = other.mem();
    if (!q)
        return false;
    // either block may be a mapped file that shrank meanwhile
    bool same = false;
    const quint64 n = length();
    if (!XFileMapper::runGuarded([&same, p, q, n] { same = std::memcmp(p, q, n) == 0; })) {
        logError("AbstractMemory::hasSameContents, memory became unreadable");
        return false;
    }
    return same;
}

// The caller owns the returned array and must release it with delete[]. It holds exactly length()
// bytes with no terminator added.
const char* AbstractMemory::memCopy() const
{
    const char* p = mem();
    if (!p) {
        logError("AbstractMemory::memCopy, mem() == nullptr");
        return nullptr;
    }
    if (length() == 0) {
        logError("AbstractMemory::memCopy, length() == 0");
        return nullptr;
    }
    char* copy = new (std::nothrow) char[length()];
    if (!copy) {
        logError("AbstractMemory::memCopy, $ bytes do not fit into memory", length());
        return nullptr;
    }
    if (!XFileMapper::copyGuarded(copy, p, length())) {
        logError("AbstractMemory::memCopy, memory became unreadable");
        delete[] copy;
        return nullptr;
    }
    return copy;
}

char* AbstractMemory::memCopy()
{
    // The cast to const selects the other overload; without it this method would call itself
    // forever. Dropping const afterwards is legal because the array was allocated as plain char.
    return const_cast<char*>(static_cast<const AbstractMemory*>(this)->memCopy());
}

bool AbstractMemory::writeToQBuffer(QBuffer& buffer) const
{
    const char* p = mem();
    if (!p || length() == 0)
        return false;
    // QByteArray sizes are int, so the limit has to be checked before length() is narrowed below.
    if (length() > kMaxByteArrayBytes) {
        logError("AbstractMemory::writeToQBuffer, $ bytes are too many for a buffer", length());
        return false;
    }
    try {
        buffer.setData(p, int(length()));
    } catch (const std::bad_alloc&) {
        logError("AbstractMemory::writeToQBuffer, $ bytes do not fit into memory", length());
        return false;
    }
    return true;
}

QString AbstractMemory::toString(quint64 head, quint64 tail, bool ascii, bool hex, bool md5) const
{
    if (isError())
        return QString("AbstractMemory, error:") + errAsString();
    const char* p = mem();
    if (!p)
        return QStringLiteral("mem() == nullptr");
    if (length() == 0)
        return QStringLiteral("length() == 0");
    if (length() > kMaxByteArrayBytes) {
        logError("AbstractMemory::toString, $ bytes are too many to show", length());
        return QString();
    }
    // The view shares the block's bytes without copying them, so it is good only while the block
    // stays in place, here until the call returns.
    const QByteArray view = QByteArray::fromRawData(p, int(length()));
    return ArrayTools::qByteArrayToString(view, head, tail, ascii, hex, md5, 0, 0, QStringLiteral(","));
}

std::string AbstractMemory::toStdString(quint64 head, quint64 tail, bool ascii, bool hex, bool md5) const
{
    return toString(head, tail, ascii, hex, md5).toStdString();
}

// For a mapped file this is more than a query: its mem() maps the file on first use.
bool AbstractMemory::isValid() const
{
    return mem() != nullptr;
}

QString AbstractMemory::toString_ASC_Hex_MD5(quint64 head, quint64 tail) const
{
    return toString(head, tail, true, true, true);
}

QString AbstractMemory::toString_Hex_MD5(quint64 head, quint64 tail) const
{
    return toString(head, tail, false, true, true);
}

QString AbstractMemory::toString_MD5() const
{
    return toString(5, 5, false, false, true);
}

void AbstractMemory::show(unsigned int space) const
{
    logDebug(space, "$", toString(5, 5, false, true, false));
}

bool AbstractMemory::isDebug()
{
    return atomicFlagDebug.load();
}

void AbstractMemory::setDebug(bool on)
{
    atomicFlagDebug.store(on);
}

AbstractReader::~AbstractReader() = default;

bool AbstractReader::canReadMore()
{
    return tell() < getLenOfBlock();
}

AbstractWriter::~AbstractWriter() = default;

} // namespace orv
