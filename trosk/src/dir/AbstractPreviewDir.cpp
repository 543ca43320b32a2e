/*
 * Gives folder previews defaults for optional features: hidden files count as off, there is no
 * context, and deep info does nothing.
 */
#include "AbstractPreviewDir.h"

namespace troskar {

AbstractPreviewDir::AbstractPreviewDir() = default;

AbstractPreviewDir::~AbstractPreviewDir() = default;

void AbstractPreviewDir::set_hidden_files(bool) {}

bool AbstractPreviewDir::is_hidden_files() const
{
    return false;
}

ContextPreviews* AbstractPreviewDir::contextPreviews()
{
    return nullptr;
}

void AbstractPreviewDir::onDeepInfo() {}

} // namespace troskar
