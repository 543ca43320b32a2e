#ifndef ORV_LUMEX_LWCOMPONENTS_LWLAYOUT_H
#define ORV_LUMEX_LWCOMPONENTS_LWLAYOUT_H

#include <orv/lumex/lumex_export.h>

#include <QSize>

namespace orv {
namespace LW {

class Panel;

// Places the visible children of its owner panel.
class ORV_LUMEX_EXPORT Layout
{
public:
    enum TypeLayout { HORIZONTAL = 0, VERTICAL = 1 };

    Layout() = default;
    Layout(const Layout&) = default;
    Layout& operator=(const Layout&) = default;
    virtual ~Layout();

    virtual QSize prefSize() const = 0;
    // extra: the room added to each component that can grow
    virtual void do_layout(QSize extra) = 0;

    Panel* owner = nullptr;
    // between neighbouring components
    unsigned int distance = 10;

protected:
    // places the children along x (horizontal) or y
    void place(QSize extra, bool horizontal);
    QSize preferred(bool horizontal) const;
};

} // namespace LW
} // namespace orv

#endif
