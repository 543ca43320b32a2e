/*
 * Gathers the named resource constants into one list, so that callers can go through them in a
 * loop.
 */
#include <orv/lumex/LumexResources.h>

namespace orv {

// A new constant must be added here by hand.
QStringList LumexResources::namedPaths()
{
    return {styleDark,        searchMachines, htmlAbout,    htmlIndex,    cssBase,
            cssBaseDark,      iconWindow16,   iconWindow32, iconWindow64, iconWindowDark32,
            iconWindowDark64, iconDefault16,  svgFile,      svgFolder,    svgThumb,
            svgFileDark,      svgFolderDark,  svgThumbDark, svgDefault,   svgPlus,
            svgMinus,         svgDefaultDark, svgPlusDark,  svgMinusDark, svgLogo};
}

} // namespace orv
