/*
 * Gathers small Linux services for the rest of the program: readable type names, file deletion,
 * errno texts, the executable's path, and process-wide heap and signal settings. Type names run
 * from deMangle through demangled, which undoes the compiler's encoding, to shortName, which keeps
 * the last component. Functions that report errno copy it first, since logging or building strings
 * may change it.
 */
#include <orv/SystemTools.h>

#include <orv/Log.h>

#include <QFile>
#include <QFileInfo>

#include <cxxabi.h>
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace orv {

namespace {

bool isAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The short-name rule on a readable type name.
QString shortName(const QByteArray& name)
{
    // "orv::XTree *" is cut after the last letter or digit before the star, giving "orv::XTree";
    // the backward scan for a space, tab or colon then leaves "XTree".
    QByteArray text = name;
    const int star = text.indexOf('*');
    if (star >= 0) {
        int i = star - 1;
        while (i >= 0 && !isAlnum(text.at(i)))
            --i;
        if (i < 0)
            return QString::fromUtf8(name);
        text.truncate(i + 1);
    }
    for (int i = text.size() - 1; i >= 0; --i) {
        const char c = text.at(i);
        if (c == ' ' || c == '\t' || c == ':')
            return QString::fromUtf8(text.mid(i + 1));
    }
    return QString::fromUtf8(text);
}

// GCC's run-time type names are mangled ("N3orv5XTreeE"); others pass unchanged.
QByteArray demangled(const char* typeName)
{
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so the owner must release it with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(typeName, nullptr, nullptr, &status),
                                                    std::free);
    if (status == 0 && readable)
        return QByteArray(readable.get());
    return QByteArray(typeName);
}

std::atomic<bool> consoleHidden{false};

} // namespace

QString deMangle(const char* typeName, bool)
{
    // Null gives a null QString, an empty name an empty but non-null one.
    if (typeName == nullptr)
        return QString();
    if (*typeName == '\0')
        return QString("");
    return shortName(demangled(typeName));
}

QString deMangleFull(const char* typeName)
{
    if (typeName == nullptr)
        return QString();
    return QString::fromUtf8(typeName);
}

void hideWindowsConsole()
{
    // Linux has no console window to detach; only the first-call flag is kept.
    consoleHidden.exchange(true);
}

bool isConsoleHidden()
{
    return consoleHidden.load();
}

bool deleteFile(const QString& path)
{
    logInfo("Tools_Win64::deleteFile, '$'", path);
    // std::remove also deletes an empty directory.
    if (std::remove(QFile::encodeName(path).constData()) == 0)
        return true;
    const int error = errno;
    logError("file_tools::deleteFile not working for '$' ", path);
    logError(QString("%1, errno:%2").arg(QString::fromLocal8Bit(std::strerror(error))).arg(error));
    return false;
}

int getCurrentProcessID()
{
    return static_cast<int>(::getpid());
}

QString getLastErrorMessage()
{
    const int error = errno;
    if (error == 0)
        return QStringLiteral("ERRNO == 0");
    if (error == ETIMEDOUT) {
        logWarning(" - da timeout ! -");
        logWarning(" - da timeout X ! -");
    }
    return QString("%1, errno:%2").arg(QString::fromLocal8Bit(std::strerror(error))).arg(error);
}

QString get_exe_path(bool full)
{
    char buffer[4096] = {0};
    // readlink writes no terminator and cuts a longer path silently, so the length has to come
    // from n.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return QString();
    const QString path = QString::fromUtf8(buffer, static_cast<int>(n));
    if (full)
        return path;
    return QFileInfo(path).absolutePath();
}

void setLargeHeapSteps()
{
    // Each thread's heap is extended (and its pages made writable) 16 MiB at a time instead of
    // 128 KiB; as much free memory may stay with a heap after it shrinks.
    ::mallopt(M_TOP_PAD, 16 << 20);
}

namespace {

// An empty body is enough: having a handler replaces the default action, which ends the process,
// so a write past the file size limit fails with EFBIG instead.
void onFileSizeSignal(int) {}

} // namespace

bool catchFileSizeSignal()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = &onFileSizeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGXFSZ, &action, nullptr) == 0;
}

} // namespace orv
