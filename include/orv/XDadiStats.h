#ifndef ORV_XDADISTATS_H
#define ORV_XDADISTATS_H

#include <orv/XAtomic.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// Counts of a search; every field is loaded and stored atomically on its own.
struct ORV_BASE_EXPORT XDadiStats
{
    XAtomic<unsigned long long> filesTotal;      // files looked at
    XAtomic<unsigned long long> lines;           // text lines searched
    XAtomic<unsigned long long> bytes;           // bytes looked at
    XAtomic<unsigned long long> hits;            // content hits
    XAtomic<unsigned long long> files;           // files selected
    XAtomic<unsigned long long> filesUnread;     // files that could not be opened or read
    XAtomic<unsigned long long> filesIncomplete; // files not fully searched (a limit or a fault)

    XDadiStats() = default;
    XDadiStats(const XDadiStats& other);
    XDadiStats(XDadiStats&& other) noexcept;
    XDadiStats& operator=(const XDadiStats& other);
    XDadiStats& operator=(XDadiStats&& other) noexcept;

    void reset();
    QString toString() const;
};

} // namespace orv

#endif
