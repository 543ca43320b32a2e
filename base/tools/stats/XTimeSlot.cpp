/*
 * A movable handle to a time record that it does not own: its destructor stops a running record
 * but never deletes it. The handle remembers the generation in which it was made. Once the
 * statistics were cleared, get() leads to the shared dummy record instead of the old address, so
 * late calls through the handle still find an object.
 */
#include <orv/XTimeSlot.h>

#include <orv/ErrorHandling.h>
#include <orv/XTimeStats.h>

#include "TimeStatsGeneration.h"

namespace orv {

XTimeSlot::XTimeSlot(XTimeSlot_Impl* impl) : m_impl(impl), m_generation(timeStatsGeneration().load()) {}

XTimeSlot::XTimeSlot(XTimeSlot&& other) noexcept : m_impl(other.m_impl), m_generation(other.m_generation)
{
    other.m_impl = nullptr;
}

XTimeSlot& XTimeSlot::operator=(XTimeSlot&& other) noexcept
{
    if (this != &other) {
        m_impl = other.m_impl;
        m_generation = other.m_generation;
        other.m_impl = nullptr;
    }
    return *this;
}

XTimeSlot::~XTimeSlot()
{
    XTimeSlot_Impl* impl = get();
    // a handle from before a clear must not stop the shared dummy
    if (impl != nullptr && impl == m_impl && impl->isStartedButNotStopped())
        impl->stop();
}

XTimeSlot_Impl* XTimeSlot::get() const
{
    if (m_impl == nullptr)
        return nullptr;
    if (m_impl != XTimeStats::dummySlot() && m_generation != timeStatsGeneration().load())
        return XTimeStats::dummySlot();
    return m_impl;
}

XTimeSlot_Impl* XTimeSlot::operator->() const
{
    XTimeSlot_Impl* impl = get();
    if (impl == nullptr)
        ORV_FATAL_NULL(QStringLiteral("slot == NULL"));
    return impl;
}

} // namespace orv
