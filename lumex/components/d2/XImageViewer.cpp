/*
 * Shows an image that can be zoomed, rotated and fitted, with a button panel and an info bar laid
 * over it. A file is decoded by read_image and handed to setImageSink, which stores it in the
 * mutex-guarded sink, raises generation and asks for a repaint. draw_contents then rebuilds its
 * cached copy if generation or rot has changed. Mouse positions are turned back into image
 * coordinates by inverting the view matrix.
 */
#include <orv/lumex/d2/XImageViewer.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/lumex/XPainter.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/lwComponents/LWButton.h>
#include <orv/lumex/lwComponents/LWContentPanel.h>
#include <orv/lumex/lwComponents/LWLabel.h>

#include <QBuffer>
#include <QImageReader>
#include <QSizePolicy>

#include <cmath>

namespace orv {

namespace {

const QColor kButtonBack(222, 222, 222, 120);

} // namespace

XImageViewer::XImageViewer()
{
    create_info_bar();
    create_image_control();
    listenerMouseMove += [this](const XMouseEvent& e) {
        if (labelMouse)
            labelMouse->setText(qt::toString(image_point_at(e.pos())));
    };
}

XImageViewer::~XImageViewer()
{
    // Members are destroyed after this body, so info and control still exist while their
    // registrations are dropped.
    clear_event_dispatcher(false);
}

XImageViewer* XImageViewer::set_args(XGrowable growable)
{
    if (growable == GROWABLE) {
        QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        sp.setHorizontalStretch(1);
        sp.setVerticalStretch(1);
        setSizePolicy(sp);
    }
    return this;
}

// Bounds the decoded size: the dimensions are read before decoding, and a larger image is decoded
// scaled down with its proportions kept. With maxPixels 1000000, a 4000x1000 image has 4000000
// pixels, so f is 0.5 and it is read as 2000x500. The limit applies only if the reader knows the
// size up front and maxPixels is positive.
QImage XImageViewer::read_image(QImageReader& reader, qint64 maxPixels)
{
    const QSize declared = reader.size();
    if (declared.isValid() && maxPixels > 0) {
        // Widened first, because 50000 x 50000 would overflow an int.
        const qint64 pixels = qint64(declared.width()) * declared.height();
        if (pixels > maxPixels) {
            const double f = std::sqrt(double(maxPixels) / double(pixels));
            // qMax keeps a very thin image from being scaled to a side of 0.
            const QSize scaled(qMax(1, int(declared.width() * f)), qMax(1, int(declared.height() * f)));
            logWarning("XImageViewer::read_image, '$' declares $, decoded scaled to $", reader.fileName(),
                       qt::toString(declared), qt::toString(scaled));
            reader.setScaledSize(scaled);
        }
    }
    QImage img = reader.read();
    if (img.isNull())
        logDebug("XImageViewer::read_image, '$': $", reader.fileName(), reader.errorString());
    return img;
}

QImage XImageViewer::read_image(const QString& path, bool autoTransform, qint64 maxPixels)
{
    QImageReader reader(path);
    reader.setAutoTransform(autoTransform);
    return read_image(reader, maxPixels);
}

QImage XImageViewer::read_image_data(const QByteArray& bytes, bool autoTransform, qint64 maxPixels)
{
    // Declared before the reader, which uses it without owning it, so it is destroyed after the
    // reader.
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    reader.setAutoTransform(autoTransform);
    return read_image(reader, maxPixels);
}

bool XImageViewer::set_image_file(const QString& path)
{
    // Passing false ignores an orientation mark in the file and keeps the pixels as stored.
    const QImage img = read_image(path, false);
    if (img.isNull())
        return false;
    labelInfo->setText(QStringLiteral("%1x%2").arg(img.width()).arg(img.height()));
    setImageSink(img);
    return true;
}

bool XImageViewer::set_image_file(const QFileInfo& info)
{
    return set_image_file(info.absoluteFilePath());
}

void XImageViewer::update_image_info()
{
    const QSize s = image_size();
    if (!s.isValid() || s.isEmpty())
        return;
    const QString text = QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
    logDebug("XImageViewer::update_image_info, '$'", text);
    labelInfo->setText(text);
}

QSize XImageViewer::get_image_size() const
{
    return image_size();
}

QPoint XImageViewer::current_image_point() const
{
    return image_point_at(getCurrentMousePos());
}

// Builds the image-to-widget mapping and inverts it. The call made last acts first on a point, so
// y is flipped before the centre is moved to the origin: in a 100x50 image, pixel (0, 0) goes to
// (-50, 25), then matrix applies. Positions beside the image give coordinates outside it; without
// an image or an inverse the result is (0, 0).
QPoint XImageViewer::image_point_at(const QPoint& widgetPos) const
{
    const QSize s = image_size();
    if (!s.isValid())
        return QPoint();
    XMatrix m(matrix);
    m.translate(-(s.width() / 2), s.height() / 2);
    m.scale(1.0, -1.0);
    bool invertible = false;
    const QTransform inv = m.inverted(&invertible);
    if (!invertible)
        return QPoint();
    return inv.map(QPointF(widgetPos)).toPoint();
}

void XImageViewer::draw_contents(XPainter& p)
{
    // Read before the image: if a new image is set between the two calls, it is cached under the
    // older number and simply rebuilt at the next paint.
    const unsigned gen = generation.load();
    if (gen != drawnGeneration || drawnRotation != rot) {
        const QImage img = imageSink();
        // The vertical mirror goes with the flipped y axis that image_point_at also allows for.
        drawn = img.isNull() ? QImage()
                             : img.transformed(QTransform().rotate(rot), Qt::FastTransformation).mirrored(false, true);
        drawnGeneration = gen;
        drawnRotation = rot;
    }
    if (drawn.isNull())
        return;
    // Uses the size after rotation, so a quarter turn that swaps width and height stays centred.
    p.drawImage(QPointF(-drawn.width() / 2.0, -drawn.height() / 2.0), drawn);
}

void XImageViewer::on_fit()
{
    logDebug("XImageViewer::on_fit, visible:$", isVisible() ? "true" : "false");
    on_resize(QSizeF(size()));
    const QSize s = image_size();
    if (s.isValid() && s.width() > 0 && s.height() > 0 && width() > 0 && height() > 0) {
        // Tries the width first and falls back to the height: a 400x400 image in an 800x600 widget
        // gives 2, but 600 is less than 800, so the factor becomes 1.5.
        double factor = double(width()) / s.width();
        if (height() < s.height() * factor)
            factor = double(height()) / s.height();
        matrix.scale(factor, factor);
    }
    update();
}

void XImageViewer::on_reset()
{
    logInfo("XImageViewer::on_reset");
    on_resize(QSizeF(size()));
    rot = 0;
    update();
}

void XImageViewer::on_rotate(bool left)
{
    // The angle is not wrapped: four right turns give 360, which draws like 0 but counts as a
    // change for the cache.
    rot += left ? -90 : 90;
    update();
}

void XImageViewer::add_content_panel(LW::ContentPanel* panel)
{
    add_event_dispatcher(panel);
}

LW::Button* XImageViewer::controlButton(const QString& text) const
{
    for (LW::Button* b : buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void XImageViewer::setImageSink(QImage img)
{
    // The image has to be stored before generation rises; otherwise a paint in between could cache
    // the old image under the new number.
    XSinkImage::setImageSink(std::move(img));
    ++generation;
    updateProcessingImage();
}

void XImageViewer::updateProcessingImage()
{
    XTools::run_update_in_gui_thread(this, 0);
}

void XImageViewer::deleteImageData()
{
    XSinkImage::deleteImageData();
    ++generation;
}

// parentPanel must be an LW::Panel, as the cast does not check it. The button is also listed in
// buttons, where controlButton finds it by its text.
LW::Button* XImageViewer::make_button(LW::Component* parentPanel, const QString& text)
{
    auto* b = own(new LW::Button(text));
    b->setArgs(text, Qt::black, kButtonBack);
    static_cast<LW::Panel*>(parentPanel)->add(b);
    buttons.push_back(b);
    return b;
}

void XImageViewer::create_info_bar()
{
    info.reset(new LW::ContentPanel(this));
    info->setName(QStringLiteral("infoBar"));
    info->setFont(XTools::getMonoFont(14));
    info->setLayoutHorz(0, QMargins(10, 10, 10, 10));
    labelInfo = own(new LW::Label);
    labelInfo->setArgs(QStringLiteral("Info"), Qt::black, kButtonBack);
    labelInfo->setName(QStringLiteral("info"));
    labelInfo->set_can_grow_width(true);
    labelMouse = own(new LW::Label);
    labelMouse->setArgs(QStringLiteral("Mouse"), Qt::black, kButtonBack);
    labelMouse->setName(QStringLiteral("mouse"));
    info->add(labelInfo);
    info->add(labelMouse);
    info->set_visible(false);
    // Spans the owner's width along the bottom edge: in an 800x600 owner, a preferred height of 40
    // gives the offset (0, 560).
    info->resizeHandler = [](LW::ContentPanel* panel, const QSize& owner) {
        const QSize pref = panel->prefSize();
        panel->sizeGiven = QSize(owner.width(), pref.height());
        panel->offset = QPoint(0, owner.height() - pref.height());
    };
    add_event_dispatcher(info.get());
}

void XImageViewer::create_image_control()
{
    control.reset(new LW::ContentPanel(this));
    control->setName(QStringLiteral("control"));
    control->setFont(XTools::getMonoFont(14));
    control->setLayoutVert(10, QMargins(10, 10, 10, 10));
    control->colorBackground = QColor(222, 222, 222, 22);
    control->colorBorder = QColor(0, 0, 0, 100);

    auto makeRow = [this]() {
        auto* row = own(new LW::Panel);
        row->colorBackground = Qt::transparent;
        row->setWBorder(0);
        row->setLayoutHorz(10, QMargins(0, 0, 0, 0));
        control->add(row);
        return row;
    };
    LW::Panel* row1 = makeRow();
    LW::Button* plus = make_button(row1, QStringLiteral("+"));
    LW::Button* minus = make_button(row1, QStringLiteral("-"));
    LW::Panel* row2 = makeRow();
    LW::Button* left = make_button(row2, QString::fromUtf8("\xE2\x86\xB6"));
    LW::Button* right = make_button(row2, QString::fromUtf8("\xE2\x86\xB7"));
    LW::Button* fit = make_button(control.get(), QStringLiteral("fit"));
    fit->set_can_grow_width(true);
    LW::Button* one = make_button(control.get(), QStringLiteral("1:1"));
    LW::Button* btInfo = make_button(control.get(), QStringLiteral("info"));
    btInfo->set_selectable(true);
    LW::Button* btGrid = make_button(control.get(), QStringLiteral("grid"));
    btGrid->set_selectable(true);

    plus->listenerClicked += [this] { on_zoom(true, false); };
    minus->listenerClicked += [this] { on_zoom(false, false); };
    left->listenerClicked += [this] { on_rotate(true); };
    right->listenerClicked += [this] { on_rotate(false); };
    fit->listenerClicked += [this] { on_fit(); };
    one->listenerClicked += [this] { on_reset(); };
    // The button pointer is captured by value, because the local variable is gone when the click
    // comes.
    btInfo->listenerClicked += [this, btInfo] {
        info->set_visible(btInfo->is_selected());
        info->do_layout();
        update();
    };
    btGrid->listenerClicked += [this, btGrid] {
        if (btGrid->is_selected()) {
            logDebug("XImageViewer::create_image_control - GRID");
            set_standard_grid(100, 4000);
        } else {
            set_grid(nullptr);
        }
        update();
    };
    // Keeps the panel in the top right corner: an owner width of 800 and a preferred width of 120
    // put it at x 680.
    control->resizeHandler = [](LW::ContentPanel* panel, const QSize& owner) {
        const QSize pref = panel->prefSize();
        panel->sizeGiven = pref;
        panel->offset = QPoint(owner.width() - pref.width(), 0);
    };
    add_event_dispatcher(control.get());
}

} // namespace orv
