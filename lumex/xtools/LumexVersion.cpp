#include <orv/lumex/LumexVersion.h>

#include <orv/Logger.h>
#include <orv/XPrint.h>

namespace orv {

namespace {

// The stamp's texts, set at load before the header line below is registered.
const QString kVersion = QStringLiteral("1.12.02");
const QString kVersionSuffix;
const QString kBuildDate = QStringLiteral("Sep 25 2022");
const QString kBuildTime = QStringLiteral("17:21:45");
const double kVersionNumber = 1.1202;

// Every log of a program on the library starts with the library's line.
const bool kLibInfoRegistered = XAdditionalLibInfos::addLibInfo(LumexVersion::all(), false);

} // namespace

QString LumexVersion::getVersion()
{
    return kVersionSuffix.isEmpty() ? kVersion : kVersion + kVersionSuffix;
}

QString LumexVersion::getTimestamp_Date()
{
    return kBuildDate;
}

QString LumexVersion::getTimestamp_Time()
{
    return kBuildTime;
}

double LumexVersion::getVersionNumber()
{
    return kVersionNumber;
}

QString LumexVersion::all()
{
    return xprintF("lib:Lumex $ - build at $ / $", getVersion(), getTimestamp_Date(), getTimestamp_Time());
}

} // namespace orv
