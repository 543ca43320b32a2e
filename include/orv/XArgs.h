#ifndef ORV_XARGS_H
#define ORV_XARGS_H

#include <orv/XRecord.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// Named arguments "--NAME value --NAME value ..." read into a record; blanks inside
// double or single quotes stay inside a value. A key without a value holds "NIX".
struct ORV_BASE_EXPORT XArgs : public XRecord
{
    XArgs();
    XArgs(const XArgs& other);
    XArgs& operator=(const XArgs& other);
    ~XArgs() override;

    using XRecord::fromString;
    // Adds the text's arguments; entries already present stay unless the text names them again.
    void fromString(const QString& text);

    QString operator[](const QString& key) const;
    explicit operator bool() const;

    void setKeyOnly(const QString& key);

    // The text with every "$(NAME)" replaced by the record's own value of NAME.
    QString replacedEnvironment(const QString& text) const;

    void show(unsigned int indent) const;
    QString toString() const override;

    static const QString KEY_ONLY;        // "NIX"
    static const QChar BLANK_PLACEHOLDER; // U+03E7
};

} // namespace orv

#endif
