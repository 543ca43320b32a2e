#include "LimitedPreviewContainer.h"

#include "PreviewDirSimple.h"

#include <orv/lumex/inline/XPanel_inline.h>

namespace troskar {

LimitedPreviewContainer::LimitedPreviewContainer() = default;

LimitedPreviewContainer::~LimitedPreviewContainer() = default;

AbstractPreviewDir* LimitedPreviewContainer::previewDirectory()
{
    if (!prevDir) {
        auto* simple = new PreviewDirSimple();
        prevDir = simple;
        simple->ini();
        simple->set_text_file_extensions(textExtensions);
        add(simple->widget_preview(), true);
    }
    return prevDir;
}

} // namespace troskar
