/*
 * Writes text to a file that replaces its target only on close(), and creates empty temporary
 * files. The constructor opens the file in MODE_WRITE only, and the write methods prepare their
 * bytes and pass them to put(). An XFile destroyed without close() leaves the target as it was.
 */
#include <orv/XTextFile.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/MersenneTwister.h>
#include <orv/SaveFile.h>

#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orv {

namespace {
constexpr int kCreateAttempts = 64;
}

// A failed open is not reported here: it leaves m_file null, which close() answers with false and
// the write methods treat as fatal.
XFile::XFile(const QString& path, MODE mode) : m_fileName(path), m_mode(mode)
{
    if (mode != MODE_WRITE)
        return;
    m_file.reset(new QSaveFile(path));
    if (!m_file->open(QIODevice::WriteOnly))
        m_file.reset();
}

XFile::~XFile()
{
    if (m_file) {
        // never closed: the target keeps what it held
        m_file->cancelWriting();
        m_file->commit();
    }
}

bool XFile::put(const QByteArray& bytes)
{
    if (m_file == nullptr)
        ORV_FATAL_NULL("fp == NULL");
    // After one failed write the rest are refused, so no later piece lands behind a gap.
    if (m_file->error() != QFileDevice::NoError)
        return false;
    return m_file->write(bytes) == bytes.size() && m_file->error() == QFileDevice::NoError;
}

bool XFile::write(const QString& text, bool newline)
{
    if (m_file == nullptr)
        ORV_FATAL_NULL("fp == NULL");
    QByteArray bytes = text.toUtf8();
    // the text ends at its first NUL character
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // Added after the cut, so a text holding a, NUL, b still ends its line: it is written as a and
    // a newline.
    if (newline)
        bytes.append('\n');
    return put(bytes);
}

bool XFile::write_cstring(const char* text)
{
    if (m_file == nullptr)
        ORV_FATAL_NULL("fp == NULL");
    if (text == nullptr)
        ORV_FATAL_NULL("pData == NULL");
    return put(QByteArray(text));
}

// Writes count lines of length random characters, not counting prefix and newline. With numbered
// set, the first line starts with 000001_. It stops at the first line that fails.
bool XFile::write_random_line(unsigned int length, unsigned int count, bool numbered)
{
    if (m_file == nullptr)
        ORV_FATAL_NULL("fp == NULL");
    MersenneTwister rnd(true, 65536);
    bool ok = true;
    for (unsigned int i = 0; i < count && ok; ++i) {
        QByteArray line;
        if (numbered)
            line = QByteArray::number(i + 1).rightJustified(6, '0') + '_';
        line += rnd.randString(length);
        line += '\n';
        ok = put(line);
    }
    return ok;
}

// The file is released whether or not the commit works, so a second call returns false. The reason
// goes to the log and, if why is given, to the caller.
bool XFile::close(QString* why)
{
    if (m_file == nullptr) {
        if (why)
            *why = QStringLiteral("the file is not open");
        return false;
    }
    QString reason;
    const bool saved = commitSaveFile(*m_file, &reason);
    m_file.reset();
    if (!saved) {
        logError("XFile::close, '$' not written: $", m_fileName, reason);
        if (why)
            *why = reason;
    }
    return saved;
}

// Returns the path of a new, empty file that already exists, readable and writable by its owner
// alone. The caller has to remove it. An empty string means that none could be created.
QString XFile::createTmpFileName(unsigned int length, bool txt)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    MersenneTwister rnd(true, 65536);
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        QString name = dir + QLatin1Char('/') + QString::fromLatin1(rnd.randString(length));
        if (txt)
            name += QStringLiteral(".txt");
        // exclusive create: never reuse a name someone else placed in the shared folder
        const int fd =
            ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Only a name already taken is worth another try, at most kCreateAttempts times. Other
        // errors, such as a missing folder, would come back each time.
        if (errno != EEXIST)
            break;
    }
    return QString();
}

} // namespace orv
