#ifndef ORV_XTIMESLOT_H
#define ORV_XTIMESLOT_H

#include <orv/XTimeSlot_Impl.h>
#include <orv/base_export.h>

namespace orv {

// Handle on a time slot record; stops a running record when it goes out of scope.
// A handle that outlives a clear of the collection works on the shared dummy record.
class ORV_BASE_EXPORT XTimeSlot
{
public:
    XTimeSlot() = default;
    explicit XTimeSlot(XTimeSlot_Impl* impl);
    XTimeSlot(const XTimeSlot& other) = default;
    XTimeSlot& operator=(const XTimeSlot& other) = default;
    XTimeSlot(XTimeSlot&& other) noexcept;
    XTimeSlot& operator=(XTimeSlot&& other) noexcept;
    virtual ~XTimeSlot();

    bool isReadyToUse() const { return m_impl != nullptr; }
    explicit operator bool() const { return m_impl != nullptr; }
    // a handle without a record is a fatal error
    XTimeSlot_Impl* operator->() const;
    // the record, or the dummy when the collection was cleared since the handle was made
    XTimeSlot_Impl* get() const;

private:
    XTimeSlot_Impl* m_impl = nullptr;
    unsigned int m_generation = 0;
};

} // namespace orv

#endif
