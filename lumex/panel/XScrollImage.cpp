/*
 * Paints an image at a variable zoom factor, shifted by the scroll position. The wheel with
 * Control changes the factor, while a resize or the context menu can fit the image to the widget.
 * The scroll pane derives its bar ranges from getRows and getColumns, which depend on the factor,
 * so zoom and resetView tell the pane after changing it.
 */
#include <orv/lumex/panel/XScrollImage.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XAtomic.h>
#include <orv/lumex/event/XMouseEvent.h>
#include <orv/lumex/panel/XScrollPane.h>
#include <orv/lumex/XTools.h>

#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace orv {

namespace {

XAtomic<bool> g_debug(false);

} // namespace

bool XScrollImage::isDebug()
{
    return g_debug;
}

void XScrollImage::setDebug(bool on)
{
    g_debug = on;
}

XScrollImage::XScrollImage()
{
    listenerWheel += [this](const XWheelEvent& e) {
        if (e.isControl())
            zoom(e.delta() > 0);
    };
    listenerMousePressRight += [this](const XMouseEvent& e) { onContextMenu(e); };
    listenerSize += [this](const QSize&) { onResize(); };
}

// Each step multiplies or divides by 1.2, so 1.0 becomes 1.2 and one step back returns to about
// 1.0. The result is kept between ZOOM_MIN and ZOOM_MAX.
float XScrollImage::zoom(bool in)
{
    double z = in ? double(factor) * 1.2 : double(factor) / 1.2;
    factor = float(z);
    if (factor > ZOOM_MAX)
        factor = ZOOM_MAX;
    if (factor < ZOOM_MIN)
        factor = ZOOM_MIN;
    if (isDebug())
        logDebug("XScrollImage::XScrollImage, zoom:$", double(factor));
    update();
    if (scrollPane)
        scrollPane->updateScrollDimension();
    return factor;
}

void XScrollImage::resetView()
{
    if (!scrollPane)
        ORV_FATAL_NULL("scrollPane == NULL");
    factor = 1.0f;
    scrollPane->updateScrollDimension();
    scrollPane->scrollToPos(0, 0);
}

void XScrollImage::onFitInFrame()
{
    logDebug("");
    logDebug("XScrollImage::onFitInFrame");
    if (!hasValidImage())
        return;
    resetView();
    const QSize scaled = image.size().scaled(size(), Qt::KeepAspectRatio);
    // An image of 400 by 200 in a widget of 200 by 200 scales to 200 by 100, which gives a factor
    // of 0.5.
    factor = float(scaled.width()) / float(image.width());
}

void XScrollImage::onResize()
{
    logDebug("XScrollImage::onResize");
    onFitInFrame();
}

void XScrollImage::onContextMenu(const XMouseEvent& e)
{
    // popup() returns at once, so the menu lives on the heap and deletes itself on closing. The
    // widget may be gone before an action's timer ends, hence the QPointer.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<XScrollImage> self(this);
    menu->addAction(xt(QStringLiteral("reset view")), this, [self] {
        QTimer::singleShot(200, self.data(), [self] {
            if (self)
                self->resetView();
        });
    });
    menu->addAction(xt(QStringLiteral("fit in view")), this, [self] {
        QTimer::singleShot(200, self.data(), [self] {
            if (self)
                self->onFitInFrame();
        });
    });
    menu->popup(e.posGlobal());
}

void XScrollImage::updateScrollDimension()
{
    if (scrollPane)
        scrollPane->updateScrollDimension();
}

// Counts the scaled pixel rows that do not fit: an image 1000 high at factor 1.2 in a widget 700
// high gives 500.
int XScrollImage::getRows() const
{
    if (!scrollPane)
        ORV_FATAL_NULL("scrollPane == NULL");
    const int rows = int(std::trunc(float(image.height()) * factor - float(height())));
    logDebug("XScrollImage::getRows, rows:$, img.height:$, height:$, zoom:$", rows, image.height(), height(),
             double(factor));
    return rows;
}

int XScrollImage::getColumns() const
{
    if (!scrollPane)
        ORV_FATAL_NULL("scrollPane == NULL");
    const int cols = int(std::trunc(float(image.width()) * factor - float(width())));
    logDebug("XScrollImage::getColumns, columns:$, img.width:$, width:$, zoom:$", cols, image.width(), width(),
             double(factor));
    return cols;
}

void XScrollImage::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), Qt::black);
    // Scroll positions count scaled pixels, so the shift comes before the scaling. In the other
    // order, position 100 at factor 2 would move the image by 200.
    p.translate(-getPosH(), -getPosV());
    p.scale(double(factor), double(factor));
    p.drawImage(0, 0, image);
}

} // namespace orv
