#ifndef ORV_LUMEX_D2_XIMAGEVIEWER_H
#define ORV_LUMEX_D2_XIMAGEVIEWER_H

#include <orv/lumex/XGrowable.h>
#include <orv/lumex/XSinkImage.h>
#include <orv/lumex/d2/XView2D.h>

#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QSize>

#include <atomic>
#include <memory>
#include <vector>

class QImageReader;

namespace orv {

namespace LW {
class Button;
class Component;
class ContentPanel;
class Label;
} // namespace LW

// One image in a 2-D view: zoom, pan, rotate by 90 degrees, fit, 1:1 and a grid, with an
// on-image control bar (top right) and an information bar (bottom). The image may be set from
// any thread.
class ORV_LUMEX_EXPORT XImageViewer : public XView2D, public XSinkImage
{
public:
    XImageViewer();
    ~XImageViewer() override;

    // growable: expanding in both directions
    XImageViewer* set_args(XGrowable growable);

    bool set_image_file(const QString& path);
    bool set_image_file(const QFileInfo& info);
    void update_image_info();
    QSize get_image_size() const;
    // the image pixel under the cursor, or under a widget point; the rotation is not applied
    QPoint current_image_point() const;
    QPoint image_point_at(const QPoint& widgetPos) const;

    void draw_contents(XPainter& p) override;
    void on_fit();
    void on_reset() override;
    void on_rotate(bool left);
    int rotation() const { return rot; }

    void add_content_panel(LW::ContentPanel* panel);
    LW::ContentPanel* controlBar() const { return control.get(); }
    LW::ContentPanel* infoBar() const { return info.get(); }
    // a button of the control bar by its text, or null
    LW::Button* controlButton(const QString& text) const;
    LW::Label* mouseLabel() const { return labelMouse; }
    LW::Label* infoLabel() const { return labelInfo; }

    // the image sink; a new image may come from any thread
    void setImageSink(QImage image) override;
    void updateProcessingImage() override;
    void deleteImageData() override;

    QString toString() override { return QStringLiteral("XImageViewer"); }

    // reads an image file safely: the declared size is checked first and huge images are
    // decoded scaled down to at most maxPixels pixels; null on failure
    static QImage read_image(const QString& path, bool autoTransform, qint64 maxPixels = defaultMaxPixels);
    static QImage read_image_data(const QByteArray& bytes, bool autoTransform, qint64 maxPixels = defaultMaxPixels);
    static QImage read_image(QImageReader& reader, qint64 maxPixels);
    static constexpr qint64 defaultMaxPixels = qint64(16384) * 16384;

private:
    void create_image_control();
    void create_info_bar();
    LW::Button* make_button(LW::Component* parentPanel, const QString& text);
    template <typename T>
    T* own(T* c)
    {
        parts.emplace_back(c);
        return c;
    }

    LW::Label* labelInfo = nullptr;
    LW::Label* labelMouse = nullptr;
    int rot = 0;

    std::unique_ptr<LW::ContentPanel> info;
    std::unique_ptr<LW::ContentPanel> control;
    std::vector<std::unique_ptr<LW::Component>> parts;
    std::vector<LW::Button*> buttons;

    // the image as last drawn (GUI thread), by sink generation and rotation
    std::atomic<unsigned> generation{0};
    QImage drawn;
    unsigned drawnGeneration = ~0u;
    int drawnRotation = 0;
};

} // namespace orv

#endif
