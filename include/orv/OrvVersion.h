#ifndef ORV_ORVVERSION_H
#define ORV_ORVVERSION_H

#include <orv/base_export.h>

#include <QString>

#include <functional>

namespace orv {

// The framework's version and build stamp.
class ORV_BASE_EXPORT OrvVersion
{
public:
    static const QString version;
    static const QString versionSuffix;
    static const QString buildDate;
    static const QString buildTime;
    static const double versionNumber;
    // Names a library identifier; starts as OrvLibraries::libNameByIdent.
    static std::function<QString(unsigned int)> getOrvLibName;

    static QString all();
    static QString getVersion();
    static double getVersionNumber();
    static QString getTimestamp_Date();
    static QString getTimestamp_Time();
};

} // namespace orv

#endif
