/*
 * Adds a MIME value to the byte storage inherited from XMem, so one object carries data and its
 * description. setMimeType replaces the description alone and leaves the bytes untouched.
 */
#ifndef ORV_XMEMFILE_H
#define ORV_XMEMFILE_H

#include <orv/base_export.h>
#include <orv/XMem.h>
#include <orv/XMimeType.h>

#include <QFileInfo>

namespace orv {

// The contents of a file held in memory, with its MIME type.
class ORV_BASE_EXPORT XMemFile : public XMem
{
public:
    XMemFile();
    XMemFile(quint64 size, int fill);
    explicit XMemFile(const char* text);
    explicit XMemFile(const QString& text);
    explicit XMemFile(const QByteArray& array);
    explicit XMemFile(const std::string& text);
    XMemFile(const XMemFile& other);
    XMemFile(XMemFile&& other) noexcept;
    ~XMemFile() override;

    XMemFile& operator=(const XMemFile& other);
    XMemFile& operator=(XMemFile&& other) noexcept;

    // A non-const object hands out a copy, so edits to it are lost unless given back through
    // setMimeType; the const overload returns a reference that must not outlive the object.
    XMimeType getMimeType() { return m_mime; }
    const XMimeType& getMimeType() const { return m_mime; }
    void setMimeType(const XMimeType& mime) { m_mime = mime; }
    bool hasMimeType() const { return m_mime.hasType(); }

    using XMem::set_raw_data;
    using XMem::setString;
    // An override hides the base overloads of its name, so the using lines above bring them back.
    void setString(const char* text) override;
    void set_raw_data(const void* data, quint64 size) override;
    void clear() override;
    bool loadFromFile(const QString& path, quint64 maxBytes) override;

    QString asString() const;
    static QString fromFile(const QString& path);
    static QString fromFile(const QFileInfo& info);

private:
    XMimeType m_mime;
};

} // namespace orv

#endif
