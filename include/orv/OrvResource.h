#ifndef ORV_ORVRESOURCE_H
#define ORV_ORVRESOURCE_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

// Finds the framework's source and data folders above the program's folder.
class ORV_BASE_EXPORT OrvResource
{
public:
    static QString getOrvSourcePath();
    static QString getOrvSourceDataPath();
    static QString buildOrvPath(const QString& rel);
    static QString buildOrvDataPath(const QString& rel);
    static QString load(const QString& rel);
    static QString loadOrvData(const QString& rel);
};

} // namespace orv

#endif
