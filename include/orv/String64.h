#ifndef ORV_STRING64_H
#define ORV_STRING64_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

// A text kept in its Base64 form (of the UTF-8 bytes).
class ORV_BASE_EXPORT String64
{
public:
    String64() = default;
    String64(const String64& other) = default;
    String64& operator=(const String64& other) = default;
    String64& operator=(const QString& plain);
    virtual ~String64();

    void fromString(const QString& plain);
    QString toString() const;
    QString getString64() const { return m_encoded; }
    void setString64(const QString& encoded) { m_encoded = encoded; }

private:
    QString m_encoded;
};

} // namespace orv

#endif
