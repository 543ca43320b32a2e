#ifndef ORV_DADI_XRAMLAYERGROUP_H
#define ORV_DADI_XRAMLAYERGROUP_H

#include <orv/base_export.h>
#include <orv/XEventListener.h>
#include <orv/dadi/XRamLayer.h>

#include <functional>
#include <vector>

namespace orv {
namespace dadi {

// The hit-mark layers of one text view, each under an id. Listeners get the id of
// every newly added layer.
class ORV_BASE_EXPORT XRamLayerGroup : public XEventListener<std::function<void(int)>>
{
public:
    XRamLayerGroup();
    XRamLayerGroup(XRamLayerGroup&& other);
    XRamLayerGroup& operator=(XRamLayerGroup&& other);
    ~XRamLayerGroup() override;

    // Adds an empty layer with the id; an id already present returns that layer and
    // adds nothing. References stay valid until the next add or sort.
    XRamLayer& add_layer(unsigned int id, bool sort);
    // The first layer with the id, or a shared read-only empty layer.
    const XRamLayer& layer_by_ID(unsigned int id) const;
    // The first layer with the id, or null.
    XRamLayer* find_layer(unsigned int id);
    const XRamLayer* find_layer(unsigned int id) const;
    bool contains_layer(unsigned int id) const { return find_layer(id) != nullptr; }

    // -1 empties every layer, another id the first layer with that id.
    void clear(int id);
    unsigned long long size() const { return arLayers.size(); }
    std::vector<XRamLayer>& layers() { return arLayers; }
    const std::vector<XRamLayer>& layers() const { return arLayers; }
    void sort_layer();
    void show(unsigned int indent) const;

    std::vector<XRamLayer> arLayers;
};

} // namespace dadi
} // namespace orv

#endif
