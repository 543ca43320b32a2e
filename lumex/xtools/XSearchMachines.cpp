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

namespace orv {

namespace {

QString& resourcePath()
{
    static QString path = QStringLiteral(":/res/search/search_machines.txt");
    return path;
}

const QString kFileName = QStringLiteral("search_machines.txt");
constexpr int kMaxLineBytes = 65535;

// The file's lines, CR before LF dropped and long lines cut in pieces; false when it cannot be read.
bool readLines(const QString& path, QStringList& lines)
{
    QFile file(path);
    QString why;
    if (!openRegularFile(file, QIODevice::ReadOnly, &why)) {
        logError("XSearchMachines::get_search_machines, cannot read '$': $", path, why);
        return false;
    }
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        for (int pos = 0; pos < line.size() || pos == 0; pos += kMaxLineBytes) {
            lines << QString::fromUtf8(line.mid(pos, kMaxLineBytes));
            if (line.size() <= kMaxLineBytes)
                break;
        }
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

XSearchMachines XSearchMachines::get_search_machines(bool noCopy)
{
    XSearchMachines list;
    const QFileInfo configFile = XTools::get_absolute_config_file_path(kFileName);
    const bool haveCopy = !configFile.filePath().isEmpty() && configFile.exists();
    const QString chosen = haveCopy ? configFile.absoluteFilePath() : resourcePath();
    if (!QFileInfo::exists(chosen)) {
        logError("XSearchMachines::get_search_machines, SEARCH machines : '$' ?",
                 QFileInfo(resourcePath()).absoluteFilePath());
        return list;
    }
    QStringList lines;
    if (!readLines(chosen, lines) && haveCopy) {
        // a copy that cannot be read (a folder or FIFO in its place) is passed over, and left as it is
        logError("XSearchMachines::get_search_machines, '$' is damaged: the program's own list is used", chosen);
        lines.clear();
        readLines(resourcePath(), lines);
    }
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
            logError("XSearchMachines::get_search_machines, line '$'", line);
            continue;
        }
        XSearchMachine machine{line.left(comma).trimmed(), line.mid(comma + 1).trimmed()};
        // only web addresses: a "file:" or bare "$" template would let file content pick any handler
        if (!machine.url.isEmpty() && !XSearchMachine::isWebTemplate(machine.url)) {
            logError("XSearchMachines::get_search_machines, not an http or https address, skipped: '$'", line);
            continue;
        }
        list.machines.push_back(machine);
    }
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
