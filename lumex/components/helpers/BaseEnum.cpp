#include <orv/lumex/helpers/BaseEnum.h>

#include <orv/ErrorHandling.h>
#include <orv/XNode.h>

namespace orv {

void BaseEnum::fromXNode(XNode* nParent)
{
    if (!nParent)
        ORV_FATAL_NULL("nParent == NULL");
    XNode* n = nParent->getCreateNode(enumType(), QString());
    int v = n->getInt(QStringLiteral("value"), 0);
    if (v < enumMin())
        v = enumMin();
    if (v > enumMax())
        v = enumMax();
    setEnumValue(v);
}

void BaseEnum::toXNode(XNode* nParent) const
{
    if (!nParent)
        ORV_FATAL_NULL("nParent == NULL");
    XNode* n = nParent->getCreateNode(enumType(), QString());
    n->setInt(QStringLiteral("value"), enumValue());
}

void BaseEnum::iterateStrings(const std::function<void(QString)>& f)
{
    const int max = enumMax();
    for (int i = enumMin(); i <= max; ++i)
        f(enumString(i));
}

} // namespace orv
