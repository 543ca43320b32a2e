/*
 * Locates the "orv" folder by climbing from the program's folder, and loads text files below it or
 * below its "data" subfolder. load and loadOrvData build an absolute path, probe it by opening the
 * file, and then read it up to the first zero byte. A file that cannot be read gives an empty
 * string.
 */
#include <orv/OrvResource.h>

#include <orv/Log.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv {

namespace {

// Goes up from the program's folder to the first folder whose path ends with "orv".
bool findOrvFolder(QDir& dir)
{
    // A program in /home/orv/build/bin climbs through /home/orv/build and stops at /home/orv; dir
    // is left there for the caller.
    dir = QDir(QCoreApplication::applicationDirPath());
    while (true) {
        if (dir.absolutePath().endsWith(QLatin1String("orv")))
            return true;
        // cdUp fails once there is no parent left, which ends the loop at the root.
        if (!dir.cdUp())
            return false;
    }
}

QString readUpToNul(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    // Latin-1 turns each byte into exactly one character, so a multi-byte UTF-8 sequence arrives
    // as several characters.
    return QString::fromLatin1(bytes);
}

} // namespace

QString OrvResource::getOrvSourcePath()
{
    QDir dir;
    if (!findOrvFolder(dir)) {
        logError("OrvResource::getOrvSourceDataPath - 'orv' path not found !");
        return QString();
    }
    if (!dir.exists())
        logError("OrvResource::getOrvSourceDataPath - 'orv' path not found !");
    return dir.absolutePath();
}

QString OrvResource::getOrvSourceDataPath()
{
    QDir dir;
    if (!findOrvFolder(dir)) {
        logError("OrvResource::getOrvSourceDataPath - 'orv' path not found !");
        return QString();
    }
    dir.cd(QStringLiteral("data"));
    if (!dir.exists())
        logError("OrvResource::getOrvSourceDataPath - 'orv/data' path not found !");
    return dir.absolutePath();
}

QString OrvResource::buildOrvPath(const QString& rel)
{
    // The path is only composed here; the file need not exist.
    return QFileInfo(getOrvSourcePath() + "/" + rel).absoluteFilePath();
}

QString OrvResource::buildOrvDataPath(const QString& rel)
{
    return QFileInfo(getOrvSourceDataPath() + "/" + rel).absoluteFilePath();
}

QString OrvResource::load(const QString& rel)
{
    logDebug("::OrvResource::load, relPath '$'", rel);
    const QString path = buildOrvPath(rel);
    logDebug("::OrvResource::load, absPath '$'", path);
    QFile probe(path);
    // The probe lets the log report an unreadable file. The caller gets an empty string for that
    // and for an empty file alike, so the result cannot tell them apart.
    if (!probe.exists() || !probe.open(QIODevice::ReadOnly)) {
        logDebug("::OrvResource::load,  problems reading strFile '$'", path);
        return QString();
    }
    probe.close();
    return readUpToNul(path);
}

QString OrvResource::loadOrvData(const QString& rel)
{
    logDebug("::OrvResource::loadOrvData, relPath '$'", rel);
    const QString path = buildOrvDataPath(rel);
    logDebug("::OrvResource::loadOrvData, absPath '$'", path);
    QFile probe(path);
    if (!probe.exists() || !probe.open(QIODevice::ReadOnly)) {
        logDebug("::OrvResource::loadOrvData,  problems reading strFile '$'", path);
        return QString();
    }
    probe.close();
    return readUpToNul(path);
}

} // namespace orv
