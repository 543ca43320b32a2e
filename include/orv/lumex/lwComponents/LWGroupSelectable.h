#ifndef ORV_LUMEX_LWCOMPONENTS_LWGROUPSELECTABLE_H
#define ORV_LUMEX_LWCOMPONENTS_LWGROUPSELECTABLE_H

#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>

#include <functional>
#include <memory>
#include <vector>

namespace orv {
namespace LW {

class Component;

// At most one member selected: a click on a member clears all others. Members are not owned
// and must outlive the group's use.
class ORV_LUMEX_EXPORT GroupSelectable
{
public:
    GroupSelectable();
    GroupSelectable(GroupSelectable&& other) noexcept;
    GroupSelectable& operator=(GroupSelectable&& other) noexcept;
    ~GroupSelectable();

    Component* add(Component* c);
    const std::vector<Component*>& members() const { return *items; }

    XEventListener<std::function<void(Component*)>> listenerSelected;
    XEventListener<std::function<void()>> listenerChanged;

private:
    void on_member_clicked(Component* c);

    // on the heap so that the members' callbacks stay valid when the group moves
    std::shared_ptr<std::vector<Component*>> items;
    std::shared_ptr<GroupSelectable*> self;
};

} // namespace LW
} // namespace orv

#endif
