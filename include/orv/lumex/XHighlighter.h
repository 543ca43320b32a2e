#ifndef ORV_LUMEX_XHIGHLIGHTER_H
#define ORV_LUMEX_XHIGHLIGHTER_H

#include <orv/lumex/lumex_export.h>

#include <QSyntaxHighlighter>

namespace orv {

// Base of the syntax highlighters of plain text editors; highlightBlock stays abstract.
class ORV_LUMEX_EXPORT XHighlighter : public QSyntaxHighlighter
{
public:
    explicit XHighlighter(QTextDocument* document);
    ~XHighlighter() override;

    virtual bool init();
    // highlights the whole document again
    virtual void update();
    virtual void clear();
    // the text the highlighter marks
    virtual void setPattern(const QString& pattern) = 0;
    virtual void setIgnoreCase(bool on);
    virtual bool isIgnoreCase() const;
    virtual void setWholeWord(bool on);
    virtual bool isWholeWord() const;
};

} // namespace orv

#endif
