/*
 * Shows an image from a file, a memory block or a QImage in the XImageViewer held by
 * private_PreviewImage. ini() has to run first, because open_file() and the transformation methods
 * need the viewer. A file is fitted to the frame as soon as it is loaded, whereas set_mem_file()
 * and set_image() just hand over the picture. Each change of fit is followed by
 * updateProcessingImage().
 */
#include <orv/lumex/PreviewImage.h>

#include "impl/PreviewImage_p.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/XMemFile.h>
#include <orv/XPrint.h>
#include <orv/lumex/d2/XImageViewer.h>

namespace orv {

PreviewImage::PreviewImage() : d(std::make_unique<private_PreviewImage>())
{
    for (const char* ext : {"jpg", "jpeg", "png", "gif", "svg", "bmp", "pgm", "ppm", "xbm", "xpm", "ico"})
        extensions.insert(QString::fromLatin1(ext));
}

PreviewImage::~PreviewImage()
{
    if (is_debug())
        logDebug("PreviewImage::~PreviewImage");
}

void PreviewImage::from_node(XNode* node)
{
    d->node = node;
}

QWidget* PreviewImage::widget_preview()
{
    return d->top.data();
}

void PreviewImage::ini()
{
    if (!d->ini())
        return;
    // Attached after d->ini() has succeeded, since the viewer must exist by then.
    d->viewImage->listenerMouseDoubleClick += [this](const XMouseEvent&) {
        logDebug("PreviewImage::ini - img 2 click");
        listenerDoubleClick.fire(static_cast<const Preview*>(this));
    };
}

bool PreviewImage::open_file(const QFileInfo& info)
{
    if (is_debug())
        logDebug("PreviewImage::open_file, <<<$>>>", info.absoluteFilePath());
    if (!d->load_image(info.absoluteFilePath()))
        return false;
    logInfo("PreviewImage::open_file,***************");
    transformation_fit_in_frame();
    return true;
}

QFileInfo PreviewImage::file_info() const
{
    return QFileInfo(d->path);
}

bool PreviewImage::set_mem_file(const XMemFile& mem)
{
    const bool usable = !mem.isEmpty() && !mem.isError();
    logDebug("PreviewImage::Impl::set_mem_file, mem:$", usable ? 1 : 0);
    // Unusable data gives a null QImage, whose width and height are 0, so the check below rejects
    // it.
    const QImage img =
        usable ? XImageViewer::read_image_data(QByteArray(mem.mem(), int(mem.length())), true) : QImage();
    if (img.width() >= 1 && img.height() >= 1)
        d->show_image(img);
    else
        logDebug("PreviewImage::Impl::set_mem_file, img is NOT valid !");
    // True even when no image came out; show_image() is then not called.
    return true;
}

QString PreviewImage::toString() const
{
    return xprintF("$: can handle '$' ", name(), file_extentions_as_string());
}

void PreviewImage::close_preview()
{
    // Closing without a viewer is allowed and does nothing.
    if (!d->viewImage)
        return;
    d->viewImage->deleteImageData();
    d->viewImage->update();
}

void PreviewImage::post_first_time_visibilty_action()
{
    logDebug("PreviewImage::post_first_time_visibilty_action");
    transformation_fit_best();
}

void PreviewImage::set_image(const QImage& img)
{
    d->show_image(img);
}

XImageViewer* PreviewImage::img_view() const
{
    // Unlike in close_preview(), a missing viewer is a fatal error here, and so in the
    // transformation methods.
    if (!d->viewImage)
        ORV_FATAL_NULL("viewImage == NULL");
    return d->viewImage.data();
}

void PreviewImage::transformation_fit_in_frame()
{
    XImageViewer* v = img_view();
    v->on_fit();
    v->updateProcessingImage();
}

void PreviewImage::transformation_reset()
{
    XImageViewer* v = img_view();
    v->on_reset();
    v->updateProcessingImage();
}

void PreviewImage::transformation_fit_best()
{
    const QSize sz = current_size();
    const QSize img = img_view()->get_image_size();
    logInfo("PreviewImage::transformation_fit_best, sz:$, szImage:$", qt::toString(sz), qt::toString(img));
    // Both sides must fit: in an 800x600 area a 640x480 image is reset, while a 1024x500 one is
    // fitted to the frame because of its width.
    if (sz.width() >= img.width() && sz.height() >= img.height())
        transformation_reset();
    else
        transformation_fit_in_frame();
}

} // namespace orv
