/*
 * Keeps one image and a zoom factor and presents them as the drawn child of a scroll pane, which
 * learns the scrollable extent through the row and column counts.
 */
#ifndef ORV_LUMEX_PANEL_XSCROLLIMAGE_H
#define ORV_LUMEX_PANEL_XSCROLLIMAGE_H

#include <orv/lumex/panel/BasicScrollChild.h>

#include <QImage>

namespace orv {

class XMouseEvent;

// An image in a scroll pane, with zoom (Control + wheel), fit and a small context menu.
class ORV_LUMEX_EXPORT XScrollImage : public BasicScrollChild
{
public:
    static constexpr float ZOOM_MIN = 0.05f;
    static constexpr float ZOOM_MAX = 20.0f;

    XScrollImage();

    // Only stores the image; the zoom factor stays, and neither scroll range nor display is
    // refreshed here.
    void setImage(const QImage& img) { image = img; }
    bool hasValidImage() const { return image.width() >= 1 && image.height() >= 1; }
    float zoom() const { return factor; }
    // Stores the value unclamped, so the caller keeps it between ZOOM_MIN and ZOOM_MAX.
    void setZoom(float z) { factor = z; }
    float zoom(bool in);
    void resetView();
    void onFitInFrame();
    void onResize();
    void onContextMenu(const XMouseEvent& e);
    void updateScrollDimension();

    int getRows() const override;
    int getColumns() const override;

    static bool isDebug();
    static void setDebug(bool on);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage image;
    float factor = 1.0f;
};

} // namespace orv

#endif
