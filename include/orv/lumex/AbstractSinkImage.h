#ifndef ORV_LUMEX_ABSTRACTSINKIMAGE_H
#define ORV_LUMEX_ABSTRACTSINKIMAGE_H

#include <orv/lumex/lumex_export.h>

#include <QImage>

namespace orv {

// Receiver of images from a producer.
class ORV_LUMEX_EXPORT AbstractSinkImage
{
public:
    AbstractSinkImage() = default;
    AbstractSinkImage(const AbstractSinkImage&) = default;
    AbstractSinkImage& operator=(const AbstractSinkImage&) = default;
    virtual ~AbstractSinkImage();

    virtual void setImageSink(QImage img) = 0;
    // hook for subclasses that process a new image
    virtual void updateProcessingImage();
};

} // namespace orv

#endif
