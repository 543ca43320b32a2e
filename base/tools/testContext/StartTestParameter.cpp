/*
 * Logs the start parameters of a test at debug level, with the items indented by four more.
 */
#include <orv/StartTestParameter.h>

#include <orv/EnvTools.h>
#include <orv/Log.h>

namespace orv {

void StartTestParameter::show(int indent) const
{
    // A negative indent becomes 0; casting it directly would wrap to a huge number.
    const unsigned int space = indent < 0 ? 0u : static_cast<unsigned int>(indent);
    logDebug(space, "program: '$'", program);
    logDebug(space, "command: '$'", command);
    // Values pass through maskSecretValue together with their key before they reach the log.
    for (const auto& item : items)
        logDebug(space + 4, "$: '$'", item.first, maskSecretValue(item.first, item.second));
}

} // namespace orv
