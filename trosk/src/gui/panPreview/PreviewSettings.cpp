#include "PreviewSettings.h"

namespace troskar {

PreviewSettings PreviewSettings::current()
{
    // the record's defaults; read from the configuration record once it is part of the program
    return PreviewSettings();
}

} // namespace troskar
