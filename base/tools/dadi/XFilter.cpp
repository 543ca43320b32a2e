/*
 * Joins a file filter and a content filter, and describes the pair in one line of text.
 */
#include <orv/dadi/XFilter.h>

namespace orv {
namespace dadi {

bool XFilter::has_content_filter() const
{
    return contentFilter.hasContents();
}

QString XFilter::toString(bool) const
{
    const QString quote = QStringLiteral("\"");
    const QString files = fileFilter.toString();
    // With a valid content filter the file part is written even when empty, as file: "".
    if (contentFilter.isValid())
        return QStringLiteral("file: ") + quote + files + quote + QStringLiteral(", content: ") + quote
               + contentFilter.toString(false) + quote;
    if (!files.isEmpty())
        return QStringLiteral("file: ") + quote + files + quote;
    return QString();
}

} // namespace dadi
} // namespace orv
