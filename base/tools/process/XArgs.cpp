/*
 * Keeps command-line style options as key and value pairs and fills them into templates.
 * fromString hides blanks inside quotes behind a placeholder, splits the text at the remaining
 * ones, and stores each word under the last "--key" seen; valueOfWord brings the blanks back.
 * replacedEnvironment works the other way and puts stored values in place of "$(key)" references.
 */
#include <orv/XArgs.h>

#include <orv/Log.h>
#include <orv/Tokenizer.h>

namespace orv {

const QString XArgs::KEY_ONLY = QStringLiteral("NIX");
// Input text should not contain this character, since valueOfWord turns each one into a blank.
const QChar XArgs::BLANK_PLACEHOLDER = QChar(0x03E7);

XArgs::XArgs() = default;
XArgs::XArgs(const XArgs& other) = default;
XArgs& XArgs::operator=(const XArgs& other) = default;
XArgs::~XArgs() = default;

namespace {

// Blanks and tabs inside quotes become the placeholder.
QString protectQuotedBlanks(const QString& text, bool* unclosed)
{
    QString copy;
    copy.reserve(text.size());
    bool inQuotes = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            inQuotes = !inQuotes;
        else if (inQuotes && (c == QLatin1Char(' ') || c == QLatin1Char('\t')))
            c = XArgs::BLANK_PLACEHOLDER;
        copy.append(c);
    }
    *unclosed = inQuotes;
    return copy;
}

QString valueOfWord(QString word)
{
    if (word.startsWith(QLatin1Char('"')))
        word.remove(0, 1);
    if (word.endsWith(QLatin1Char('"')))
        word.chop(1);
    word.replace(XArgs::BLANK_PLACEHOLDER, QLatin1Char(' '));
    return word;
}

} // namespace

void XArgs::fromString(const QString& text)
{
    bool unclosed = false;
    const QString copy = protectQuotedBlanks(text, &unclosed);
    // Parsing goes on after the message; the blanks behind the open quote are protected, so the
    // rest of the text stays one word.
    if (unclosed) {
        logError("***");
        logError("XArgs::from_String_old, string not closed '$'", text);
        logError("***");
    }

    Tokenizer words(copy, QStringLiteral(" \t"));
    QString key;
    for (unsigned int i = 0; i < words.size(); ++i) {
        const QString word = words.tokenAt(i);
        if (word.startsWith(QLatin1String("--"))) {
            // A key is stored at once, before a value is known, so one with no value after it
            // still exists. Words ahead of the first key go under an empty one.
            key = word.mid(2);
            if (key.isEmpty())
                logError("XArgv::from_String_old, -- without key is not allowed !");
            else
                setKeyOnly(key);
            continue;
        }
        setString(key, valueOfWord(word));
    }
}

QString XArgs::operator[](const QString& key) const
{
    return hasKey(key) ? getString(key, QString()) : QString();
}

XArgs::operator bool() const
{
    return hasAttributes();
}

void XArgs::setKeyOnly(const QString& key)
{
    setString(key, KEY_ONLY);
}

QString XArgs::replacedEnvironment(const QString& text) const
{
    QString result;
    result.reserve(text.size());
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('$')) {
            result.append(c);
            ++i;
            continue;
        }
        if (i + 1 >= n)
            break;
        const QChar next = text.at(i + 1);
        // "$$" yields one '$', so "$$(b)" comes out as the plain text "$(b)".
        if (next != QLatin1Char('(')) {
            result.append(next);
            i += 2;
            continue;
        }
        const int close = text.indexOf(QLatin1Char(')'), i + 2);
        if (close < 0)
            break; // unfinished reference: dropped, the text ends here
        // In "a$(b)c" i is 1 and close is 4, which gives a name of length 1. Inserted values are
        // not scanned again.
        const QString name = text.mid(i + 2, close - i - 2);
        if (hasKey(name))
            result.append(getString(name, QString()));
        else
            result.append(QLatin1String("$(") + name + QLatin1Char(')'));
        i = close + 1;
    }
    return result;
}

void XArgs::show(unsigned int indent) const
{
    showContents(indent, 0x20u, AbstractXRecord::kvAsString);
}

QString XArgs::toString() const
{
    return QStringLiteral("XArgs");
}

} // namespace orv
