#ifndef ORV_LUMEX_XSINKIMAGE_H
#define ORV_LUMEX_XSINKIMAGE_H

#include <orv/lumex/AbstractSinkImage.h>
#include <orv/lumex/lumex_export.h>

#include <QImage>
#include <QMutex>
#include <QSize>

namespace orv {

// Thread-safe holder of one image: fed by a producer on any thread, read as copies.
class ORV_LUMEX_EXPORT XSinkImage : public AbstractSinkImage
{
public:
    XSinkImage() = default;
    XSinkImage(const XSinkImage&) = delete;
    XSinkImage& operator=(const XSinkImage&) = delete;
    ~XSinkImage() override;

    void setImageSink(QImage img) override;
    // a copy sharing the data (Qt detaches on write)
    virtual QImage imageSink() const;
    // a deep copy that stays valid while the producer goes on
    virtual QImage imageCopy() const;
    // invalid for a null image
    virtual QSize image_size() const;
    // replaces the image by the small placeholder of the library's resources
    virtual void deleteImageData();

private:
    mutable QMutex mutexImage;
    QImage imgSink;
};

} // namespace orv

#endif
