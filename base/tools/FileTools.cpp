/*
 * Gathers helpers for paths, file access, name patterns and the variables that describe a file.
 * The two whole-file readers open through openRegularFile(), which, except for Qt resources,
 * relies on openRegularFd() to refuse folders, FIFOs, sockets and devices. Writing goes through a
 * FileWriter that must be committed, and keepDistinctCopy() moves a file aside under a numbered
 * name unless an equal copy exists. Failures come back as an empty value, false or -1, so callers
 * have to check results. The application name is shared state behind its own mutex.
 */
#include <orv/FileTools.h>

#include <orv/EnvTools.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/StringTools.h>
#include <orv/SystemTools.h>
#include <orv/XFileWriter.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orv {

namespace {

QMutex& appNameMutex()
{
    static QMutex m;
    return m;
}

// Hold appNameMutex() while using the returned reference; it points at the shared string itself.
QString& appNameStorage()
{
    static QString name;
    return name;
}

constexpr int kTextProbeBytes = 1024;

} // namespace

bool dirExists(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() && fi.isDir();
}

bool fileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

bool fileExists(const char* path)
{
    if (path == nullptr)
        return false;
    return fileExists(QString::fromUtf8(path));
}

bool isRegularFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat st;
    // stat() follows symbolic links, so a link to a regular file counts and a dangling one does
    // not.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISREG(st.st_mode);
}

namespace {

QString fileKindName(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("no regular file");
}

int refuseKind(mode_t mode, QString* why)
{
    if (why)
        *why = QStringLiteral("it is %1, not a file").arg(fileKindName(mode));
    // Sets errno and returns -1 so that a caller can pass the refusal on in one statement. The
    // text in why is optional.
    errno = S_ISDIR(mode) ? EISDIR : EINVAL;
    return -1;
}

} // namespace

// Returns a descriptor that the caller must close, or -1 with errno set and, if why is given, a
// readable reason.
int openRegularFd(const QString& path, int flags, QString* why)
{
    if (path.isEmpty()) {
        if (why)
            *why = QStringLiteral("no file name");
        errno = ENOENT;
        return -1;
    }
    const QByteArray name = QFile::encodeName(path);
    // A failing stat() is not an error yet: the open() below then reports the reason, or creates
    // the file if flags contain O_CREAT.
    struct stat st;
    // the type first: opening a FIFO for reading would wait for a writer
    if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return refuseKind(st.st_mode, why);
    int fd;
    do {
        // O_NONBLOCK covers a FIFO that takes the place of the file after the check above; opening
        // it for reading would otherwise wait for a writer. The mode 0600 matters only when the
        // file is created.
        fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Building the message may change errno, so it is saved first and restored for the caller.
        const int err = errno;
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(err));
        errno = err;
        return -1;
    }
    // what was opened, not what the name pointed to a moment before
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const mode_t mode = st.st_mode;
        ::close(fd);
        // Runs after close(), so the errno it sets is the one the caller sees.
        return refuseKind(mode, why);
    }
    // Non-blocking mode was needed for the open only; the caller gets an ordinary blocking
    // descriptor.
    const int status = ::fcntl(fd, F_GETFL);
    if (status != -1)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

bool openRegularFile(QFile& file, QIODevice::OpenMode mode, QString* why)
{
    // a Qt resource is the program's own
    if (file.fileName().startsWith(QLatin1Char(':'))) {
        if (file.open(mode))
            return true;
        if (why)
            *why = file.errorString();
        return false;
    }
    // O_CREAT is not among the flags, so a missing file is a failure even when opening for
    // writing.
    int flags = O_RDONLY;
    if (mode & QIODevice::WriteOnly)
        flags = (mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
    const int fd = openRegularFd(file.fileName(), flags, why);
    if (fd < 0)
        return false;
    // On success the QFile owns the descriptor and closes it; on failure it has to be closed here
    // or it would leak.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        if (why)
            *why = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

QString ensureNativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString getFileExtension(const QString& path, bool lower)
{
    if (path.length() < 2)
        return QString();
    // Only the part after the last dot counts: "a.tar.gz" gives "gz".
    const QString suffix = QFileInfo(path).suffix();
    return lower ? suffix.toLower() : suffix;
}

QString getFileExtension(const QFileInfo& fi, bool lower)
{
    return getFileExtension(fi.absoluteFilePath(), lower);
}

qint64 getFileLength(const QString& path)
{
    QFile f(path);
    // -1 means there is no such file, which keeps it apart from an empty file of length 0.
    return f.exists() ? f.size() : -1;
}

QString getPureFilename(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString getRelPath(const QString& base, const QString& path)
{
    return QDir(base).relativeFilePath(path);
}

QString getTmpFilename(const QString& name)
{
    const QString tmp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // Without a name the result is the temporary folder itself. Nothing is created, and the name
    // is not made unique.
    if (name.isEmpty())
        return tmp;
    return QDir::toNativeSeparators(tmp + QLatin1Char('/') + name);
}

bool mkDirPath(const QString& path, bool flagAll)
{
    if (flagAll)
        return QDir::root().mkpath(path);
    // Without flagAll the last component is taken as a file name and only its parents are created:
    // "/a/b/c.txt" creates /a/b. A path with no separator, or with one only at the start, has no
    // parent to create and gives false.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int backslash = path.lastIndexOf(QLatin1Char('\\'));
    const int sep = qMax(slash, backslash);
    if (sep <= 0) {
        logDebug("mkDirPath '$', flagAll:$, problems", path, "false");
        return false;
    }
    return QDir::root().mkpath(path.left(sep));
}

QString shortenFilePath(const QString& path, int maxLen)
{
    if (path.length() <= maxLen)
        return path;
    int first = path.indexOf(QLatin1Char('/'), 1);
    if (first < 0)
        first = path.indexOf(QLatin1Char('\\'), 1);
    if (first < 1)
        return path;
    int last = path.lastIndexOf(QLatin1Char('/'));
    if (last < 0)
        last = path.lastIndexOf(QLatin1Char('\\'));
    // Keeps the first component and the last: "/home/user/docs/a.txt" becomes "/home\.../a.txt".
    // The middle is dropped as a whole, so maxLen decides whether to shorten but does not bound
    // the result.
    return path.left(first) + QStringLiteral("\\...") + path.mid(last);
}

QString shortenFilePath(const QFileInfo& fi, int maxLen)
{
    return shortenFilePath(QDir::toNativeSeparators(fi.absoluteFilePath()), maxLen);
}

QString get_string_number(const QString& text, unsigned int width)
{
    // Finds where the trailing digits start. With width 3, "img009" splits at 3 and becomes
    // "img010"; "img" has no digits, counts from 0 and becomes "img001". A text that is empty or
    // consists of digits alone is returned as it is.
    int digitsFrom = text.length();
    while (digitsFrom > 0 && text.at(digitsFrom - 1).isDigit())
        --digitsFrom;
    if (text.isEmpty() || digitsFrom == 0)
        return text;
    if (width < 1 || width > 6)
        return text;
    bool ok = false;
    int n = text.mid(digitsFrom).toInt(&ok);
    if (!ok)
        n = 0;
    n += 1;
    // The width is a minimum: with width 3, "img999" becomes "img1000".
    return text.left(digitsFrom) + QString::asprintf("%0*d", int(width), n);
}

QString get_last_error_message()
{
    // Read errno before anything else, since the calls below may overwrite it.
    const int err = errno;
    const QString m = getLastErrorMessage();
    if (m.isEmpty())
        return QStringLiteral("errno:%1").arg(err);
    return QStringLiteral("errno:%1 => %2").arg(err).arg(m);
}

void set_application_name(const char* path)
{
    if (path == nullptr)
        return;
    // baseName() ends at the first dot, so "/opt/tool.v2.sh" is stored as "tool". A null path
    // leaves the earlier name in place.
    const QString name = QFileInfo(QString::fromUtf8(path)).baseName();
    QMutexLocker lock(&appNameMutex());
    appNameStorage() = name;
}

QString application_name()
{
    {
        QMutexLocker lock(&appNameMutex());
        // The return value is copied while the lock is still held. The Qt fallback runs after it
        // is released.
        if (!appNameStorage().isEmpty())
            return appNameStorage();
    }
    return QCoreApplication::applicationName();
}

namespace {

QString numberedCopyName(const QString& path, const QString& suffix, int n)
{
    // The first copy has no number: "a.txt" with ".bak" gives a.txt.bak, then a.txt.bak.2,
    // a.txt.bak.3.
    return n <= 1 ? path + suffix : path + suffix + QLatin1Char('.') + QString::number(n);
}

bool isPresent(const QString& name)
{
    const QFileInfo info(name);
    // exists() follows links, so the second test is needed to count a dangling link as present.
    return info.exists() || info.isSymLink();
}

bool sameContents(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    // Comparing sizes first avoids reading files that cannot be equal.
    if (!QFileInfo(b).isFile() || fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly)
        || !fb.open(QIODevice::ReadOnly))
        return false;
    const qint64 chunk = 1 << 16;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(chunk);
        // An empty block before the end means that reading failed, and that must not pass as
        // equal.
        if (x.isEmpty() || x != fb.read(chunk))
            return false;
    }
    // Catches a second file that has grown since the sizes were compared.
    return fb.atEnd();
}

// the numbers of the copies path+suffix (1) and path+suffix.N beside path
std::vector<int> copyNumbers(const QString& path, const QString& suffix)
{
    const QFileInfo info(path);
    const QString stem = info.fileName() + suffix;
    std::vector<int> numbers;
    // Hidden and System bring in dot files and dangling links; a name left out here could be
    // chosen again as a target.
    const QStringList names =
        info.absoluteDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (name == stem) {
            numbers.push_back(1);
        } else if (name.startsWith(stem + QLatin1Char('.'))) {
            bool ok = false;
            const int n = name.mid(stem.size() + 1).toInt(&ok);
            // Converting the number back rejects spellings such as "02" or "+2", which
            // numberedCopyName() would never produce and so could not find again.
            if (ok && n >= 2 && name.mid(stem.size() + 1) == QString::number(n))
                numbers.push_back(n);
        }
    }
    // Ascending order is required: keepDistinctCopy() takes back() as the highest number.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

// Afterwards path is gone and its contents are under the returned name, either a copy that was
// already there or a new one. An empty result means failure.
QString keepDistinctCopy(const QString& path, const QString& suffix)
{
    if (!isPresent(path)) {
        logError("orv::keepDistinctCopy, '$' not found", path);
        return QString();
    }
    const std::vector<int> numbers = copyNumbers(path, suffix);
    // Only files are compared; a folder is moved aside without looking for an equal one.
    if (QFileInfo(path).isFile()) {
        for (int n : numbers) {
            const QString copy = numberedCopyName(path, suffix, n);
            if (!sameContents(path, copy))
                continue;
            // The original is deleted only after a byte-for-byte match with a copy that stays.
            if (!QFile::remove(path)) {
                logError("orv::keepDistinctCopy, cannot remove '$'", path);
                return QString();
            }
            return copy;
        }
    }
    // Adding 1 to the largest int would overflow.
    if (!numbers.empty() && numbers.back() == std::numeric_limits<int>::max()) {
        logError("orv::keepDistinctCopy, no number left for a copy of '$'", path);
        return QString();
    }
    // Continues after the highest number and leaves gaps open: with copies 1 and 3 the next one is
    // 4.
    const QString target = numberedCopyName(path, suffix, numbers.empty() ? 1 : numbers.back() + 1);
    // QFile::rename() fails if the target already exists, so an existing copy is not overwritten.
    if (!QFile::rename(path, target)) {
        logError("orv::keepDistinctCopy, cannot move '$' aside as '$'", path, target);
        return QString();
    }
    return target;
}

QString readAsciiFile(const QString& path)
{
    logDebug("orv::readAsciiFile, strFile:'$'", path);
    QFile f(path);
    if (!openRegularFile(f, QIODevice::ReadOnly)) {
        logError("orv::readAsciiFile, '$' open problem", path);
        // An empty string also stands for an empty file; only the log tells the two apart.
        return QString();
    }
    try {
        const QByteArray bytes = f.readAll();
        return QString(bytes.constData()); // UTF-8 up to the first NUL
    } catch (const std::bad_alloc&) {
        // Running out of memory for a huge file is turned into a logged failure instead of ending
        // the program.
        logError("orv::readAsciiFile, '$' of $ bytes does not fit into memory", path, f.size());
        return QString();
    }
}

QByteArray readAsciiFileByteArray(const QString& path)
{
    logInfo("orv::readAsciiFileByteArray, strFile:'$'", path);
    QFile f(path);
    if (!openRegularFile(f, QIODevice::ReadOnly)) {
        logError("orv::readAsciiFileByteArray, '$' open problem", path);
        return QByteArray();
    }
    try {
        // Returns the bytes unchanged, including any NUL, where readAsciiFile() would stop.
        return f.readAll();
    } catch (const std::bad_alloc&) {
        logError("orv::readAsciiFileByteArray, '$' of $ bytes does not fit into memory", path, f.size());
        return QByteArray();
    }
}

bool writeByteArrayToFile(const QByteArray& bytes, const QString& path)
{
    FileWriter writer;
    if (!writer.open(path)) {
        logWarning("orv::writeByteArrayToFile, cannot write to '$'", path);
        return false;
    }
    writer.write(bytes);
    // a failed write or rename is a failure, and the old file stays as it was
    if (!writer.commit()) {
        logWarning("orv::writeByteArrayToFile, cannot write to '$'", path);
        return false;
    }
    return true;
}

bool is_text_file(const QString& path)
{
    return is_text_file(QFileInfo(path));
}

bool is_text_file(const QFileInfo& fi)
{
    const QString abs = fi.absoluteFilePath();
    if (!fi.exists()) {
        logDebug("file_tools::is_text_file, <<<$>>> does not exist", abs);
        return false;
    }
    if (!fi.isFile() || !isRegularFile(abs)) {
        logDebug("file_tools::is_text_file, <<<$>>> ist not a file", abs);
        return false;
    }
    // An empty file does not count as text.
    if (fi.size() == 0) {
        logDebug("file_tools::is_text_file, <<<$>>> file length == 0", abs);
        return false;
    }
    // Read the head instead of mapping it: a file cut short by another process cannot fault,
    // and O_NONBLOCK keeps a FIFO swapped in after the check from blocking.
    const int fd = ::open(QFile::encodeName(abs).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        logDebug("file_tools::is_text_file, <<<$>>> cannot open", abs);
        return false;
    }
    unsigned char buf[kTextProbeBytes];
    ssize_t n = -1;
    struct stat st;
    // Checks the opened descriptor again, because the name may point to something else by now. If
    // this fails, n stays -1 and the answer is false.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const size_t want = static_cast<size_t>(qMin<qint64>(st.st_size, kTextProbeBytes));
        size_t got = 0;
        // pread() may deliver less than asked, so it is repeated until the head is complete. A
        // result of 0 means the file has become shorter, and what was read so far is judged.
        while (got < want) {
            const ssize_t r = ::pread(fd, buf + got, want - got, static_cast<off_t>(got));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                break;
            got += static_cast<size_t>(r);
        }
        n = static_cast<ssize_t>(got);
    }
    ::close(fd);
    if (n <= 0)
        return false;

    // Nine bytes are needed for the longer comparison. A match skips the scan below, so control
    // bytes after such a start do not matter.
    if (n >= 9) {
        if (std::memcmp(buf, "<?xml", 5) == 0 || std::memcmp(buf, "<!DOCTYPE", 9) == 0)
            return true;
    }
    // Only the first 1024 bytes are judged. Tab, line feed, carriage return and backspace pass; a
    // NUL does not, so UTF-16 text with ASCII letters is refused.
    for (ssize_t i = 0; i < n; ++i) {
        const unsigned char b = buf[i];
        // bytes from 0x80 up belong to UTF-8 and Latin-1 text
        if (b < 8 || b == 11 || b == 12 || (b >= 14 && b <= 31))
            return false;
    }
    return true;
}

bool canBe_QImage(const QString& path)
{
    if (path.isEmpty()) {
        logWarning("::canBe_QImage, strPath == ''");
        return false;
    }
    static const QStringList kImages = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("ico"), QStringLiteral("gif"),  QStringLiteral("bmp"),
                                        QStringLiteral("svg")};
    // Judges by the extension alone, in any letter case; the file is neither opened nor required
    // to exist.
    return kImages.contains(getFileExtension(path, true));
}

bool canBe_QImage(const QFileInfo& fi)
{
    return canBe_QImage(fi.absoluteFilePath());
}

bool pattern_match_wild_card(const QString& name, QString pattern)
{
    if (name.isEmpty() || pattern.isEmpty())
        return false;
    return WildCardPattern(pattern).matches(name);
}

bool pattern_match_wild_card(const QFileInfo& fi, QString pattern)
{
    // The pattern is tested against the absolute path: "*.txt" works because '*' also spans
    // slashes, but a bare "a.txt" does not match.
    return pattern_match_wild_card(fi.absoluteFilePath(), pattern);
}

bool wildcardMatch(const QString& text, const QString& pattern)
{
    // Linear-space glob with one backtrack point: the last "*" seen.
    const auto same = [](QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); };
    int t = 0;
    int p = 0;
    int starP = -1;
    int starT = 0;
    const int tn = text.size();
    const int pn = pattern.size();
    while (t < tn) {
        // The star is tested before the literal comparison, otherwise a '*' in the text would use
        // it up as an ordinary character.
        if (p < pn && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starT = t;
        } else if (p < pn && same(pattern[p], text[t])) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            // On a mismatch the last star swallows one more character and matching resumes behind
            // it. For "aab" and "*ab", the second 'a' fails against 'b', so the star takes the
            // first 'a' and "ab" then fits. Earlier stars need no retry, since the last one can
            // absorb whatever they could.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest.
    while (p < pn && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pn;
}

// An empty pattern is invalid and matches nothing, whereas wildcardMatch() itself would accept an
// empty text for it.
WildCardPattern::WildCardPattern(const QString& pattern) : m_pattern(pattern), m_valid(!pattern.isEmpty()) {}

bool WildCardPattern::matches(const QFileInfo& fi) const
{
    return matches(fi.absoluteFilePath());
}

bool WildCardPattern::matches(const QString& name) const
{
    return m_valid && !name.isEmpty() && wildcardMatch(name, m_pattern);
}

void fileInfo_to_env(const QFileInfo& fi)
{
    setEnv(QStringLiteral("G_PATH"), fi.absoluteFilePath());
    setEnv(QStringLiteral("G_DIR"), fi.absolutePath());
    setEnv(QStringLiteral("G_FILE"), fi.fileName());
    // For a file without a suffix, setEnv() gets an empty value and removes G_SUFFIX, so nothing
    // is left over from the file before. For "a.tar.gz" the suffix is "gz" and the base "a".
    setEnv(QStringLiteral("G_SUFFIX"), fi.suffix());
    setEnv(QStringLiteral("G_BASE"), fi.baseName());
}

void fileInfo_env_show(unsigned int)
{
    logDebug("G_PATH:'$'", getEnv(QStringLiteral("G_PATH")));
    logDebug("G_DIR:'$'", getEnv(QStringLiteral("G_DIR")));
    logDebug("G_FILE:'$'", getEnv(QStringLiteral("G_FILE")));
    logDebug("G_SUFFIX:'$'", getEnv(QStringLiteral("G_SUFFIX")));
    logDebug("G_BASE:'$'", getEnv(QStringLiteral("G_BASE")));
}

void show_debug_locations()
{
    auto line = [](const char* label, const QString& loc) {
        // The width of 21 leaves one blank after the longest label, which has 20 characters.
        Logger::printToCout(QString::fromLatin1(label).leftJustified(21) + QLatin1Char('\'') + loc + QLatin1Char('\''));
    };
    line("home", QStandardPaths::locate(QStandardPaths::HomeLocation, QString(), QStandardPaths::LocateDirectory));
    line("DataLocation", QStandardPaths::writableLocation(QStandardPaths::DataLocation));
    line("AppDataLocation", QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    line("ApplicationsLocation", QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
    line("AppConfigLocation", QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    line("AppLocalDataLocation", QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

} // namespace orv
