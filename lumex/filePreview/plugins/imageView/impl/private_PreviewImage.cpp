/*
 * Builds a viewer widget and fills it with an image read from disk. ini must come first, since it
 * creates the viewer that show_image draws into. load_image remembers the path, rejects missing,
 * unreadable or empty files, and passes a good image on to show_image.
 */
#include "PreviewImage_p.h"

#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/lumex/d2/XImageViewer.h>

#include <QFileInfo>
#include <QPalette>
#include <QVBoxLayout>

namespace orv {

private_PreviewImage::~private_PreviewImage()
{
    // The top widget may already be gone with a Qt parent; the QPointer is then null and deleting
    // null does nothing.
    delete top.data();
}

bool private_PreviewImage::ini()
{
    if (initialized) {
        logError("PreviewImage::Impl::ini - already initialized");
        return false;
    }
    initialized = true;
    top = new QWidget;
    top->setObjectName(QStringLiteral("PreviewImage"));
    top->setAutoFillBackground(true);
    QPalette pal = top->palette();
    pal.setColor(QPalette::Window, Qt::green);
    top->setPalette(pal);
    auto* lay = new QVBoxLayout(top);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    viewImage = new XImageViewer;
    viewImage->set_args(GROWABLE);
    lay->addWidget(viewImage, 1);
    return true;
}

bool private_PreviewImage::load_image(const QString& p)
{
    // The path is stored before the checks, so after a failed load it names the rejected file
    // while the viewer keeps its earlier image.
    path = p;
    const QFileInfo fi(p);
    if (!fi.exists() || !fi.isFile()) {
        logDebug("private_PreviewImage::load_image, file <<<$>>> does not exist!", p);
        return false;
    }
    const QImage img = XImageViewer::read_image(p, true);
    if (img.isNull()) {
        logDebug("private_PreviewImage::load_image, image isNull, file <<<$>>> not valid !", p);
        return false;
    }
    if (img.width() < 1 || img.height() < 1) {
        logDebug("private_PreviewImage::load_image, image file <<<$>>> not valid !", p);
        return false;
    }
    show_image(img);
    logDebug("PreviewImage::Impl::open_file, loaded !");
    return true;
}

void private_PreviewImage::show_image(const QImage& img)
{
    if (!viewImage)
        return;
    viewImage->setImageSink(img);
    viewImage->update_image_info();
    viewImage->updateProcessingImage();
}

} // namespace orv
