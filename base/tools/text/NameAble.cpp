/*
 * Base for objects that carry a name; the name may be empty, which hasName reports as not named.
 */
#include <orv/NameAble.h>

namespace orv {

// A null pointer is allowed and gives an empty name; other input is read as UTF-8.
NameAble::NameAble(const char* name) : m_name(name ? QString::fromUtf8(name) : QString()) {}

NameAble::NameAble(const QString& name) : m_name(name) {}

NameAble::NameAble(const NameAble& other) = default;

NameAble& NameAble::operator=(const NameAble& other) = default;

NameAble::~NameAble() = default;

QString NameAble::toString()
{
    return m_name;
}

QString NameAble::orvType() const
{
    return QStringLiteral("NameAble");
}

QString NameAble::getName() const
{
    return m_name;
}

void NameAble::setName(const QString& name)
{
    m_name = name;
}

bool NameAble::hasName() const
{
    return !m_name.isEmpty();
}

// Exact, case-sensitive comparison; an empty argument matches an unnamed object.
bool NameAble::isName(const QString& name) const
{
    return m_name == name;
}

} // namespace orv
