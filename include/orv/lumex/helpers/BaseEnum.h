#ifndef ORV_LUMEX_HELPERS_BASEENUM_H
#define ORV_LUMEX_HELPERS_BASEENUM_H

#include <orv/lumex/lumex_export.h>

#include <QString>

#include <functional>

namespace orv {

struct XNode;

// An enumeration with names, stored as a child node with one "value" attribute.
struct ORV_LUMEX_EXPORT BaseEnum
{
    virtual ~BaseEnum() = default;
    virtual QString enumType() const = 0;
    virtual int enumValue() const = 0;
    virtual int enumMin() = 0;
    virtual int enumMax() = 0;
    // the number of values (enumMax - enumMin + 1)
    virtual int enumCount() = 0;
    virtual void setEnumValue(int value) = 0;
    virtual QString enumString(int value) = 0;

    // reads the child's "value", clamped to enumMin..enumMax
    void fromXNode(XNode* nParent);
    void toXNode(XNode* nParent) const;
    void iterateStrings(const std::function<void(QString)>& f);
};

} // namespace orv

#endif
