#include <orv/Vector3.h>

#include <cfloat>
#include <cstring>

namespace orv {

const Vector3 Vector3::INVALID(FLT_MAX, FLT_MAX, FLT_MAX);

bool Vector3::isInvalid() const
{
    const float marker[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    const float mine[3] = {x, y, z};
    return std::memcmp(marker, mine, sizeof(mine)) == 0;
}

QString Vector3::toString(bool precise) const
{
    if (isInvalid())
        return QStringLiteral("Vector3-INVALID");
    if (precise)
        return QString::asprintf("[%.30lf, %.30lf, %.30lf]", double(x), double(y), double(z));
    return QString::asprintf("[%+.3f, %+.3f, %+.3f]", double(x), double(y), double(z));
}

} // namespace orv
