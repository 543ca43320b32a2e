/*
 * Collects the IPv4 addresses of the machine's network interfaces as text and can log them.
 * enumAdapters appends to the list kept in adapters and returns its size, or -1 on failure.
 */
#include <orv/net/AdapterInfos.h>

#include <orv/Log.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <utility>

namespace orv {

AdapterInfos::AdapterInfos(AdapterInfos&& other) noexcept : adapters(std::move(other.adapters))
{
    // Leaves the source with an empty list, whatever the move made of it.
    other.adapters.clear();
}

AdapterInfos& AdapterInfos::operator=(AdapterInfos&& other) noexcept
{
    if (this != &other) {
        adapters = std::move(other.adapters);
        other.adapters.clear();
    }
    return *this;
}

int AdapterInfos::enumAdapters()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        logError("AdapterInfos::enumAdapters, getifaddrs failed, errno:$", errno);
        return -1;
    }
    // Gathered apart, so a failure halfway leaves adapters unchanged.
    QVector<QString> found;
    for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        // getifaddrs can report an interface without an address, hence the null test before the
        // family is read.
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {0};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text)) == nullptr) {
            ::freeifaddrs(list);
            logError("AdapterInfos::enumAdapters, inet_ntop failed, errno:$", errno);
            return -1;
        }
        const QString address = QString::fromLatin1(text);
        // the loopback address is added once, at the end
        if (address != QLatin1String("0.0.0.0") && address != QLatin1String("127.0.0.1"))
            found.append(address);
    }
    ::freeifaddrs(list);
    adapters += found;
    // Adds loopback even when no other address was found, so a successful call returns at least 1.
    if (!adapters.contains(QStringLiteral("127.0.0.1")))
        adapters.append(QStringLiteral("127.0.0.1"));
    return adapters.size();
}

void AdapterInfos::show(unsigned int indent) const
{
    logDebug(indent, "adapters:$", adapters.size());
    for (const QString& a : adapters)
        logDebug(indent + 4, "adapter $", a);
}

} // namespace orv
