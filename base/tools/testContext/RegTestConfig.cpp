/*
 * Reads the options line of a regression list; both fields are overwritten even if parsing fails,
 * so a later line without logLevel puts it back to 3.
 */
#include <orv/RegTestConfig.h>

#include <orv/CommandLine.h>

namespace orv {

bool RegTestConfig::fromString(const QString& line)
{
    CommandLine cmd;
    const bool parsed = cmd.fromString(line);
    resetLogLineNumber = cmd.getBool(QStringLiteral("resetLogLineNumber"), false);
    logLevel = cmd.getUInt(QStringLiteral("logLevel"), 3);
    return parsed;
}

} // namespace orv
