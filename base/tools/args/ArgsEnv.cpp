/*
 * Owns an argument array and an environment block, both ended by a null pointer, and can replace
 * the running process with them. The arrays are filled from main's parameters, a CommandLine or an
 * XRecord; restartProgram then chooses the executable and passes them to execve. argc must match
 * argv because it decides how many strings are freed, while the environment is measured by its
 * null entry. The dump methods send values through maskSecretValue before they print them.
 */
#include <orv/ArgsEnv.h>

#include <orv/CommandLine.h>
#include <orv/EnvTools.h>
#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/XProcess.h>
#include <orv/XRecord.h>

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <unistd.h>

extern char** environ;

namespace orv {

namespace {

const int ENTRY_BUFFER = 32768; // an entry holds at most ENTRY_BUFFER - 1 bytes

char* copyString(const char* s, std::size_t len)
{
    // The caller owns the result and must release it with delete[]. The source needs no
    // terminator, since len alone sets how much is copied.
    char* p = new char[len + 1];
    std::memcpy(p, s, len);
    p[len] = '\0';
    return p;
}

// count + 1 entries, the first count copied, the last null
char** copyArray(int count, char* const* source)
{
    // The trailing () zeroes the array, which supplies the closing null. A count of 0 still gives
    // a valid array with just that null, not a null pointer.
    char** out = new char*[static_cast<std::size_t>(count) + 1]();
    for (int i = 0; i < count; ++i) {
        const char* p = source[i];
        if (p == nullptr)
            ORV_FATAL_NULL(QStringLiteral("p == NULL"));
        out[i] = copyString(p, std::strlen(p));
    }
    return out;
}

int countEntries(char* const* block)
{
    // A null block counts as 0 entries, so callers may pass an environment that was never set.
    int n = 0;
    while (block && block[n])
        ++n;
    return n;
}

void freeArray(char** arr, int count)
{
    if (!arr)
        return;
    // The strings go first because their pointers live in the array released after them.
    for (int i = 0; i < count; ++i)
        delete[] arr[i];
    delete[] arr;
}

void freeEnv(char** env)
{
    freeArray(env, countEntries(env));
}

// Joins the pieces into one entry of at most ENTRY_BUFFER - 1 bytes.
char* buildEntry(std::initializer_list<QByteArray> pieces)
{
    QByteArray entry;
    for (const QByteArray& piece : pieces) {
        // With 32760 bytes already in the entry, room is 7, so a 20-byte piece is cut to its first
        // 7 bytes and a further piece ends the loop.
        const int room = ENTRY_BUFFER - 1 - entry.size();
        if (room <= 0)
            break;
        entry.append(piece.constData(), qMin(room, piece.size()));
    }
    return copyString(entry.constData(), static_cast<std::size_t>(entry.size()));
}

char** buildArray(const std::vector<char*>& entries)
{
    // The strings change owner here: the new array holds the same pointers, and freeing it later
    // frees them too.
    char** out = new char*[entries.size() + 1]();
    for (std::size_t i = 0; i < entries.size(); ++i)
        out[i] = entries[i];
    return out;
}

// The executable to start for argv[0]: a bare name, or a path to this program's own file,
// means this program itself.
QByteArray executableFor(const char* program)
{
    const QByteArray self = QByteArrayLiteral("/proc/self/exe");
    if (!program || !std::strchr(program, '/'))
        return self;
    // Canonical paths resolve symbolic links, so a link to this program also matches. A path that
    // does not exist resolves to an empty string, hence the check that own is not empty.
    const QString own = QFileInfo(QString::fromLatin1(self)).canonicalFilePath();
    const QString given = QFileInfo(QString::fromLocal8Bit(program)).canonicalFilePath();
    if (!own.isEmpty() && own == given)
        return self;
    return QByteArray(program);
}

// The value of an argument entry as a dump shows it: values after a secret "--key" are masked.
QString shownArgument(char* const* argv, int i)
{
    const QString value = QString::fromLocal8Bit(argv[i]);
    // For the pair "--token", "abc", the entry "abc" is passed on with the name "token", and
    // maskSecretValue decides what is shown.
    if (i > 0 && argv[i - 1] && std::strncmp(argv[i - 1], "--", 2) == 0)
        return maskSecretValue(QString::fromLocal8Bit(argv[i - 1] + 2), value);
    return value;
}

QString shownEnvEntry(const char* entry)
{
    const QString text = QString::fromLocal8Bit(entry);
    // The first '=' divides name and value, so "A=b=c" has the name "A" and the value "b=c".
    const int eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return text;
    const QString name = text.left(eq);
    return name + QLatin1Char('=') + maskSecretValue(name, text.mid(eq + 1));
}

} // namespace

ArgsEnv::ArgsEnv() = default;

ArgsEnv::ArgsEnv(const ArgsEnv& other) : argc(other.argc)
{
    if (other.argv)
        argv = copyArray(other.argc, other.argv);
    if (other.env)
        env = copyArray(countEntries(other.env), other.env);
}

ArgsEnv::ArgsEnv(ArgsEnv&& other) : argc(other.argc), argv(other.argv), env(other.env)
{
    // The source must let go of both arrays, or its destructor would free them a second time.
    other.argc = 0;
    other.argv = nullptr;
    other.env = nullptr;
}

ArgsEnv& ArgsEnv::operator=(const ArgsEnv& other)
{
    if (this == &other)
        return *this;
    // The copy is complete before the old arrays are released; the move assignment then takes it
    // over.
    ArgsEnv copy(other);
    *this = std::move(copy);
    return *this;
}

ArgsEnv& ArgsEnv::operator=(ArgsEnv&& other)
{
    if (this == &other)
        return *this;
    // This has to run before argc is overwritten, because the old count tells how many strings to
    // free.
    freeArray(argv, argc);
    freeEnv(env);
    argc = other.argc;
    argv = other.argv;
    env = other.env;
    other.argc = 0;
    other.argv = nullptr;
    other.env = nullptr;
    return *this;
}

ArgsEnv::~ArgsEnv()
{
    freeArray(argv, argc);
    freeEnv(env);
}

void ArgsEnv::fromMain(int argcIn, char** argvIn, char** envIn)
{
    // A negative count is treated as 0, which produces an empty argument array.
    const int count = argcIn < 0 ? 0 : argcIn;
    if (!argvIn && count > 0)
        ORV_FATAL_NULL(QStringLiteral("p == NULL"));
    // Both copies are made before the old arrays are freed, so the parameters may even point into
    // this object's own arrays.
    char** newArgv = copyArray(count, argvIn);
    char** newEnv = copyArray(countEntries(envIn), envIn);
    freeArray(argv, argc);
    freeEnv(env);
    argc = count;
    argv = newArgv;
    env = newEnv;
}

void ArgsEnv::fromCommandLine(const CommandLine& cl, bool withEnvironment)
{
    const std::vector<CommandLineItem> items = cl.getItems();
    // Starts at 2 for program and command. An item takes two slots, or one if its value is empty:
    // the items a=1 and b without a value give 2 + 2 + 1 = 5. The loop below must follow the same
    // rule, as this count becomes argc.
    int count = 2;
    for (const CommandLineItem& item : items)
        count += item.value.isEmpty() ? 1 : 2;
    logTest("--------------------cc:$", count + 1);

    std::vector<char*> entries;
    entries.reserve(static_cast<std::size_t>(count));
    entries.push_back(buildEntry({cl.getProgram().toLocal8Bit()}));
    entries.push_back(buildEntry({cl.getCommand().toLocal8Bit()}));
    for (const CommandLineItem& item : items) {
        entries.push_back(buildEntry({QByteArrayLiteral("--"), item.key.toLocal8Bit()}));
        if (!item.value.isEmpty())
            entries.push_back(buildEntry({item.value.toLocal8Bit()}));
    }
    logTest("======================= argc:$", count);
    freeArray(argv, argc);
    argc = count;
    argv = buildArray(entries);

    // Without this flag the environment block already held stays as it is.
    if (withEnvironment) {
        // the entries as the process holds them, under the environment lock
        std::vector<char*> envEntries;
        {
            std::lock_guard<std::recursive_mutex> lock(environmentMutex());
            for (char** e = environ; e && *e; ++e)
                envEntries.push_back(buildEntry({QByteArray(*e)}));
        }
        freeEnv(env);
        env = buildArray(envEntries);
    }
}

void ArgsEnv::fromRecord(const XRecord& rec)
{
    std::vector<char*> entries;
    for (const QString& key : rec.keys())
        entries.push_back(
            buildEntry({key.toLocal8Bit(), QByteArrayLiteral("="), rec.getString(key, QString()).toLocal8Bit()}));
    // Only the environment is replaced; argv and argc are left alone.
    freeEnv(env);
    env = buildArray(entries);
}

void ArgsEnv::restartProgram()
{
    // Returns to the caller only if the process could not be replaced.
    replaceProcess(executableFor(argv ? argv[0] : nullptr).constData());
}

void ArgsEnv::replaceProcess(const char* path)
{
    const char* program = argv ? argv[0] : nullptr;
    char* emptyEnv[] = {nullptr};
    int result = -1;
    // Stays ENOENT when there is no argv and so nothing was attempted.
    int error = ENOENT;
    if (argv && path && ::access(path, X_OK) == 0) {
        // the new image inherits open descriptors: stop the logger and close its files first
        loggerQuit();
        // A successful execve discards unwritten stdio buffers, so all output streams are flushed
        // first.
        std::fflush(nullptr);
        // argv goes through unchanged, so the new image sees the original argv[0] even when path
        // is /proc/self/exe.
        result = ::execve(path, argv, env ? env : emptyEnv);
        error = errno;
    } else if (argv) {
        error = errno;
    }
    // Reached on failure alone. The logger may have been stopped by now, so the report goes
    // through stdio.
    std::printf("ArgsEnv::restartProgram, result of execv:%d\n", result);
    std::printf("ArgsEnv::restartProgram, errno:%d\n", error);
    std::printf(">>>%s<<<\n", program ? program : "");
    std::printf(">>>%s<<<\n", argv && argc > 1 && argv[1] ? argv[1] : "");
    std::fputs(argv && argc > 2 && argv[2] ? "what ?\n" : "ok\n", stdout);
    std::fflush(stdout);
    // The output calls above may have changed errno, which perror reads next.
    errno = error;
    std::perror("mist");
}

void ArgsEnv::startProgram()
{
    logDebug("ArgsEnv::startProgram");
    XProcess process;
    Q_UNUSED(process);
}

void ArgsEnv::show(unsigned int indent) const
{
    logDebug(indent, "ArgsEnv::showInfo");
    if (argv) {
        logDebug(indent + 4, "argc:$", argc);
        for (int i = 0; i < argc; ++i)
            logDebug(indent + 8, "argv[$] '$'", i, shownArgument(argv, i));
    }
    if (env) {
        const int n = countEntries(env);
        logDebug(indent + 4, "env variables:$", n);
        for (int i = 0; i < n; ++i)
            logDebug(indent + 8, "env[$] '$'", i, shownEnvEntry(env[i]));
    }
    if (!argv && !env)
        logDebug(indent + 4, "ArgsEnv is *EMPTY*");
}

void ArgsEnv::showArgsOnly(unsigned int indent) const
{
    if (!argv) {
        logDebug(indent, "ArgsEnv - no args");
        return;
    }
    logDebug(indent, "argc:$", argc);
    for (int i = 0; i < argc; ++i)
        logDebug(indent + 4, "argv[$] '$'", i, shownArgument(argv, i));
}

void ArgsEnv::showCout() const
{
    // Writes through printf instead of the logger, with the same masking as show.
    if (argv) {
        std::printf("argc:%d\n", argc);
        for (int i = 0; i < argc; ++i)
            std::printf("    argv[%d] '%s'\n", i, shownArgument(argv, i).toLocal8Bit().constData());
    }
    if (env) {
        const int n = countEntries(env);
        std::printf("env variables:%d\n", n);
        for (int i = 0; i < n; ++i)
            std::printf("    env[%d] '%s'\n", i, shownEnvEntry(env[i]).toLocal8Bit().constData());
    }
    if (!argv && !env)
        std::printf("ArgsEnv is *EMPTY*\n");
    std::fflush(stdout);
}

} // namespace orv
