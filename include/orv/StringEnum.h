#ifndef ORV_STRINGENUM_H
#define ORV_STRINGENUM_H

#include <orv/base_export.h>

#include <QString>

#include <vector>

namespace orv {

// An enumeration held as one text: an optional leading index, then the choices, all
// separated by ",": "2,low,medium,high" selects "high".
class ORV_BASE_EXPORT StringEnum
{
public:
    StringEnum() = default;
    explicit StringEnum(const QString& text) : m_text(text) {}
    explicit StringEnum(const std::vector<QString>& choices);
    StringEnum(const StringEnum& other) = default;
    StringEnum& operator=(const StringEnum& other) = default;
    virtual ~StringEnum();

    virtual bool isEnumString(const QString& s) const;
    virtual void show(unsigned int indent);
    // The selected index, -1 without a leading index.
    virtual int index() const;
    // The selected choice, empty when the index selects none.
    virtual QString enumStr() const;
    // Writes the leading index; a text without one gets one in front.
    virtual void setIndex(int index);

    QString toString() const { return m_text; }
    void fromString(const QString& text) { m_text = text; }
    std::vector<QString> getVectorStrings() const;

private:
    QString m_text;
};

} // namespace orv

#endif
