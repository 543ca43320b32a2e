/*
 * Helpers for working on live Qt widgets: geometry on the screen, simulated mouse input, loading
 * of pictures and icons, exchange of widgets in layouts, delayed repaints and file drags. Many
 * methods treat a null widget or layout as fatal and use the pointer right after that check, while
 * a few log an error and return. Work that is delayed, or that follows a run of the event loop,
 * holds the widget in a QPointer, because it may be destroyed in between. Picture loaders report
 * failure through a null result, so callers test isNull().
 */
#include <orv/lumex/XTools.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XMemFile.h>
#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/SplitLayout.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XSplitter.h>
#include <orv/lumex/Orvane.h>

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QCursor>
#include <QDrag>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QScreen>
#include <QFontMetrics>
#include <QFrame>
#include <QKeySequence>
#include <QLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <climits>

namespace orv {

namespace {

// The point (0,0) stands for "no position given" and is replaced by the centre, so the top left
// pixel itself cannot be asked for. In a 100 by 50 widget it becomes (49,24).
QPoint centreRule(const QWidget* w, QPoint pos)
{
    return pos.isNull() ? w->rect().center() : pos;
}

// Common path of the simulated mouse events. The position is in widget coordinates, and the global
// position is derived from it so that the two agree.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    const QPoint local = centreRule(w, pos);
    QMouseEvent event(type, local, w->mapToGlobal(local), button, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers before it returns and does not take ownership, which is why the event can
    // live on the stack. postEvent would need one on the heap.
    QCoreApplication::sendEvent(w, &event);
}

// QColor::name() leaves out alpha and would turn transparent into "#000000", so that color is
// given by its keyword.
QString styleColorName(const QColor& c)
{
    return c == QColor(Qt::transparent) ? QStringLiteral("transparent") : c.name();
}

} // namespace

// Gives a null rectangle for a hidden widget, so callers should test the result before using it.
QRect XTools::rect_widget_global(const QWidget* w)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    if (!w->isVisible())
        return QRect();
    // Both corners are inclusive in QRect: a widget 100 wide has its right edge at 99, and the
    // result is 100 wide again.
    return QRect(w->mapToGlobal(w->rect().topLeft()), w->mapToGlobal(w->rect().bottomRight()));
}

// Compares geometry only. A widget that is visible but covered by another window still counts as
// containing the cursor.
bool XTools::is_cursor_inside_widget(const QWidget* w)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    if (!w->isVisible())
        return false;
    const QRect r = rect_widget_global(w);
    return r.isValid() && r.contains(QCursor::pos());
}

void XTools::setFrameless(QWidget* w)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("w == NULL"));
    Qt::WindowFlags flags = w->windowFlags();
    // The hints that ask for a title bar and its buttons are cleared, as they go against the
    // frameless flag added below; other flags are kept.
    flags &= ~(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
               | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Qt hides a widget when its window flags change, so the caller has to show it again
    // afterwards.
    w->setWindowFlags(flags | Qt::FramelessWindowHint);
}

void XTools::setSunken(QFrame* frame)
{
    if (!frame)
        ORV_FATAL_NULL(QStringLiteral("frameWidget == NULL"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

// Moves the real pointer first, lets the resulting events run, and then sends a move event
// directly to the widget.
void XTools::sendMouseMove(QWidget* w, QPoint pos)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    QCursor::setPos(w->mapToGlobal(centreRule(w, pos)));
    // the events run may close the widget's window
    const QPointer<QWidget> alive(w);
    QCoreApplication::processEvents();
    // Passes the original pos, so the centre is worked out again in case the events just run have
    // resized the widget.
    if (alive)
        sendMouse(w, QEvent::MouseMove, pos, Qt::NoButton);
}

// Sends the press alone; a full click needs sendMouseRelease after it with the same position and
// button.
void XTools::sendMousePress(QWidget* w, QPoint pos, Qt::MouseButton button)
{
    sendMouse(w, QEvent::MouseButtonPress, pos, button);
}

void XTools::sendMouseRelease(QWidget* w, QPoint pos, Qt::MouseButton button)
{
    sendMouse(w, QEvent::MouseButtonRelease, pos, button);
}

// Scales to the width and keeps the proportions: 200 by 100 at width 50 becomes 50 by 25. A width
// of 0 or less keeps the size, and a file that cannot be loaded gives a null pixmap without a log
// entry.
QPixmap XTools::read_pixMap(const QString& path, int width, const char* format)
{
    QPixmap pix(path, format);
    if (width > 0 && !pix.isNull() && pix.width() != width)
        pix = pix.scaledToWidth(width, Qt::SmoothTransformation);
    return pix;
}

QPixmap XTools::pixmap_from_file(const QString& path, QSize size)
{
    QPixmap pix(path);
    if (pix.isNull()) {
        logError("XTools::pixmap_from_file, '$' ?", path);
        return QPixmap();
    }
    // Fits the picture inside size, so one side may end up shorter: 200 by 100 into 50 by 50 gives
    // 50 by 25. Smaller pictures are enlarged.
    return pix.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
}

namespace {

// A decoded image never holds more pixels than this (256 MB at 32 bits a pixel).
constexpr qint64 kMaxImagePixels = qint64(1) << 26;

// The size an image of size declared gets for the requested width.
QSize targetImageSize(const QSize& declared, unsigned int width, bool force)
{
    // Without force a picture is only made smaller: 800 by 600 at width 1000 stays as it is, while
    // force makes it 1000 by 750. Width 0 keeps the declared size in both cases.
    if (width == 0 || (!force && qint64(width) >= declared.width()))
        return declared;
    // Multiplies before dividing to keep precision, in 64 bits because the product can exceed an
    // int. The lower bound keeps flat pictures from vanishing: 1000 by 3 at width 100 would get
    // height 0 and gets 1.
    const qint64 h = qMax<qint64>(1, qint64(declared.height()) * width / declared.width());
    return QSize(int(qMin<qint64>(width, INT_MAX)), int(qMin<qint64>(h, INT_MAX)));
}

} // namespace

// Goes from cheap checks to costly ones: type, memory size, declared size, pixel budget, and only
// then decoding. Each failure returns a null image.
QImage XTools::imageFromXMem(const XMemFile& file, unsigned int width, bool force)
{
    const XMimeType& mime = file.getMimeType();
    if (!mime.isQtImage()) {
        logTest("XTools::imageFromXMem, !mime.isQtImage()");
        return QImage();
    }
    // The upper limit is there because QByteArray is given its length as an int below.
    if (file.size() == 0 || file.size() > quint64(INT_MAX) || !file.mem())
        return QImage();
    // fromRawData does not copy, so the file's memory has to stay in place until the reader is
    // done.
    const QByteArray bytes = QByteArray::fromRawData(file.mem(), int(file.size()));
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray format = mime.getFileExtension().toLatin1();
    QImageReader reader(&buffer, format);
    // the declared size decides before any pixel is allocated
    const QSize declared = reader.size();
    if (!declared.isValid())
        return QImage();
    const QSize target = targetImageSize(declared, width, force);
    const bool scaledDecode = target.width() < declared.width();
    // only the JPEG reader decodes scaled (down to an eighth a side); the others decode fully first
    const qint64 declaredArea = qint64(declared.width()) * declared.height();
    const qint64 targetArea = qint64(target.width()) * target.height();
    const bool jpeg = format == "jpg" || format == "jpeg";
    // A JPEG of 16000 by 8000 has 128,000,000 pixels, over the limit of 67,108,864. At width 1000
    // it counts as the larger of 500,000 and 128,000,000 / 64 = 2,000,000 and passes; as a PNG it
    // would be refused.
    const qint64 decodeArea = scaledDecode && jpeg ? qMax(targetArea, declaredArea / 64) : declaredArea;
    // The target is checked as well, because force can enlarge: 100 by 100 at width 20000 would
    // need 400,000,000 pixels.
    if (decodeArea > kMaxImagePixels || targetArea > kMaxImagePixels) {
        logWarning("XTools::imageFromXMem, refused image of $x$ pixels at width $", declared.width(), declared.height(),
                   width);
        return QImage();
    }
    // Has to be set before read(). Enlarging is not asked of the reader and is done after
    // decoding.
    if (scaledDecode)
        reader.setScaledSize(target);
    QImage img = reader.read();
    if (img.isNull())
        return QImage();
    // The target already carries the proportions, with its height rounded, so the picture is
    // fitted to it exactly.
    if (img.size() != target)
        img = img.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return img;
}

// A null pointer gives false here and in the two tests below, since dynamic_cast passes null
// through.
bool XTools::isContentPanel(const QWidget* w)
{
    return dynamic_cast<const XMainPanel*>(w) != nullptr;
}

bool XTools::isPanel(const QWidget* w)
{
    return dynamic_cast<const XPanel*>(w) != nullptr;
}

bool XTools::isSplitter(const QWidget* w)
{
    return dynamic_cast<const XSplitter*>(w) != nullptr;
}

bool XTools::widgetReplace(QLayout* layout, QWidget* oldWidget, QWidget* newWidget)
{
    if (!layout)
        ORV_FATAL_NULL(QStringLiteral("layout == NULL"));
    if (!oldWidget)
        ORV_FATAL_NULL(QStringLiteral("wOld == NULL"));
    if (!newWidget)
        ORV_FATAL_NULL(QStringLiteral("wNew == NULL"));
    logDebug("XTools::::widgetReplace, layout with $ widgets", layout->count());
    // Qt's replaceWidget works only for its own layouts
    QLayoutItem* item = nullptr;
    bool replaced = false;
    if (auto* split = dynamic_cast<SplitLayout*>(layout)) {
        // In this branch item stays null, and the delete further down then does nothing.
        replaced = split->replace(oldWidget, newWidget);
    } else {
        // The recursive option also finds the old widget in nested layouts. Qt hands back the old
        // layout item, which this method then owns.
        item = layout->replaceWidget(oldWidget, newWidget, Qt::FindChildrenRecursively);
        replaced = item != nullptr;
    }
    if (replaced)
        logDebug("XTools::::widgetReplace, replaced !");
    else
        logWarning("XTools::::widgetReplace, NOT replaced !");
    delete item; // the item of the old widget; the widget itself is the caller's
    oldWidget->setParent(nullptr);
    return true;
}

// Appends to out without clearing it and returns the size of the whole vector: with two entries
// already there and three widgets found, the result is 5.
int XTools::widgetsFromLayout(QLayout* layout, std::vector<QWidget*>& out)
{
    if (!layout)
        ORV_FATAL_NULL(QStringLiteral("layout == NULL"));
    for (int i = 0; i < layout->count(); ++i) {
        // Spacers and nested layouts have no widget of their own and are passed over.
        if (QWidget* w = layout->itemAt(i)->widget())
            out.push_back(w);
    }
    return static_cast<int>(out.size());
}

int XTools::width_str_pixel(const QFontMetrics& fm, const QString& text, int length)
{
    return fm.horizontalAdvance(text, length);
}

int XTools::width_str_pixel(const QFontMetrics& fm, QChar c)
{
    return fm.horizontalAdvance(c);
}

// Sets the first color at once and schedules the second for ms later, so the call does not block.
void XTools::flash_widget(QWidget* w, const QColor& color, const QColor& colorAfter, unsigned int ms)
{
    if (!w) {
        logError("XTools::flash_widget, widget == nullptr");
        return;
    }
    setBackgroundColor(w, styleColorName(color));
    // the widget may be gone when the delayed call runs
    QPointer<QWidget> guard(w);
    const QString after = styleColorName(colorAfter);
    run_in_gui_thread(
        [guard, after]() {
            if (guard)
                setBackgroundColor(guard.data(), after);
        },
        ms);
}

// Decides by the portable text form, which does not depend on the user's language; an empty
// sequence has an empty text.
bool XTools::isValidKeySequence(const QKeySequence& seq)
{
    return !seq.toString(QKeySequence::PortableText).isEmpty();
}

double XTools::get_font_scale_factor()
{
    return Orvane::getFontScaleFactor();
}

void XTools::set_font_scale_factor(double factor)
{
    logDebug("XTools::set_font_scale_factor, factor:$", factor);
    Orvane::setFontScaleFactor(factor);
}

// A null widget is harmless, as the guard is then null and the delayed call does nothing.
void XTools::run_update_in_gui_thread(QWidget* w, unsigned int ms)
{
    QPointer<QWidget> guard(w);
    run_in_gui_thread(
        [guard]() {
            if (guard)
                guard->update();
        },
        ms);
}

} // namespace orv

namespace orv {

QIcon XTools::get_icon(const QString& path, int width, const char* format)
{
    // With a width the icon is made from one scaled pixmap. With width 0 the file goes to QIcon
    // directly, and format is not used.
    if (width != 0)
        return QIcon(read_pixMap(path, width, format));
    QIcon icon(path);
    // An icon can be non-null and still have no size to offer, so both are tested. It is returned
    // in either case; the log entry is the only sign.
    if (icon.isNull() || icon.availableSizes().isEmpty())
        logError("XTools::get_icon, icon.isNull() or empty <<<$>>>", path);
    return icon;
}

QIcon XTools::get_file_icon_association(const QFileInfo& info)
{
    // Created at the first call and then reused for later lookups.
    static QFileIconProvider provider;
    return provider.icon(info);
}

QIcon XTools::get_file_icon_association(const QString& path)
{
    return get_file_icon_association(QFileInfo(path));
}

void XTools::setCursorPixmap(QWidget* w, const QString& path, const QPoint& hotSpot)
{
    if (!w) {
        logError("XTools::setCursorPixmap - widget == nullptr");
        return;
    }
    const QPixmap pix(path);
    if (pix.isNull()) {
        logError("XTools::setCursorPixmap - pixmap problems with '$'", path);
        return;
    }
    // The hot spot is counted in pixels of the pixmap, from its top left corner.
    w->setCursor(QCursor(pix, hotSpot.x(), hotSpot.y()));
}

QColor XTools::grabScreenColor(const QPoint& globalPos)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        ORV_FATAL_NULL(QStringLiteral("desktop == NULL"));
    // Window 0 stands for the whole screen. Only a 1 by 1 area is grabbed, and a failed grab gives
    // an invalid QColor.
    const QImage img = screen->grabWindow(0, globalPos.x(), globalPos.y(), 1, 1).toImage();
    return img.isNull() ? QColor() : img.pixelColor(0, 0);
}

void XTools::centerOnScreen(QWidget* w)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("w == NULL"));
    centerOnScreen(w, w->geometry().size());
}

void XTools::centerOnScreen(QWidget* w, const QSize& size)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("w == NULL"));
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : screenRect();
    const QPoint c = area.center();
    // With an available area of 1920 by 1040 at the origin the centre is (959,519), so a size of
    // 800 by 600 starts at (559,219).
    const QPoint topLeft(c.x() - size.width() / 2, c.y() - size.height() / 2);
    if (auto* window = dynamic_cast<AbstractWindow*>(w)) {
        // stored bounds may win and the rectangle is fitted to the screen
        window->setBounds(QRect(topLeft, size));
        return;
    }
    // Other widgets are only moved; size served to find the corner and is not applied to them.
    w->move(topLeft);
}

// Returns IgnoreAction without dragging if the file does not exist or no button is held, so the
// caller cannot tell these from a cancelled drag.
Qt::DropAction XTools::drop_file(QWidget* source, const QFileInfo& info)
{
    if (!info.exists())
        return Qt::IgnoreAction;
    // a drag rides on a held mouse button: one started without (a selection made while Control is
    // still counted) would wait for the next click and take every key and click until then
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        logDebug("drop_file, no mouse button held: no drag of '$'", info.absoluteFilePath());
        return Qt::IgnoreAction;
    }
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(info.absoluteFilePath())});
    // Qt deletes the QDrag itself after the drag, and the drag owns the mime data, so neither is
    // deleted here.
    auto* drag = new QDrag(source);
    drag->setMimeData(mime);
    // the file's icon under the pointer, never a pixel-sized window
    drag->setPixmap(QFileIconProvider().icon(info).pixmap(32, 32));
    // Does not return until the drop or its cancellation. Copy is the proposed action, and move is
    // allowed too.
    const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    logDebug("drop_file, drop *** action:$", drop_action_to_string(result));
    return result;
}

Qt::DropAction XTools::drop_file(QWidget* source, const QString& path)
{
    return drop_file(source, QFileInfo(path));
}

} // namespace orv
