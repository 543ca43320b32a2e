/*
 * Maps file extensions to MIME types through a table filled once in the constructor, and searches
 * the same table backwards from type to extension.
 */
#include <orv/net/Mime.h>

namespace orv {

Mime::Mime()
    : table{{QStringLiteral("css"), QStringLiteral("text/css")},
            {QStringLiteral("gif"), QStringLiteral("image/gif")},
            {QStringLiteral("gz"), QStringLiteral("application/x-gzip")},
            {QStringLiteral("htm"), QStringLiteral("text/html")},
            {QStringLiteral("html"), QStringLiteral("text/html")},
            {QStringLiteral("ico"), QStringLiteral("image/x-icon")},
            {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
            {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
            {QStringLiteral("png"), QStringLiteral("image/png")},
            {QStringLiteral("txt"), QStringLiteral("text/plain; charset=utf-8")},
            {QStringLiteral("zip"), QStringLiteral("application/zip")}}
{}

// Returns a reference into the table or to defaultType, so assigning through it changes later
// answers for that extension or for every unknown one.
QString& Mime::operator[](const QString& extension)
{
    auto it = table.find(extension);
    return it == table.end() ? defaultType : it->second;
}

QString Mime::mimeToExtension(const QString& mime) const
{
    // Some extensions share a type, such as jpeg and jpg, so the first row met in table order
    // wins.
    for (const auto& row : table) {
        if (row.second == mime)
            return row.first;
    }
    return QString();
}

} // namespace orv
