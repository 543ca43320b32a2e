#pragma once

namespace troskar {

// Loads the program's resource files (":/tro/..."); safe to call more than once.
void initResources();

} // namespace troskar
