#ifndef TROSKAR_ICONPATH_H
#define TROSKAR_ICONPATH_H

#include <QString>

namespace troskar {

// ":/tro/icons/" + name, or ":/tro/icons/dark/" + name while the dark style is on (asked at every call)
QString iconPath(const QString& name);

} // namespace troskar

#endif
