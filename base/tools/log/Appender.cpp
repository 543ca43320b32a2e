/*
 * Base for log appenders: holds the enabled flag and the name, and answers false to each kind
 * query. The flag is atomic and cannot be copied directly, hence the load and store.
 */
#include <orv/Appender.h>

namespace orv {

Appender::Appender() : enabled(true) {}

Appender::Appender(const Appender& other) : enabled(other.enabled.load()), name(other.name) {}

Appender& Appender::operator=(const Appender& other)
{
    enabled.store(other.enabled.load());
    name = other.name;
    return *this;
}

Appender::~Appender() = default;

bool Appender::isAppenderConsole() const
{
    return false;
}

bool Appender::isAppenderGUI() const
{
    return false;
}

bool Appender::isAppenderFile() const
{
    return false;
}

} // namespace orv
