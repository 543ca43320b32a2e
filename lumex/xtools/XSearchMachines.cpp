#include <orv/lumex/XSearchMachines.h>

#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/SaveFile.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/WebOpener.h>
#include <orv/lumex/XTools.h>

#include <QFile>
#include <QByteArray>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

#include <sys/stat.h>

namespace orv {

namespace {

QString& resourcePath()
{
    static QString path = QStringLiteral(":/res/search/search_machines.txt");
    return path;
}

const QString kFileName = QStringLiteral("search_machines.txt");
constexpr int kMaxLineBytes = 65535;
// a list of web searches is a few hundred bytes; a larger file is no such list
constexpr qint64 kMaxListBytes = 1024 * 1024;
// a damaged list names only its first bad lines
constexpr int kMostBadLinesLogged = 20;

// What tells one version of a file from the next without reading it.
struct FileStamp
{
    QString path;
    qint64 size = -1;
    qint64 inode = -1;
    qint64 mtimeNs = -1;
    bool operator==(const FileStamp& o) const
    {
        return path == o.path && size == o.size && inode == o.inode && mtimeNs == o.mtimeNs;
    }
};

FileStamp stampOf(const QString& path)
{
    FileStamp stamp;
    stamp.path = path;
    struct stat st;
    if (!path.startsWith(QLatin1Char(':')) && ::stat(QFile::encodeName(path).constData(), &st) == 0) {
        stamp.size = st.st_size;
        stamp.inode = static_cast<qint64>(st.st_ino);
        stamp.mtimeNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return stamp;
}

// The list read last and the file version it was read from: a menu asks for it on every right-click,
// and the file is read again only once it changed.
struct ReadList
{
    FileStamp stamp;
    bool valid = false;
    XSearchMachines list;
};

QMutex& cacheMutex()
{
    static QMutex mutex;
    return mutex;
}

ReadList& cachedList()
{
    static ReadList cached;
    return cached;
}

// The file's lines, CR before LF dropped and long lines cut in pieces; false when it cannot be read
// or is larger than any list.
bool readLines(const QString& path, QStringList& lines)
{
    QFile file(path);
    QString why;
    if (!openRegularFile(file, QIODevice::ReadOnly, &why)) {
        logError("XSearchMachines::get_search_machines, cannot read '$': $", path, why);
        return false;
    }
    if (file.size() > kMaxListBytes) {
        logError("XSearchMachines::get_search_machines, '$' holds $ bytes, more than a list of web searches", path,
                 file.size());
        return false;
    }
    // read whole, at most one byte past the limit (the file may grow after the look at its size)
    const QByteArray bytes = file.read(kMaxListBytes + 1);
    if (bytes.size() > kMaxListBytes) {
        logError("XSearchMachines::get_search_machines, '$' holds $ bytes, more than a list of web searches", path,
                 bytes.size());
        return false;
    }
    for (int start = 0; start < bytes.size();) {
        int end = bytes.indexOf('\n', start);
        const int next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        if (end > start && bytes.at(end - 1) == '\r')
            --end;
        const int length = end - start;
        for (int pos = 0; pos < length || pos == 0; pos += kMaxLineBytes) {
            lines << QString::fromUtf8(bytes.constData() + start + pos, std::min(kMaxLineBytes, length - pos));
            if (length <= kMaxLineBytes)
                break;
        }
        start = next;
    }
    return true;
}

} // namespace

bool XSearchMachine::is_separator() const
{
    return title.startsWith(QLatin1Char('-'));
}

bool XSearchMachine::isWebTemplate(const QString& pattern)
{
    QString probe = pattern;
    const int dollar = probe.indexOf(QLatin1Char('$'));
    if (dollar >= 0)
        probe.replace(dollar, 1, QStringLiteral("x"));
    const QUrl url(probe, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QUrl XSearchMachine::createURL(const QString& phrase) const
{
    QString text = url;
    const int dollar = text.indexOf(QLatin1Char('$'));
    if (dollar >= 0)
        text.replace(dollar, 1, QString::fromLatin1(QUrl::toPercentEncoding(phrase)));
    return QUrl(text, QUrl::TolerantMode);
}

namespace {

// The URL of the phrase when it is a valid web address; else logs why not and gives an empty URL.
QUrl webTarget(const XSearchMachine& machine, const QString& phrase)
{
    // the phrase may be a secret selected in a file: never above DEBUG
    logDebug("XSearchMachines::trigger_search_machine, phrase : '$'", phrase);
    const QUrl target = machine.createURL(phrase);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        logError("XSearchMachines::trigger_search_machine, URL not valid");
        logError(4, "Title:'$'", machine.title);
        logError(4, "URL  :'$'", machine.url);
        return QUrl();
    }
    logDebug("XSearchMachines::trigger_search_machine, url '$'", target.toString(QUrl::FullyEncoded));
    return target;
}

} // namespace

bool XSearchMachine::trigger_search_machine(const QString& phrase) const
{
    const QUrl target = webTarget(*this, phrase);
    return !target.isEmpty() && XTools::openUrl(target);
}

bool XSearchMachine::trigger_search_machine(const QString& phrase,
                                            const std::function<void(const QString&)>& failed) const
{
    const QUrl target = webTarget(*this, phrase);
    if (target.isEmpty())
        return false;
    openWebUrl(target, failed);
    return true;
}

QString XSearchMachines::resource_file()
{
    return resourcePath();
}

void XSearchMachines::set_resource_file(const QString& path)
{
    resourcePath() = path;
}

namespace {

// The machines of the lines; bad lines are logged, the first few of them by name.
XSearchMachines parseLines(const QStringList& lines)
{
    XSearchMachines list;
    int bad = 0;
    const auto badLine = [&bad](const char* format, const QString& line) {
        if (++bad <= kMostBadLinesLogged)
            logError(format, line);
    };
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.contains(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('-'))) {
            list.machines.push_back(XSearchMachine{line, QString()});
            continue;
        }
        const int comma = line.indexOf(QLatin1Char(','));
        if (comma <= 0) {
            badLine("XSearchMachines::get_search_machines, line '$'", line);
            continue;
        }
        XSearchMachine machine{line.left(comma).trimmed(), line.mid(comma + 1).trimmed()};
        // only web addresses: a "file:" or bare "$" template would let file content pick any handler
        if (!machine.url.isEmpty() && !XSearchMachine::isWebTemplate(machine.url)) {
            badLine("XSearchMachines::get_search_machines, not an http or https address, skipped: '$'", line);
            continue;
        }
        list.machines.push_back(machine);
    }
    if (bad > kMostBadLinesLogged)
        logError("XSearchMachines::get_search_machines, $ more lines skipped", bad - kMostBadLinesLogged);
    return list;
}

} // namespace

XSearchMachines XSearchMachines::get_search_machines(bool noCopy)
{
    const QFileInfo configFile = XTools::get_absolute_config_file_path(kFileName);
    const bool haveCopy = !configFile.filePath().isEmpty() && configFile.exists();
    const QString chosen = haveCopy ? configFile.absoluteFilePath() : resourcePath();
    if (!QFileInfo::exists(chosen)) {
        logError("XSearchMachines::get_search_machines, SEARCH machines : '$' ?",
                 QFileInfo(resourcePath()).absoluteFilePath());
        return XSearchMachines();
    }
    const FileStamp stamp = stampOf(chosen);
    const QMutexLocker lock(&cacheMutex());
    ReadList& cached = cachedList();
    // the same version of the same file: read (and a damaged one logged) once
    if (haveCopy && cached.valid && cached.stamp == stamp)
        return cached.list;
    QStringList lines;
    if (!readLines(chosen, lines) && haveCopy) {
        // a copy that cannot be read (a folder or FIFO in its place) is passed over, and left as it is
        logError("XSearchMachines::get_search_machines, '$' is damaged: the program's own list is used", chosen);
        lines.clear();
        readLines(resourcePath(), lines);
    }
    const XSearchMachines list = parseLines(lines);
    cached.valid = haveCopy;
    cached.stamp = stamp;
    cached.list = list;
    // a configuration without a folder gets no copy
    if (!haveCopy && !noCopy && Orvane::has_absolute_dir()) {
        const QString copy = XTools::get_absolute_config_dir().absoluteFilePath(QFileInfo(resourcePath()).fileName());
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += line.toUtf8() + '\n';
        // a copy that cannot be written whole is no copy: later reads take the resource again
        QString reason;
        if (!saveFileBytes(copy, bytes, &reason))
            logError("cannot open file for writing '$': $", copy, reason);
    }
    return list;
}

void XSearchMachines::show(unsigned int indent) const
{
    logInfo(indent, "$ search machines", static_cast<int>(machines.size()));
    for (const XSearchMachine& m : machines) {
        if (m.is_separator()) {
            logInfo(indent + 4, "SEPARATOR");
        } else {
            logInfo(indent + 4, "title:<$>", m.title);
            logInfo(indent + 4, "url:<$>", m.url);
        }
    }
    logInfo(0, "");
}

} // namespace orv
