#ifndef ORV_LUMEX_SPLITTER_H
#define ORV_LUMEX_SPLITTER_H

#include <orv/lumex/XPanel.h>
#include <orv/lumex/lumex_export.h>

#include <memory>

namespace orv {

class SplitMouse;
class XPanelOldSplit;

// The bar of a split panel: it turns its mouse input into drags, turns and the context menu.
class ORV_LUMEX_EXPORT Splitter : public XPanel
{
public:
    explicit Splitter(XPanelOldSplit* panel);
    ~Splitter() override;

    QString toString() override;

private:
    std::unique_ptr<SplitMouse> mouse;
};

} // namespace orv

#endif
