// UTF-8 for the locale that keeps every byte: a byte that is no part of valid UTF-8 becomes the
// lone surrogate U+DC00 + byte (U+DC80..U+DCFF) and turns back into that byte, so file names
// round-trip between bytes and QString whatever they hold.
#include <orv/FileNames.h>

#include <QTextCodec>

#include <cstdlib>
#include <cstring>

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

namespace orv {

namespace {

constexpr ushort kEscapeBase = 0xDC00;

bool isContinuation(uchar b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the valid sequence that starts at s (at most n bytes there), 0 when the first
// byte cannot start one, -1 when the bytes so far are a valid start but n is too short.
int sequenceLength(const uchar* s, int n)
{
    const uchar b = s[0];
    int len = 0;
    uchar lo = 0x80, hi = 0xBF; // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0)
            lo = 0xA0; // no overlong forms
        else if (b == 0xED)
            hi = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    for (int i = 1; i < len; ++i) {
        if (i >= n)
            return -1;
        const uchar c = s[i];
        if (i == 1 ? (c < lo || c > hi) : !isContinuation(c))
            return 0;
    }
    return len;
}

class EscapingUtf8Codec : public QTextCodec
{
public:
    QByteArray name() const override { return QByteArrayLiteral("UTF-8 (byte-keeping)"); }
    QList<QByteArray> aliases() const override { return {}; }
    int mibEnum() const override { return -3106; } // private: no registered MIB

protected:
    QString convertToUnicode(const char* in, int length, ConverterState* state) const override;
    QByteArray convertFromUnicode(const QChar* in, int length, ConverterState* state) const override;
};

QString EscapingUtf8Codec::convertToUnicode(const char* in, int length, ConverterState* state) const
{
    // bytes of a sequence cut by the end of the last chunk come first
    uchar held[4];
    int heldCount = 0;
    if (state && state->remainingChars > 0) {
        heldCount = qMin(state->remainingChars, 3);
        for (int i = 0; i < heldCount; ++i)
            held[i] = static_cast<uchar>(state->state_data[i]);
        state->remainingChars = 0;
    }
    QString out(heldCount + qMax(length, 0), Qt::Uninitialized);
    ushort* to = reinterpret_cast<ushort*>(out.data());
    int written = 0;
    const uchar* s = reinterpret_cast<const uchar*>(in);
    int i = 0;

    // a held start is completed by the first bytes of this chunk
    if (heldCount > 0) {
        uchar joined[4];
        int n = heldCount;
        for (int k = 0; k < heldCount; ++k)
            joined[k] = held[k];
        while (n < 4 && i < length)
            joined[n++] = s[i++];
        const int len = sequenceLength(joined, n);
        if (len == -1 && state) { // still cut: keep holding
            for (int k = 0; k < n; ++k)
                state->state_data[k] = joined[k];
            state->remainingChars = n;
            return QString();
        }
        if (len > 0) {
            i = len - heldCount; // bytes of this chunk the sequence took
            uint cp = joined[0] & (0x7F >> len);
            for (int k = 1; k < len; ++k)
                cp = (cp << 6) | (joined[k] & 0x3F);
            if (QChar::requiresSurrogates(cp)) {
                to[written++] = QChar::highSurrogate(cp);
                to[written++] = QChar::lowSurrogate(cp);
            } else {
                to[written++] = static_cast<ushort>(cp);
            }
        } else {
            // the held first byte is no start after all: escape it, look at the rest anew
            to[written++] = static_cast<ushort>(kEscapeBase + joined[0]);
            i = 0;
            // the other held bytes go through the loop below first
            for (int k = 1; k < heldCount; ++k) {
                const uchar b = held[k];
                to[written++] = b < 0x80 ? b : static_cast<ushort>(kEscapeBase + b);
            }
        }
    }

    while (i < length) {
        const uchar b = s[i];
        if (b < 0x80) {
            to[written++] = b;
            ++i;
            continue;
        }
        const int len = sequenceLength(s + i, length - i);
        if (len == -1 && state) {
            // cut by the end of the chunk: held for the next one
            const int n = length - i;
            for (int k = 0; k < n; ++k)
                state->state_data[k] = s[i + k];
            state->remainingChars = n;
            break;
        }
        if (len <= 0) {
            to[written++] = static_cast<ushort>(kEscapeBase + b);
            ++i;
            continue;
        }
        uint cp = b & (0x7F >> len);
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (s[i + k] & 0x3F);
        if (QChar::requiresSurrogates(cp)) {
            to[written++] = QChar::highSurrogate(cp);
            to[written++] = QChar::lowSurrogate(cp);
        } else {
            to[written++] = static_cast<ushort>(cp);
        }
        i += len;
    }
    out.truncate(written);
    return out;
}

QByteArray EscapingUtf8Codec::convertFromUnicode(const QChar* in, int length, ConverterState* state) const
{
    QByteArray out(3 * (qMax(length, 0) + 1), Qt::Uninitialized);
    uchar* to = reinterpret_cast<uchar*>(out.data());
    int written = 0;
    const char replacement = state && (state->flags & ConvertInvalidToNull) ? 0 : '?';
    uint pendingHigh = 0;
    if (state && state->remainingChars > 0) {
        pendingHigh = state->state_data[0];
        state->remainingChars = 0;
    }
    auto put = [&](uint cp) {
        if (cp < 0x80) {
            to[written++] = static_cast<uchar>(cp);
        } else if (cp < 0x800) {
            to[written++] = static_cast<uchar>(0xC0 | (cp >> 6));
            to[written++] = static_cast<uchar>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            to[written++] = static_cast<uchar>(0xE0 | (cp >> 12));
            to[written++] = static_cast<uchar>(0x80 | ((cp >> 6) & 0x3F));
            to[written++] = static_cast<uchar>(0x80 | (cp & 0x3F));
        } else {
            to[written++] = static_cast<uchar>(0xF0 | (cp >> 18));
            to[written++] = static_cast<uchar>(0x80 | ((cp >> 12) & 0x3F));
            to[written++] = static_cast<uchar>(0x80 | ((cp >> 6) & 0x3F));
            to[written++] = static_cast<uchar>(0x80 | (cp & 0x3F));
        }
    };
    auto invalid = [&] {
        to[written++] = static_cast<uchar>(replacement);
        if (state)
            ++state->invalidChars;
    };
    for (int i = 0; i < length; ++i) {
        const ushort u = in[i].unicode();
        if (pendingHigh) {
            const uint high = pendingHigh;
            pendingHigh = 0;
            if (QChar::isLowSurrogate(u)) {
                put(QChar::surrogateToUcs4(static_cast<ushort>(high), u));
                continue;
            }
            invalid();
        }
        if (QChar::isHighSurrogate(u)) {
            pendingHigh = u;
        } else if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
            to[written++] = static_cast<uchar>(u - kEscapeBase); // an escaped byte
        } else if (QChar::isLowSurrogate(u)) {
            invalid();
        } else {
            put(u);
        }
    }
    if (pendingHigh) {
        if (state) { // the low half may come with the next chunk
            state->state_data[0] = pendingHigh;
            state->remainingChars = 1;
        } else {
            invalid();
        }
    }
    out.truncate(written);
    return out;
}

// The locale name LC_CTYPE takes from the environment, as setlocale reads it.
const char* localeNameFromEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return "";
}

// True when the locale's name alone says it is UTF-8 or ASCII (the C locale): a name with a
// UTF-8 code set is UTF-8 when it exists and the C locale when it does not.
bool namesUtf8OrAscii(const char* locale)
{
    if (!*locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
        return true;
    const char* dot = std::strchr(locale, '.');
    if (!dot)
        return false;
    const char* set = dot + 1;
    const char* end = std::strchr(set, '@');
    const size_t length = end ? static_cast<size_t>(end - set) : std::strlen(set);
    return (length == 5 && ::strncasecmp(set, "UTF-8", 5) == 0) || (length == 4 && ::strncasecmp(set, "utf8", 4) == 0);
}

// The character set of the user's locale (LC_CTYPE from the environment), without changing
// the process's own locale.
QByteArray localeCharset()
{
    const locale_t loc = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr))
        return QByteArray();
    const QByteArray set(::nl_langinfo_l(CODESET, loc));
    ::freelocale(loc);
    return set;
}

} // namespace

QTextCodec* escapingUtf8Codec()
{
    // registered with Qt on construction; Qt's codec list owns it
    static QTextCodec* const codec = new EscapingUtf8Codec;
    return codec;
}

bool installFileNameCodec()
{
    // most environments name the code set: no locale files are read then
    const bool named = namesUtf8OrAscii(localeNameFromEnvironment());
    const QByteArray set = named ? QByteArray() : localeCharset();
    const bool utf8OrAscii = named || set.isEmpty() || ::strcasecmp(set.constData(), "UTF-8") == 0
                             || ::strcasecmp(set.constData(), "utf8") == 0
                             || ::strcasecmp(set.constData(), "ANSI_X3.4-1968") == 0
                             || ::strcasecmp(set.constData(), "ASCII") == 0;
    if (!utf8OrAscii)
        return false;
    QTextCodec::setCodecForLocale(escapingUtf8Codec());
    return true;
}

namespace {

// Every QFile and QFileInfo of the process gains from the codec: installed when loaded.
struct InstallAtLoad
{
    InstallAtLoad() { installFileNameCodec(); }
};
const InstallAtLoad installAtLoad;

} // namespace

} // namespace orv
