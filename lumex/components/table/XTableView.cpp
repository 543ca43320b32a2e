/*
 * Gives the table view base an out-of-line constructor and destructor, both defaulted.
 */
#include <orv/lumex/table/XTableView.h>

namespace orv {

XTableView::XTableView() = default;

XTableView::~XTableView() = default;

} // namespace orv
