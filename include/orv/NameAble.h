/*
 * Gives derived classes a stored name, along with text and type methods they can override.
 */
#ifndef ORV_NAMEABLE_H
#define ORV_NAMEABLE_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

// Base of named objects.
class ORV_BASE_EXPORT NameAble
{
public:
    // Neither this nor the QString constructor is explicit, so a string converts implicitly to a
    // NameAble.
    NameAble(const char* name = nullptr);
    NameAble(const QString& name);
    NameAble(const NameAble& other);
    NameAble& operator=(const NameAble& other);
    virtual ~NameAble();

    virtual QString toString();
    virtual QString orvType() const;

    QString getName() const;
    void setName(const QString& name);
    bool hasName() const;
    bool isName(const QString& name) const;

private:
    QString m_name;
};

} // namespace orv

#endif
