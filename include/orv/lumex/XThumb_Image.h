#ifndef ORV_LUMEX_XTHUMB_IMAGE_H
#define ORV_LUMEX_XTHUMB_IMAGE_H

#include <orv/lumex/XThumbObject.h>

#include <QImage>

namespace orv {

// A raster picture decoded and scaled down into the thumbnail size.
class ORV_LUMEX_EXPORT XThumb_Image : public XThumbObject
{
public:
    XThumb_Image(const QString& path, const QSize& size);
    ~XThumb_Image() override;

    void reset() override;
    bool load() override;
    void draw(XPainter& painter, QRect rect) override;
    QSize get_real_size() override;
    bool can_be_cached() const override { return true; }

    QImage image() const { return m_image; }

    // Decodes the file scaled into box (aspect kept, orientation applied); full is the picture's
    // own size. A JPEG is decoded at a reduced scale; pictures of absurd size are refused.
    static bool decode_scaled(const QString& path, const QSize& box, QImage& image, QSize& full);

protected:
    QImage m_image;
    QSize m_sizeFull;
};

} // namespace orv

#endif
