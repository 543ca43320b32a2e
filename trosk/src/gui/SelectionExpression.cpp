/*
 * Turns selected text into an expression for a search field, or into a translated reason for
 * refusing it. The refusals are tested first, so expression and problem are never both filled.
 */
#include "gui/SelectionExpression.h"

#include <orv/dadi/XContentFilter.h>
#include <orv/lumex/XTranslate.h>

#include <QRegularExpression>

namespace troskar {

// As a pattern, a.b becomes a\.b, so the dot matches only a dot.
SelectionExpression expression_for_selection(const QString& selected, bool regularExpression)
{
    SelectionExpression out;
    if (selected.contains(QLatin1Char('\n')))
        out.problem = orv::xt(QStringLiteral("the selection runs over a line end, and a search finds text within "
                                             "one line only"));
    else if (!regularExpression && selected.contains(QLatin1Char('"')))
        out.problem = orv::xt(QStringLiteral("a simple expression cannot hold a double quote: switch on Regular "
                                             "Expressions and copy again"));
    else
        out.expression = regularExpression ? QRegularExpression::escape(selected)
                                           : orv::dadi::XContentFilter::phrase_expression(selected);
    return out;
}

} // namespace troskar
