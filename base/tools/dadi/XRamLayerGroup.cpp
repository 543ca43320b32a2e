/*
 * Holds layers in one vector, looks them up by id, creates them on demand and tells the registered
 * callbacks the id of each new one. References to layers last only until a layer is added or the
 * vector is sorted or moved.
 */
#include <orv/dadi/XRamLayerGroup.h>

#include <orv/Log.h>

#include <algorithm>

namespace orv {
namespace dadi {

XRamLayerGroup::XRamLayerGroup() = default;

XRamLayerGroup::XRamLayerGroup(XRamLayerGroup&& other)
    : XEventListener<std::function<void(int)>>(std::move(other)), arLayers(std::move(other.arLayers))
{
    // Makes sure the source is left empty rather than in an unspecified state.
    other.arLayers.clear();
}

XRamLayerGroup& XRamLayerGroup::operator=(XRamLayerGroup&& other)
{
    // Without this test, assigning a group to itself would end by clearing its own layers.
    if (&other != this) {
        swapCallbacks(other);
        arLayers = std::move(other.arLayers);
        other.arLayers.clear();
    }
    return *this;
}

XRamLayerGroup::~XRamLayerGroup() = default;

// An existing layer is returned as it is, with no sorting and no callback.
XRamLayer& XRamLayerGroup::add_layer(unsigned int id, bool sort)
{
    if (XRamLayer* existing = find_layer(id))
        return *existing;
    XRamLayer layer;
    layer.set_id_layer(id);
    arLayers.push_back(std::move(layer));
    if (sort)
        sort_layer();
    fire(static_cast<int>(id));
    // Looked up again, since sorting or a callback may have moved the layer.
    return *find_layer(id);
}

const XRamLayer& XRamLayerGroup::layer_by_ID(unsigned int id) const
{
    static const XRamLayer placeholder;
    if (const XRamLayer* layer = find_layer(id))
        return *layer;
    logError(QStringLiteral("XRamLayerGroup::layer_by_ID, id:%1 not found").arg(id));
    return placeholder;
}

XRamLayer* XRamLayerGroup::find_layer(unsigned int id)
{
    for (XRamLayer& layer : arLayers) {
        if (layer.idLayer == id)
            return &layer;
    }
    return nullptr;
}

const XRamLayer* XRamLayerGroup::find_layer(unsigned int id) const
{
    return const_cast<XRamLayerGroup*>(this)->find_layer(id);
}

// Empties the layers but keeps them in the group; -1 means all of them, and an unknown id is
// ignored.
void XRamLayerGroup::clear(int id)
{
    if (id == -1) {
        for (XRamLayer& layer : arLayers)
            layer.clear();
        return;
    }
    if (XRamLayer* layer = find_layer(static_cast<unsigned int>(id)))
        layer->clear();
}

void XRamLayerGroup::sort_layer()
{
    std::sort(arLayers.begin(), arLayers.end(),
              [](const XRamLayer& a, const XRamLayer& b) { return a.idLayer < b.idLayer; });
}

void XRamLayerGroup::show(unsigned int indent) const
{
    logDebug(indent, QStringLiteral("XRamLayerGroup:%1").arg(arLayers.size()));
    for (const XRamLayer& layer : arLayers)
        logDebug(indent + 4, QStringLiteral("layer:%1").arg(layer.toString()));
}

} // namespace dadi
} // namespace orv
