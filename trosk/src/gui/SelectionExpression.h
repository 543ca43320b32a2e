#ifndef TROSKAR_SELECTIONEXPRESSION_H
#define TROSKAR_SELECTIONEXPRESSION_H

#include <QString>

namespace troskar {

// The search expression that finds exactly a selected text, or why none can.
struct SelectionExpression
{
    QString expression; // the text for a search field; empty when refused
    QString problem;    // the reason in the user's language; empty when the expression is usable
};

// With regularExpression the selection escaped as a pattern, else the selection as one quoted
// phrase. Refused: a selection over a line end (a search finds text within one line), and in a
// simple expression a double quote (a quoted phrase ends at the next one).
SelectionExpression expression_for_selection(const QString& selected, bool regularExpression);

} // namespace troskar

#endif
