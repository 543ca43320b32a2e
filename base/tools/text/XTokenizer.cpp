/*
 * Cuts a text into QStringRef views over a string the object holds itself, then offers them by
 * cursor, by index and through tests of their kind. The views point at the member m_text, so
 * copying, moving or assigning a tokenizer has to end with rebase. Cursor methods are const but
 * still move m_cursor. Token lookups past the end return a shared empty token, which the tests and
 * number readers then handle like any other. The static tests look at a given token, and the
 * member versions fetch one and forward to them.
 */
#include <orv/XTokenizer.h>

#include <orv/Log.h>
#include <orv/StringTools.h>

namespace orv {

namespace {

// One object serves all out-of-range reads through the non-const accessors, so callers must not
// assign to it: the change would show up in later reads.
QStringRef& emptyRef()
{
    static QStringRef empty;
    return empty;
}

const QStringRef& emptyConstRef()
{
    static const QStringRef empty;
    return empty;
}

// The order decides the result, since "12" passes both number tests and has to be caught as NUMBER
// first. "1.5" fails the integer test and becomes REAL NUMBER, and "+" fails both and gets as far
// as OPERATOR.
QString kindOf(const QStringRef& t)
{
    if (XTokenizer::is_String(t))
        return QStringLiteral("STRING");
    if (XTokenizer::is_Number(t))
        return QStringLiteral("NUMBER");
    if (XTokenizer::is_RealNumber(t))
        return QStringLiteral("REAL NUMBER");
    if (XTokenizer::is_One_of_these_Chars(t, QStringLiteral("{([")))
        return QStringLiteral("BRACKET OPEN");
    if (XTokenizer::is_One_of_these_Chars(t, QStringLiteral("})]")))
        return QStringLiteral("BRACKET CLOSE");
    if (XTokenizer::is_One_of_these_Chars(t, QStringLiteral("+-*/^~")))
        return QStringLiteral("OPERATOR");
    return QStringLiteral("OTHER");
}

} // namespace

XTokenizer::XTokenizer() = default;

XTokenizer::XTokenizer(const QString& text, const QString& delimiters, bool keepDelimiters, bool quotedStrings)
{
    buildToken(text, delimiters, keepDelimiters, quotedStrings);
}

// The copied views still point at the other object's string until rebase runs, and would dangle
// once that object is gone.
XTokenizer::XTokenizer(const XTokenizer& other)
    : m_text(other.m_text), m_tokens(other.m_tokens), m_cursor(other.m_cursor)
{
    rebase();
}

// The views keep their offsets, so they can be attached to the moved string. The source is left
// without tokens and with its cursor at 0.
XTokenizer::XTokenizer(XTokenizer&& other) noexcept
    : m_text(std::move(other.m_text)), m_tokens(std::move(other.m_tokens)), m_cursor(other.m_cursor)
{
    rebase();
    other.m_tokens.clear();
    other.m_cursor = 0;
}

XTokenizer& XTokenizer::operator=(const XTokenizer& other)
{
    if (this != &other) {
        m_text = other.m_text;
        m_tokens = other.m_tokens;
        m_cursor = other.m_cursor;
        rebase();
    }
    return *this;
}

XTokenizer& XTokenizer::operator=(XTokenizer&& other) noexcept
{
    // Without this check, moving an object onto itself would end by clearing its own tokens.
    if (this != &other) {
        m_text = std::move(other.m_text);
        m_tokens = std::move(other.m_tokens);
        m_cursor = other.m_cursor;
        rebase();
        other.m_tokens.clear();
        other.m_cursor = 0;
    }
    return *this;
}

XTokenizer::~XTokenizer() = default;

// Swaps only the string behind each view and keeps position and length, so m_text must already
// hold the same characters.
void XTokenizer::rebase()
{
    for (QStringRef& token : m_tokens)
        token = QStringRef(&m_text, token.position(), token.size());
}

unsigned int XTokenizer::buildToken(const QString& source, const QString& delimiters, bool keepDelimiters,
                                    bool quotedStrings)
{
    m_tokens.clear();
    m_text = source; // shared, not copied: the views below point into this member
    const QString& text = m_text;
    const int n = text.length();
    int start = -1; // first character of the pending token
    // Ends the pending token just before end. A start of -1 means nothing is pending, so
    // neighbouring delimiters produce no empty tokens. For "ab,c" the comma stores position 0 with
    // length 2, and the flush after the loop stores position 3 with length 1.
    auto flushPending = [&](int end) {
        if (start >= 0)
            m_tokens.push_back(QStringRef(&text, start, end - start));
        start = -1;
    };

    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Tested before the delimiters, so a quote that is also a delimiter still opens a string
        // when quotedStrings is set.
        if (quotedStrings && c == QLatin1Char('"')) {
            // characters right before the quote are kept as a token of their own
            flushPending(i);
            // Without a closing quote the scan stops: earlier tokens stay, and the text from the
            // quote on yields none.
            const int close = text.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                return static_cast<unsigned int>(m_tokens.size());
            // The token includes both quotes, which is_String looks for and get_String removes.
            // Quotes at 3 and 7 give a length of 5.
            m_tokens.push_back(QStringRef(&text, i, close - i + 1));
            // The loop's increment then steps past the closing quote, so delimiters inside the
            // string don't split it.
            i = close;
        } else if (delimiters.contains(c)) {
            flushPending(i);
            if (keepDelimiters)
                m_tokens.push_back(QStringRef(&text, i, 1));
        } else if (start < 0) {
            start = i;
        }
    }
    // The last token has no delimiter behind it to end it.
    flushPending(n);
    return static_cast<unsigned int>(m_tokens.size());
}

unsigned long long XTokenizer::size() const
{
    return m_tokens.size();
}

unsigned long long XTokenizer::rest() const
{
    return size() - m_cursor;
}

bool XTokenizer::hasMoreToken() const
{
    return m_cursor < size();
}

XTokenizer::operator bool() const
{
    return hasMoreToken();
}

void XTokenizer::reset() const
{
    m_cursor = 0;
}

void XTokenizer::seekHome() const
{
    m_cursor = 0;
}

QStringRef& XTokenizer::tokenAt(unsigned int i)
{
    return i < m_tokens.size() ? m_tokens[i] : emptyRef();
}

const QStringRef& XTokenizer::tokenAt(unsigned int i) const
{
    return i < m_tokens.size() ? m_tokens[i] : emptyConstRef();
}

QStringRef& XTokenizer::operator[](unsigned int i)
{
    return tokenAt(i);
}

const QStringRef& XTokenizer::operator[](unsigned int i) const
{
    return tokenAt(i);
}

QString XTokenizer::stringAt(unsigned int i) const
{
    return tokenAt(i).toString();
}

// The cursor moves even when there is no token left, so one putBack undoes one call in that case
// too.
QStringRef& XTokenizer::nextToken()
{
    return tokenAt(m_cursor++);
}

const QStringRef& XTokenizer::nextToken() const
{
    return tokenAt(m_cursor++);
}

// Offset 0 is the token that nextToken would return next; nothing is consumed.
QStringRef& XTokenizer::currentToken(unsigned int offset)
{
    return tokenAt(m_cursor + offset);
}

const QStringRef& XTokenizer::currentToken(unsigned int offset) const
{
    return tokenAt(m_cursor + offset);
}

const QStringRef& XTokenizer::firstToken() const
{
    return tokenAt(0);
}

const QStringRef& XTokenizer::lastToken() const
{
    return m_tokens.empty() ? emptyConstRef() : m_tokens.back();
}

void XTokenizer::putBack() const
{
    if (m_cursor > 0)
        --m_cursor;
}

// At the end the comparison is with an empty token, so an empty s matches there.
bool XTokenizer::is_Next_Token(const QString& s) const
{
    return tokenAt(m_cursor) == s;
}

// chars is a set, and the token must be exactly one character: "+=" fails even if both characters
// are in it. The operator and bracket tests are this same check, so their meaning comes from the
// characters passed in.
bool XTokenizer::is_One_of_these_Chars(const QStringRef& token, const QString& chars)
{
    return token.size() == 1 && !chars.isEmpty() && chars.contains(token.at(0));
}

bool XTokenizer::is_Operator(const QStringRef& token, const QString& chars)
{
    return is_One_of_these_Chars(token, chars);
}

bool XTokenizer::is_Bracket_open(const QStringRef& token, const QString& chars)
{
    return is_One_of_these_Chars(token, chars);
}

bool XTokenizer::is_Bracket_close(const QStringRef& token, const QString& chars)
{
    return is_One_of_these_Chars(token, chars);
}

bool XTokenizer::is_One_of_these_Chars(unsigned int offset, const QString& chars) const
{
    return is_One_of_these_Chars(currentToken(offset), chars);
}

bool XTokenizer::is_Operator(unsigned int offset, const QString& chars) const
{
    return is_Operator(currentToken(offset), chars);
}

bool XTokenizer::is_Bracket_open(unsigned int offset, const QString& chars) const
{
    return is_Bracket_open(currentToken(offset), chars);
}

bool XTokenizer::is_Bracket_close(unsigned int offset, const QString& chars) const
{
    return is_Bracket_close(currentToken(offset), chars);
}

// Limited to the range of int, so "3000000000" fails here but passes is_RealNumber.
bool XTokenizer::is_Number(const QStringRef& token)
{
    bool ok = false;
    token.toInt(&ok, 10);
    return ok;
}

bool XTokenizer::is_RealNumber(const QStringRef& token)
{
    bool ok = false;
    token.toDouble(&ok);
    return ok;
}

// A lone quote passes, because the same character satisfies both ends; get_String handles that
// case separately.
bool XTokenizer::is_String(const QStringRef& token)
{
    return !token.isEmpty() && token.startsWith(QLatin1Char('"')) && token.endsWith(QLatin1Char('"'));
}

// True for an empty token, as nothing contradicts it. Line breaks don't count as white space here,
// though removeWhitespace drops them.
bool XTokenizer::is_WhiteSpace(const QStringRef& token)
{
    for (const QChar c : token) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    }
    return true;
}

bool XTokenizer::is_Number(unsigned int offset) const
{
    return is_Number(currentToken(offset));
}

bool XTokenizer::is_RealNumber(unsigned int offset) const
{
    return is_RealNumber(currentToken(offset));
}

bool XTokenizer::is_String(unsigned int offset) const
{
    return is_String(currentToken(offset));
}

// The argument is an absolute index, unlike the sibling tests above, which count from the cursor.
bool XTokenizer::is_WhiteSpace(unsigned int i) const
{
    return is_WhiteSpace(tokenAt(i));
}

QStringRef XTokenizer::get_String(const QStringRef& token)
{
    if (!is_String(token))
        return token;
    // For a lone quote size - 2 would be -1, which mid reads as "up to the end".
    if (token.size() < 2)
        return token.mid(1, 0);
    return token.mid(1, token.size() - 2);
}

// The token is used up even if it doesn't convert. The 0 returned then looks like a real 0, so
// callers who need the difference should test the current token with is_Number first.
int XTokenizer::nextInt() const
{
    const QStringRef& t = nextToken();
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (!ok) {
        logError("XTokenizer::nextInt, token '$' is not a number", t.toString());
        return 0;
    }
    return v;
}

double XTokenizer::nextDouble() const
{
    const QStringRef& t = nextToken();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) {
        logError("XTokenizer::nextDouble, token '$' is not a 'real' number", t.toString());
        return 0.0;
    }
    return v;
}

// Copies the texts, so the set may outlive the tokenizer; duplicates collapse into one entry.
void XTokenizer::fill(std::set<QString>& set) const
{
    for (const QStringRef& t : m_tokens)
        set.insert(t.toString());
}

void XTokenizer::remove_White_Space_Token()
{
    // Removing tokens shifts the indices, so an old cursor would point at a different token.
    m_cursor = 0;
    std::vector<QStringRef> kept;
    kept.reserve(m_tokens.size());
    for (const QStringRef& t : m_tokens) {
        if (!is_WhiteSpace(t))
            kept.push_back(t);
    }
    // The kept views still point at m_text, which hasn't changed, so no rebase is needed.
    m_tokens.swap(kept);
}

QString XTokenizer::removeWhitespace(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            out.append(c);
    }
    return out;
}

XTokenizer::iterator XTokenizer::begin()
{
    return m_tokens.begin();
}

XTokenizer::iterator XTokenizer::end()
{
    return m_tokens.end();
}

XTokenizer::const_iterator XTokenizer::begin() const
{
    return m_tokens.begin();
}

XTokenizer::const_iterator XTokenizer::end() const
{
    return m_tokens.end();
}

// Lists the tokens from the first one on, wherever the cursor stands, and doesn't move it.
void XTokenizer::show(unsigned int space, bool withKinds) const
{
    logDebug(space, "Token:$", static_cast<unsigned long long>(m_tokens.size()));
    for (unsigned int i = 0; i < m_tokens.size(); ++i) {
        const QString text = m_tokens[i].toString();
        if (withKinds)
            logDebug(4, "[$] = '$' -  $", formatFillZero(2, i), text, kindOf(m_tokens[i]));
        else
            logDebug(4, "[$] = '$'", i, text);
    }
}

} // namespace orv
