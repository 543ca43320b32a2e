/*
 * Logs the two ways a typed value can be refused: unreadable text, and a readable value outside
 * its limits.
 */
#include <orv/lumex/editors/TypeEditor.h>

namespace orv {
namespace typeeditor {

void warnParse(const QString& text)
{
    logWarning("TypeEditor::parse, std, parsing problems with: '$'", text);
}

void warnRange(const QString& value, const QString& min, const QString& max)
{
    logWarning("TypeEditor::parse, parsed ok, object:$, but out of range => get_min:$, get_max:$", value, min, max);
}

} // namespace typeeditor
} // namespace orv
