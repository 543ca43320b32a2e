/*
 * Provides a plain text editor that reports mouse, wheel, key and focus events to listeners and
 * can search its text. The input handlers let QPlainTextEdit act first, so a listener sees the
 * text and cursor as the event left them. Searching and counting use the editor's visible cursor
 * and therefore move it.
 */
#include <orv/lumex/XPlainTextEdit.h>

#include <orv/Log.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTextCursor>

namespace orv {

XPlainTextEdit::XPlainTextEdit(const QString& text, const QString& toolTip)
    : QPlainTextEdit(text, nullptr), XDropperFiles<XPlainTextEdit>(this), XEventPropagation<XPlainTextEdit>(this)
{
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    // drags arrive at the viewport
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

XPlainTextEdit::~XPlainTextEdit() = default;

void XPlainTextEdit::contextMenuEvent(QContextMenuEvent* e)
{
    // a child of the edit: when the window goes while the menu runs, the menu goes with it
    const QPointer<QMenu> menu(createStandardContextMenu(e->pos()));
    // The hook runs before the menu is shown, so it can still add or change entries.
    if (fnContextMenu)
        fnContextMenu(menu.data());
    menu->exec(e->globalPos());
    // The pointer is null if the menu was destroyed while it was open, and deleting null does
    // nothing.
    delete menu.data();
}

void XPlainTextEdit::mousePressEvent(QMouseEvent* e)
{
    QPlainTextEdit::mousePressEvent(e);
    listenerMousePress.fire(XMouseEvent(this, e));
}

void XPlainTextEdit::mouseReleaseEvent(QMouseEvent* e)
{
    QPlainTextEdit::mouseReleaseEvent(e);
    listenerMouseRelease.fire(XMouseEvent(this, e));
}

void XPlainTextEdit::mouseMoveEvent(QMouseEvent* e)
{
    QPlainTextEdit::mouseMoveEvent(e);
    listenerMouseMove.fire(XMouseEvent(this, e));
}

void XPlainTextEdit::wheelEvent(QWheelEvent* e)
{
    QPlainTextEdit::wheelEvent(e);
    listenerWheel.fire(XWheelEvent(this, e));
    // This listener gets the direction only: true for a positive delta, false for a negative one
    // or zero.
    listenerWheelForward.fire(XWheelEvent::deltaOf(e) > 0);
}

void XPlainTextEdit::keyPressEvent(QKeyEvent* e)
{
    QPlainTextEdit::keyPressEvent(e);
    listenerKeyPress.fire(XOrvKeyEvent(this, e));
}

void XPlainTextEdit::keyReleaseEvent(QKeyEvent* e)
{
    QPlainTextEdit::keyReleaseEvent(e);
    listenerKeyRelease.fire(XOrvKeyEvent(this, e));
}

void XPlainTextEdit::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    listenerFocus.fire(true);
}

void XPlainTextEdit::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    listenerFocus.fire(false);
}

bool XPlainTextEdit::jumpDadi(const QString& text, bool fromStart, QTextDocument::FindFlags flags)
{
    logDebug("XPlainTextEdit::jumpDadi, <$>", text);
    if (fromStart)
        moveCursor(QTextCursor::Start, QTextCursor::MoveAnchor);
    // The search starts at the cursor and selects the match, so repeated calls without fromStart
    // step from match to match.
    return find(text, flags);
}

unsigned int XPlainTextEdit::countDadi(const QString& text, bool fromStart, QTextDocument::FindFlags flags)
{
    if (fromStart)
        moveCursor(QTextCursor::Start, QTextCursor::MoveAnchor);
    unsigned int n = 0;
    // Each search goes on behind the last match, so matches don't overlap: "aa" is counted twice
    // in "aaaa". The cursor stays on the last match found.
    while (find(text, flags))
        ++n;
    return n;
}

unsigned int XPlainTextEdit::linesCount() const
{
    const QTextDocument* doc = document();
    if (!doc) {
        logError("XPlainTextEdit::linesCount, document() == nullptr ?");
        return 0;
    }
    // Blocks are paragraphs, not wrapped rows; an empty document has one.
    return static_cast<unsigned int>(doc->blockCount());
}

} // namespace orv
