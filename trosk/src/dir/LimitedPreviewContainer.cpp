/*
 * Hands out one simple directory preview, made when it is first asked for, and remembers the
 * hidden-files flag until then.
 */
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
        // ini() makes the panel that widget_preview() returns below, so it must come before add().
        simple->ini();
        simple->set_text_file_extensions(textExtensions);
        simple->set_hidden_files(hiddenFiles);
        add(simple->widget_preview(), true);
    }
    return prevDir;
}

void LimitedPreviewContainer::set_hidden_files(bool on)
{
    hiddenFiles = on;
    if (prevDir)
        prevDir->set_hidden_files(on);
}

} // namespace troskar
