/*
 * Builds an icon's Qt resource path, with a subfolder for the dark style.
 */
#include "IconPath.h"

#include <orv/lumex/XTools.h>

namespace troskar {

QString iconPath(const QString& name)
{
    QString path = QStringLiteral(":/tro/icons/");
    if (orv::XTools::isOrvStyleDark())
        path += QStringLiteral("dark/");
    return path + name;
}

} // namespace troskar
