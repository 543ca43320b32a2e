#ifndef ORV_REGTESTCONFIG_H
#define ORV_REGTESTCONFIG_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

// Options of a regression list ("RegTestConfig --resetLogLineNumber true --logLevel 2").
struct ORV_BASE_EXPORT RegTestConfig
{
    bool resetLogLineNumber = true;
    unsigned int logLevel = 3;

    // reads both options (absent: false and 3); false when the line cannot be parsed
    bool fromString(const QString& line);
};

} // namespace orv

#endif
