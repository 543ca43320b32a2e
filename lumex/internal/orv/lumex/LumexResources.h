/*
 * Holds the Qt resource paths of the style sheet, search list, HTML pages, icons and drawings as
 * compile-time constants. The leading ":/" sends a path to Qt's resource system, so it opens
 * through QFile, QIcon and the like but not through fopen.
 */
#ifndef ORV_LUMEX_LUMEXRESOURCES_H
#define ORV_LUMEX_LUMEXRESOURCES_H

#include <orv/lumex/lumex_export.h>

#include <QStringList>

namespace orv {

// The embedded resources of the GUI library that code opens by path.
struct ORV_LUMEX_EXPORT LumexResources
{
    // KernelGUI.cpp spells this same path again in kDarkStyle, so a moved style sheet has to be
    // changed in both places.
    static constexpr const char* styleDark = ":/res/style/qdarkstyle/qdarkstyle.qss";
    static constexpr const char* searchMachines = ":/res/search/search_machines.txt";
    static constexpr const char* htmlAbout = ":/res/html/about.html";
    static constexpr const char* htmlIndex = ":/res/html/index.html";
    static constexpr const char* cssBase = ":/res/html/css/base.css";
    static constexpr const char* cssBaseDark = ":/res/html/css/baseDark.css";
    static constexpr const char* iconWindow16 = ":/res/icons/ov_16x16.png";
    static constexpr const char* iconWindow32 = ":/res/icons/ov_32x32.png";
    static constexpr const char* iconWindow64 = ":/res/icons/ov_64x64.png";
    // The dark window icons are named for 32 and 64 pixels; iconWindow16 has no dark counterpart
    // here.
    static constexpr const char* iconWindowDark32 = ":/res/icons/dark/ov_32x32.png";
    static constexpr const char* iconWindowDark64 = ":/res/icons/dark/ov_64x64.png";
    static constexpr const char* iconDefault16 = ":/res/icons/default16.png";
    static constexpr const char* svgFile = ":/res/icons/svg/file.svg";
    static constexpr const char* svgFolder = ":/res/icons/svg/folder.svg";
    static constexpr const char* svgThumb = ":/res/icons/svg/thumb.svg";
    // A dark drawing keeps the file name of its light one and differs by the "dark" folder:
    // svg/file.svg becomes svg/dark/file.svg.
    static constexpr const char* svgFileDark = ":/res/icons/svg/dark/file.svg";
    static constexpr const char* svgFolderDark = ":/res/icons/svg/dark/folder.svg";
    static constexpr const char* svgThumbDark = ":/res/icons/svg/dark/thumb.svg";
    static constexpr const char* svgDefault = ":/res/icons/default/default.svg";
    static constexpr const char* svgPlus = ":/res/icons/default/plus.svg";
    static constexpr const char* svgMinus = ":/res/icons/default/minus.svg";
    static constexpr const char* svgDefaultDark = ":/res/icons/default/dark/default.svg";
    static constexpr const char* svgPlusDark = ":/res/icons/default/dark/plus.svg";
    static constexpr const char* svgMinusDark = ":/res/icons/default/dark/minus.svg";
    static constexpr const char* svgLogo = ":/res/icons/orv/orv-transparent.svg";

    // every path above
    static QStringList namedPaths();
};

} // namespace orv

#endif
