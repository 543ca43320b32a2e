/*
 * Plugs image display into the Preview interface, so a container can pick it by category bit and
 * open a file, a memory block or a ready QImage through one object.
 */
#ifndef ORV_LUMEX_PREVIEWIMAGE_H
#define ORV_LUMEX_PREVIEWIMAGE_H

#include <orv/lumex/Preview.h>

#include <QImage>

#include <memory>

namespace orv {

class XImageViewer;
class private_PreviewImage;

// Image files on the image viewer: fitted into the frame, or 1:1 on first showing when the
// image fits.
class ORV_LUMEX_EXPORT PreviewImage : public Preview
{
public:
    PreviewImage();
    // Defined out of line because private_PreviewImage is incomplete here and unique_ptr needs the
    // full type to delete it.
    ~PreviewImage() override;

    void from_node(XNode* node) override;
    QWidget* widget_preview() override;
    void post_first_time_visibilty_action() override;
    // Only bit 16 is set, so is_image() is true while is_text() and is_hex() are false.
    unsigned int get_category() const override { return CATEGORY_IMAGE; }
    void ini() override;
    // Ignores the colour, so a caller that sets one on every preview changes nothing here.
    void set_background_color(QColor) override {}
    bool open_file(const QFileInfo& info) override;
    QFileInfo file_info() const override;
    bool set_mem_file(const XMemFile& mem) override;
    QString type() const override { return QStringLiteral("PreviewImage"); }
    QString name() const override { return QStringLiteral("Image"); }
    QString author() const override { return QStringLiteral("wyd"); }
    QString toString() const override;
    void close_preview() override;

    void set_image(const QImage& img);
    XImageViewer* img_view() const;
    void transformation_fit_in_frame();
    void transformation_reset();
    void transformation_fit_best();

private:
    std::unique_ptr<private_PreviewImage> d;
};

} // namespace orv

#endif
