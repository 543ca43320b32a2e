/*
 * Keeps a record as a map from text keys to text values and converts on access: setters turn
 * numbers and booleans into text, and getters parse that text again, with a default supplied by
 * the caller. The setters end in setString, which refuses an empty key, so names from the
 * environment and keys found by the fromString parsers pass the same check. The text forms and the
 * dump walk the map in key order, so their output does not depend on the order of insertion.
 */
#include <orv/XRecord.h>

#include <orv/EnvTools.h>
#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/Tokenizer.h>
#include <orv/XStringStream.h>

#include <QFileInfo>
#include <QProcessEnvironment>

#include <cstdio>
#include <exception>
#include <mutex>
#include <vector>

namespace orv {

// Key a with value b becomes a: 'b'. A quote inside the value is not escaped.
const AbstractXRecord::EntryFormatter AbstractXRecord::kvAsString = [](const QString& key, const QString& value) {
    return key + QLatin1String(": '") + value + QLatin1Char('\'');
};

namespace {

const QString KEY_NAME = QStringLiteral("name");
const QString KEY_ENABLED = QStringLiteral("enabled");
const QString KEY_VISIBLE = QStringLiteral("visible");

// The C "%f" form (six decimals, '.' whatever the process locale), bounded for any value.
QString fixedText(double v)
{
    // 1.5 becomes 1.500000 and 0.0000001 becomes 0.000000, so digits beyond the sixth decimal are
    // lost on storing.
    return QString::number(v, 'f', 6);
}

} // namespace

// ---- construction ----

XRecord::XRecord() = default;

XRecord::XRecord(const XRecord& other) : AbstractXRecord(other), m_attributes(other.m_attributes) {}

// The base part is copied, because a named rvalue reference is an lvalue; just the map is moved.
XRecord::XRecord(XRecord&& other) : AbstractXRecord(other), m_attributes(std::move(other.m_attributes))
{
    // A moved-from std::map is valid but its contents are unspecified; clearing it makes the
    // source reliably empty.
    other.m_attributes.clear();
}

XRecord& XRecord::operator=(const XRecord& other)
{
    if (this != &other)
        m_attributes = other.m_attributes;
    return *this;
}

XRecord& XRecord::operator=(XRecord&& other)
{
    // Without this test a self-move would clear the map and lose the attributes. The swap with the
    // emptied map leaves the source empty, as the move constructor does.
    if (this != &other) {
        m_attributes.clear();
        m_attributes.swap(other.m_attributes);
    }
    return *this;
}

XRecord::~XRecord() = default;

// ---- text access ----

void XRecord::setString(const QString& key, const QString& value)
{
    // A refused key is only logged; the caller gets no result to test.
    if (key.isEmpty()) {
        logWarning("XRecord::setString, key == ''");
        return;
    }
    m_attributes[key] = value;
}

// The default stands for a missing key only: a key stored with an empty value returns that empty
// value.
QString XRecord::getString(const QString& key, const QString& def) const
{
    if (!hasKey(key))
        return def;
    return m_attributes.find(key)->second;
}

bool XRecord::hasAttribute(const QString& key) const
{
    return m_attributes.count(key) != 0;
}

bool XRecord::hasKey(const QString& key) const
{
    return m_attributes.count(key) != 0;
}

bool XRecord::isString(const QString& key, const QString& value) const
{
    // A missing key would otherwise yield a null string, which Qt treats as equal to an empty
    // value.
    if (!hasAttribute(key))
        return false;
    return getString(key, QString()) == value;
}

unsigned int XRecord::countAttributes() const
{
    return static_cast<unsigned int>(m_attributes.size());
}

bool XRecord::hasAttributes() const
{
    return countAttributes() != 0;
}

bool XRecord::isEmpty()
{
    return m_attributes.empty();
}

void XRecord::clear()
{
    m_attributes.clear();
}

QString XRecord::realTypeAsString() const
{
    return QStringLiteral("XRecord");
}

// Returns the live map, not a copy: later changes show through the reference, and it is valid only
// as long as the record.
const std::map<QString, QString>& XRecord::getAttributes() const
{
    return m_attributes;
}

// Copies the keys in ascending order, so the caller may remove attributes while going through the
// result.
std::vector<QString> XRecord::keys() const
{
    std::vector<QString> out;
    out.reserve(m_attributes.size());
    for (const auto& kv : m_attributes)
        out.push_back(kv.first);
    return out;
}

// Gives the smallest key in QString order, not the one stored first; an upper-case B comes before
// a lower-case a.
QString XRecord::firstKey() const
{
    if (!hasAttributes())
        return QString();
    return m_attributes.begin()->first;
}

void XRecord::removeAttrib(const QString& key)
{
    m_attributes.erase(key);
}

// Reading a missing key also stores the default, so later reads find it. With an empty key the
// store is refused, but the default still comes back.
QString XRecord::getSetString(const QString& key, const QString& def)
{
    if (hasKey(key))
        return getString(key, QString());
    setString(key, def);
    return def;
}

// The stored path counts only if it names an existing file now; a directory or an empty path gives
// the default. The default itself is not checked.
QString XRecord::getExistingFile(const QString& key, const QString& def)
{
    if (hasKey(key)) {
        const QString path = getString(key, QString());
        const QFileInfo fi(path);
        if (!path.isEmpty() && fi.exists() && fi.isFile())
            return path;
    }
    return def;
}

// ---- booleans and reserved attributes ----

void XRecord::setBool(const QString& key, bool value)
{
    setString(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

// The default applies to a missing key only. Present text that is not understood means false,
// whatever the default says.
bool XRecord::getBool(const QString& key, bool def) const
{
    if (!hasAttribute(key))
        return def;
    const QString text = getString(key, QString()).toLower();
    if (text == QLatin1String("true") || text == QLatin1String("on"))
        return true;
    // toInt yields 0 for text that is no number, so "off", "yes" and an empty value are false,
    // while "1" and "2" are true.
    return text.toInt(nullptr, 10) >= 1;
}

bool XRecord::isBool(const QString& key, bool def) const
{
    return getBool(key, def);
}

void XRecord::setName(const QString& name)
{
    setString(KEY_NAME, name);
}

// Stricter than hasKey: a name attribute that is present but empty counts as no name. Hence isName
// with an empty argument is false for an unnamed record.
bool XRecord::hasName() const
{
    const auto it = m_attributes.find(KEY_NAME);
    return it != m_attributes.end() && !it->second.isEmpty();
}

QString XRecord::getName() const
{
    if (!hasName())
        return QString();
    return getString(KEY_NAME, QString());
}

bool XRecord::isName(const QString& name) const
{
    if (!hasName())
        return false;
    return getName() == name;
}

bool XRecord::isEnabled(bool def) const
{
    return getBool(KEY_ENABLED, def);
}

void XRecord::setEnabled(bool enabled)
{
    setBool(KEY_ENABLED, enabled);
}

bool XRecord::hasEnabledFlag() const
{
    return hasAttribute(KEY_ENABLED);
}

void XRecord::setVisible(bool visible)
{
    setBool(KEY_VISIBLE, visible);
}

bool XRecord::isVisible(bool def) const
{
    return getBool(KEY_VISIBLE, def);
}

bool XRecord::hasVisibleFlag() const
{
    return hasAttribute(KEY_VISIBLE);
}

void XRecord::reset()
{
    logDebug("XRecord::reset");
}

// ---- typed values ----

void XRecord::setShort(const QString& key, short value)
{
    setString(key, QString::number(value));
}

void XRecord::setInt(const QString& key, int value)
{
    setString(key, QString::number(value));
}

void XRecord::setUInt(const QString& key, unsigned int value)
{
    setString(key, QString::number(value));
}

void XRecord::setLong(const QString& key, long long value)
{
    setString(key, QString::number(value));
}

void XRecord::setULong(const QString& key, unsigned long long value)
{
    setString(key, QString::number(value));
}

void XRecord::setFloat(const QString& key, float value)
{
    setDouble(key, static_cast<double>(value));
}

void XRecord::setDouble(const QString& key, double value)
{
    setString(key, fixedText(value));
}

// The whole text must be a decimal int. "12abc", an empty value, a number beyond the int range and
// "3.000000" as written by setDouble all give the default.
int XRecord::getInt(const QString& key, int def) const
{
    if (!hasAttribute(key))
        return def;
    bool ok = false;
    const int v = getString(key, QString()).toInt(&ok, 10);
    return ok ? v : def;
}

long long XRecord::getLong(const QString& key, long long def) const
{
    if (!hasAttribute(key))
        return def;
    bool ok = false;
    const long long v = getString(key, QString()).toLongLong(&ok, 10);
    return ok ? v : def;
}

unsigned long long XRecord::getULong(const QString& key, unsigned long long def) const
{
    if (!hasAttribute(key))
        return def;
    bool ok = false;
    const unsigned long long v = getString(key, QString()).toULongLong(&ok, 10);
    return ok ? v : def;
}

// Keeps the low 16 bits of the int, so a stored 70000 reads back as 4464 (70000 - 65536) and not
// as the default.
short XRecord::getShort(const QString& key, short def) const
{
    return static_cast<short>(static_cast<unsigned int>(getInt(key, def)) & 0xFFFFu);
}

unsigned int XRecord::getUInt(const QString& key, unsigned int def) const
{
    // Reads through getLong because values above the int range, such as 4000000000, would fail in
    // getInt. The default is sign-extended to 64 bits on the way, and the mask below restores it:
    // 4000000000 becomes -294967296 and then 4000000000 again. A stored "-1" comes out as
    // 4294967295.
    const long long wide = static_cast<long long>(static_cast<int>(def));
    return static_cast<unsigned int>(static_cast<unsigned long long>(getLong(key, wide)) & 0xFFFFFFFFull);
}

double XRecord::getDouble(const QString& key, double def) const
{
    try {
        if (!hasAttribute(key))
            return def;
        // No success flag is asked for, so text that is no number gives 0.0 here, where getInt
        // would give the default.
        return getString(key, QString()).toDouble();
    } catch (const std::exception& e) {
        const char* what = e.what();
        if (what && *what)
            logDebug("XRecord::getDouble - exception:$", what);
        else
            logDebug("XRecord::getDouble - exception");
    } catch (int v) {
        logDebug("XRecord::getDouble - exception, int:$", v);
    } catch (...) {
        logDebug("XRecord::getDouble - unknown exception");
    }
    return def;
}

float XRecord::getFloat(const QString& key, float def) const
{
    return static_cast<float>(getDouble(key, static_cast<double>(def)));
}

// ---- text forms ----

QString XRecord::attributesLoop(
    std::function<void(XStringStream&, const QString& key, const QString& value, bool isLast)> fn) const
{
    XStringStream stream;
    // For an empty map this wraps to the largest unsigned value, which does no harm as the loop
    // body does not run. With three attributes it is 2, and fn sees isLast as true at i == 2,
    // which is how the callers leave out the final separator.
    const unsigned int last = countAttributes() - 1;
    unsigned int i = 0;
    for (const auto& kv : m_attributes) {
        fn(stream, kv.first, kv.second, i == last);
        ++i;
    }
    return stream.toString();
}

// Attributes a=1 and b=2 give a: '1', b: '2'.
QString XRecord::toStringAttributes() const
{
    return attributesLoop([](XStringStream& s, const QString& key, const QString& value, bool isLast) {
        s << key << ":"
          << " '" << value << "'";
        if (!isLast)
            s << ", ";
    });
}

// The same two attributes give --a 1 --b 2, with values written as they are, without quoting.
QString XRecord::toStringCmd() const
{
    return attributesLoop([](XStringStream& s, const QString& key, const QString& value, bool isLast) {
        s << "--" << key << " " << value;
        if (!isLast)
            s << " ";
    });
}

QString XRecord::toStringEnv() const
{
    return attributesLoop([](XStringStream& s, const QString& key, const QString& value, bool isLast) {
        s << key << "=" << value;
        if (!isLast)
            s << " ";
    });
}

// Starts with a comma, ready to follow other text: , attributes:2, {a: '1', b: '2'}.
QString XRecord::toString() const
{
    return QLatin1String(", attributes:") + QString::number(countAttributes()) + QLatin1String(", {")
           + toStringAttributes() + QLatin1Char('}');
}

// ---- dump ----

void XRecord::showContents(unsigned int indent, unsigned int level, EntryFormatter formatter) const
{
    Q_UNUSED(formatter);
    logAtLevel(level, indent, "$, $ attributes", realTypeAsString(), countAttributes());
    for (const auto& kv : m_attributes) {
        // A key ending in 64 marks a Base64 value by convention; setBase64String neither adds nor
        // demands the suffix. Decoding comes before masking, so maskSecretValue is given the
        // readable text.
        const QString value = kv.first.endsWith(QLatin1String("64")) ? base64_decode(kv.second) : kv.second;
        logAtLevel(level, indent + 4, "$: '$'", kv.first, maskSecretValue(kv.first, value));
    }
}

// ---- copying and filling ----

void XRecord::copyAttributesTo(XRecord* target) const
{
    if (!target)
        ORV_FATAL_NULL(QStringLiteral("table == NULL"));
    // The copy replaces the target's attributes and does not merge with them, even when this
    // record has none.
    target->m_attributes.clear();
    if (!hasAttributes())
        return;
    for (const auto& kv : m_attributes) {
        // An empty name is left out, so the target can hold one attribute fewer than the source;
        // hasName gives false for both.
        if (kv.first == KEY_NAME && kv.second.isEmpty())
            continue;
        target->m_attributes[kv.first] = kv.second;
    }
}

void XRecord::fromEnvironment()
{
    QProcessEnvironment environment;
    {
        // The lock covers only the taking of the snapshot. The loop below works on a private copy
        // and needs no lock.
        std::lock_guard<std::recursive_mutex> lock(environmentMutex());
        environment = QProcessEnvironment::systemEnvironment();
    }
    // Variables are merged in: an attribute of the same name is overwritten, the others stay.
    for (const QString& name : environment.keys())
        setString(name, environment.value(name));
}

namespace {

// key="value" pairs, as in the attribute part of an XML start tag
void parseAttributesClassic(const QString& text, XRecord& record)
{
    // The quote is both separator and token, so the states follow the quotes: 0 expects a key, 1
    // the opening quote, 2 the value or an immediate closing quote, 3 the closing quote. For a="1"
    // the tokens a= then " then 1 then " pass through 0, 1, 2 and 3, and a is stored at the last
    // one. Entities in a value are not decoded.
    const QString quote = QStringLiteral("\"");
    Tokenizer toks(text, quote, true);
    int state = 0;
    QString key;
    QString value;
    while (toks.hasMoreToken()) {
        const QString tok = toks.nextToken();
        switch (state) {
        case 0: {
            Tokenizer sub(tok.trimmed(), QStringLiteral("= \t"), true);
            // Parsing stops at the first malformed piece, but pairs stored before it remain in the
            // record.
            if (sub.size() == 0) {
                logWarning("orv::parseAttributesClassic, key, toks_Sub.size() == 0");
                return;
            }
            // The first token is the key, so blanks before the equals sign do not become part of
            // it.
            key = sub.tokenAt(0);
            state = 1;
            break;
        }
        case 1:
            if (tok != quote) {
                logWarning("orv::parseAttributesClassic, '\"' expected,1");
                return;
            }
            state = 2;
            break;
        case 2:
            // Two quotes in a row are an empty value, so the pair is complete without passing
            // state 3.
            if (tok == quote) {
                record.setString(key, QString());
                key.clear();
                value.clear();
                state = 0;
            } else {
                value = tok;
                state = 3;
            }
            break;
        default:
            // State 3: the text token ended at a quote, the only delimiter, so this token is the
            // closing one. If the input ends before it, the pair is not stored.
            record.setString(key, value);
            key.clear();
            value.clear();
            state = 0;
            break;
        }
    }
}

// entries key=value or key="value", cut at any of the entry delimiters
void parseAttributesEntries(const QString& text, XRecord& record, const QString& entryDelimiters)
{
    // Entries are cut before quotes are looked at, so a delimiter inside quotes still ends the
    // entry. Entries that fit neither form are skipped without a message.
    Tokenizer entries(text, entryDelimiters, false);
    while (entries.hasMoreToken()) {
        const QString entry = entries.nextToken().trimmed();
        Tokenizer parts(entry, QStringLiteral("\""), false);
        if (parts.size() == 1) {
            // Unquoted form: exactly key, equals sign and value. a=1 is stored, a=b=c has five
            // tokens and is skipped.
            Tokenizer sub(parts.tokenAt(0), QStringLiteral("="), true);
            if (sub.size() == 3 && sub.tokenAt(1).trimmed() == QLatin1String("="))
                record.setString(sub.tokenAt(0).trimmed(), sub.tokenAt(2).trimmed());
        } else if (parts.size() == 2) {
            // Quoted form: the value may hold equals signs, as in a="b=c". The blank is a
            // delimiter here, so a key with an inner blank is skipped, though the unquoted form
            // accepts it.
            Tokenizer sub(parts.tokenAt(0), QStringLiteral("= "), false);
            if (sub.size() == 1)
                record.setString(sub.tokenAt(0).trimmed(), parts.tokenAt(1).trimmed());
        }
    }
}

// Line breaks do not separate entries in this form, so one can remain inside a value.
void parseAttributesList(const QString& text, XRecord& record)
{
    parseAttributesEntries(text, record, QStringLiteral(";"));
}

void parseAttributesLines(const QString& text, XRecord& record)
{
    parseAttributesEntries(text, record, QStringLiteral(";\n\r"));
}

} // namespace

// Adds to the attributes already present, with later duplicates winning; call clear first for a
// fresh start. lineBreaks matters only when entries is true.
void XRecord::fromString(const QString& text, bool entries, bool lineBreaks)
{
    if (!entries)
        parseAttributesClassic(text, *this);
    else if (!lineBreaks)
        parseAttributesList(text, *this);
    else
        parseAttributesLines(text, *this);
}

} // namespace orv
