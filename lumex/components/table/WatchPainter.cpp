#include <orv/lumex/table/WatchPainter.h>

#include <QPainter>

namespace orv {

WatchPainter::~WatchPainter()
{
    if (painter)
        painter->restore();
}

} // namespace orv
