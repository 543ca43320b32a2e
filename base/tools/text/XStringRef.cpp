/*
 * Describes part of a QString by pointer, start and length without copying characters. The string
 * must outlive the view, and changes to it show through. A length of zero means an empty or
 * invalid view, for which no character is read.
 */
#include <orv/XStringRef.h>

#include <orv/Log.h>

namespace orv {

XStringRef::XStringRef(const QString& s) : m_text(&s), m_pos(0), m_len(static_cast<unsigned int>(s.length())) {}

// A len of 0 means up to the end: "hello" from 2 gives length 3. The 64-bit sum can't wrap, and a
// range past the end leaves the length at 0.
XStringRef::XStringRef(const QString& s, unsigned int pos, unsigned int len) : m_text(&s), m_pos(pos), m_len(0)
{
    const unsigned long long textLen = static_cast<unsigned long long>(s.length());
    if (static_cast<unsigned long long>(pos) + len > textLen) {
        logError("XStringRef::XStringRef, ((pos + len) > s.length(), $+$ > $", pos, len, s.length());
        return;
    }
    m_len = len == 0 ? static_cast<unsigned int>(textLen - pos) : len;
}

XStringRef XStringRef::createInvalidStringRef()
{
    // Static, so the stored pointer stays valid after the return.
    static const QString empty;
    return XStringRef(empty, 0, 0);
}

void XStringRef::setInvalid()
{
    m_len = 0;
}

unsigned int XStringRef::posBegin() const
{
    return m_pos;
}

unsigned int XStringRef::size() const
{
    return m_len;
}

// Inclusive: start 2 and length 3 give 4. It has a meaning only for a non-empty view.
unsigned int XStringRef::posEnd() const
{
    return m_pos + m_len - 1;
}

QChar XStringRef::charAt(unsigned int index) const
{
    if (index >= m_len) {
        logError("XStringRef::charAt, pos+index >= size(), $+$ >= $, return QChar()", m_pos, index, m_len);
        return QChar();
    }
    const unsigned long long at = static_cast<unsigned long long>(m_pos) + index;
    // the viewed text may have shrunk since the view was made
    if (at >= static_cast<unsigned long long>(m_text->length()))
        return QChar();
    return m_text->at(static_cast<int>(at));
}

QChar XStringRef::operator[](unsigned int index) const
{
    return charAt(index);
}

QString XStringRef::toString() const
{
    if (m_len == 0)
        return QString();
    return m_text->mid(static_cast<int>(m_pos), static_cast<int>(m_len));
}

QString XStringRef::toStringInfo() const
{
    return QLatin1String("pos:") + QString::number(m_pos) + QLatin1String(", size:") + QString::number(m_len)
           + QLatin1String(", <<<") + toString() + QLatin1String(">>> original <<<") + *m_text
           + QLatin1String(">>>, size:") + QString::number(m_text->length());
}

} // namespace orv
