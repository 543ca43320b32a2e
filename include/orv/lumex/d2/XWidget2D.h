#ifndef ORV_LUMEX_D2_XWIDGET2D_H
#define ORV_LUMEX_D2_XWIDGET2D_H

#include <orv/XEventListener.h>
#include <orv/lumex/XDropperFiles.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QFileInfo>
#include <QPoint>
#include <QSizeF>
#include <QWidget>

#include <functional>

namespace orv {

// The plain widget for custom painting: events go to the framework listeners first, dropped
// files are reported, and subclasses get update and resize hooks.
class ORV_LUMEX_EXPORT XWidget2D : public XDropperFiles<XWidget2D>, public QWidget, public XEventPropagation<XWidget2D>
{
public:
    XWidget2D();
    ~XWidget2D() override;

    // a repaint through the GUI thread; callable from any thread
    virtual void updateWidget2D();
    virtual void on_resize(QSizeF size);

    QPoint getCurrentMousePos() const;
    // (x - width / 2, height / 2 - y): y points up
    QPoint current_mouse_pos_from_center() const;

    QString toString() override { return QStringLiteral("XWidget2D"); }

protected:
    bool event(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

} // namespace orv

#endif
