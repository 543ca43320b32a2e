#ifndef ORV_NET_MIME_H
#define ORV_NET_MIME_H

#include <orv/base_export.h>

#include <QString>

#include <map>

namespace orv {

// File extension (lower case, no dot) to MIME type, for the Content-Type of a served file.
// Text types carry their charset; serve them with "X-Content-Type-Options: nosniff"
// (HttpHeader::setContenType adds it).
struct ORV_BASE_EXPORT Mime
{
    QString defaultType = QStringLiteral("application/octet-stream");
    std::map<QString, QString> table;

    Mime();

    // The type of the extension, or the default type. Writing through the reference changes
    // that row, or the default type for an extension not in the table.
    QString& operator[](const QString& extension);
    // The first extension in key order whose type is exactly mime; empty when none.
    QString mimeToExtension(const QString& mime) const;
};

} // namespace orv

#endif
