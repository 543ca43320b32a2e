/*
 * Splits a text once into a list of separate strings and then hands them out through a cursor or
 * by index. The cursor methods are const yet move m_cursor, so code sharing one object also shares
 * its reading position. Peeking and index access leave the cursor alone. Numbers are read through
 * two helpers with different rules: with the cursor a failed conversion gives the caller's
 * default, by index it gives 0.
 */
#include <orv/Tokenizer.h>

#include <orv/Log.h>

#include <QVector>

#include <set>

namespace orv {

Tokenizer::Tokenizer() = default;

Tokenizer::Tokenizer(const QString& text, const QString& delimiters, bool keepDelimiters)
{
    scan(text, delimiters, keepDelimiters);
}

// Stores no empty tokens: "a,,b" gives a and b, or a, two commas and b when delimiters are kept.
// With an empty delimiter set the whole text becomes one token.
void Tokenizer::scan(const QString& text, const QString& delimiters, bool keepDelimiters)
{
    m_cursor = 0;
    if (text.isEmpty())
        return;

    // Split by whole characters: for ASCII delimiters this is the same as splitting the UTF-8 bytes,
    // and a non-ASCII delimiter never cuts another character apart.
    const QVector<uint> chars = text.toUcs4();
    const QVector<uint> delimChars = delimiters.toUcs4();
    const std::set<uint> delims(delimChars.begin(), delimChars.end());
    auto isDelim = [&delims](uint c) { return delims.count(c) != 0; };

    const int n = chars.size();
    int pos = 0;
    while (pos < n) {
        // For "10,20" the first pass stops at index 2 and stores "10", the next starts at 3, runs
        // to the end at 5 and stores "20".
        int delim = pos;
        while (delim < n && !isDelim(chars[delim]))
            ++delim;
        if (delim > pos)
            m_tokens.push_back(QString::fromUcs4(chars.constData() + pos, delim - pos));
        // Must come before the kept delimiter is stored, since chars has no element at index n.
        if (delim == n)
            return;
        if (keepDelimiters)
            m_tokens.push_back(QString::fromUcs4(chars.constData() + delim, 1));
        pos = delim + 1;
    }
}

unsigned int Tokenizer::size() const
{
    return static_cast<unsigned int>(m_tokens.size());
}

// The cursor moves only after a bounds check, so it doesn't pass size() and the unsigned
// subtraction can't wrap.
unsigned int Tokenizer::remain() const
{
    return size() - m_cursor;
}

bool Tokenizer::hasMoreToken() const
{
    return m_cursor < size();
}

// Becomes true after the last token has been read, and also holds for an empty list.
bool Tokenizer::isLastToken() const
{
    return m_cursor == size();
}

void Tokenizer::reset()
{
    m_cursor = 0;
}

// Stored tokens have at least one character, so an empty result means the end was reached.
QString Tokenizer::nextToken() const
{
    if (!hasMoreToken())
        return QString();
    return m_tokens[m_cursor++];
}

QString Tokenizer::peekNextToken() const
{
    if (!hasMoreToken())
        return QString();
    return m_tokens[m_cursor];
}

bool Tokenizer::isPeekNextToken(const QString& s) const
{
    return hasMoreToken() && m_tokens[m_cursor] == s;
}

bool Tokenizer::isNextToken_a_Number() const
{
    if (!hasMoreToken())
        return false;
    const QString& t = m_tokens[m_cursor];
    if (t.isEmpty() || t.at(0).isLetter())
        return false;
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

namespace {

// Reads the token at the cursor with conv; the default when at the end or when it does not convert.
template <typename T, typename Conv>
T nextValue(const std::vector<QString>& tokens, unsigned int& cursor, T def, Conv conv)
{
    if (cursor >= tokens.size())
        return def;
    bool ok = false;
    // The cursor moves before the result is known, so a bad token is used up. Calling nextInt(-1)
    // three times on 7, x and 9 gives 7, -1 and 9.
    const T v = conv(tokens[cursor++], &ok);
    return ok ? v : def;
}

// Index getter: default when out of range or empty, else the conversion (0 when it fails).
template <typename T, typename Conv>
T valueAt(const std::vector<QString>& tokens, unsigned int i, T def, Conv conv)
{
    if (i >= tokens.size() || tokens[i].isEmpty())
        return def;
    // Without a flag Qt's conversions report failure just by returning 0. For the tokens 7, x and
    // 9, intAt(1, 5) is 0, while intAt(3, 5) is out of range and gives 5.
    return conv(tokens[i], nullptr);
}

} // namespace

// Base 10 is fixed, so "0x10" fails and "010" is ten. A value beyond int, such as 3000000000,
// counts as failed and gives the default, where nextLong can read it.
int Tokenizer::nextInt(int def) const
{
    return nextValue(m_tokens, m_cursor, def, [](const QString& s, bool* ok) { return s.toInt(ok, 10); });
}

// A token with a minus sign doesn't convert to unsigned, so "-1" gives the default.
unsigned int Tokenizer::nextUInt(unsigned int def) const
{
    return nextValue(m_tokens, m_cursor, def, [](const QString& s, bool* ok) { return s.toUInt(ok, 10); });
}

long long Tokenizer::nextLong(long long def) const
{
    return nextValue(m_tokens, m_cursor, def,
                     [](const QString& s, bool* ok) { return static_cast<long long>(s.toLongLong(ok, 10)); });
}

unsigned long long Tokenizer::nextULong(unsigned long long def) const
{
    return nextValue(m_tokens, m_cursor, def,
                     [](const QString& s, bool* ok) { return static_cast<unsigned long long>(s.toULongLong(ok, 10)); });
}

float Tokenizer::nextFloat(float def) const
{
    return nextValue(m_tokens, m_cursor, def, [](const QString& s, bool* ok) { return s.toFloat(ok); });
}

QString Tokenizer::tokenAt(unsigned int i) const
{
    return i < m_tokens.size() ? m_tokens[i] : QString();
}

QString Tokenizer::operator[](unsigned int i) const
{
    return tokenAt(i);
}

int Tokenizer::intAt(unsigned int i, int def) const
{
    return valueAt(m_tokens, i, def, [](const QString& s, bool* ok) { return s.toInt(ok, 10); });
}

unsigned int Tokenizer::uintAt(unsigned int i, unsigned int def) const
{
    return valueAt(m_tokens, i, def, [](const QString& s, bool* ok) { return s.toUInt(ok, 10); });
}

long long Tokenizer::LONG_at(unsigned int i, long long def) const
{
    return valueAt(m_tokens, i, def,
                   [](const QString& s, bool* ok) { return static_cast<long long>(s.toLongLong(ok, 10)); });
}

unsigned long long Tokenizer::ULONG_at(unsigned int i, unsigned long long def) const
{
    return valueAt(m_tokens, i, def,
                   [](const QString& s, bool* ok) { return static_cast<unsigned long long>(s.toULongLong(ok, 10)); });
}

// Copies the whole list whatever the cursor says, with the first token at the front.
std::queue<QString> Tokenizer::getQueue() const
{
    std::queue<QString> q;
    for (const QString& t : m_tokens)
        q.push(t);
    return q;
}

// Pushing in list order leaves the last token on top, so popping walks the text backwards.
std::stack<QString> Tokenizer::getStack() const
{
    std::stack<QString> st;
    for (const QString& t : m_tokens)
        st.push(t);
    return st;
}

void Tokenizer::show(unsigned int space) const
{
    logTest(space, "Tokenizer, size:$", size());
    for (unsigned int i = 0; i < size(); ++i)
        logTest(space + 4, "[$] = '$'", i, m_tokens[i]);
}

} // namespace orv
