#include "AppCommand.h"

#include <orv/EnvTools.h>
#include <orv/XArgs.h>

namespace troskar {

// ---- FileVariables ----

FileVariables::FileVariables(const QFileInfo& file)
{
    if (file.filePath().isEmpty())
        return;
    m_values[QStringLiteral("G_PATH")] = file.absoluteFilePath();
    m_values[QStringLiteral("G_DIR")] = file.absolutePath();
    m_values[QStringLiteral("G_FILE")] = file.fileName();
    m_values[QStringLiteral("G_SUFFIX")] = file.suffix();
    m_values[QStringLiteral("G_BASE")] = file.baseName();
}

const QStringList& FileVariables::names()
{
    static const QStringList list{QStringLiteral("G_PATH"), QStringLiteral("G_DIR"), QStringLiteral("G_FILE"),
                                  QStringLiteral("G_SUFFIX"), QStringLiteral("G_BASE")};
    return list;
}

QString FileVariables::value(const QString& name) const
{
    auto it = m_values.find(name);
    return it == m_values.end() ? QString() : it->second;
}

void FileVariables::addTo(QProcessEnvironment& env) const
{
    for (const auto& entry : m_values)
        env.insert(entry.first, entry.second);
}

namespace AppCommand {

namespace {

// The reference starting at i ("$(" at i): its name and the index after ")"; false when unclosed.
bool referenceAt(const QString& text, int i, QString& name, int& end)
{
    if (i + 1 >= text.size() || text.at(i) != QLatin1Char('$') || text.at(i + 1) != QLatin1Char('('))
        return false;
    const int close = text.indexOf(QLatin1Char(')'), i + 2);
    if (close < 0)
        return false;
    name = text.mid(i + 2, close - i - 2);
    end = close + 1;
    return true;
}

QString singleQuoted(const QString& literal)
{
    QString out = QStringLiteral("'");
    for (const QChar c : literal) {
        if (c == QLatin1Char('\''))
            out += QStringLiteral("'\\''");
        else
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

} // namespace

Resolver resolver(const FileVariables& vars)
{
    return [vars](const QString& name) {
        if (vars.contains(name))
            return vars.value(name);
        return orv::getEnv(name);
    };
}

bool isVariableName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const ushort u = name.at(i).unicode();
        const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
        const bool digit = u >= '0' && u <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

QString substitute(const QString& text, const Resolver& resolve)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size();) {
        QString name;
        int end = 0;
        if (referenceAt(text, i, name, end)) {
            out += resolve ? resolve(name) : QString();
            i = end;
        } else {
            out += text.at(i++);
        }
    }
    return out;
}

QStringList splitArguments(const QString& argTemplate, const Resolver& resolve)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    auto finish = [&]() {
        if (inWord) {
            const QString value = substitute(word, resolve);
            if (!value.isEmpty() || quoted)
                words << value;
        }
        word.clear();
        inWord = false;
        quoted = false;
    };
    enum { PLAIN, SINGLE, DOUBLE } state = PLAIN;
    const int n = argTemplate.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = argTemplate.at(i);
        switch (state) {
        case PLAIN:
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                finish();
            } else if (c == QLatin1Char('\'')) {
                state = SINGLE;
                inWord = quoted = true;
            } else if (c == QLatin1Char('"')) {
                state = DOUBLE;
                inWord = quoted = true;
            } else if (c == QLatin1Char('\\') && i + 1 < n) {
                word += argTemplate.at(++i);
                inWord = true;
            } else {
                word += c;
                inWord = true;
            }
            break;
        case SINGLE:
            if (c == QLatin1Char('\''))
                state = PLAIN;
            else
                word += c;
            break;
        case DOUBLE:
            if (c == QLatin1Char('"'))
                state = PLAIN;
            else if (c == QLatin1Char('\\') && i + 1 < n
                     && (argTemplate.at(i + 1) == QLatin1Char('"') || argTemplate.at(i + 1) == QLatin1Char('\\')))
                word += argTemplate.at(++i);
            else
                word += c;
            break;
        }
    }
    finish();
    return words;
}

std::map<QString, QString> environmentPairs(const QString& enviroTemplate, const Resolver& resolve)
{
    std::map<QString, QString> pairs;
    if (enviroTemplate.trimmed().isEmpty())
        return pairs;
    orv::XArgs args;
    args.fromString(enviroTemplate);
    for (const auto& entry : args.getAttributes()) {
        if (!isVariableName(entry.first))
            continue;
        pairs[entry.first] = substitute(entry.second, resolve);
    }
    return pairs;
}

QString shellWord(const QString& text)
{
    QString out;
    QString literal;
    auto flush = [&]() {
        if (!literal.isEmpty())
            out += singleQuoted(literal);
        literal.clear();
    };
    for (int i = 0; i < text.size();) {
        QString name;
        int end = 0;
        if (referenceAt(text, i, name, end) && isVariableName(name)) {
            flush();
            out += QStringLiteral("\"${") + name + QStringLiteral("}\"");
            i = end;
        } else {
            literal += text.at(i++);
        }
    }
    flush();
    return out.isEmpty() ? QStringLiteral("''") : out;
}

QString shellText(const QString& text)
{
    QString out;
    enum { PLAIN, SINGLE, DOUBLE } state = PLAIN;
    const int n = text.size();
    for (int i = 0; i < n;) {
        const QChar c = text.at(i);
        QString name;
        int end = 0;
        if (state != SINGLE && c == QLatin1Char('\\') && i + 1 < n) {
            out += c;
            out += text.at(i + 1);
            i += 2;
            continue;
        }
        if (referenceAt(text, i, name, end) && isVariableName(name)) {
            const QString ref = QStringLiteral("${") + name + QLatin1Char('}');
            // unquoted, an empty value gives no argument, as in splitArguments
            if (state == PLAIN)
                out += QStringLiteral("${") + name + QStringLiteral(":+\"") + ref + QStringLiteral("\"}");
            else if (state == DOUBLE)
                out += ref;
            else
                out += QStringLiteral("'\"") + ref + QStringLiteral("\"'");
            i = end;
            continue;
        }
        if (state == PLAIN && c == QLatin1Char('\''))
            state = SINGLE;
        else if (state == SINGLE && c == QLatin1Char('\''))
            state = PLAIN;
        else if (state == PLAIN && c == QLatin1Char('"'))
            state = DOUBLE;
        else if (state == DOUBLE && c == QLatin1Char('"'))
            state = PLAIN;
        out += c;
        ++i;
    }
    return out;
}

QString terminalCommand(const QString& pathTemplate, const QString& argTemplate, bool keepOpen)
{
    QString command = shellWord(pathTemplate.trimmed()) + QLatin1Char(' ') + shellText(argTemplate);
    if (keepOpen)
        command += QStringLiteral("; exec bash");
    return command;
}

} // namespace AppCommand

} // namespace troskar
