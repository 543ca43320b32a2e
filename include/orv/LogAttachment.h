#ifndef ORV_LOGATTACHMENT_H
#define ORV_LOGATTACHMENT_H

#include <orv/XMemFile.h>
#include <orv/base_export.h>

namespace orv {

// A memory block with a MIME type that travels with a log record.
struct ORV_BASE_EXPORT LogAttachment : public XMemFile
{
    LogAttachment();
    LogAttachment(const XMemFile& mem);
    LogAttachment(XMemFile&& mem);
    LogAttachment(const LogAttachment& other);
    LogAttachment(LogAttachment&& other) noexcept;
    LogAttachment& operator=(const LogAttachment& other);
    LogAttachment& operator=(LogAttachment&& other) noexcept;
    ~LogAttachment() override;

    int getSize() const;
};

} // namespace orv

#endif
