#ifndef ORV_XSTRINGREF_H
#define ORV_XSTRINGREF_H

#include <orv/base_export.h>

#include <QChar>
#include <QString>

namespace orv {

// A range-checked view into a QString; the text must outlive the view and keep its length.
class ORV_BASE_EXPORT XStringRef
{
public:
    explicit XStringRef(const QString& s);
    XStringRef(const QString& s, unsigned int pos, unsigned int len);

    static XStringRef createInvalidStringRef();

    void setInvalid();
    unsigned int posBegin() const;
    unsigned int size() const;
    unsigned int posEnd() const;
    QChar charAt(unsigned int index) const;
    QChar operator[](unsigned int index) const;
    QString toString() const;
    QString toStringInfo() const;

private:
    const QString* m_text;
    unsigned int m_pos;
    unsigned int m_len;
};

} // namespace orv

#endif
