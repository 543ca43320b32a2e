/*
 * Finds, collects and stores typed values in a tree whose entries map a key to an XVal. Lookups
 * end in valueAs, which casts held objects dynamically but matches simple values by exact type
 * name, so no number is converted. pointerFromPath resolves a path to its last container and
 * finishes with getPointer or an array index. Pointers handed out point into the tree's own values
 * and are not owned by the caller. set() is the entry for tree objects, because it also rewires
 * parent pointers; setValue() takes the simple types.
 */
#ifndef ORV_XTREE_INLINE_H
#define ORV_XTREE_INLINE_H

// Templates of XTree; included by XTree.h.

#include <orv/Log.h>

#include <type_traits>

namespace orv {

namespace xtree_detail {

// Compile-time switch between the two storage forms; the if constexpr branches need it because
// dynamic_cast does not compile for plain types such as int.
template <typename T>
constexpr bool isObject = std::is_base_of<XObject, T>::value;

// The object held by a value of category tree, array or link.
inline XObject* objectOf(const XVal& v)
{
    return v.isSimpleType() ? nullptr : v.object();
}

// The value's object as T, or null when category or type differ.
template <typename T>
T* valueAs(const XVal& v)
{
    if (!v.hasData())
        return nullptr;
    if constexpr (isObject<T>) {
        return dynamic_cast<T*>(objectOf(v));
    } else {
        // Names must be equal: an entry stored as a 32-bit int gives null for double, not a
        // converted value.
        if (!v.isSimpleType() || v.getType() != XTypeName<T>::name())
            return nullptr;
        return static_cast<T*>(const_cast<void*>(v.getData()));
    }
}

// which is 1 for a link and 2 for an array, as getPointer passes it.
ORV_BASE_EXPORT void logWrongType(int which, const QString& key, const QString& type, const QString& wanted);

} // namespace xtree_detail

template <typename T>
T* XTree::getPointer(const QString& key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        if (XObject::is_debug())
            logDebug("XTree::getPointer, key:'$',not found !", key);
        return nullptr;
    }
    const XVal& v = it->second;
    const QString wanted = XTypeName<T>::name();
    if (XObject::is_debug())
        logDebug("XTree::getPointer<$>, key:'$', found, type <$>", wanted, key, v.getType());
    // A link is handed out only as XLink; even a request for XObject is refused, while the array
    // check below lets XObject through.
    if (v.isLink() && wanted != XLink::str_XLink) {
        xtree_detail::logWrongType(1, key, v.getType(), wanted);
        return nullptr;
    }
    if (v.isArray() && wanted != XTreeArray::str_XTreeArray && wanted != XObject::str_XObject) {
        xtree_detail::logWrongType(2, key, v.getType(), wanted);
        return nullptr;
    }
    return xtree_detail::valueAs<T>(v);
}

template <typename T>
const T* XTree::getPointer(const QString& key) const
{
    return const_cast<XTree*>(this)->getPointer<T>(key);
}

template <typename T>
T XTree::get(const QString& key, const T& defaultValue) const
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        if (XObject::is_debug())
            logDebug("XTree::get<$>, '$' not found, return default", XTypeName<T>::name(), key);
        return defaultValue;
    }
    // Skips getPointer and its wrong-type log: a missing key and a type mismatch both give
    // defaultValue.
    const T* p = xtree_detail::valueAs<T>(it->second);
    return p ? *p : defaultValue;
}

template <typename T>
T& XTree::getRef(const QString& key, bool* found)
{
    T* p = getPointer<T>(key);
    if (found)
        *found = p != nullptr;
    if (p)
        return *p;
    if (XObject::is_debug())
        logError("XTree::getRef, '$' not found - return default object", key);
    // One object per T serves every miss, so a write through the returned reference is still there
    // at the next miss; check found before changing it.
    static T defaultObject;
    return defaultObject;
}

template <typename T>
T* XTree::pointerFromPath(const QString& path)
{
    if (XObject::is_debug())
        logDebug("XTree::pointerFromPath<$>, q: '$'", XTypeName<T>::name(), path);
    QString lastToken;
    bool lastIsKey = false;
    XObject* current = objectFromPath(path, lastToken, lastIsKey);
    if (current == nullptr)
        return nullptr;
    // Without a remaining key the path ended on an object itself, which a simple T can never be.
    if (!lastIsKey) {
        if constexpr (xtree_detail::isObject<T>)
            return dynamic_cast<T*>(current);
        else
            return nullptr;
    }
    if (auto* tree = dynamic_cast<XTree*>(current))
        return tree->getPointer<T>(lastToken);
    if (auto* array = dynamic_cast<XTreeArray*>(current)) {
        bool isNumber = false;
        const quint64 index = lastToken.toULongLong(&isNumber, 10);
        // Signed, so an empty array logs -1 as its last index instead of a wrapped huge number.
        const long long last = (long long)array->size() - 1;
        if (!isNumber) {
            logError("XTreeArray::getPointer, index:'$' must be a number 0...$", 0, last);
            return nullptr;
        }
        if (index >= array->size()) {
            logError("XTreeArray::getPointer, index:$ out of range 0...$", index, last);
            return nullptr;
        }
        if constexpr (xtree_detail::isObject<T>) {
            XObject* element = array->isCategoryLink() ? static_cast<XObject*>(array->linkAt(index))
                                                       : static_cast<XObject*>(array->treeAt(index));
            return dynamic_cast<T*>(element);
        } else {
            // The pointer arithmetic below steps by sizeof(T), so the element type must match by
            // name exactly.
            if (!array->isCategorySimple() || array->type() != XTypeName<T>::name())
                return nullptr;
            return static_cast<T*>(array->getArray()) + index;
        }
    }
    logDebug("LAST TOKEN, PROBLEMS !");
    return nullptr;
}

template <typename T>
void XTree::collect(std::vector<T*>& out, bool recursive, bool includeArrayElements)
{
    const QString name = XTypeName<T>::name();
    for (auto& entry : m_entries) {
        XVal& v = entry.second;
        // An entry that matches is taken whole: for T = XTreeArray the array itself is collected,
        // not its elements.
        if (v.getType() == name) {
            if (T* p = xtree_detail::valueAs<T>(v))
                out.push_back(p);
        } else if (includeArrayElements && v.isArray()) {
            auto* array = dynamic_cast<XTreeArray*>(xtree_detail::objectOf(v));
            if (array && array->type() == name) {
                for (quint64 i = 0; i < array->size(); ++i) {
                    if constexpr (xtree_detail::isObject<T>) {
                        XObject* element = array->isCategoryLink() ? static_cast<XObject*>(array->linkAt(i))
                                                                   : static_cast<XObject*>(array->treeAt(i));
                        if (T* p = dynamic_cast<T*>(element))
                            out.push_back(p);
                    } else {
                        out.push_back(static_cast<T*>(array->getArray()) + i);
                    }
                }
            }
        }
        // Descent does not depend on a match, so a collected tree is searched too; trees inside
        // arrays are searched even when includeArrayElements is false. Entries that are neither
        // tree nor array end here.
        if (!recursive)
            continue;
        if (v.isTree()) {
            if (auto* tree = dynamic_cast<XTree*>(xtree_detail::objectOf(v)))
                tree->collect<T>(out, recursive, includeArrayElements);
        } else if (v.isArray()) {
            auto* array = dynamic_cast<XTreeArray*>(xtree_detail::objectOf(v));
            if (array && array->isCategoryTree()) {
                for (quint64 i = 0; i < array->size(); ++i)
                    array->treeAt(i)->collect<T>(out, recursive, includeArrayElements);
            }
        }
    }
}

template <typename T>
std::vector<T*> XTree::get_by_type(bool recursive, bool includeArrayElements)
{
    const QString name = XTypeName<T>::name();
    const QString r = recursive ? QStringLiteral("true") : QStringLiteral("false");
    const QString a = includeArrayElements ? QStringLiteral("true") : QStringLiteral("false");
    if (XObject::is_debug())
        logDebug("XTree::get_by_type <$> recursive:$, includeArrayElements:$", name, r, a);
    std::vector<T*> out;
    collect<T>(out, recursive, includeArrayElements);
    if (XObject::is_debug())
        logDebug("XTree::get_by_type <$> recursive:$, includeArrayElements:$, Objects:$", name, r, a,
                 (unsigned long long)out.size());
    return out;
}

template <typename T>
void XTree::set(const QString& key, T&& value)
{
    using V = std::decay_t<T>;
    // Creates the entry or reuses the one present, whose value is then replaced.
    XVal& v = m_entries[key];
    v.setValMove(std::forward<T>(value), false);
    if constexpr (xtree_detail::isObject<V>) {
        XObject* object = xtree_detail::objectOf(v);
        // The move gave the object a new address, so its own parent and the parent pointers of
        // what it contains are set only after it sits in the holder.
        object->setParent(this);
        if constexpr (std::is_base_of<XTree, V>::value)
            static_cast<XTree*>(object)->set_parent_recursive();
        else if constexpr (std::is_same<XTreeArray, V>::value)
            static_cast<XTreeArray*>(object)->setParentToChildren();
    }
}

template <typename T>
void XTree::setValue(const QString& key, const T& value)
{
    // Refused at compile time because no parent pointers are set here.
    static_assert(!xtree_detail::isObject<T>, "data-tree objects are moved in with set");
    m_entries[key].setObject(value);
}

} // namespace orv

#endif
