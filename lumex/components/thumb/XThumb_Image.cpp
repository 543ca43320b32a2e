/*
 * Decodes a picture file to fit a tile and draws the result. load() has decode_scaled fill local
 * variables and stores them before it changes the state, which painting checks first.
 * decode_scaled works on its arguments alone, so the cached variant can use it for its own
 * fallback.
 */
#include <orv/lumex/XThumb_Image.h>

#include <orv/Log.h>
#include <orv/lumex/XPainter.h>

#include <QImageIOHandler>
#include <QImageReader>

namespace orv {

namespace {

// No picture is decoded into more pixels than this (256 MB at 32 bits a pixel).
constexpr qint64 kMaxDecodePixels = qint64(1) << 26;

qint64 area(const QSize& s)
{
    // Widened before multiplying: 50000 x 50000 is 2.5 billion, too much for a 32-bit int.
    return qint64(s.width()) * qint64(s.height());
}

} // namespace

XThumb_Image::XThumb_Image(const QString& path, const QSize& size) : XThumbObject(path, size) {}

XThumb_Image::~XThumb_Image() = default;

void XThumb_Image::reset()
{
    XThumbObject::reset();
}

bool XThumb_Image::load()
{
    set_atomic_state(STATE_LOADING);
    QImage img;
    QSize full;
    if (!decode_scaled(path(), size(), img, full)) {
        logWarning("XThumb_Image::load, problems with '$'", path());
        set_atomic_state(STATE_ERROR);
        return false;
    }
    m_image = img;
    m_sizeFull = full;
    // Set after the picture and its size, because READY allows the GUI thread to draw them.
    set_atomic_state(STATE_READY);
    return true;
}

void XThumb_Image::draw(XPainter& painter, QRect)
{
    // Drawn unscaled from the top left corner: a 4000x3000 picture in a 100x100 tile is 100x75,
    // with background below it.
    if (!m_image.isNull())
        painter.drawImage(0, 0, m_image);
}

QSize XThumb_Image::get_real_size()
{
    return m_sizeFull;
}

bool XThumb_Image::decode_scaled(const QString& path, const QSize& box, QImage& image, QSize& full)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // This is the stored size, before any rotation; it is invalid when the format cannot tell it
    // without decoding.
    QSize declared = reader.size();
    if (declared.isValid()) {
        // A picture stored as 4000x3000 with a quarter turn is reported as 3000x4000.
        const bool rotated = reader.transformation() & QImageIOHandler::TransformationRotate90;
        full = rotated ? declared.transposed() : declared;
        const QByteArray format = reader.format();
        const bool jpeg = format == "jpeg" || format == "jpg";
        // the box in the orientation of the stored pixels
        const QSize storedBox = rotated ? box.transposed() : box;
        // For that picture and a 100x200 box, the stored box is 200x100 and the target 133x100,
        // which becomes 100x133 once rotated.
        const QSize target = declared.scaled(storedBox, Qt::KeepAspectRatio);
        const bool scaledDecode = jpeg && target.isValid() && target.width() < declared.width();
        // the JPEG reader decodes down to an eighth a side; the others decode fully first
        const qint64 decodeArea = scaledDecode ? qMax(area(target), area(declared) / 64) : area(declared);
        if (decodeArea > kMaxDecodePixels) {
            logWarning("XThumb_Image::decode_scaled, refused '$' of $x$ pixels", path, declared.width(),
                       declared.height());
            return false;
        }
        if (scaledDecode)
            reader.setScaledSize(target);
    }
    QImage img = reader.read();
    if (img.isNull())
        return false;
    // read() has already applied the rotation, so this size needs no transposing.
    if (!declared.isValid())
        full = img.size();
    // Skipped when the decoder already hit the fitting size. Pictures smaller than the box are
    // enlarged here.
    if (box.isValid() && img.size() != img.size().scaled(box, Qt::KeepAspectRatio))
        img = img.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation);
    image = img;
    return true;
}

} // namespace orv
