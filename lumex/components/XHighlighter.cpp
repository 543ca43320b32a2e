/*
 * Attaches a syntax highlighter with neutral defaults to a document: update recolours the whole
 * text, while clear and both option setters do nothing, so the two getters answer true whatever
 * was set.
 */
#include <orv/lumex/XHighlighter.h>

#include <orv/Log.h>

namespace orv {

XHighlighter::XHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

XHighlighter::~XHighlighter()
{
    logDebug("XHighlighter::~XHighlighter");
}

bool XHighlighter::init()
{
    return true;
}

void XHighlighter::update()
{
    rehighlight();
}

void XHighlighter::clear() {}

void XHighlighter::setIgnoreCase(bool) {}

bool XHighlighter::isIgnoreCase() const
{
    return true;
}

void XHighlighter::setWholeWord(bool) {}

bool XHighlighter::isWholeWord() const
{
    return true;
}

} // namespace orv
