#ifndef ORV_LUMEX_TABLE_WATCHPAINTER_H
#define ORV_LUMEX_TABLE_WATCHPAINTER_H

#include <orv/lumex/lumex_export.h>

class QPainter;

namespace orv {

// Restores a painter when it goes out of scope; the caller saved it before.
class ORV_LUMEX_EXPORT WatchPainter
{
public:
    explicit WatchPainter(QPainter* p) : painter(p) {}
    WatchPainter(const WatchPainter&) = delete;
    WatchPainter& operator=(const WatchPainter&) = delete;
    virtual ~WatchPainter();

private:
    QPainter* painter;
};

} // namespace orv

#endif
