#ifndef ORV_QTSIZELIMITS_P_H
#define ORV_QTSIZELIMITS_P_H

#include <QtGlobal>

#include <limits>

namespace orv {

// Qt 5 containers count in int and allocate a header with their data: the most bytes a
// QByteArray holds, and the most UTF-16 units a QString holds (with a little room to spare).
constexpr quint64 kMaxByteArrayBytes = quint64(std::numeric_limits<int>::max()) - 64;
constexpr quint64 kMaxStringChars = kMaxByteArrayBytes / 2;

} // namespace orv

#endif
