#ifndef ORV_LUMEX_XPLAINTEXTEDIT_H
#define ORV_LUMEX_XPLAINTEXTEDIT_H

#include <orv/XEventListener.h>
#include <orv/lumex/XDropperFiles.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QPlainTextEdit>
#include <QTextDocument>

#include <functional>

class QMenu;

namespace orv {

// Plain text editor: its mouse, wheel, key and focus events reach the listener lists after the
// editor handled them; file drops; a context-menu hook; search and count of a text; the number of lines.
class ORV_LUMEX_EXPORT XPlainTextEdit : public QPlainTextEdit,
                                        public XDropperFiles<XPlainTextEdit>,
                                        public XEventPropagation<XPlainTextEdit>
{
public:
    explicit XPlainTextEdit(const QString& text = QString(), const QString& toolTip = QString());
    ~XPlainTextEdit() override;

    // called with the standard context menu before it opens; a second call replaces the first
    void add_to_ContextMenu(std::function<void(QMenu*)> fn) { fnContextMenu = std::move(fn); }

    bool jumpDadi(const QString& text, bool fromStart, QTextDocument::FindFlags flags);
    unsigned int countDadi(const QString& text, bool fromStart, QTextDocument::FindFlags flags);
    unsigned int linesCount() const;

    XEventListener<std::function<void(const QString&)>> listenerText;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // dropped files go to the file-drop lists, never into the text
    void dragEnterEvent(QDragEnterEvent* e) override { x_dragEnterEvent(e); }
    void dragMoveEvent(QDragMoveEvent* e) override { x_dragMoveEvent(e); }
    void dragLeaveEvent(QDragLeaveEvent* e) override { x_dragLeaveEvent(e); }
    void dropEvent(QDropEvent* e) override { x_dropEvent(e); }

private:
    std::function<void(QMenu*)> fnContextMenu;
};

} // namespace orv

#endif
