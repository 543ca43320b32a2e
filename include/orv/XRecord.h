/*
 * Keeps named values as text in one sorted map and converts them to and from C++ and Qt types at
 * the edge. A typed setter stores its value as text under a key; the matching getter reads that
 * text back and takes a fallback from the caller. The map does not record which type wrote an
 * entry, so writer and reader of a key have to agree on the form. AbstractXRecord is the pure
 * interface, while XRecord holds the data and adds the parsing, environment and geometry forms.
 * Subclasses have swapAttributes and attributesLoop for bulk work on the private map.
 */
#ifndef ORV_XRECORD_H
#define ORV_XRECORD_H

#include <orv/base_export.h>

#include <QByteArray>
#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace orv {

// Forward declarations are enough because these types appear only in function signatures and one
// static member declaration; code that calls such a function with a value, for example get_mem,
// needs the full type.
class XStringStream;
class XMem;
class String64;
class StringEnum;
struct Res;

// The interface of the attribute record.
struct ORV_BASE_EXPORT AbstractXRecord
{
    using EntryFormatter = std::function<QString(const QString& key, const QString& value)>;

    // default formatter of one attribute: "key: 'value'"
    static const EntryFormatter kvAsString;

    // The formatter has no default argument, so callers who want the ordinary form pass
    // kvAsString.
    virtual void showContents(unsigned int indent, unsigned int level, EntryFormatter formatter) const = 0;
    virtual QString toString() const = 0;
    virtual QString toStringAttributes() const = 0;
    virtual QString realTypeAsString() const = 0;
    virtual void setBool(const QString& key, bool value) = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void setShort(const QString& key, short value) = 0;
    virtual void setInt(const QString& key, int value) = 0;
    virtual void setUInt(const QString& key, unsigned int value) = 0;
    virtual void setLong(const QString& key, long long value) = 0;
    virtual void setULong(const QString& key, unsigned long long value) = 0;
    virtual void setFloat(const QString& key, float value) = 0;
    virtual void setDouble(const QString& key, double value) = 0;
    virtual QString getString(const QString& key, const QString& def) const = 0;
    virtual short getShort(const QString& key, short def) const = 0;
    virtual int getInt(const QString& key, int def) const = 0;
    virtual unsigned int getUInt(const QString& key, unsigned int def) const = 0;
    virtual long long getLong(const QString& key, long long def) const = 0;
    virtual unsigned long long getULong(const QString& key, unsigned long long def) const = 0;
    virtual float getFloat(const QString& key, float def) const = 0;
    virtual double getDouble(const QString& key, double def) const = 0;
    virtual unsigned int countAttributes() const = 0;
    virtual bool hasAttributes() const = 0;
    virtual bool hasAttribute(const QString& key) const = 0;
    virtual bool isString(const QString& key, const QString& value) const = 0;
    virtual bool hasKey(const QString& key) const = 0;
    virtual void setName(const QString& name) = 0;
    virtual bool isName(const QString& name) const = 0;
    virtual QString getName() const = 0;
    virtual bool hasName() const = 0;
    virtual bool isEnabled(bool def) const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void clear() = 0;
    virtual bool isEmpty() = 0;
};

// The record of named text attributes, keys in ascending QString order.
struct ORV_BASE_EXPORT XRecord : public AbstractXRecord
{
    XRecord();
    XRecord(const XRecord& other);
    XRecord(XRecord&& other);
    XRecord& operator=(const XRecord& other);
    XRecord& operator=(XRecord&& other);

    void showContents(unsigned int indent, unsigned int level, EntryFormatter formatter) const override;
    QString toString() const override;
    QString toStringAttributes() const override;
    QString realTypeAsString() const override;
    void setBool(const QString& key, bool value) override;
    void setString(const QString& key, const QString& value) override;
    void setShort(const QString& key, short value) override;
    void setInt(const QString& key, int value) override;
    void setUInt(const QString& key, unsigned int value) override;
    void setLong(const QString& key, long long value) override;
    // Values from 9223372036854775808 upwards need the unsigned pair setULong and getULong, since
    // long long ends one below that.
    void setULong(const QString& key, unsigned long long value) override;
    void setFloat(const QString& key, float value) override;
    void setDouble(const QString& key, double value) override;
    // Default arguments follow the static type: through XRecord def may be left out, through
    // AbstractXRecord it has to be passed.
    QString getString(const QString& key, const QString& def = QString()) const override;
    short getShort(const QString& key, short def = 0) const override;
    // With def left out, a missing number and a stored 0 look the same to the caller; ask hasKey
    // first where that matters.
    int getInt(const QString& key, int def = 0) const override;
    unsigned int getUInt(const QString& key, unsigned int def = 0) const override;
    long long getLong(const QString& key, long long def = 0) const override;
    unsigned long long getULong(const QString& key, unsigned long long def = 0) const override;
    float getFloat(const QString& key, float def = 0.0f) const override;
    double getDouble(const QString& key, double def = 0.0) const override;
    unsigned int countAttributes() const override;
    bool hasAttributes() const override;
    bool hasAttribute(const QString& key) const override;
    bool isString(const QString& key, const QString& value) const override;
    bool hasKey(const QString& key) const override;
    void setName(const QString& name) override;
    bool isName(const QString& name) const override;
    QString getName() const override;
    bool hasName() const override;
    // The default is true here but false in getBool, so a record without the flag counts as
    // enabled unless the caller passes false; hasEnabledFlag tells a set flag from an absent one.
    bool isEnabled(bool def = true) const override;
    void setEnabled(bool enabled) override;
    void clear() override;
    // Not const, so code that holds a const record has to use hasAttributes or countAttributes
    // instead.
    bool isEmpty() override;
    virtual ~XRecord();
    // entries false: classic syntax key="value"; entries true: "k=v;..." (lineBreaks: also split at line ends)
    virtual void fromString(const QString& text, bool entries, bool lineBreaks);
    virtual void fromEnvironment();
    virtual QString toStringEnv() const;
    virtual QString toStringCmd() const;
    virtual void setVisible(bool visible);
    virtual void reset();

    // This is a reference, not a copy: it must not outlive the record, and removing an entry
    // invalidates an iterator that stands on it.
    const std::map<QString, QString>& getAttributes() const;
    // Returns its own copy of the keys, so a loop over it may remove attributes from the record.
    std::vector<QString> keys() const;
    QString firstKey() const;
    void removeAttrib(const QString& key);
    QString getSetString(const QString& key, const QString& def);
    QString getExistingFile(const QString& key, const QString& def);
    bool getBool(const QString& key, bool def = false) const;
    bool isBool(const QString& key, bool def = false) const;
    bool hasEnabledFlag() const;
    bool hasVisibleFlag() const;
    bool isVisible(bool def = true) const;
    void copyAttributesTo(XRecord* target) const;

    // ---- typed values beyond numbers: the text forms of the configuration files ----
    static const QRect QRECT_DEFAULT;
    // The geometry getters below have no default for def, so a caller without a fallback of its
    // own can pass these constants.
    static const QPoint QPOINT_DEFAULT;
    static const QSize QSIZE_DEFAULT;
    static const QMargins QMARGINS_DEFAULT;
    static const QRectF QRECT_F_DEFAULT;
    static const QPointF QPOINT_F_DEFAULT;
    static const QSizeF QSIZE_F_DEFAULT;
    // C++ allows this declaration while Res is still incomplete; reading the constant needs the
    // full definition.
    static const Res RES_DEFAULT;

    // "1.000000,0.500000"; reading fills count values (missing or unreadable ones with 0).
    void setArrayFloat(const QString& key, const float* ar, unsigned int count);
    // The caller owns ar and must provide room for count floats, because all of them are written:
    // "1.5,2" read with count 4 gives 1.5, 2, 0, 0.
    bool getArrayFloat(const QString& key, float* ar, unsigned int count) const;
    std::vector<QString> getArrayString(const QString& key) const;
    bool hasArray(const QString& key) const;
    // Base64 of the decimal byte list "1, 200, 0".
    void setQByteArray(const QString& key, const QByteArray& bytes);
    // Two layers have to be undone: the bytes 1, 200, 0 become the text "1, 200, 0" and then
    // "MSwgMjAwLCAw". Decoding the Base64 alone yields digits and commas, so this form cannot be
    // exchanged with that of set_mem.
    QByteArray getQByteArray(const QString& key) const;
    // Base64 of the UTF-8 bytes.
    void setBase64String(const QString& key, const QString& text);
    // Encoded text contains no quotes, semicolons or line ends, so it cannot break the text
    // syntaxes of fromString there; "ab" is stored as "YWI=", and the padding can still add "=".
    QString getBase64String(const QString& key, const QString& def) const;
    void setString64(const QString& key, const String64& value);
    void setStringEnum(const QString& key, const StringEnum& value);
    StringEnum getStringEnum(const QString& key, const StringEnum& def) const;
    // Base64 of the block's bytes; string arrays in the block's string-array layout.
    void set_mem(const QString& key, const XMem& block);
    XMem get_mem(const QString& key) const;
    void set_string_array(const QString& key, const std::vector<QString>& strings);
    std::vector<QString> get_string_array(const QString& key) const;
    // "x,y", "w,h", "x,y,w,h", "l,t,r,b"; the F forms with six decimals.
    void setQPoint(const QString& key, const QPoint& value);
    // Six decimals limit the precision: 0.5 is stored as "0.500000", and 0.0000001 becomes
    // "0.000000" and reads back as 0.
    void setQPointF(const QString& key, const QPointF& value);
    void setQSize(const QString& key, const QSize& value);
    void setQSizeF(const QString& key, const QSizeF& value);
    // The last two numbers are width and height, not the far corner: QRect(10, 20, 30, 40) becomes
    // "10,20,30,40" although its right() is 39. Margins are four numbers too, so the text alone
    // cannot tell them apart.
    void setQRect(const QString& key, const QRect& value);
    void setQRectF(const QString& key, const QRectF& value);
    void setQMargins(const QString& key, const QMargins& value);
    void setRes(const QString& key, const Res& value);
    QPoint getQPoint(const QString& key, const QPoint& def) const;
    QPointF getQPointF(const QString& key, const QPointF& def) const;
    QSize getQSize(const QString& key, const QSize& def) const;
    QSizeF getQSizeF(const QString& key, const QSizeF& def) const;
    QRect getQRect(const QString& key, const QRect& def) const;
    QRectF getQRectF(const QString& key, const QRectF& def) const;
    QMargins getQMargins(const QString& key, const QMargins& def) const;
    Res getRes(const QString& key, const Res& def) const;

protected:
    // Exchanges the whole content without copying entries, so a subclass can build a complete map
    // first and then put it in place; the previous attributes end up in other.
    void swapAttributes(std::map<QString, QString>& other) { m_attributes.swap(other); }
    // The callback gets the stream to write to, and isLast lets it leave out the final separator:
    // writing ";" only while isLast is false turns a and b into "a=1;b=2".
    QString
    attributesLoop(std::function<void(XStringStream&, const QString& key, const QString& value, bool isLast)> fn) const;

private:
    // One value per key. Keys compare by UTF-16 code unit, so case matters and digits are not read
    // as numbers: "Zoom" comes before "alpha", "item10" before "item2". Being the only field, it
    // also has to carry the name and the enabled and visible flags, so replacing the map replaces
    // those too.
    std::map<QString, QString> m_attributes;
};

} // namespace orv

#endif
