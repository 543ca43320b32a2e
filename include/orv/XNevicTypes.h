#ifndef ORV_XNEVICTYPES_H
#define ORV_XNEVICTYPES_H

#include <orv/base_export.h>
#include <orv/XNode.h>
#include <orv/XmlNodeCreator.h>

#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace orv {

class Scheme;

// A described child type of a type description: "type", "countMin", "countMax".
class ORV_BASE_EXPORT Child : public XNode
{
public:
    // "*" or "n": no limit.
    static constexpr unsigned int UNLIMITED = 4294967295u;

    QString getTheType() const;
    unsigned int countMin() const;
    unsigned int countMax() const;
    QString toString() const override;
};

// A described attribute of a type description.
class ORV_BASE_EXPORT Attr : public XNode
{
public:
    QString getName() const override;
    QString getParentType() const; // empty without a parent
    QString getDefault() const;
    QString getCombo() const;
    QString getMin() const;
    QString getMax() const;
    QString toolTip() const;
    bool hasDefault() const;
    bool hasCombo() const;
    bool hasMin() const;
    bool hasMax() const;
    bool isReadOnly() const;
    bool isEnabled(bool def = true) const override;
    bool isUserDefined() const;
    void setDefault(const QString& text);
    void setCombo(const QString& text);
    void setMin(const QString& text);
    void setMax(const QString& text);
    void setLabel(const QString& text);
    void setToolTip(const QString& text);
    void setReadOnly(bool readOnly);
};

// The description node: each direct child element is one described type.
class ORV_BASE_EXPORT XNevicTypes : public XNode
{
public:
    std::vector<QString> getAllTypes() const;
    bool hasChildType(const QString& type) const;
    Scheme getScheme(const QString& type) const;
    // The first described type; null for an empty description.
    XNode* getTheRootNode();
    bool checkDescription() const;
    bool checkTypeRelation(const QString& parentType, const QString& childType) const;
    bool checkTypes(const QSet<QString>& known) const;
    bool checkTypes(const std::function<bool(const QString&)>& callBack) const;
    QString toString() const override;
};

// Makes Child, Attr and XNevicTypes nodes by element name, plain nodes otherwise.
class ORV_BASE_EXPORT XNevicTypeCreator : public XmlNodeCreator
{
public:
    XNode* create(const QString& elementName) const override;
};

// A view of one described type; valid only while the description lives.
class ORV_BASE_EXPORT Scheme
{
public:
    Scheme() = default;
    Scheme(const Scheme&) = default;
    Scheme& operator=(const Scheme&) = default;
    Scheme(Scheme&& other) noexcept;
    Scheme& operator=(Scheme&& other) noexcept;

    bool fromNode(const XNode* typeNode);
    const XNode* owner() const { return m_owner; }
    const std::vector<Child*>& children() const { return m_children; }
    const std::vector<Attr*>& attrs() const { return m_attrs; }
    bool isValid() const;
    QString pathIconSmall() const;
    QString pathIconBig() const;
    void defaultiesToNode(XNode* n) const;
    void show(unsigned int indent) const;

private:
    const XNode* m_owner = nullptr;
    std::vector<Child*> m_children;
    std::vector<Attr*> m_attrs;
};

} // namespace orv

#endif
