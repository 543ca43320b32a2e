#ifndef ORV_LUMEX_XLISTVIEW_H
#define ORV_LUMEX_XLISTVIEW_H

#include <orv/XEventListener.h>
#include <orv/lumex/XDropperFiles.h>
#include <orv/lumex/event/XMouseEvent.h>
#include <orv/lumex/event/XOrvKeyEvent.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QListView>

#include <functional>

class QAbstractItemModel;

namespace orv {

// A list view that reports its mouse, key, wheel, enter/leave, font, resize and scroll events
// to listener lists, with row operations on top; dropped files go to the file-drop lists.
class ORV_LUMEX_EXPORT XListView : public QListView, public XDropperFiles<XListView>
{
public:
    XListView();

    XListView* set_args(QAbstractItemModel* model);

    // Row of the current index, -1 when there is none.
    int get_selected_row() const;
    void select_row(int row);
    virtual void scrollToRow(int row);
    int rowAt(const QPoint& pt) const;

    QPoint translate_With_Scrollbars(const QPoint& pt) const;
    int translate_With_Scrollbars(int x) const;

    QColor background() const;
    void setBackground(const QColor& color);
    void setFont(const QFont& font);
    void setMaxLineLength(unsigned int width);
    // Keyboard modifiers of the last wheel event.
    Qt::KeyboardModifiers wheelModifiers() const { return m_wheelModifiers; }

    XEventListener<std::function<void(const XMouseEvent&)>> listenerMouseMove;
    XEventListener<std::function<void(const XMouseEvent&)>> listenerMouseDrag;
    XEventListener<std::function<void(const XMouseEvent&)>> listenerMousePress;
    XEventListener<std::function<void(const XMouseEvent&)>> listenerMouseRelease;
    XEventListener<std::function<void(const XMouseEvent&)>> listenerMouseDoubleClick;
    XEventListener<std::function<void()>> listenerContextMenu;
    XEventListener<std::function<void()>> listenerFontChanged;
    XEventListener<std::function<void(bool)>> listenerMouseInside;
    XEventListener<std::function<void()>> listenerResized;
    XEventListener<std::function<void()>> listenerScrolled;
    XEventListener<std::function<void(bool)>> listenerWheel;
    XEventListener<std::function<void(const XOrvKeyEvent&)>> listenerKeyPress;
    XEventListener<std::function<void(const XOrvKeyEvent&)>> listenerKeyRelease;
    // value changes of the vertical and of the horizontal scroll bar
    XEventListener<std::function<void(int)>> listenerSliderVert;
    XEventListener<std::function<void(int)>> listenerSliderHorz;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // drags arrive at the viewport and go to the file-drop lists, never to the model
    void dragEnterEvent(QDragEnterEvent* e) override { x_dragEnterEvent(e); }
    void dragMoveEvent(QDragMoveEvent* e) override { x_dragMoveEvent(e); }
    void dragLeaveEvent(QDragLeaveEvent* e) override { x_dragLeaveEvent(e); }
    void dropEvent(QDropEvent* e) override { x_dropEvent(e); }

private:
    Qt::KeyboardModifiers m_wheelModifiers;
};

} // namespace orv

#endif
