/*
 * Makes a set of components mutually exclusive on click. add() hooks into each component's
 * listenerClicked, and a click leads to on_member_clicked(), which deselects the others and fires
 * listenerSelected. The callbacks reach the group through the shared cell self, not through a raw
 * address, so the group can be moved or destroyed while its components live on.
 */
#include <orv/lumex/lwComponents/LWGroupSelectable.h>

#include <orv/lumex/lwComponents/LWComponent.h>

namespace orv {
namespace LW {

GroupSelectable::GroupSelectable()
    : items(std::make_shared<std::vector<Component*>>()), self(std::make_shared<GroupSelectable*>(this))
{}

GroupSelectable::GroupSelectable(GroupSelectable&& other) noexcept
    : listenerSelected(std::move(other.listenerSelected)),
      listenerChanged(std::move(other.listenerChanged)),
      items(std::move(other.items)),
      self(std::move(other.self))
{
    // The callbacks read the group's address from this cell, so updating it redirects them all to
    // the new object.
    if (self)
        *self = this;
}

GroupSelectable& GroupSelectable::operator=(GroupSelectable&& other) noexcept
{
    if (this == &other)
        return *this;
    if (self)
        *self = nullptr;
    listenerSelected.swapCallbacks(other.listenerSelected);
    other.listenerSelected.clear();
    listenerChanged.swapCallbacks(other.listenerChanged);
    other.listenerChanged.clear();
    items = std::move(other.items);
    self = std::move(other.self);
    if (self)
        *self = this;
    return *this;
}

GroupSelectable::~GroupSelectable()
{
    if (self)
        *self = nullptr;
}

Component* GroupSelectable::add(Component* c)
{
    if (!c)
        return nullptr;
    // A moved-from group has lost both pointers; creating them anew makes it usable again.
    if (!items) {
        items = std::make_shared<std::vector<Component*>>();
        self = std::make_shared<GroupSelectable*>(this);
    }
    items->push_back(c);
    // Holding the cell weakly means a click that comes after the group is gone does nothing.
    std::weak_ptr<GroupSelectable*> weak = self;
    c->listenerClicked += [weak, c] {
        if (auto group = weak.lock()) {
            if (*group)
                (*group)->on_member_clicked(c);
        }
    };
    return c;
}

void GroupSelectable::on_member_clicked(Component* c)
{
    for (Component* other : *items) {
        if (other != c)
            other->set_selected(false);
    }
    listenerSelected.fire(c);
}

} // namespace LW
} // namespace orv
