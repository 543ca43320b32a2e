/*
 * Holds the version and build stamps as static constants and a replaceable hook that turns a
 * library id into a name.
 */
#include <orv/OrvVersion.h>

#include <orv/OrvLibraries.h>

namespace orv {

const QString OrvVersion::version = QStringLiteral("1.40.15");
const QString OrvVersion::versionSuffix;
// __DATE__ pads a one-digit day with an extra space, which simplified() collapses.
const QString OrvVersion::buildDate = QStringLiteral(__DATE__).simplified();
const QString OrvVersion::buildTime = QStringLiteral(__TIME__);
const double OrvVersion::versionNumber = 1.4015;
// Must stay callable: getLibraryName invokes it without a check.
std::function<QString(unsigned int)> OrvVersion::getOrvLibName = &OrvLibraries::libNameByIdent;

QString OrvVersion::all()
{
    return "orv " + version + " " + buildDate + " " + buildTime;
}

QString OrvVersion::getVersion()
{
    return versionSuffix.isEmpty() ? version : version + versionSuffix;
}

double OrvVersion::getVersionNumber()
{
    return versionNumber;
}

QString OrvVersion::getTimestamp_Date()
{
    return buildDate;
}

QString OrvVersion::getTimestamp_Time()
{
    return buildTime;
}

} // namespace orv
