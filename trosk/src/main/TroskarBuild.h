#ifndef TROSKAR_TROSKARBUILD_H
#define TROSKAR_TROSKARBUILD_H

#include <QString>

namespace troskar {

// Build identity of the program.
struct TroskarBuild
{
    static QString version();   // "1.00.16"
    static QString buildDate(); // "Sep 25 2022"
    static QString buildTime(); // "17:32:29"
    // "Troskar <version> - build at <date> / <time>"
    static QString banner();
};

} // namespace troskar

#endif
