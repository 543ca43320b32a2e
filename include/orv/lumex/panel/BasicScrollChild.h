#ifndef ORV_LUMEX_PANEL_BASICSCROLLCHILD_H
#define ORV_LUMEX_PANEL_BASICSCROLLCHILD_H

#include <orv/lumex/d2/XWidget2D.h>

namespace orv {

class XScrollPane;

// A drawn component scrolled by an XScrollPane: it tells the pane its scroll steps and reads
// the bar positions when it paints.
class ORV_LUMEX_EXPORT BasicScrollChild : public XWidget2D
{
public:
    BasicScrollChild() = default;

    // vertical scroll steps; the vertical bar's maximum is getRows() - 1
    virtual int getRows() const = 0;
    virtual int getColumns() const = 0;
    virtual unsigned getLinesPerClientRect() const { return 1; }
    virtual XScrollPane* getScrollPane() { return scrollPane; }
    virtual int getPosH() const;
    virtual int getPosV() const;

    XScrollPane* scrollPane = nullptr;
};

} // namespace orv

#endif
