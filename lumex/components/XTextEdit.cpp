/*
 * A text editor that reports its whole text to listenerReturn when Return is pressed. Reading goes
 * through the document's blocks, and the append methods build on that plain text. Events pass
 * propagateEvent first and reach QTextEdit only if it returns false.
 */
#include <orv/lumex/XTextEdit.h>

#include <orv/lumex/XTools.h>

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace orv {

XTextEdit::XTextEdit(const QString& text, const QString& toolTip) : QTextEdit(text), XEventPropagation<XTextEdit>(this)
{
    pWidget = this;
    moveCursor(QTextCursor::End);
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    listenerKeyPress += [this](const XOrvKeyEvent& e) {
        // The keypad's Enter is a separate key, Key_Enter, and does not fire here.
        if (e.key() == Qt::Key_Return)
            listenerReturn.fire(getLineFeedLines());
    };
}

XTextEdit::~XTextEdit() = default;

std::vector<QString> XTextEdit::getLines() const
{
    std::vector<QString> lines;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines.push_back(b.text());
    return lines;
}

// Newlines stand only between blocks, with none at the end, so a single empty block gives an empty
// string.
QString XTextEdit::getLineFeedLines() const
{
    QString s;
    const std::vector<QString> lines = getLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            s += QLatin1Char('\n');
        s += lines[i];
    }
    return s;
}

void XTextEdit::appendChar(QChar c)
{
    // setText replaces the whole document, so earlier formatting and the cursor position are not
    // kept.
    setText(getLineFeedLines() + c);
}

void XTextEdit::appendString(const QString& s)
{
    setText(getLineFeedLines() + s);
}

bool XTextEdit::set_HTML_FromFile(const QString& path)
{
    const QString html = XTools::readFromAsciiFile(path);
    // An empty result leaves the shown text as it is.
    if (html.isEmpty())
        return false;
    setHtml(html);
    return true;
}

bool XTextEdit::updateInGuiThread()
{
    setText(getString());
    return true;
}

bool XTextEdit::event(QEvent* e)
{
    if (propagateEvent(e))
        return true;
    return QTextEdit::event(e);
}

} // namespace orv
