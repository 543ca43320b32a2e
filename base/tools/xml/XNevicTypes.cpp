/*
 * Describes which child elements and attributes each element type of a document may have, with the
 * description itself being part of an XML tree. XNevicTypeCreator builds that tree from node
 * classes, and each child of the XNevicTypes node stands for one type. Scheme gathers the Child
 * and Attr entries of one type, and the check methods use it to test the description for unknown
 * names. XNode::getXNevicTypes() finds the description from a node of the document.
 */
#include <orv/XNevicTypes.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>

namespace orv {

namespace {

// Both create() and getXNevicTypes() compare against this name, so an element built as XNevicTypes
// is also the one searched for.
const QString TYPE_DESCRIPTION = QStringLiteral("XNevicTypes");

// A missing, negative or unreadable count is 0, and "*" or "n" means no limit. So "12" gives 12,
// while "-1" fails in toUInt() and gives 0.
unsigned int readCount(const XRecord& r, const QString& key)
{
    if (!r.hasAttribute(key))
        return 0;
    const QString text = r.getString(key);
    if (text == QLatin1String("*") || text == QLatin1String("n"))
        return Child::UNLIMITED;
    bool ok = false;
    const unsigned int v = text.toUInt(&ok, 10);
    return ok ? v : 0;
}

QString valueType(const Attr* a)
{
    return a->hasAttribute(QStringLiteral("type")) ? a->getString(QStringLiteral("type")) : QStringLiteral("string");
}

} // namespace

// ---- Child ----

QString Child::getTheType() const
{
    return getString(QStringLiteral("type"));
}

unsigned int Child::countMin() const
{
    return readCount(*this, QStringLiteral("countMin"));
}

unsigned int Child::countMax() const
{
    return readCount(*this, QStringLiteral("countMax"));
}

QString Child::toString() const
{
    return xprintF("theType '$', countMin:$, countMax:$", getTheType(), countMin(), countMax());
}

// ---- Attr ----

QString Attr::getName() const
{
    return XNode::getName();
}

// An Attr sits directly below the type it describes, so its parent's element name is that type. A
// node without a parent gives a null string.
QString Attr::getParentType() const
{
    return parent() ? parent()->getType() : QString();
}

QString Attr::getDefault() const
{
    return getString(QStringLiteral("default"));
}
QString Attr::getCombo() const
{
    return getString(QStringLiteral("combo"));
}
QString Attr::getMin() const
{
    // The stored key is "get_min", unlike the method names; getMin(), hasMin() and setMin() have
    // to agree on it, and the same holds for "get_max".
    return getString(QStringLiteral("get_min"));
}
QString Attr::getMax() const
{
    return getString(QStringLiteral("get_max"));
}
QString Attr::toolTip() const
{
    return getString(QStringLiteral("toolTip"));
}
bool Attr::hasDefault() const
{
    return hasKey(QStringLiteral("default"));
}
bool Attr::hasCombo() const
{
    return hasKey(QStringLiteral("combo"));
}
bool Attr::hasMin() const
{
    return hasKey(QStringLiteral("get_min"));
}
bool Attr::hasMax() const
{
    return hasKey(QStringLiteral("get_max"));
}
bool Attr::isReadOnly() const
{
    return getBool(QStringLiteral("readOnly"), false);
}
bool Attr::isEnabled(bool def) const
{
    return getBool(QStringLiteral("enabled"), def);
}
bool Attr::isUserDefined() const
{
    return getString(QStringLiteral("type")) == QLatin1String("userDefined");
}
void Attr::setDefault(const QString& text)
{
    setString(QStringLiteral("default"), text);
}
void Attr::setCombo(const QString& text)
{
    setString(QStringLiteral("combo"), text);
}
void Attr::setMin(const QString& text)
{
    setString(QStringLiteral("get_min"), text);
}
void Attr::setMax(const QString& text)
{
    setString(QStringLiteral("get_max"), text);
}
void Attr::setLabel(const QString& text)
{
    setString(QStringLiteral("label"), text);
}
void Attr::setToolTip(const QString& text)
{
    setString(QStringLiteral("toolTip"), text);
}
void Attr::setReadOnly(bool readOnly)
{
    setBool(QStringLiteral("readOnly"), readOnly);
}

// ---- XNevicTypes ----

std::vector<QString> XNevicTypes::getAllTypes() const
{
    std::vector<QString> out;
    for (const XNode* child : children())
        out.push_back(child->getType());
    return out;
}

bool XNevicTypes::hasChildType(const QString& type) const
{
    for (const XNode* child : children())
        if (child->isType(type))
            return true;
    return false;
}

// When query() finds nothing, the Scheme returned has no owner and isValid() is false for it.
// Otherwise it points into this tree and holds no copies, so it can be used only as long as the
// tree lives.
Scheme XNevicTypes::getScheme(const QString& type) const
{
    Scheme scheme;
    if (const XNode* n = query(type))
        scheme.fromNode(n);
    return scheme;
}

XNode* XNevicTypes::getTheRootNode()
{
    return hasChildren() ? nodeAt(0) : nullptr;
}

// Each Child entry must name a type that is itself described here: a Child of type "b" fails when
// only "a" is described. The first miss ends the check. Attr types are left to checkTypes().
bool XNevicTypes::checkDescription() const
{
    const std::vector<QString> all = getAllTypes();
    const QSet<QString> names(all.begin(), all.end());
    for (const XNode* type : children()) {
        Scheme scheme;
        scheme.fromNode(type);
        for (const Child* c : scheme.children()) {
            if (!names.contains(c->getTheType())) {
                logWarning("XNevicTypes::checkDescription, Child type <$> not found within "
                           "<XNevicTypes>...</XNevicTypes>",
                           c->getTheType());
                return false;
            }
        }
    }
    return true;
}

bool XNevicTypes::checkTypeRelation(const QString& parentType, const QString& childType) const
{
    const XNode* n = query(parentType);
    if (!n)
        return false;
    // Entries are recognised by element name and not by class, so this also works on a tree of
    // plain XNode objects, where Scheme would find nothing.
    for (const XNode* c : n->children())
        if (c->isType(QStringLiteral("Child")) && c->getString(QStringLiteral("type")) == childType)
            return true;
    return false;
}

bool XNevicTypes::checkTypes(const QSet<QString>& known) const
{
    return checkTypes([&known](const QString& t) { return known.contains(t); });
}

bool XNevicTypes::checkTypes(const std::function<bool(const QString&)>& callBack) const
{
    if (!callBack)
        ORV_FATAL_NULL(QStringLiteral("callBack == NULL"));
    for (const XNode* type : children()) {
        Scheme scheme;
        scheme.fromNode(type);
        for (const Attr* a : scheme.attrs()) {
            // An Attr without a type is asked about as "string", so the callback or set has to
            // know that name too.
            const QString t = valueType(a);
            if (!callBack(t)) {
                logError("XNevicTypes::checkTypes, unknown type '$'", t);
                return false;
            }
        }
    }
    return true;
}

QString XNevicTypes::toString() const
{
    QStringList names;
    for (const QString& n : getAllTypes())
        names << n;
    return xprintF("XNevicTypes [$]{", names.size()) + names.join(QLatin1Char(',')) + QLatin1Char('}');
}

// ---- factory ----

XNode* XNevicTypeCreator::create(const QString& elementName) const
{
    // The class chosen here matters beyond the name: Scheme::fromNode() and getXNevicTypes() use
    // dynamic_cast and pass over or reject a plain XNode. The node comes from new and is handed to
    // the caller.
    XNode* node;
    if (elementName == QLatin1String("Child"))
        node = new Child();
    else if (elementName == QLatin1String("Attr"))
        node = new Attr();
    else if (elementName == TYPE_DESCRIPTION)
        node = new XNevicTypes();
    else
        node = new XNode();
    node->setType(elementName);
    return node;
}

// ---- Scheme ----

Scheme::Scheme(Scheme&& other) noexcept
    : m_owner(other.m_owner), m_children(std::move(other.m_children)), m_attrs(std::move(other.m_attrs))
{
    // The source keeps its owner but holds no entries, so isValid() is false for it afterwards.
    other.m_children.clear();
    other.m_attrs.clear();
}

Scheme& Scheme::operator=(Scheme&& other) noexcept
{
    // Without this test, assigning an object to itself would clear its own lists below.
    if (this != &other) {
        m_owner = other.m_owner;
        m_children = std::move(other.m_children);
        m_attrs = std::move(other.m_attrs);
        other.m_children.clear();
        other.m_attrs.clear();
    }
    return *this;
}

// Entries are appended in document order to those already held, so a second call on the same
// object would mix two types; the callers here start with a new Scheme. Nodes that are neither
// Child nor Attr are skipped. A null node clears the owner and returns false.
bool Scheme::fromNode(const XNode* typeNode)
{
    m_owner = typeNode;
    if (!typeNode) {
        logWarning("Scheme::from_node, n == nullptr");
        return false;
    }
    for (XNode* n : typeNode->children()) {
        if (auto* c = dynamic_cast<Child*>(n))
            m_children.push_back(c);
        else if (auto* a = dynamic_cast<Attr*>(n))
            m_attrs.push_back(a);
    }
    return true;
}

bool Scheme::isValid() const
{
    if (!m_owner) {
        logWarning("Scheme::isValid, nOwner == nullptre");
        return false;
    }
    if (!m_children.empty() || !m_attrs.empty())
        return true;
    logWarning("Scheme::isValid,  no <Child> and no <Attr> ?");
    return false;
}

QString Scheme::pathIconSmall() const
{
    if (!m_owner) {
        logWarning("Scheme::pathIconSmall, <<Scheme:nullptr>>");
        return QString();
    }
    return m_owner->getString(QStringLiteral("icon"));
}

QString Scheme::pathIconBig() const
{
    return m_owner ? m_owner->getString(QStringLiteral("iconBig")) : QString();
}

void Scheme::defaultiesToNode(XNode* n) const
{
    if (!m_owner) {
        logWarning("<<Scheme:nullptr>>");
        return;
    }
    if (!n) {
        logWarning("<<Scheme:$, n == nullptr>>", m_owner->getType());
        return;
    }
    // Each default is set without asking whether n already has a value of that name, so call this
    // before filling in the node's own values.
    for (const Attr* a : m_attrs)
        n->setString(a->getName(), a->getDefault());
}

void Scheme::show(unsigned int indent) const
{
    if (!m_owner) {
        logDebug(indent, "<<Scheme:nullptr>>");
        return;
    }
    logDebug(indent, "<<Scheme:$>>", m_owner->getType());
    logDebug(indent + 4, "icon   :'$'", pathIconSmall());
    logDebug(indent + 4, "iconBig:'$'", pathIconBig());
    logDebug(indent + 4, "<Child> objects:$", m_children.size());
    for (const Child* c : m_children)
        logDebug(indent + 8, "child:$", c->toStringForQTreeView());
    logDebug(indent + 4, "<Attr> objects:$", m_attrs.size());
    for (const Attr* a : m_attrs)
        logDebug(indent + 8, "attr:$", a->toStringForQTreeView());
}

// ---- finding a document's description ----

XNevicTypes* XNode::getXNevicTypes()
{
    // The search starts at the root whichever node it is called on. The description may be the
    // root itself, when the document is nothing but a description, or be found by a query from
    // there.
    XNode* r = root();
    if (r->isType(TYPE_DESCRIPTION)) {
        // A matching name is not enough, because a tree built without XNevicTypeCreator holds a
        // plain XNode under it. The cast then fails, and the caller gets null with a hint in the
        // log.
        if (auto* d = dynamic_cast<XNevicTypes*>(r))
            return d;
        logWarning(
            "XNode::getXNevicTypes, we found <XNevicTypes> but its not the right class, not an XNevicTypes node");
        logWarning("Did you forget to add a proper 'XmlNodeCreator' instance ?");
        return nullptr;
    }
    XNode* n = r->query(TYPE_DESCRIPTION);
    if (!n) {
        logWarning("XNode::getXNevicTypes, we do not have <XNevicTypes> tag under root node !");
        return nullptr;
    }
    if (auto* d = dynamic_cast<XNevicTypes*>(n))
        return d;
    logWarning("XNode::getXNevicTypes, *we found /<XNevicTypes> but its not the right class, not an XNevicTypes node");
    logWarning("Did you forget to add a proper 'XmlNodeCreator' instance ?");
    return nullptr;
}

} // namespace orv
