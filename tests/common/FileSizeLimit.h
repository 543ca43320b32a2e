#ifndef ORV_TESTS_FILE_SIZE_LIMIT_H
#define ORV_TESTS_FILE_SIZE_LIMIT_H

// Tests of what happens when the disk is full: a child process gets a small file-size limit, so that
// every write past it fails (EFBIG) as it would on a full disk, without root and without a mount.

#include "common/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>

namespace orvtest {

// Lets no file of this process grow beyond `bytes`; the signal a write past it raises is ignored, so
// the write fails instead. For a child process only: the limit cannot be raised again. False when it
// can't be set.
inline bool limitFileSize(unsigned long long bytes)
{
    if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
        return false;
    struct rlimit lim;
    lim.rlim_cur = lim.rlim_max = rlim_t(bytes);
    return ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
}

// Lowers this process's file-size limit to `bytes` until the scope ends: the soft limit only, which
// can be raised again, and the signal a write past it raises ignored meanwhile. ok() is false when the
// limit could not be set.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(unsigned long long bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        if (m_handler == SIG_ERR || ::getrlimit(RLIMIT_FSIZE, &m_before) != 0)
            return;
        struct rlimit lim = m_before;
        lim.rlim_cur = rlim_t(bytes);
        m_ok = ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~ScopedFileSizeLimit()
    {
        if (m_ok)
            ::setrlimit(RLIMIT_FSIZE, &m_before);
        if (m_handler != SIG_ERR)
            std::signal(SIGXFSZ, m_handler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
    bool ok() const { return m_ok; }

private:
    struct rlimit m_before = {};
    void (*m_handler)(int) = SIG_ERR;
    bool m_ok = false;
};

// The names of all entries of a folder, hidden ones too, sorted.
inline QStringList folderEntries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A process started with a file-size limit (see limitFileSize): a program on a full disk. With
// signalIgnored false the signal is left at its default, which ends the process at a write past the
// limit unless the program ignores it itself.
class FileSizeLimitedProcess : public QProcess
{
public:
    explicit FileSizeLimitedProcess(unsigned long long bytes, bool signalIgnored = true)
        : m_bytes(bytes), m_signalIgnored(signalIgnored)
    {}

protected:
    // in the child, between fork and exec
    void setupChildProcess() override
    {
        if (!limitFileSize(m_bytes))
            std::_Exit(127);
        if (!m_signalIgnored && std::signal(SIGXFSZ, SIG_DFL) == SIG_ERR)
            std::_Exit(127);
    }

private:
    const unsigned long long m_bytes;
    const bool m_signalIgnored;
};

// Runs save under a file-size limit of `limit` bytes (for a child process: the limit stays) and checks
// that it failed as a save onto a full disk must: save returned false, the file at path is byte for
// byte what it was (or still missing), and its folder holds no other entry than before. 0 when so,
// else bits of what went wrong (1 reported success, 2 file changed, 4 folder changed, 8 no limit),
// each told on standard error.
inline int checkSaveOnFullDisk(const QString& path, const std::function<bool()>& save, unsigned long long limit)
{
    const QString folder = QFileInfo(path).absolutePath();
    const bool existed = QFileInfo::exists(path);
    const QByteArray before = existed ? readFile(path) : QByteArray();
    const QStringList entries = folderEntries(folder);
    if (!limitFileSize(limit)) {
        std::fprintf(stderr, "no file-size limit\n");
        return 8;
    }
    int bad = 0;
    if (save()) {
        std::fprintf(stderr, "the save reported success\n");
        bad |= 1;
    }
    if (QFileInfo::exists(path) != existed || (existed && readFile(path) != before)) {
        std::fprintf(stderr, "the file changed: %lld bytes now\n", static_cast<long long>(QFileInfo(path).size()));
        bad |= 2;
    }
    const QStringList after = folderEntries(folder);
    if (after != entries) {
        std::fprintf(stderr, "the folder changed: %s\n", qPrintable(after.join(QLatin1Char(' '))));
        bad |= 4;
    }
    return bad;
}

} // namespace orvtest

#endif
