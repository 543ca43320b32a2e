#ifndef ORV_BYTESIZE_H
#define ORV_BYTESIZE_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

// A size as a user writes it: a number, blanks, a unit (B, k/kB/M/MB/G/GB/T/TB/P/PB in powers of
// 1000, Ki/KiB/Mi/MiB/Gi/GiB/Ti/TiB/Pi/PiB in powers of 1024, any case; "," or "." as decimal point;
// a fraction of a byte is cut off). How the text was read and the bytes when it was.
enum class ByteSizeRead { OK, UNREADABLE, TOO_LARGE };
ORV_BASE_EXPORT ByteSizeRead read_byte_size(const QString& s, unsigned long long* bytes);

} // namespace orv

#endif
