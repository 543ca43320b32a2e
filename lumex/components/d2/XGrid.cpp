#include <orv/lumex/d2/XGrid.h>

namespace orv {

XGrid::~XGrid() = default;

} // namespace orv
