#ifndef ORV_NET_ADAPTERINFOS_H
#define ORV_NET_ADAPTERINFOS_H

#include <orv/base_export.h>

#include <QString>
#include <QVector>

namespace orv {

// The IPv4 addresses of the machine's network adapters as texts, "127.0.0.1" always among them.
struct ORV_BASE_EXPORT AdapterInfos
{
    QVector<QString> adapters;

    AdapterInfos() = default;
    AdapterInfos(const AdapterInfos& other) = default;
    AdapterInfos(AdapterInfos&& other) noexcept;
    AdapterInfos& operator=(const AdapterInfos& other) = default;
    AdapterInfos& operator=(AdapterInfos&& other) noexcept;

    // Appends the addresses (the list is not cleared first); the list's size, or -1 on any failure.
    int enumAdapters();
    void show(unsigned int indent) const;
};

} // namespace orv

#endif
