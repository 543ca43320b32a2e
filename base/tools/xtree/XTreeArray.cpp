/*
 * Stores a run of equally typed elements in one memory block, described at run time by a type
 * name, a category and a count. Elements of category TREE and LINK are objects whose parent is the
 * array, while simple elements are raw data that no path can reach. In a path the array is a step
 * of its own, and the decimal index serves as the element's key. treeAt() and linkAt() address
 * elements by pointer arithmetic, and the lookup, re-parenting and tree printing code builds on
 * them.
 */
#include <orv/XTreeArray.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/XStringStream.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

namespace orv {

static_assert(sizeof(XLink) != 0 && sizeof(XTree) > sizeof(XObject), "tree elements are addressed at sizeof(XTree)");

const QString XTreeArray::str_XTreeArray = QStringLiteral("XTreeArray");

XTreeArray::XTreeArray()
{
    if (XObject::is_debug())
        logTest("XTreeArray::XTreeArray");
}

XTreeArray::XTreeArray(XTreeArray&& other) noexcept
{
    if (XObject::is_debug())
        logTest("XTreeArray::XTreeArray, MOVE");
    _swapObject(std::move(other));
    m_type = std::move(other.m_type);
    m_category = other.m_category;
    m_storage = other.m_storage;
    m_destructor = other.m_destructor;
    m_count = other.m_count;
    // The source must forget both the storage and the destructor object, or two arrays would
    // release the same block.
    other.m_storage = nullptr;
    other.m_destructor = nullptr;
    other.m_count = 0;
    other.m_category = XCategory::SIMPLE;
    // The elements still name the source array as their parent.
    setParentToChildren();
}

XTreeArray& XTreeArray::operator=(XTreeArray&& other) noexcept
{
    if (this == &other)
        return *this;
    if (XObject::is_debug())
        logTest("XTreeArray::operator=, MOVE");
    // The former contents go to other and are released when that array is destroyed.
    _swapObject(std::move(other));
    std::swap(m_type, other.m_type);
    std::swap(m_category, other.m_category);
    std::swap(m_storage, other.m_storage);
    std::swap(m_destructor, other.m_destructor);
    std::swap(m_count, other.m_count);
    setParentToChildren();
    return *this;
}

XTreeArray::~XTreeArray()
{
    _deleteContents();
}

void XTreeArray::_deleteContents()
{
    const bool debug = XObject::is_debug();
    if (debug) {
        logTest("XTreeArray::_deleteContents");
        if (m_destructor)
            logTest(4, "XTreeArray::destruct != nullptr");
        if (m_storage)
            logTest(4, "XTreeArray::ar != nullptr");
    }
    if (m_destructor && m_storage) {
        if (debug)
            logTest("XTreeArray::_deleteContents, delete []array");
        // kill() has to run before its object is deleted. Clearing both pointers afterwards lets a
        // second call find nothing to do.
        m_destructor->kill();
        delete m_destructor;
        m_destructor = nullptr;
        m_storage = nullptr;
        return;
    }
    delete m_destructor;
    m_destructor = nullptr;
    if (debug)
        logTest("XTreeArray::_deleteContents");
}

// Steps by sizeof(XTree), so index 2 lies two XTree sizes past the start; a record class with
// added data members would put later elements at the wrong address. A wrong category, missing
// storage or an index past the end gives nullptr.
XTree* XTreeArray::treeAt(quint64 index) const
{
    if (m_category != XCategory::TREE || m_storage == nullptr || index >= m_count)
        return nullptr;
    // elements of record classes have the size of XTree
    return static_cast<XTree*>(m_storage) + index;
}

XLink* XTreeArray::linkAt(quint64 index) const
{
    // Beyond the category, the type name must match exactly, because the step below is
    // sizeof(XLink).
    if (m_category != XCategory::LINK || m_storage == nullptr || index >= m_count || m_type != XLink::str_XLink)
        return nullptr;
    return static_cast<XLink*>(m_storage) + index;
}

std::vector<XTree*> XTreeArray::getTreePointers() const
{
    std::vector<XTree*> out;
    for (quint64 i = 0; i < m_count; ++i) {
        if (XTree* t = treeAt(i))
            out.push_back(t);
    }
    return out;
}

// Needed whenever the array itself changes address. Tree elements also pass the update down to
// their own children; links have none. Tree elements are used unchecked, so a non-zero count
// requires storage.
void XTreeArray::setParentToChildren()
{
    if (m_category == XCategory::TREE) {
        for (quint64 i = 0; i < m_count; ++i) {
            XTree* t = treeAt(i);
            t->setParent(this);
            t->set_parent_recursive();
        }
    } else if (m_category == XCategory::LINK) {
        for (quint64 i = 0; i < m_count; ++i) {
            if (XLink* l = linkAt(i))
                l->setParent(this);
        }
    }
}

XTree* XTreeArray::getTree(const QString&)
{
    logDebug("XTreeArray::getTree, AHA");
    logDebug("XTreeArray::getTree, AHA");
    logDebug("XTreeArray::getTree, AHA");
    return nullptr;
}

XObject* XTreeArray::objectByKey(const QString& key)
{
    if (key.isEmpty())
        return nullptr;
    // Simple elements are not objects, so there is nothing to hand out, whatever the index.
    if (category() == XCategory::SIMPLE) {
        logError("XTreeArray::objectByKey, wrong type <$>", m_type);
        return nullptr;
    }
    bool ok = false;
    // With three elements "2" gives the last one and "3" is logged as out of range; text that is
    // no decimal number gives nullptr without a message.
    const quint64 index = key.toULongLong(&ok, 10);
    if (!ok)
        return nullptr;
    if (index >= m_count) {
        logError("XTreeArray::objectByKey, index:$ out of range 0-$", index, m_count);
        return nullptr;
    }
    if (category() == XCategory::TREE)
        return treeAt(index);
    if (category() == XCategory::LINK) {
        if (m_type != XLink::str_XLink) {
            logError("XTreeArray::getPointerAt, wrong type<$>, expected <$>", m_type, XLink::str_XLink);
            return nullptr;
        }
        return linkAt(index);
    }
    return nullptr;
}

// Reverse of objectByKey(): finds the element by address and returns its index as text, which
// path() uses as a step, as in "/list/2". An object that is no element gives an empty key, and so
// does a lookup in a simple array.
QString XTreeArray::keyOf(const XObject* child) const
{
    if (child == nullptr)
        ORV_FATAL_NULL(QStringLiteral("pChild == NULL"));
    for (quint64 i = 0; i < m_count; ++i) {
        const XObject* element = nullptr;
        if (m_category == XCategory::TREE)
            element = treeAt(i);
        else if (m_category == XCategory::LINK)
            element = linkAt(i);
        else
            return QString();
        if (element == child)
            return QString::number(i);
    }
    return QString();
}

QString XTreeArray::toString(const XTypeSupporter&) const
{
    return xprintF("XTreeArray<$>, category:$, elements:$", m_type, XVal::categoryToString(m_category), m_count);
}

QString XTreeArray::toStringExtended(const XTypeSupporter&) const
{
    return xprintF("$ [$]", m_type, m_count);
}

void XTreeArray::show(const XTypeSupporter&, unsigned int, const QString&, bool, qint64) const
{
    logDebug("XTreeArray, type:<$>, size:$", m_type, m_count);
}

// The supporter turns the elements into text, since the array itself knows them only by type name
// and category.
void XTreeArray::showExtended(unsigned int indent, const QString& key, const XTypeSupporter& supporter) const
{
    logDebug(indent, "$: $ [$], $", key, m_type, format1000((long long)m_count), supporter.toString(*this));
}

void XTreeArray::showExtended(unsigned int indent, const XTypeSupporter& supporter) const
{
    logDebug(indent, "$ [$], $", m_type, format1000((long long)m_count), supporter.toString(*this));
}

// count caps the elements printed, not the number in the heading: with five elements and count 2
// the heading says 5, and elements 0 and 1 follow.
void XTreeArray::showTrees(unsigned int indent, const QString& key, quint64 count,
                           const XTypeSupporter& supporter) const
{
    logDebug(indent, "$: array of $ [$]", key, m_type, format1000((long long)m_count));
    for (quint64 i = 0; i < count && i < m_count; ++i) {
        if (const XTree* t = treeAt(i))
            t->show(supporter, indent + 4, QString(), false, qint64(i));
    }
}

// Applies the same cap as showTrees(); the newline is written explicitly, since the output goes to
// a text stream and not through a log call.
void XTreeArray::toStreamTrees(XStringStream& stream, unsigned int indent, const QString& key, quint64 count,
                               const XTypeSupporter& supporter) const
{
    stream << xspace(indent) << xprintF("$: array of $ [$]\n", key, m_type, format1000((long long)m_count));
    for (quint64 i = 0; i < count && i < m_count; ++i) {
        if (const XTree* t = treeAt(i))
            t->toStream(stream, supporter, indent + 4, QString(), false, qint64(i));
    }
}

void XTreeArray::toStream_Extended(XStringStream& stream, unsigned int indent, const QString& key,
                                   const XTypeSupporter& supporter) const
{
    stream << xspace(indent) << xprintF("$: $ [$]", key, m_type, format1000((long long)m_count)) << ", "
           << supporter.toString(*this) << "\n";
}

} // namespace orv
