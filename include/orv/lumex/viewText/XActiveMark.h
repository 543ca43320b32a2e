#ifndef ORV_LUMEX_VIEWTEXT_XACTIVEMARK_H
#define ORV_LUMEX_VIEWTEXT_XACTIVEMARK_H

#include <orv/lumex/lumex_export.h>

#include <QString>

namespace orv {
namespace viewText {

// The active hit: a layer id and a mark index.
struct ORV_LUMEX_EXPORT XActiveMark
{
    int layer = -1;
    int index = -1;

    XActiveMark() = default;
    XActiveMark(int layerId, int markIndex) : layer(layerId), index(markIndex) {}

    bool isValid() const { return layer >= 0 && index >= 0; }
    QString toString() const;
};

} // namespace viewText
} // namespace orv

#endif
