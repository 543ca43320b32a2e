#ifndef ORV_XOBJECT_H
#define ORV_XOBJECT_H

#include <orv/XAtomic.h>
#include <orv/XTypeName.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

class XTree;
class XTypeSupporter;
class XStringStream;

// Base of the objects a data tree holds by pointer: trees, arrays and links.
class ORV_BASE_EXPORT XObject
{
public:
    static const QString str_XObject;
    static XAtomic<bool> atomicFlagDebug;

    XObject();
    XObject(const XObject& other);
    XObject& operator=(const XObject& other);
    virtual ~XObject();

    virtual QString toString(const XTypeSupporter& supporter) const;
    virtual unsigned char category() const;
    virtual XTree* getTree(const QString& key);
    virtual XObject* objectByKey(const QString& key);
    virtual QString keyOf(const XObject* child) const;
    // "/" and the keys from the root; "" for a root.
    virtual QString path() const;
    virtual void show(const XTypeSupporter& supporter, unsigned int indent, const QString& name, bool flagLink,
                      qint64 index) const;
    virtual void toStream(XStringStream& stream, const XTypeSupporter& supporter, unsigned int indent,
                          const QString& name, bool flagLink, qint64 index) const;

    XObject* parent() { return m_parent; }
    const XObject* parent() const { return m_parent; }
    void setParent(XObject* parent);
    XObject* rootObject();
    const XObject* rootObject() const;
    bool isRoot() const { return m_parent == nullptr; }
    unsigned int level() const;
    bool hasSameRoot(XObject* other) const;

    static bool is_debug();
    static void set_debug(bool on);

protected:
    void _swapObject(XObject&& other);
    void clearParent() { m_parent = nullptr; }

private:
    XAtomic<unsigned int> m_flags{0u}; // flag word; the tree sets no bit
    XObject* m_parent = nullptr;
};

// A value that refers to another tree of the same hierarchy by its path. Inside a hierarchy the
// path is resolved on every use, so a link whose target was erased gives null.
class ORV_BASE_EXPORT XLink : public XObject
{
public:
    static const QString str_XLink;
    static QString staticTypeName() { return str_XLink; }
    static constexpr unsigned char staticCategory = XCategory::LINK;

    XLink();
    explicit XLink(const QString& url);
    explicit XLink(XObject* object);
    XLink(XLink&& other) noexcept;
    XLink& operator=(XLink&& other) noexcept;
    ~XLink() override;

    QString toString(const XTypeSupporter& supporter) const override;
    unsigned char category() const override;

    // The target: resolved from the url when the link belongs to a hierarchy.
    XObject* object() const;
    void setObject(XObject* object);
    QString url() const { return m_url; }
    void setURL(const QString& url) { m_url = url; }
    bool isValid() const { return object() != nullptr; }
    explicit operator bool() const { return isValid(); }

    bool URL_to_pointer(XTree* someOwner);
    bool pointer_to_URL();

    // The url that names object: its path, "/" for a root.
    static QString urlOf(const XObject* object);

private:
    XTree* ownerTree() const;

    XObject* m_object = nullptr;
    QString m_url;
};

} // namespace orv

#endif
