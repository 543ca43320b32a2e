/*
 * Keeps two small value types in one string each. String64 stores its text base64 encoded and
 * converts on writing and reading. StringEnum holds a comma separated list whose first piece may
 * be the index of the chosen entry, as in "1,red,green"; its methods split that string anew on
 * each call, so no parsed state can go stale.
 */
#include <orv/String64.h>
#include <orv/StringEnum.h>

#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/Tokenizer.h>

namespace orv {

// ---- String64 ----

String64::~String64() = default;

String64& String64::operator=(const QString& plain)
{
    fromString(plain);
    return *this;
}

void String64::fromString(const QString& plain)
{
    m_encoded = base64_encode(plain);
}

QString String64::toString() const
{
    return base64_decode(m_encoded);
}

// ---- StringEnum ----

namespace {

std::vector<QString> pieces(const QString& text)
{
    std::vector<QString> out;
    Tokenizer toks(text, QStringLiteral(","));
    while (toks.hasMoreToken())
        out.push_back(toks.nextToken());
    return out;
}

bool isLeadingIndex(const std::vector<QString>& p)
{
    if (p.empty() || p.front().isEmpty() || p.front().at(0).isLetter())
        return false;
    bool ok = false;
    p.front().toDouble(&ok);
    return ok;
}

} // namespace

StringEnum::StringEnum(const std::vector<QString>& choices)
{
    QStringList list;
    for (const QString& c : choices)
        list << c;
    m_text = list.join(QLatin1Char(','));
}

StringEnum::~StringEnum() = default;

std::vector<QString> StringEnum::getVectorStrings() const
{
    const std::vector<QString> p = pieces(m_text);
    std::vector<QString> out;
    for (std::size_t i = isLeadingIndex(p) ? 1 : 0; i < p.size(); ++i)
        out.push_back(p[i].trimmed());
    return out;
}

int StringEnum::index() const
{
    const std::vector<QString> p = pieces(m_text);
    if (p.empty() || p.front().isEmpty() || !p.front().at(0).isNumber())
        return -1;
    return p.front().toInt(nullptr, 10);
}

QString StringEnum::enumStr() const
{
    // In "1,red,green" the index is 1 and counts from zero, so the result is "green".
    const int i = index();
    const std::vector<QString> choices = getVectorStrings();
    if (i < 0 || static_cast<std::size_t>(i) >= choices.size())
        return QString();
    return choices[static_cast<std::size_t>(i)];
}

bool StringEnum::isEnumString(const QString& s) const
{
    return enumStr() == s;
}

// Replaces the leading index or puts one in front: 1 set on "red,green" gives "1,red,green". There
// is no upper limit; past the last choice enumStr() returns a null string.
void StringEnum::setIndex(int index)
{
    if (index < 0) {
        logWarning("StringEnum::setIndex, index:$", index);
        return;
    }
    const std::vector<QString> p = pieces(m_text);
    QStringList out;
    out << QString::number(index);
    for (std::size_t i = isLeadingIndex(p) ? 1 : 0; i < p.size(); ++i)
        out << p[i];
    m_text = out.join(QLatin1Char(','));
}

void StringEnum::show(unsigned int indent)
{
    const std::vector<QString> choices = getVectorStrings();
    logDebug(indent, "StringEnum, size:$, index:$", choices.size(), index());
    for (const QString& c : choices)
        logDebug(indent + 4, "'$'", c);
}

} // namespace orv
