/*
 * Holds a MIME value as separate type and subtype strings, with an optional parameter record and a
 * source URL beside them. Static factories build values from extensions, files or text, and the
 * predicates then test the stored parts. A second class keeps such values in a map keyed by
 * string, reached through a static accessor.
 */
#ifndef ORV_XMIMETYPE_H
#define ORV_XMIMETYPE_H

#include <orv/base_export.h>

#include <QFileInfo>
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace orv {

struct XRecord;

// A MIME value: type, subtype, parameters and the URL the data came from.
class ORV_BASE_EXPORT XMimeType
{
public:
    XMimeType();
    XMimeType(const QString& type, const QString& subtype);
    // The unique_ptr member cannot be copied, so copying needs its own definition.
    XMimeType(const XMimeType& other);
    XMimeType(XMimeType&& other) noexcept;
    XMimeType& operator=(const XMimeType& other);
    XMimeType& operator=(XMimeType&& other) noexcept;
    // Must be defined where XRecord is complete, because destroying m_parameters deletes one; here
    // the type is only forward declared.
    ~XMimeType();

    bool operator==(const XMimeType& other) const;
    bool operator!=(const XMimeType& other) const { return !(*this == other); }

    QString type() const { return m_type; }
    QString subType() const { return m_subtype; }
    QString url() const { return m_url; }
    bool hasType() const { return !m_type.isEmpty(); }
    bool hasSubType() const { return !m_subtype.isEmpty(); }
    bool hasURL() const { return !m_url.isEmpty(); }
    bool hasParameter() const;
    XRecord& parameter();
    // Returns the record by value, so changes to the result do not reach this object; the
    // non-const overload gives access by reference.
    XRecord parameter() const;
    void setURL(const QString& url) { m_url = url; }
    void setFileExtension(const QString& ext);
    void clear();
    void setOrvMime();
    bool isOrvMime() const;

    // Exact and case-sensitive: a stored "image" does not match "Image".
    bool isType(const QString& t) const { return m_type == t; }
    bool isSubType(const QString& s) const { return m_subtype == s; }
    bool isMime(const QString&) const { return false; }
    bool isApplication() const;
    bool isAudio() const;
    bool isImage() const;
    bool isMultipart() const;
    bool isText() const;
    bool isVideo() const;
    bool isSubType_gif() const;
    bool isSubType_jpeg() const;
    bool isSubType_mp4() const;
    bool isSubType_mpeg() const;
    bool isSubType_png() const;
    bool isSubType_xorv() const;
    bool isAudioMP3() const;
    bool isSubType_octet_stream() const;
    bool isDefault() const;
    bool isQtImage() const;

    static XMimeType fromFileExtension(const QString& ext);
    static XMimeType fromFile(const QString& file);
    static XMimeType fromFile(const QFileInfo& file);
    static XMimeType fromString(const QString& mime);

    std::vector<QString> getFileExtensions() const;
    QString getFileExtension() const;
    QString toString() const;
    void show(unsigned int indent) const;

    // Built at run time during static initialization, so initializers of statics in other source
    // files must not rely on it being ready.
    static const XMimeType mtDefault;

private:
    QString m_type;
    QString m_subtype;
    std::unique_ptr<XRecord> m_parameters;
    QString m_url;
};

// MIME values by name.
class ORV_BASE_EXPORT XMimeTypeMap
{
public:
    XMimeTypeMap() = default;
    static XMimeType& get();

    // Look up with find: operator[] inserts a default-constructed value for a missing key.
    std::map<QString, XMimeType> map;
};

} // namespace orv

#endif
