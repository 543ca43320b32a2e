#include "TroskarBuild.h"

#include <orv/Logger.h>
#include <orv/StringTools.h>

namespace troskar {

QString TroskarBuild::version()
{
    return QStringLiteral("1.00.16");
}

QString TroskarBuild::buildDate()
{
    return QStringLiteral(__DATE__);
}

QString TroskarBuild::buildTime()
{
    return QStringLiteral(__TIME__);
}

QString TroskarBuild::banner()
{
    return QStringLiteral("Troskar %1 - build at %2 / %3").arg(version(), buildDate(), buildTime());
}

namespace {

// the banner joins the framework's library lines in the log header
const bool bannerRegistered = orv::XAdditionalLibInfos::addLibInfo(TroskarBuild::banner(), false);

} // namespace

} // namespace troskar
