/*
 * Scrolls a drawn child by bar position. Pane and child know each other: the pane asks the child
 * for its scroll steps, and the child reads the bars back through its scrollPane pointer when it
 * paints. A change in the child's extent therefore has to be followed by an update of the scroll
 * dimension.
 */
#ifndef ORV_LUMEX_PANEL_XSCROLLPANE_H
#define ORV_LUMEX_PANEL_XSCROLLPANE_H

#include <orv/lumex/XPanel.h>
#include <orv/lumex/lumex_export.h>

#include <QString>

class QScrollBar;

namespace orv {

class BasicScrollChild;
class XLabel;

// An unscoped enum converts to int, so scrollToPosV(SCROLL_BOTTOM) compiles too but asks for
// position 1; pass these values to scrollToPos() instead.
enum SCROLL_POS { SCROLL_TOP = 0, SCROLL_BOTTOM = 1, SCROLL_BOTTOM_HALF_PAGE = 2, SCROLL_BOTTOM_PAGE = 3 };

// One drawn child beside a vertical scroll bar and above a horizontal one; the child paints
// only what the bar positions show.
class ORV_LUMEX_EXPORT XScrollPane : public XPanel
{
public:
    explicit XScrollPane(BasicScrollChild* child);
    ~XScrollPane() override;

    // The vertical maximum is the child's getRows() - 1, so 50 rows give 49.
    virtual void updateScrollDimension();

    int getPosH() const;
    int getPosV() const;
    void scrollToPosV(int v);
    void scrollToPosH(int h);
    void scrollToPos(int h, int v);
    void scrollToPos(SCROLL_POS pos);
    void scrollRelative(int n);
    int scroll_page_step_v(int) const;
    void set_scroll_page_step_v(int step);
    void showScrollBarVertical(bool on);
    void showScrollBarHorizontal(bool on);
    bool isScrollBarVerticalVisible() const;
    bool isScrollBarHorizontalVisible() const;
    bool isCheckScrollBarVisibilty() const { return checkVisibility; }
    void setCheckScrollBarVisibilty(bool on) { checkVisibility = on; }

    QScrollBar* scrollBarV() const { return barV; }
    QScrollBar* scrollBarH() const { return barH; }
    BasicScrollChild* child() const { return scrollChild; }

    static bool isDebug();
    static void setDebug(bool on);

    QString toString() override { return QStringLiteral("XScrollPane"); }

private:
    void setupScrollChild(BasicScrollChild* child);

    QScrollBar* barV = nullptr;
    QScrollBar* barH = nullptr;
    XLabel* corner = nullptr;
    XPanel* row1 = nullptr;
    XPanel* row2 = nullptr;
    bool checkVisibility = false;
    BasicScrollChild* scrollChild = nullptr;
};

} // namespace orv

#endif
