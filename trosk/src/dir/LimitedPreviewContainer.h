#ifndef TROSKAR_LIMITEDPREVIEWCONTAINER_H
#define TROSKAR_LIMITEDPREVIEWCONTAINER_H

#include "AbstractPreviewDir.h"

#include "dir/XContainerPreviews.h"

namespace troskar {

// The preview container inside a directory preview: a folder selected there shows as a simple
// directory report instead of another table.
class LimitedPreviewContainer : public XContainerPreviews
{
public:
    LimitedPreviewContainer();
    ~LimitedPreviewContainer() override;

    // the simple directory preview, made on the first call with the container's text extensions
    AbstractPreviewDir* previewDirectory() override;
    // hands the directory table's hidden-files flag on to the simple directory preview
    void set_hidden_files(bool on);

    AbstractPreviewDir::TextExtensions textExtensions;

private:
    bool hiddenFiles = false;
};

} // namespace troskar

#endif
