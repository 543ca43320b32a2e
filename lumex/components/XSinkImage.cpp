/*
 * Keeps one image behind a mutex, so that one thread can set it while another reads it.
 */
#include <orv/lumex/XSinkImage.h>

#include <orv/Log.h>

#include <QMutexLocker>

namespace orv {

AbstractSinkImage::~AbstractSinkImage() = default;

void AbstractSinkImage::updateProcessingImage() {}

XSinkImage::~XSinkImage() = default;

void XSinkImage::setImageSink(QImage img)
{
    QMutexLocker lock(&mutexImage);
    imgSink = std::move(img);
}

QImage XSinkImage::imageSink() const
{
    QMutexLocker lock(&mutexImage);
    return imgSink;
}

// A null QRect makes copy() duplicate the whole image, so the result shares no pixels with the
// sink, unlike imageSink().
QImage XSinkImage::imageCopy() const
{
    QMutexLocker lock(&mutexImage);
    return imgSink.copy(QRect());
}

QSize XSinkImage::image_size() const
{
    QMutexLocker lock(&mutexImage);
    // QSize() is -1x-1 and fails isValid(), while a null image's own size, 0x0, would pass.
    return imgSink.isNull() ? QSize() : imgSink.size();
}

void XSinkImage::deleteImageData()
{
    QMutexLocker lock(&mutexImage);
    logDebug("XSinkImage::deleteImageData");
    imgSink = QImage(QStringLiteral(":/res/pictures/color-palette-20x10.png"));
    logDebug("XSinkImage::deleteImageData, set to new image now....");
}

} // namespace orv
