/*
 * Holds the state of an image preview: ini creates the widgets once, load_image reads and checks a
 * file, and show_image hands the picture to the viewer.
 */
#ifndef ORV_LUMEX_FILEPREVIEW_PREVIEWIMAGE_P_H
#define ORV_LUMEX_FILEPREVIEW_PREVIEWIMAGE_P_H

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace orv {

class XImageViewer;
class XNode;

// The widgets behind the image preview.
class private_PreviewImage
{
public:
    ~private_PreviewImage();

    bool ini();
    bool load_image(const QString& path);
    void show_image(const QImage& img);

    QPointer<QWidget> top;
    QPointer<XImageViewer> viewImage;
    QString path;
    XNode* node = nullptr;
    bool initialized = false;
};

} // namespace orv

#endif
