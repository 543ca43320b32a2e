/*
 * Draws an SVG file through a renderer that is replaced as a whole on each load. load() parses in
 * the calling thread and swaps the result in under the mutex, and draw() renders inside the
 * margins under the same mutex. render_file shares none of this: it turns a file into an image
 * with its own renderer.
 */
#include <orv/lumex/XThumb_SVG.h>

#include <orv/Log.h>
#include <orv/lumex/XPainter.h>

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>

namespace orv {

// Starts with an empty renderer, so drawing before load() finds an object but paints nothing.
XThumb_SVG::XThumb_SVG(const QString& path, const QSize& size)
    : XThumbObject(path, size), m_renderer(std::make_unique<QSvgRenderer>())
{}

XThumb_SVG::~XThumb_SVG() = default;

bool XThumb_SVG::load()
{
    set_atomic_state(STATE_LOADING);
    {
        QMutexLocker lock(&m_mutex);
        if (!m_renderer) {
            // Unlocked first, so logging and the state change do not hold up painting.
            lock.unlock();
            logError("XThumb_SVG::load, svgRenderer == nullptr");
            set_atomic_state(STATE_ERROR);
            return false;
        }
    }
    // loaded in this thread, then handed to the GUI thread, which paints with it (an animated
    // drawing starts a timer that must live there)
    auto fresh = std::make_unique<QSvgRenderer>();
    const bool ok = fresh->load(path());
    QCoreApplication* app = QCoreApplication::instance();
    // Qt lets an object be moved only from the thread it lives in, so this happens here in the
    // loading thread, before the swap.
    if (app && fresh->thread() != app->thread())
        fresh->moveToThread(app->thread());
    {
        QMutexLocker lock(&m_mutex);
        // The lock covers the exchange alone, so painting never waits for the parsing.
        std::swap(m_renderer, fresh);
    }
    set_atomic_state(ok ? STATE_READY : STATE_ERROR);
    return ok;
}

void XThumb_SVG::draw(XPainter& painter, QRect rect)
{
    const QMargins m = getMargins();
    // Margins of 12 turn a 127x127 rectangle at 0,0 into 103x103 at 12,12.
    const QRect inner = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    QMutexLocker lock(&m_mutex);
    if (!m_renderer) {
        lock.unlock();
        logError("XThumb_SVG::draw, svgRenderer ?");
        painter.fillRect(rect, Qt::red);
        return;
    }
    m_renderer->render(&painter, inner);
}

QImage XThumb_SVG::render_file(const QString& path, const QSize& size)
{
    if (!size.isValid() || size.isEmpty())
        return QImage();
    QSvgRenderer renderer;
    if (!renderer.load(path))
        return QImage();
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new image holds undefined pixels; parts the drawing leaves out must be transparent for the
    // tile's background to show.
    img.fill(Qt::transparent);
    QPainter p(&img);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return img;
}

} // namespace orv
