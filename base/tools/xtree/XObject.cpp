/*
 * Gives nodes of a data tree a parent pointer and derives their position from it: root, depth and
 * slash-separated path are computed by walking upward on each call. The base class answers child
 * lookups as a leaf; containers override objectByKey() and keyOf(), which undo each other and make
 * paths resolvable. A link node holds both a url and a raw pointer and translates one into the
 * other through the tree above it. Parent pointers must therefore be right before paths or links
 * are used.
 */
#include <orv/XObject.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XStringStream.h>
#include <orv/XTree.h>

#include <QStringList>

namespace orv {

const QString XObject::str_XObject = QStringLiteral("XObject");
XAtomic<bool> XObject::atomicFlagDebug{false};
const QString XLink::str_XLink = QStringLiteral("XLink");

XObject::XObject() = default;

XObject::XObject(const XObject& other) : m_flags(other.m_flags), m_parent(other.m_parent) {}

XObject& XObject::operator=(const XObject& other)
{
    m_flags = other.m_flags;
    m_parent = other.m_parent;
    return *this;
}

XObject::~XObject() = default;

QString XObject::toString(const XTypeSupporter&) const
{
    return str_XObject;
}

unsigned char XObject::category() const
{
    return XCategory::SIMPLE;
}

XTree* XObject::getTree(const QString&)
{
    return nullptr;
}

XObject* XObject::objectByKey(const QString&)
{
    return nullptr;
}

QString XObject::keyOf(const XObject*) const
{
    return QString();
}

// Collects keys from this object upward, prepending each so that the root's child comes first: an
// object under "b" in a tree under "a" gives "/a/b". The root has no key and yields an empty
// string.
QString XObject::path() const
{
    QStringList keys;
    const XObject* o = this;
    while (o->m_parent) {
        keys.prepend(o->m_parent->keyOf(o));
        o = o->m_parent;
    }
    if (keys.isEmpty())
        return QString();
    return QLatin1Char('/') + keys.join(QLatin1Char('/'));
}

void XObject::show(const XTypeSupporter&, unsigned int indent, const QString&, bool, qint64) const
{
    logDebug(indent, "XObject");
}

void XObject::toStream(XStringStream& stream, const XTypeSupporter&, unsigned int indent, const QString&, bool,
                       qint64) const
{
    stream << QString(int(indent), QLatin1Char(' ')) << "XObject\n";
}

void XObject::setParent(XObject* parent)
{
    if (parent == nullptr)
        ORV_FATAL_NULL(QStringLiteral("parent == NULL"));
    m_parent = parent;
}

XObject* XObject::rootObject()
{
    XObject* o = this;
    while (o->m_parent)
        o = o->m_parent;
    return o;
}

const XObject* XObject::rootObject() const
{
    return const_cast<XObject*>(this)->rootObject();
}

// The root is level 0; an element of an array held by the root is level 2, as the array counts as
// a step.
unsigned int XObject::level() const
{
    unsigned int n = 0;
    for (const XObject* o = m_parent; o; o = o->m_parent)
        ++n;
    return n;
}

bool XObject::hasSameRoot(XObject* other) const
{
    if (other == nullptr)
        ORV_FATAL_NULL(QStringLiteral("pOther == NULL"));
    if (other == this) {
        logWarning("XObject::hasSameRoot, SAME object");
        return true;
    }
    return rootObject() == other->rootObject();
}

bool XObject::is_debug()
{
    return atomicFlagDebug.load();
}

void XObject::set_debug(bool on)
{
    atomicFlagDebug.exchange(on);
}

// Swaps the parent along with the flags, so each object takes the other's place. Children still
// point to the old address, so containers must re-parent them afterwards.
void XObject::_swapObject(XObject&& other)
{
    const unsigned int flags = m_flags.load();
    m_flags = other.m_flags.load();
    other.m_flags = flags;
    std::swap(m_parent, other.m_parent);
}

// ---- XLink ----------------------------------------------------------------------------------------

XLink::XLink() = default;

XLink::XLink(const QString& url) : m_url(url) {}

XLink::XLink(XObject* object) : m_object(object) {}

XLink::XLink(XLink&& other) noexcept
{
    _swapObject(std::move(other));
    std::swap(m_object, other.m_object);
    std::swap(m_url, other.m_url);
}

XLink& XLink::operator=(XLink&& other) noexcept
{
    if (this != &other) {
        _swapObject(std::move(other));
        std::swap(m_object, other.m_object);
        std::swap(m_url, other.m_url);
    }
    return *this;
}

XLink::~XLink() = default;

QString XLink::toString(const XTypeSupporter&) const
{
    return str_XLink;
}

unsigned char XLink::category() const
{
    return XCategory::LINK;
}

// A link may sit in an XTreeArray, so the walk goes on past parents that are not trees to the
// nearest XTree.
XTree* XLink::ownerTree() const
{
    for (const XObject* o = parent(); o; o = o->parent()) {
        if (auto* tree = dynamic_cast<const XTree*>(o))
            return const_cast<XTree*>(tree);
    }
    return nullptr;
}

// A url wins over the stored pointer when there is a tree to resolve it in, and is looked up on
// each call; m_object counts only for a link without an owner tree or without a url.
XObject* XLink::object() const
{
    XTree* owner = ownerTree();
    if (owner == nullptr || m_url.isEmpty())
        return m_object;
    return owner->pointerFromPath<XTree>(m_url);
}

void XLink::setObject(XObject* object)
{
    m_object = object;
    if (object)
        m_url = urlOf(object);
}

QString XLink::urlOf(const XObject* object)
{
    const QString p = object->path();
    // An empty url means unset, so the root, whose path() is empty, is written as "/".
    return p.isEmpty() ? QStringLiteral("/") : p;
}

bool XLink::URL_to_pointer(XTree* someOwner)
{
    if (someOwner == nullptr)
        ORV_FATAL_NULL(QStringLiteral("pTreeSomeOwner == NULL"));
    if (m_url.isEmpty()) {
        logWarning("XLink::URL_to_pointer, url == \"\" ");
        return false;
    }
    XTree* target = someOwner->pointerFromPath<XTree>(m_url);
    if (target == nullptr) {
        logWarning("XLink::URL_to_pointer, url '$' not found", m_url);
        return false;
    }
    // Reached only after a successful lookup, so a failed one leaves the former pointer in place.
    m_object = target;
    return true;
}

bool XLink::pointer_to_URL()
{
    XObject* target = object();
    if (target == nullptr) {
        logDebug("XLink::pointer_to_URL, pObject == nullptr");
        return false;
    }
    // Replaces a relative url by the absolute path of the target's present position.
    m_url = urlOf(target);
    return true;
}

} // namespace orv
