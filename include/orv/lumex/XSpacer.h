#ifndef ORV_LUMEX_XSPACER_H
#define ORV_LUMEX_XSPACER_H

#include <orv/lumex/XLabel.h>

namespace orv {

// An empty label that grows in both directions: a filler in layouts.
class ORV_LUMEX_EXPORT XSpacer : public XLabel
{
public:
    XSpacer();
    ~XSpacer() override;
};

} // namespace orv

#endif
