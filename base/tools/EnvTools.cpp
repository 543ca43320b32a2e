/*
 * Reads and writes environment variables under one process-wide recursive mutex and expands
 * variable references in texts. Lookups go through getEnv(), or through the same two helpers in
 * replaceEnv(), so callers see values without double quotes, and an unset variable looks like an
 * empty one. Three expanders exist: replaceEnv() fills $(NAME) from the environment,
 * replace_variables() asks a callback, and replaceVariables() fills ${NAME} from a map. Listings
 * for the log pass through maskSecretValue() first.
 */
#include <orv/EnvTools.h>
#include <orv/Log.h>

#include <QByteArray>
#include <QProcessEnvironment>

#include <cstdlib>

namespace orv {

namespace {

const int SHOW_VALUE_CAP = 80;
const char* const SECRET_MARKS[] = {"TOKEN", "SECRET", "PASS", "KEY", "AUTH", "COOKIE"};
const char* const MASK = "********";

// Names and values are kept in the environment as UTF-8 bytes.
QByteArray rawEnv(const QByteArray& name)
{
    // getenv() returns a pointer into the environment, which a later setenv() or unsetenv() may
    // invalidate. The bytes are therefore copied into the QByteArray before the lock is released.
    std::lock_guard<std::recursive_mutex> lock(environmentMutex());
    const char* value = std::getenv(name.constData());
    return value ? QByteArray(value) : QByteArray();
}

QString valueForm(const QByteArray& raw)
{
    QString value = QString::fromUtf8(raw);
    // Each double quote goes, not just an enclosing pair: "a"b becomes ab.
    value.remove(QLatin1Char('"'));
    return value;
}

} // namespace

std::recursive_mutex& environmentMutex()
{
    // Created on first use, so it is ready even for code that runs during static initialisation.
    // Being recursive, it lets a caller hold it around several getEnv() and setEnv() calls that
    // belong together.
    static std::recursive_mutex mutex;
    return mutex;
}

QString getEnv(const QString& name)
{
    if (name.isEmpty())
        return QString();
    return valueForm(rawEnv(name.toUtf8()));
}

bool hasEnv(const QString& name)
{
    // A variable that is set but empty, or holds nothing except double quotes, counts as absent.
    return !getEnv(name).isEmpty();
}

bool isEnv(const QString& name)
{
    const QString v = getEnv(name);
    return v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("TRUE")
           || v == QLatin1String("True");
}

unsigned int envPauseMs(const QString& name, unsigned int fallback)
{
    bool ok = false;
    const unsigned long value = getEnv(name).toULong(&ok);
    // Accepts 0 to 60000: "250" gives 250, while "60001", "abc" and an unset variable give the
    // fallback. The fallback itself is not range-checked.
    return ok && value <= 60000 ? static_cast<unsigned int>(value) : fallback;
}

void setEnv(const QString& name, const QString& value)
{
    const QByteArray n = name.toUtf8();
    std::lock_guard<std::recursive_mutex> lock(environmentMutex());
    // An empty value removes the variable, which matches hasEnv() treating empty as absent.
    if (value.isEmpty())
        ::unsetenv(n.constData());
    else
        ::setenv(n.constData(), value.toUtf8().constData(), 1);
}

std::map<QString, QString> getEnvironmentMap()
{
    std::map<QString, QString> map;
    QStringList names;
    {
        std::lock_guard<std::recursive_mutex> lock(environmentMutex());
        names = QProcessEnvironment::systemEnvironment().keys();
    }
    // Values are read after the lock is released, one getEnv() at a time. A variable removed in
    // between stays in the map with an empty value.
    for (const QString& name : names)
        map[name] = getEnv(name);
    return map;
}

bool is_running_inside_VM()
{
    // Accepts any letter case and also "on", so it is more lenient than isEnv().
    const QString v = getEnv(QStringLiteral("ORVVM")).toLower();
    return v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("on");
}

QString replaceEnv(const QString& text)
{
    if (text.isEmpty())
        return QString();
    // Scanning bytes is enough, because '$', '(' and ')' are ASCII and cannot occur inside a
    // multi-byte UTF-8 sequence.
    const QByteArray in = text.toUtf8();
    // a text starting with a blank, a control character or a non-ASCII byte stays as it is
    if (static_cast<signed char>(in.at(0)) <= 32)
        return text;

    enum State { NORMAL, DOLLAR, NAME };
    State state = NORMAL;
    QByteArray out;
    QByteArray name;
    out.reserve(in.size());
    for (const char c : in) {
        switch (state) {
        case NORMAL:
            if (c == '$') {
                name.clear();
                state = DOLLAR;
            } else {
                out += c;
            }
            break;
        case DOLLAR:
            if (c == '(') {
                state = NAME;
            } else {
                out += c;
                state = NORMAL;
            }
            break;
        case NAME:
            if (c == ')') {
                // The value goes straight to the output and is not scanned again, so a value that
                // contains $(X) cannot cause endless expansion. With HOME set to /h, "a$(HOME)b"
                // gives "a/hb"; an unset or empty variable leaves the reference as it was.
                const QByteArray value = valueForm(rawEnv(name)).toUtf8();
                if (!value.isEmpty())
                    out += value;
                else
                    out += "$(" + name + ')';
                state = NORMAL;
            } else {
                name += c;
            }
            break;
        }
    }
    return QString::fromUtf8(out);
}

QString replace_variables(const QString& text, std::function<QString(const QString&)> resolver)
{
    if (text.isEmpty()) {
        logWarning("::replace_variables, str.isNull() || str.isEmpty()");
        return QString();
    }
    if (!resolver)
        return text;

    QString out;
    QString name;
    bool inName = false;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (!inName) {
            if (c == QLatin1Char('$') && i + 1 < n && text.at(i + 1) == QLatin1Char('(')) {
                inName = true;
                name.clear();
                // Steps over the '(' so that it does not reach the name.
                ++i;
            } else {
                out += c;
            }
            continue;
        }
        if (c == QLatin1Char(')')) {
            inName = false;
            const QString value = resolver(name);
            // A resolver signals "unknown" by returning the name unchanged; an empty result is a
            // valid value and deletes the reference. An unknown $(X) is written back, while an
            // unknown name starting with '#', as in $(#note), disappears.
            if (value != name) {
                out += value;
            } else {
                logDebug("str::replace_variables - SAME");
                if (!name.startsWith(QLatin1Char('#')))
                    out += QStringLiteral("$(") + name + QLatin1Char(')');
            }
        } else if (c != QLatin1Char('(')) {
            name += c;
        }
    }
    return out;
}

QString replaceVariables(const QString& text, const std::map<QString, QString>& vars, bool removeUnknown)
{
    const QString& in = text;
    QString out;
    out.reserve(in.size());
    const int n = in.size();
    int i = 0;
    while (i < n) {
        if (in.at(i) == QLatin1Char('$') && i + 1 < n && in.at(i + 1) == QLatin1Char('{')) {
            const int close = in.indexOf(QLatin1Char('}'), i + 2);
            if (close < 0)
                break; // an unterminated reference and the rest of the text are dropped
            // For "a${X}b", i is 1 and close is 4, so the name is the one character at 3 and
            // scanning goes on at 5. Inserted values are not expanded again.
            const QString name = in.mid(i + 2, close - i - 2);
            logTest(name);
            const auto it = vars.find(name);
            if (it != vars.end())
                out += it->second;
            else if (!removeUnknown)
                out += QStringLiteral("${") + name + QLatin1Char('}');
            i = close + 1;
            continue;
        }
        out += in.at(i);
        ++i;
    }
    return out;
}

bool isSecretName(const QString& name)
{
    const QString upper = name.toUpper();
    for (const char* mark : SECRET_MARKS) {
        // Matches anywhere in the name, so "db_password" is caught by PASS, but "MONKEY" is caught
        // too because it contains KEY.
        if (upper.contains(QLatin1String(mark)))
            return true;
    }
    return false;
}

QString maskSecretValue(const QString& name, const QString& value)
{
    if (value.isEmpty() || !isSecretName(name))
        return value;
    // The mask has a fixed length, so it does not reveal how long the value is.
    return QLatin1String(MASK);
}

QStringList variableLines(const std::map<QString, QString>& vars)
{
    QStringList lines;
    for (const auto& entry : vars) {
        // Mask before shortening, so that no leading part of a secret reaches the line. A value of
        // 81 characters is cut to 80 plus " ...".
        QString value = maskSecretValue(entry.first, entry.second);
        if (value.size() > SHOW_VALUE_CAP)
            value = value.left(SHOW_VALUE_CAP) + QStringLiteral(" ...");
        lines << entry.first + QStringLiteral(": '") + value + QLatin1Char('\'');
    }
    return lines;
}

void showVariables(const std::map<QString, QString>& vars)
{
    logTest("map:$ elements", static_cast<unsigned long long>(vars.size()));
    for (const QString& line : variableLines(vars))
        logTest(4, line);
}

} // namespace orv
