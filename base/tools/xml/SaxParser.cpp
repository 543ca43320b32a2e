/*
 * Scans XML text held in one QString and reports what it finds through the inspect handlers.
 * setBuffer() has to run before parse(), directly or by way of readFile() or set_QByteArray(); it
 * sets begin, pos and end, which point into buffer and are shared by the scanning methods. parse()
 * walks the top level and hands each element to parseElement(), which tracks nesting with a
 * counter and leaves the text after a start tag to readElementText(). Inside an element, a handler
 * returning false, a cancel or text that ends too early stops the pass.
 */
#include <orv/SaxParser.h>

#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/TimeTools.h>
#include <orv/XNodeParseControl.h>

#include <QFile>
#include <QHash>
#include <QStringView>

#include <algorithm>

namespace orv {

// Names repeat throughout a document: equal element names, attribute keys and short values
// share one text, across all its top-level elements.
class NameCache
{
public:
    // A hit allocates nothing, because the lookup uses a view of the parsed text. On a miss the
    // stored key views the new string's own characters, which the stored value shares and keeps
    // alive, so the key depends on nothing outside the cache. Past 4096 entries new names are
    // returned but not stored, which bounds the memory.
    QString get(const QChar* b, const QChar* e)
    {
        const QStringView view(b, e - b);
        const auto it = m_names.constFind(view);
        if (it != m_names.constEnd())
            return it.value();
        QString name(b, static_cast<int>(e - b));
        if (m_names.size() < 4096)
            m_names.insert(QStringView(name), name);
        return name;
    }

private:
    QHash<QStringView, QString> m_names;
};

namespace {

inline bool isAsciiAlnum(ushort u)
{
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// The character after '<' that starts an element: a letter, a digit, '_' or ':'.
inline bool isNameStart(const QChar* p, const QChar* end)
{
    if (p >= end)
        return false;
    const ushort u = p->unicode();
    return u < 128 ? isAsciiAlnum(u) || u == '_' || u == ':' : p->isLetterOrNumber();
}

// '-' and '.' may continue a name but not start one: "a-b" is one name, while "<-b" opens no
// element. Combining marks count because an accent can follow its letter as a separate character.
inline bool isNameChar(QChar c)
{
    const ushort u = c.unicode();
    if (u < 128)
        return isAsciiAlnum(u) || u == '_' || u == '-' || u == ':' || u == '.';
    return c.isLetterOrNumber() || c.isMark();
}

inline bool isQuote(QChar c)
{
    return c.unicode() == '"' || c.unicode() == '\'';
}

// First c in [p, end), or null.
inline const QChar* findChar(const QChar* p, const QChar* end, char c)
{
    if (p >= end)
        return nullptr;
    const qsizetype i = QStringView(p, end - p).indexOf(QLatin1Char(c));
    return i < 0 ? nullptr : p + i;
}

inline bool startsWith(const QChar* p, const QChar* end, const char* text)
{
    for (; *text; ++text, ++p)
        if (p >= end || p->unicode() != static_cast<uchar>(*text))
            return false;
    return true;
}

// First text in [p, end), or null.
inline const QChar* findText(const QChar* p, const QChar* end, const char* text)
{
    if (p >= end)
        return nullptr;
    const qsizetype i = QStringView(p, end - p).indexOf(QLatin1String(text));
    return i < 0 ? nullptr : p + i;
}

// The '>' that ends a tag starting at p; '>' inside quoted values does not count. A quote that is
// never closed falls back to the first '>'.
const QChar* findTagEnd(const QChar* p, const QChar* end)
{
    for (const QChar* q = p; q < end; ++q) {
        const ushort u = q->unicode();
        if (u == '>')
            return q;
        if (u == '"' || u == '\'') {
            const QChar* close = findChar(q + 1, end, static_cast<char>(u));
            if (!close)
                return findChar(q + 1, end, '>');
            q = close;
        }
    }
    return nullptr;
}

// After a quoted construct from p (the quote), or end when it is not closed.
inline const QChar* skipQuoted(const QChar* p, const QChar* end)
{
    const QChar* close = findChar(p + 1, end, static_cast<char>(p->unicode()));
    return close ? close + 1 : end;
}

QString trimmedSlice(const QChar* b, const QChar* e)
{
    while (b < e && b->isSpace())
        ++b;
    while (e > b && e[-1].isSpace())
        --e;
    return QString(b, static_cast<int>(e - b));
}

// One entity at p ('&'); appends its character(s) and returns the position after ';', or null.
const QChar* decodeOne(const QChar* p, const QChar* end, QString& out)
{
    const QChar* semi = nullptr;
    // The ';' must come within 12 characters, so a stray '&' costs a short look and not a scan to
    // the end. The highest code point, "&#x10FFFF;", has it at offset 9.
    for (const QChar* q = p + 1; q < end && q - p <= 12; ++q) {
        if (q->unicode() == ';') {
            semi = q;
            break;
        }
    }
    if (!semi)
        return nullptr;
    const QStringView name(p + 1, semi - p - 1);
    if (name == QLatin1String("amp"))
        out += QLatin1Char('&');
    else if (name == QLatin1String("lt"))
        out += QLatin1Char('<');
    else if (name == QLatin1String("gt"))
        out += QLatin1Char('>');
    else if (name == QLatin1String("quot"))
        out += QLatin1Char('"');
    else if (name == QLatin1String("apos"))
        out += QLatin1Char('\'');
    else if (name.size() >= 2 && name.at(0).unicode() == '#') {
        const bool hex = name.at(1).unicode() == 'x' || name.at(1).unicode() == 'X';
        const QStringView digits = name.mid(hex ? 2 : 1);
        if (digits.isEmpty())
            return nullptr;
        uint value = 0;
        for (QChar d : digits) {
            const ushort u = d.unicode();
            uint v;
            if (u >= '0' && u <= '9')
                v = u - '0';
            else if (hex && u >= 'a' && u <= 'f')
                v = u - 'a' + 10;
            else if (hex && u >= 'A' && u <= 'F')
                v = u - 'A' + 10;
            else
                return nullptr;
            value = value * (hex ? 16u : 10u) + v;
            // Checked after each digit so that value cannot overflow however many follow: it
            // reaches at most 0x10FFFF * 16 + 15 before the return.
            if (value > 0x10FFFFu)
                return nullptr;
        }
        if (value == 0 || (value >= 0xD800u && value <= 0xDFFFu))
            return nullptr;
        // Code points above 0xFFFF take two QChars: 0x1F600 becomes 0xD83D and 0xDE00.
        if (QChar::requiresSurrogates(value)) {
            out += QChar(QChar::highSurrogate(value));
            out += QChar(QChar::lowSurrogate(value));
        } else {
            out += QChar(static_cast<ushort>(value));
        }
    } else {
        return nullptr;
    }
    return semi + 1;
}

constexpr int SHARED_VALUE_LENGTH = 16;

void trimBounds(const QChar*& b, const QChar*& e)
{
    while (b < e && b->isSpace())
        ++b;
    while (e > b && e[-1].isSpace())
        --e;
}

// An entry's key runs from the end of the previous value to the first '='. From id="7" name='a b'
// the map gets "id" with "7" and "name" with "a b". A word without a value joins the key behind
// it: checked id="7" gives the key "checked id". A repeated key keeps its last value, and out is
// added to, not cleared.
void splitInto(const QChar* b, const QChar* e, std::map<QString, QString>& out, NameCache* names)
{
    trimBounds(b, e);
    const QChar* p = b;
    while (p < e) {
        const QChar* entry = p;
        const QChar* keyEnd = nullptr;
        while (p < e && !isQuote(*p)) {
            if (!keyEnd && p->unicode() == '=')
                keyEnd = p;
            ++p;
        }
        if (p >= e)
            break; // no value: dropped
        if (!keyEnd)
            keyEnd = p;
        const QChar quote = *p;
        const QChar* value = ++p;
        while (p < e && *p != quote)
            ++p;
        if (p >= e)
            break; // value never closed: dropped
        trimBounds(entry, keyEnd);
        QString key = names ? names->get(entry, keyEnd) : QString(entry, static_cast<int>(keyEnd - entry));
        // short values repeat as often as names ("true", "0"): they share one text as well
        if (names && p - value <= SHARED_VALUE_LENGTH && !findChar(value, p, '&'))
            out[std::move(key)] = names->get(value, p);
        else
            out[std::move(key)] = AbstractSaxHelper::decodeEntities(value, p);
        ++p;
    }
}

} // namespace

// ---- static helpers ----

QString AbstractSaxHelper::decodeEntities(const QChar* b, const QChar* e)
{
    const QChar* amp = findChar(b, e, '&');
    if (!amp)
        return QString(b, static_cast<int>(e - b));
    QString out;
    // No entity decodes to more characters than it is written with, so this reservation is enough.
    out.reserve(static_cast<int>(e - b));
    const QChar* p = b;
    while (amp) {
        out.append(p, static_cast<int>(amp - p));
        const QChar* next = decodeOne(amp, e, out);
        if (next) {
            // The search resumes behind the entity, so its result is not decoded a second time:
            // "&amp;lt;" yields "&lt;" and not "<".
            p = next;
        } else {
            out += QLatin1Char('&'); // starts no entity: kept as it stands
            p = amp + 1;
        }
        amp = findChar(p, e, '&');
    }
    out.append(p, static_cast<int>(e - p));
    return out;
}

void AbstractSaxHelper::splitAttributes(const QChar* b, const QChar* e, std::map<QString, QString>& out)
{
    splitInto(b, e, out, nullptr);
}

std::map<QString, QString> AbstractSaxHelper::splitAttributes(const QString& text)
{
    std::map<QString, QString> out;
    splitAttributes(text.constData(), text.constData() + text.size(), out);
    return out;
}

// ---- text ----

AbstractSaxHelper::~AbstractSaxHelper() = default;

void AbstractSaxHelper::setBuffer(const QString& text)
{
    buffer = text;
    begin = pos = buffer.constData();
    end = begin + buffer.size();
    // These hold positions in the previous text and must be forgotten along with it.
    m_piEnd = m_commentEnd = m_cdataEnd = Found();
    BOM_check();
}

bool AbstractSaxHelper::readFile(const QString& path)
{
    QFile f(path);
    QByteArray bytes;
    if (isRegularFile(path) && f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // An empty file fails like one that cannot be read, and the text set before stays in place.
    if (bytes.isEmpty()) {
        logDebug("abstractSax::readFile, problems reading <<<$>>>", path);
        return false;
    }
    setBuffer(QString::fromUtf8(bytes.constData(), std::max(0, bytes.size())));
    return true;
}

void AbstractSaxHelper::BOM_check()
{
    if (pos < end && pos->unicode() == 0xFEFF) {
        logDebug("abstractSax::BOM_check - found BOM");
        ++pos;
    }
}

// ---- progress ----

bool AbstractSaxHelper::progress(XNode_Parse_Control& control)
{
    // The next mark is moved past the current offset first, since one long construct can jump over
    // several marks. Offsets count QChars, not bytes. True tells the caller to stop.
    const unsigned long long done = static_cast<unsigned long long>(pos - begin);
    while (nextReport <= done)
        nextReport += XNode_Parse_Control::BYTES_BETWEEN_TIME_CALLS;
    if (control.cancel.load())
        return true;
    control.charsDone = done;
    control.timeLast = getMicroseconds();
    const unsigned long long total = control.charsTotal.load();
    // With 50 of 200 done this gives 25. The value is held at 99 because 100 is left to parse(),
    // and a skipped BOM can make done one larger than total.
    const int pct = total ? static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * 100.0) : 0;
    control.percent = pct < 100 ? pct : 99;
    return false;
}

// ---- scanning ----

const QChar* AbstractSaxHelper::findCached(Found& cache, const QChar* p, const char* text) const
{
    // a search from p finds what one from an earlier position found, as long as p has not passed it
    if (cache.from && p >= cache.from && (!cache.at || p <= cache.at))
        return cache.at;
    // A null result is remembered too, meaning nothing follows up to the end; without that, many
    // unclosed "<?" would each search the whole rest. Each cache therefore belongs to one search
    // text.
    cache.from = p;
    cache.at = findText(p, end, text);
    return cache.at;
}

// False means that no text was set or that an element was not completed. A cancel noticed at the
// top level returns true, so a caller that must tell it from a full pass has to look at
// control.cancel. Text between top-level constructs is skipped.
bool AbstractSaxHelper::parse(XNode_Parse_Control& control)
{
    if (!begin) {
        logError("SaxParser::parse, parseBuffer == nullptr");
        return false;
    }
    control.charsTotal = static_cast<unsigned long long>(end - pos);
    nextReport = static_cast<unsigned long long>(pos - begin) + XNode_Parse_Control::BYTES_BETWEEN_TIME_CALLS;
    NameCache names;
    while (pos < end) {
        const QChar* lt = findChar(pos, end, '<');
        if (!lt)
            break;
        pos = lt;
        if (static_cast<unsigned long long>(pos - begin) >= nextReport && progress(control)) {
            control.percent = 100; // cancelled between top-level constructs
            return true;
        }
        // Stepping past '<' before the tests guarantees progress: one that opens nothing known is
        // passed over and the search resumes behind it.
        pos = lt + 1;
        if (isNameStart(pos, end)) {
            state = 3;
            if (!parseElement(control, names)) {
                logDebug("!parseTag");
                return false;
            }
        } else if (pos < end && pos->unicode() == '?') {
            ++pos;
            if (const QChar* q = findCached(m_piEnd, pos, "?>")) {
                state = 2;
                inspectDefinition(trimmedSlice(pos, q));
                pos = q + 2;
            }
        } else if (startsWith(pos, end, "!--")) {
            readCommend(0);
        } else if (startsWith(pos, end, "![CDATA[")) {
            skipCdata();
        } else if (startsWith(pos, end, "!DOCTYPE")) {
            skipDoctype();
        }
    }
    control.percent = 100;
    return true;
}

void AbstractSaxHelper::readCommend(int depth)
{
    // pos at the '!' after '<'; the comment ends at the first "-->", without one at the first "->"
    const QChar* start = pos;
    // The text handed on keeps its "!--" but loses the end mark: "<!--a-->" arrives as "!--a".
    const QChar* q = findCached(m_commentEnd, pos + 3, "-->");
    if (q) {
        pos = q + 3;
        inspectCommend(QString(start, static_cast<int>(q - start)), depth);
        return;
    }
    // Reached when no "-->" follows in the whole rest of the text. For "<!-- a ->" the handler
    // gets "!-- a", without the blank before the "->".
    q = findText(pos + 1, end, "->");
    if (!q) {
        pos = end;
        inspectCommend(QString(start, static_cast<int>(end - start)), depth);
        return;
    }
    // the character in front of "->" is not part of the text
    const QChar* textEnd = q - 1 > start ? q - 1 : start;
    pos = q + 2;
    inspectCommend(QString(start, static_cast<int>(textEnd - start)), depth);
}

// Drops the section without calling a handler. Character data reaches inspectText() only through
// readElementText(), right after a start tag and its text. An unclosed section swallows the rest
// of the text.
void AbstractSaxHelper::skipCdata()
{
    // pos at the '!' of "<![CDATA["
    const QChar* q = findCached(m_cdataEnd, pos + 8, "]]>");
    pos = q ? q + 3 : end;
}

void AbstractSaxHelper::skipDoctype()
{
    // pos at the '!' of "<!DOCTYPE"; an internal subset in brackets is skipped with it
    const QChar* p = pos + 8;
    while (p < end) {
        const ushort u = p->unicode();
        if (u == '>') {
            pos = p + 1;
            return;
        }
        if (u == '"' || u == '\'')
            p = skipQuoted(p, end);
        else if (u == '[')
            p = skipSubset(p + 1);
        else
            ++p;
    }
    pos = end;
}

const QChar* AbstractSaxHelper::skipSubset(const QChar* p) const
{
    // Comments and processing instructions are stepped over whole, since a ']' or a lone
    // apostrophe in them would otherwise end the subset early or open a quoted string.
    while (p < end) {
        const ushort u = p->unicode();
        if (u == ']')
            return p + 1;
        if (u == '"' || u == '\'') {
            p = skipQuoted(p, end);
        } else if (startsWith(p, end, "<!--")) {
            const QChar* q = findText(p + 4, end, "-->");
            p = q ? q + 3 : end;
        } else if (startsWith(p, end, "<?")) {
            const QChar* q = findText(p + 2, end, "?>");
            p = q ? q + 2 : end;
        } else {
            ++p;
        }
    }
    return end;
}

// Only text directly after the start tag is reported: for "<a>x<b/>y</a>" the handler gets "x",
// and parseElement() passes over "y". Blank text calls no handler. False means the input ended
// inside the element or its CDATA section.
bool AbstractSaxHelper::readElementText(int depth)
{
    // pos after a start tag; the text runs to the first '<' that starts no CDATA section
    const QChar* lt = findChar(pos, end, '<');
    if (!lt)
        return false;
    const QChar* tb = pos;
    while (tb < lt && tb->isSpace())
        ++tb;
    if (!startsWith(lt + 1, end, "![CDATA[")) {
        const QChar* te = lt;
        while (te > tb && te[-1].isSpace())
            --te;
        // Trimming works on the raw characters before decoding, so a space written as "&#32;"
        // survives.
        if (tb < te)
            inspectText(decodeEntities(tb, te), depth);
        pos = lt;
        return true;
    }
    // Blanks beside a section are kept except at the outer ends, and the section's own characters
    // are not decoded: " x <![CDATA[<y>]]> z " becomes "x <y> z".
    QString text = decodeEntities(tb, lt);
    while (startsWith(lt + 1, end, "![CDATA[")) {
        const QChar* data = lt + 9;
        const QChar* close = findCached(m_cdataEnd, data, "]]>");
        if (!close)
            return false;
        text.append(data, static_cast<int>(close - data));
        pos = close + 3;
        lt = findChar(pos, end, '<');
        if (!lt)
            return false;
        const QChar* te = lt;
        if (!startsWith(lt + 1, end, "![CDATA["))
            while (te > pos && te[-1].isSpace())
                --te;
        text += decodeEntities(pos, te);
    }
    if (!text.isEmpty())
        inspectText(text, depth);
    pos = lt;
    return true;
}

// Follows one top-level element to its end with a depth counter in place of recursion, so nesting
// uses no call stack. For "<a><b/></a>" depth goes from 1 to 2, back to 1 after the empty b, and
// to 0 at the end tag, which returns true. End tags are matched by count, not by name.
bool AbstractSaxHelper::parseElement(XNode_Parse_Control& control, NameCache& names)
{
    // pos at the first character of a top-level element's name
    int depth = 1;
    std::map<QString, QString> attributes;
    for (;;) {
        // start tag
        const QChar* name = pos;
        while (pos < end && isNameChar(*pos))
            ++pos;
        if (pos >= end)
            return false;
        const QString type = names.get(name, pos);
        const QChar* attrText = pos;
        const QChar* gt = findTagEnd(pos, end);
        if (!gt)
            return false;
        const bool empty = gt - 1 >= attrText && gt[-1].unicode() == '/';
        if (depth > MAX_DEPTH) {
            logWarning("SaxParser::parseTag, nesting deeper than $ levels", MAX_DEPTH);
            return false;
        }
        // splitInto() only adds entries, so the map reused for each element has to be emptied
        // first.
        attributes.clear();
        splitInto(attrText, empty ? gt - 1 : gt, attributes, &names);
        if (!inspectTypeAttribs(type, attributes, depth))
            return false;
        pos = gt + 1;
        if (empty) {
            // An empty element has no content of its own; what follows belongs to its parent,
            // whose loop continues below.
            state = 4;
            if (--depth == 0)
                return true;
        } else if (!readElementText(depth)) {
            return false;
        }
        // content of the open element at depth: children, comments and its end tag
        for (;;) {
            const QChar* lt = findChar(pos, end, '<');
            if (!lt)
                return false;
            pos = lt;
            if (static_cast<unsigned long long>(pos - begin) >= nextReport && progress(control))
                return false; // cancelled inside an element
            pos = lt + 1;
            if (isNameStart(pos, end)) {
                state = 3;
                ++depth;
                break;
            }
            if (pos < end && pos->unicode() == '/') {
                const QChar* close = findChar(pos, end, '>');
                if (!close) {
                    logDebug("SaxParser::parseTag, '>' missing");
                    return false;
                }
                pos = close + 1;
                state = 4;
                // No handler is told of an end tag; the depth passed with the next construct shows
                // that the nesting has dropped.
                if (--depth == 0)
                    return true;
                continue;
            }
            if (startsWith(pos, end, "!--")) {
                readCommend(depth);
            } else if (startsWith(pos, end, "![CDATA[")) {
                skipCdata();
            } else if (pos < end && pos->unicode() == '?') {
                if (const QChar* q = findCached(m_piEnd, pos + 1, "?>"))
                    pos = q + 2;
            }
        }
    }
}

// ---- SaxParser ----

SaxParser::~SaxParser() = default;

bool SaxParser::readFile(const QString& path)
{
    m_file = path;
    return AbstractSaxHelper::readFile(path);
}

void SaxParser::set_QByteArray(const QByteArray& bytes)
{
    // The bytes are taken as UTF-8, and m_file keeps the path of an earlier readFile().
    setBuffer(QString::fromUtf8(bytes.constData(), std::max(0, bytes.size())));
}

} // namespace orv
