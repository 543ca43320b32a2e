#ifndef ORV_LUMEX_INLINE_XPANEL_CREATE_INLINE_H
#define ORV_LUMEX_INLINE_XPANEL_CREATE_INLINE_H

// create<T> of XPanel: a widget made, added and set up in one call.

#include <orv/ErrorHandling.h>

#include <type_traits>
#include <utility>

namespace orv {

template <typename T, typename... Args>
T* XPanel::create(Args&&... args)
{
    T* component = new T();
    if (!component)
        ORV_FATAL_NULL(QStringLiteral("component == NULL"));
    add_widget(static_cast<QWidget*>(component));
    if constexpr (std::is_same_v<T, XPanel> && sizeof...(Args) == 1) {
        // a sub-panel of the given orientation, neither growable nor with other margins
        component->set_args(std::forward<Args>(args)..., NOT_GROWABLE, QMARGINS_INVALID, -1);
    } else {
        component->set_args(std::forward<Args>(args)...);
    }
    return component;
}

template <typename T>
T* XPanel::create()
{
    T* component = new T();
    if (!component)
        ORV_FATAL_NULL(QStringLiteral("component == NULL"));
    add_widget(static_cast<QWidget*>(component));
    return component;
}

} // namespace orv

#endif
