#ifndef ORV_LUMEX_LUMEXVERSION_H
#define ORV_LUMEX_LUMEXVERSION_H

#include <orv/lumex/lumex_export.h>

#include <QString>

namespace orv {

// The version stamp of the GUI library.
struct ORV_LUMEX_EXPORT LumexVersion
{
    // the version, followed by the suffix when there is one
    static QString getVersion();
    static QString getTimestamp_Date();
    static QString getTimestamp_Time();
    static double getVersionNumber();
    // "lib:Lumex <version> - build at <date> / <time>"
    static QString all();
};

} // namespace orv

#endif
