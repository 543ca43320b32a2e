#ifndef ORV_LUMEX_XTHUMB_SVG_H
#define ORV_LUMEX_XTHUMB_SVG_H

#include <orv/lumex/XThumbObject.h>

#include <QImage>
#include <QMutex>

#include <memory>

class QSvgRenderer;

namespace orv {

// An SVG drawing rendered into the tile less the margins. The renderer is loaded on the worker and
// used under a lock, since the worker paints the cache tile while the GUI thread may paint the widget.
class ORV_LUMEX_EXPORT XThumb_SVG : public XThumbObject
{
public:
    XThumb_SVG(const QString& path, const QSize& size);
    ~XThumb_SVG() override;

    bool load() override;
    void draw(XPainter& painter, QRect rect) override;
    bool can_be_cached() const override { return true; }

    // renders the SVG file into an image of size (transparent where the drawing is); null on failure
    static QImage render_file(const QString& path, const QSize& size);

private:
    mutable QMutex m_mutex;
    std::unique_ptr<QSvgRenderer> m_renderer;
};

} // namespace orv

#endif
