/*
 * Parses and stores a program name, a command and a set of "--key value" items. The contents come
 * from main's arguments, a text line, a URL query or the setters, and the typed getters convert
 * the stored strings when asked. Keys can be declared as required or optional; checkKeys then adds
 * short forms such as "-f" from the kernel's arguments and tests that the required ones are there.
 * Declare the keys after fromString, which clears them, and before checkKeys, which needs them.
 * The remaining methods rebuild the line as text or log it.
 */
#include <orv/CommandLine.h>

#include <orv/EnvTools.h>
#include <orv/Kernel.h>
#include <orv/Log.h>
#include <orv/Tokenizer.h>

#include <QCoreApplication>
#include <QMessageLogger>
#include <QStringList>

namespace orv {

// While this is null, getCMD hands out a shared empty object instead.
CommandLine* CommandLine::cmdMain = nullptr;

CommandLine::CommandLine() = default;

CommandLine::CommandLine(const CommandLine& other) = default;

// A moved-from command line keeps its contents.
CommandLine::CommandLine(CommandLine&& other) : CommandLine(static_cast<const CommandLine&>(other)) {}

CommandLine& CommandLine::operator=(const CommandLine& other) = default;

CommandLine& CommandLine::operator=(CommandLine&& other) = default;

CommandLine::~CommandLine() = default;

// ---- filling ----

void CommandLine::fromMain(int argc, char** argv)
{
    // Declared keys survive this call, unlike fromString.
    program.clear();
    command.clear();
    items.clear();
    if (argc < 1 || !argv)
        return;
    program = QString(argv[0]);
    if (argc < 2)
        return;
    // The second argument becomes the command whatever it looks like, even if it starts with "--".
    command = QString(argv[1]);

    // Names the key that still waits for a value. For "prog copy --file a.txt b.txt", file gets
    // "a.txt" and "b.txt" is dropped because no key is waiting. A key followed by another "--key"
    // keeps an empty value, and a repeated key starts again from empty.
    QString pending;
    for (int i = 2; i < argc; ++i) {
        const QString a(argv[i]);
        if (a.startsWith(QLatin1String("--"))) {
            pending = a.mid(2);
            items[pending] = CommandLineItem{pending, QString()};
        } else if (!pending.isEmpty()) {
            items[pending].value = a;
            pending.clear();
        }
    }
}

namespace {

// A stretch of the input text; a quoted one is used whole as a value, blanks included, while an
// unquoted one is split into words.
struct Segment
{
    QString text;
    bool quoted;
};

} // namespace

bool CommandLine::fromString(const QString& text)
{
    items.clear();
    command.clear();
    // The key declarations go as well, so addMustHaveKeys and addOptionalKeys have to be called
    // after parsing.
    mustHaveKeys.clear();
    optionalKeys.clear();

    // A failed parse leaves no items and no command behind, even if some were already read.
    auto fail = [this, &text]() {
        logError("CommandLine::from_String_old, cannot parse <<<$>>>", text);
        items.clear();
        command.clear();
        return false;
    };

    // quoted and unquoted segments
    std::vector<Segment> segments;
    // The quote characters must come back as tokens of their own, because the loop uses them to
    // switch between inside and outside.
    Tokenizer quotes(text, QStringLiteral("\""), true);
    bool inside = false;
    QString held;
    while (quotes.hasMoreToken()) {
        const QString tok = quotes.nextToken();
        if (tok == QLatin1String("\"")) {
            if (inside) {
                // Pushed on the closing quote even when held is empty, so "" counts as an explicit
                // empty value.
                segments.push_back(Segment{held, true});
                held.clear();
            }
            inside = !inside;
        } else if (inside) {
            held = tok;
        } else {
            segments.push_back(Segment{tok, false});
        }
    }
    // An odd number of quotes means a string was left open.
    if (inside)
        return fail();

    // Lives across segments so that a key at the end of one can take the quoted text in the next.
    // The line run --name "a b" --n 5 splits into three segments and gives the command run, name =
    // a b and n = 5.
    QString pending;
    bool commandSeen = false;
    for (const Segment& seg : segments) {
        if (seg.quoted) {
            // Quoted text with no key waiting for it is ignored, also when it stands before the
            // command.
            if (!pending.isEmpty()) {
                items[pending].value = replaceEnv(seg.text);
                pending.clear();
            }
            continue;
        }
        Tokenizer words(seg.text, QStringLiteral(" \t"), false);
        while (words.hasMoreToken()) {
            const QString w = words.nextToken();
            if (!commandSeen) {
                // The first unquoted word must be the command, so an option in that place fails
                // the parse.
                if (w.startsWith(QLatin1Char('-')))
                    return fail();
                command = w;
                commandSeen = true;
            } else if (w.startsWith(QLatin1String("--"))) {
                pending = w.mid(2);
                items[pending] = CommandLineItem{pending, QString()};
            } else if (!pending.isEmpty()) {
                // Environment references are replaced at parse time here, whereas fromMain stores
                // its values raw.
                items[pending].value = replaceEnv(w);
                pending.clear();
            }
        }
    }
    return true;
}

bool CommandLine::fromURL(const QString& url)
{
    return fromURL(QUrl(url, QUrl::TolerantMode));
}

namespace {

// Splits a URL query into items at ';' or '&' outside double quotes; each item is trimmed.
std::vector<QString> getKeyValsAsArray(const QString& query)
{
    // Each separator stays at the end of its item, and fromURL removes it. The query
    // prog;cmd;k="a;b" gives the three items prog; and cmd; and k="a;b", since the semicolon
    // inside the quotes does not split.
    std::vector<QString> out;
    QString current;
    bool inQuotes = false;
    for (const QChar c : query) {
        current.append(c);
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == QLatin1Char(';') || c == QLatin1Char('&'))) {
            out.push_back(current.trimmed());
            current.clear();
        }
    }
    if (inQuotes) {
        logError("::getKeyValsAsArray, string not closed ! - '\" missing !");
        // Items completed before the open quote are still returned; the unfinished rest is
        // dropped.
        return out;
    }
    if (!current.isEmpty())
        out.push_back(current.trimmed());
    return out;
}

} // namespace

bool CommandLine::fromURL(const QUrl& url)
{
    if (!url.isValid()) {
        logError("CommandLine::fromURL, not valid !");
        return false;
    }
    if (!url.hasQuery()) {
        logError("CommandLine::fromURL, no query ....?....");
        return false;
    }
    // Items already held are not cleared: new keys are added to them and equal keys are replaced.
    std::vector<QString> parts = getKeyValsAsArray(url.query());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        QString item = parts[i];
        if (item.endsWith(QLatin1Char(';')) || item.endsWith(QLatin1Char('&')))
            item.chop(1);
        // Position decides the meaning: the first item is the program, the second the command, and
        // later ones are key=value pairs.
        if (i == 0) {
            program = item;
        } else if (i == 1) {
            command = item;
        } else {
            // Splits at the first '=', so a value may contain more of them. An item without '='
            // becomes a key with an empty value.
            const int eq = item.indexOf(QLatin1Char('='));
            const QString key = eq < 0 ? item : item.left(eq);
            QString value = eq < 0 ? QString() : item.mid(eq + 1).trimmed();
            if (value.startsWith(QLatin1Char('"')))
                value.remove(0, 1);
            if (value.endsWith(QLatin1Char('"')))
                value.chop(1);
            items[key] = CommandLineItem{key, value};
        }
    }
    // A program or command left empty by the query is taken from the running kernel, if there is
    // one.
    const Kernel* kernel = Kernel::_kernel;
    if (kernel) {
        if (program.isEmpty())
            program = kernel->getProgram();
        if (command.isEmpty())
            command = kernel->getCommand();
    }
    return true;
}

void CommandLine::setString(const QString& key, const QString& value)
{
    items[key] = CommandLineItem{key, value};
}

void CommandLine::setBool(const QString& key, bool value)
{
    setString(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void CommandLine::setChar(const QString& key, char value)
{
    // Stores the character's number, not the character: 'A' becomes "65". The cast to signed char
    // gives the same result on platforms where plain char is unsigned.
    setString(key, QString::number(static_cast<int>(static_cast<signed char>(value))));
}

void CommandLine::setShort(const QString& key, short value)
{
    setString(key, QString::number(value));
}

void CommandLine::setInt(const QString& key, int value)
{
    setString(key, QString::number(value));
}

void CommandLine::setLONG(const QString& key, long long value)
{
    setString(key, QString::number(value));
}

void CommandLine::setFloat(const QString& key, float value)
{
    QString s;
    // Keeps six significant digits, so 3.14159265 is stored as "3.14159".
    s.setNum(value, 'g', 6);
    setString(key, s);
}

void CommandLine::setDouble(const QString& key, double value)
{
    QString s;
    // The same six digits apply to double: 1234567.0 becomes "1.23457e+06", and getDouble then
    // returns 1234570.
    s.setNum(value, 'g', 6);
    setString(key, s);
}

void CommandLine::setProgram(const QString& value)
{
    program = value;
}

void CommandLine::setCommand(const QString& value)
{
    command = value;
}

// ---- key declarations ----

namespace {

void appendKeys(std::vector<QString>& list, const QString& keys)
{
    // Keys are appended, so repeated calls add to the list.
    Tokenizer tok(keys, QStringLiteral(","), false);
    while (tok.hasMoreToken())
        list.push_back(tok.nextToken());
}

} // namespace

void CommandLine::addMustHaveKeys(const QString& keys)
{
    appendKeys(mustHaveKeys, keys);
}

void CommandLine::addOptionalKeys(const QString& keys)
{
    appendKeys(optionalKeys, keys);
}

bool CommandLine::checkKeys()
{
    // short keys ("-f value") from the arguments the kernel recorded
    std::map<QString, QString> shortKeys;
    QString pending;
    const int argc = Kernel::argv ? Kernel::argc : 0;
    for (int i = 0; i < argc; ++i) {
        const QString a = Kernel::argv[i] ? QString(Kernel::argv[i]) : QString();
        // The waiting key is settled before the current argument is examined as a key itself. In
        // "-a -b x", a gets an empty value because "-b" starts with a dash, and then b gets "x".
        if (!pending.isEmpty()) {
            shortKeys[pending] = a.startsWith(QLatin1Char('-')) ? QString() : a;
            pending.clear();
        }
        if (a.length() == 2 && a.startsWith(QLatin1Char('-')))
            pending = a.mid(1);
    }
    if (!pending.isEmpty())
        shortKeys[pending] = QString();

    for (const auto& sk : shortKeys) {
        QString match;
        // A short key counts only if exactly one declared key starts with its letter. With "file"
        // declared, "-f x" sets file to "x"; with "force" declared too, count is 2 and "-f" is
        // ignored. A match replaces a value given earlier by the long form.
        int count = 0;
        for (const std::vector<QString>* list : {&mustHaveKeys, &optionalKeys}) {
            for (const QString& k : *list) {
                if (k.startsWith(sk.first)) {
                    ++count;
                    match = k;
                }
            }
        }
        if (count == 1)
            items[match] = CommandLineItem{match, sk.second};
    }

    if (!getFirstMissingKey().isEmpty())
        return false;
    // A help key makes the check fail even with all required keys present, so the caller can go on
    // to showExample.
    return items.count(QStringLiteral("help")) == 0;
}

QString CommandLine::getFirstMissingKey() const
{
    // Goes in order of declaration and tests presence alone, so a key with an empty value is not
    // missing. An empty result means that nothing is missing.
    for (const QString& k : mustHaveKeys) {
        if (items.count(k) == 0)
            return k;
    }
    return QString();
}

QString CommandLine::buildCommandLineExample(bool withOptional) const
{
    // With the command copy, the required keys from and to, and the optional key force, the result
    // is: copy --from arg --to arg [ --force arg ]
    QString line;
    if (!command.isEmpty())
        line = command + QLatin1Char(' ');
    QStringList must;
    for (const QString& k : mustHaveKeys)
        must << QLatin1String("--") + k + QLatin1String(" arg");
    line += must.join(QLatin1Char(' '));
    if (withOptional && !optionalKeys.empty()) {
        QStringList opt;
        for (const QString& k : optionalKeys)
            opt << QLatin1String("--") + k + QLatin1String(" arg");
        line += QLatin1String(" [ ") + opt.join(QLatin1Char(' ')) + QLatin1String(" ]");
    }
    return line;
}

int CommandLine::showExample(const QString& exampleArgs, const QString& text)
{
    logDebug(buildCommandLineExample(true));
    // Meant to follow a failed checkKeys: without a help key, the reason must be a missing
    // required key, which is named here.
    if (items.count(QStringLiteral("help")) == 0)
        logDebug("missing --$", getFirstMissingKey());
    logDebug("example:");
    logDebug("$ $", command, exampleArgs);
    if (!text.isEmpty()) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& l : lines)
            logDebug(4u, l);
    }
    return 6;
}

// ---- reading ----

bool CommandLine::hasKey(const QString& key) const
{
    return items.count(key) != 0;
}

bool CommandLine::operator[](const QString& key) const
{
    return hasKey(key);
}

bool CommandLine::hasCommand() const
{
    return !command.isEmpty();
}

QString CommandLine::getArgument(const QString& key) const
{
    const auto it = items.find(key);
    return it == items.end() ? QString() : it->second.value;
}

QString CommandLine::getString(const QString& key, const QString& def) const
{
    const auto it = items.find(key);
    // The default stands in for an absent key only; a key given without a value returns an empty
    // string.
    return it == items.end() ? def : it->second.value;
}

QString CommandLine::getStringExt(const QString& key, const QString& def) const
{
    const auto it = items.find(key);
    if (it == items.end())
        return def;
    // Expansion comes first, so single quotes that come from an environment value are turned into
    // double quotes too.
    QString v = replaceEnv(it->second.value);
    v.replace(QLatin1Char('\''), QLatin1Char('"'));
    return v;
}

bool CommandLine::isString(const QString& key, const QString& text) const
{
    return getStringExt(key, QString()) == text;
}

bool CommandLine::isBool(const QString& key, bool def) const
{
    return getBool(key, def);
}

bool CommandLine::getBool(const QString& key, bool def) const
{
    const auto it = items.find(key);
    if (it == items.end())
        return def;
    static const QStringList yes = {QStringLiteral("true"), QStringLiteral("TRUE"), QStringLiteral("on"),
                                    QStringLiteral("ON"), QStringLiteral("1")};
    // The match is exact: other spellings such as "True" or "yes", and a key without a value, give
    // false even if def is true. Use hasKey to test for a bare flag.
    return yes.contains(it->second.value);
}

int CommandLine::getInt(const QString& key, int def) const
{
    const auto it = items.find(key);
    // Text that is not a decimal number gives 0, not the default, which covers absent keys only.
    return it == items.end() ? def : it->second.value.toInt(nullptr, 10);
}

unsigned int CommandLine::getUInt(const QString& key, unsigned int def) const
{
    const auto it = items.find(key);
    return it == items.end() ? def : it->second.value.toUInt(nullptr, 10);
}

unsigned long long CommandLine::getULong(const QString& key, unsigned long long def) const
{
    const auto it = items.find(key);
    if (it == items.end())
        return def;
    return static_cast<unsigned long long>(it->second.value.toLongLong(nullptr, 10));
}

float CommandLine::getFloat(const QString& key, float def) const
{
    const auto it = items.find(key);
    return it == items.end() ? def : it->second.value.toFloat();
}

double CommandLine::getDouble(const QString& key, double def) const
{
    const auto it = items.find(key);
    return it == items.end() ? def : it->second.value.toDouble();
}

QFileInfo CommandLine::getFile(const QString& key, const QFileInfo& def) const
{
    const QString path = getStringExt(key, QString());
    // Unlike getString, an empty value also falls back to the default here.
    return path.isEmpty() ? def : QFileInfo(path);
}

std::vector<CommandLineItem> CommandLine::getItems() const
{
    std::vector<CommandLineItem> out;
    out.reserve(items.size());
    // Returns copies, so the caller can change them without touching this object.
    for (const auto& it : items)
        out.push_back(it.second);
    return out;
}

QString CommandLine::getProgram() const
{
    return program;
}

QString CommandLine::getCommand() const
{
    return command;
}

QString CommandLine::getProgramName() const
{
    QString name = QCoreApplication::applicationName();
    if (name.endsWith(QLatin1String(".exe")) || name.endsWith(QLatin1String(".EXE"))
        || name.endsWith(QLatin1String(".Exe")))
        name.chop(4);
    return name;
}

CommandLine& CommandLine::getCMD()
{
    if (!cmdMain) {
        QMessageLogger().debug("CommandLine::getCMD(), cmdMain == nullptr");
        // One shared object serves all calls made while cmdMain is null, so changes through the
        // returned reference remain visible to later callers.
        static CommandLine none;
        return none;
    }
    return *cmdMain;
}

// ---- output ----

QString CommandLine::toString(FORMAT_STR form) const
{
    QString out;
    // FORMAT_ALL writes program, command and items, FORMAT_COMMAND leaves out the program, and
    // other values give the items alone. Values are written without quotes, so one that contains
    // blanks would not survive a pass through fromString.
    if (form == FORMAT_ALL) {
        out += program;
        if (!items.empty() || !command.isEmpty())
            out += QLatin1Char(' ');
    }
    if (form == FORMAT_ALL || form == FORMAT_COMMAND) {
        out += command;
        if (!items.empty())
            out += QLatin1Char(' ');
    }
    for (const auto& it : items)
        out += QLatin1String("--") + it.second.key + QLatin1Char(' ') + it.second.value + QLatin1Char(' ');
    return out.trimmed();
}

QString CommandLine::toStringURL(FORMAT_STR) const
{
    return QString();
}

void CommandLine::showParsedArgs(int indent) const
{
    // A negative indent becomes 0, because the conversion to unsigned would otherwise turn it into
    // a huge number.
    const unsigned int space = indent < 0 ? 0u : static_cast<unsigned int>(indent);
    logDebug(space, "CommandLine::showParsedArgs");
    logDebug(space + 4, "CommandLine - program: '$'", program);
    logDebug(space + 4, "CommandLine - command: '$'", command);
    logDebug(space + 4, "CommandLine - mapItems-size:$", static_cast<unsigned long long>(items.size()));
    for (const auto& it : items)
        logDebug(space + 8, "$: '$'", it.first, maskSecretValue(it.first, it.second.value));
    logDebug(space, "~CommandLine::showParsedArgs");
}

} // namespace orv
