#ifndef TROSKAR_GUI_XCONTAINERPREVIEWS_H
#define TROSKAR_GUI_XCONTAINERPREVIEWS_H

// the preview container lives with the previews it makes, in dir/
#include "dir/XContainerPreviews.h"

#endif
