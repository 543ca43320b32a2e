#ifndef ORV_XVAL_H
#define ORV_XVAL_H

#include <orv/XTypeName.h>
#include <orv/base_export.h>

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

namespace orv {

class XTypeSupporter;
class XObject;

// Destroys one stored object (or array of objects) through a function bound to its type.
class ORV_BASE_EXPORT XDestructor
{
public:
    static bool flagDebug;

    XDestructor() = default;
    XDestructor(const XDestructor& other) = default;
    XDestructor& operator=(const XDestructor& other) = default;
    ~XDestructor();

    // Destroys the object once; a second call does nothing.
    void kill();
    // Forgets the object without destroying it.
    void setNull() { object = nullptr; }

    template <typename T>
    static XDestructor* create(T* object, bool isArray);

    void* object = nullptr;
    std::function<void()> destroy;

private:
    static void logDestroy(bool isArray, const QString& typeName);
};

// Owns one heap object of a registered type, with its type name and category. Move-only.
class ORV_BASE_EXPORT XVal
{
public:
    XVal();
    XVal(XVal&& other) noexcept;
    XVal& operator=(XVal&& other) noexcept;
    XVal(const XVal&) = delete;
    XVal& operator=(const XVal&) = delete;
    virtual ~XVal();

    const QString& getType() const { return type; }
    void setType(const QString& name) { type = name; }
    bool isType(const QString& name) const { return type == name; }

    unsigned char getCategory() const { return category; }
    void setCategory(unsigned char c) { category = c; }
    bool isSimpleType() const { return category == XCategory::SIMPLE; }
    bool isTree() const { return category == XCategory::TREE; }
    bool isArray() const { return category == XCategory::ARRAY; }
    bool isLink() const { return category == XCategory::LINK; }

    bool isSamePointer(const void* p) const;
    // The held data-tree object (tree, array, link); null for any other value.
    XObject* object() const { return m_isObject ? static_cast<XObject*>(data) : nullptr; }
    bool hasData() const { return data != nullptr; }
    void* getData() { return data; }
    const void* getData() const { return data; }

    // The 32-bit word at the start of the held object.
    unsigned int countElements() const;

    static QString categoryToString(unsigned char category);

    QString toString() const;
    QString toStringExtended(const XTypeSupporter& supporter) const;
    void showExtended(unsigned int indent, const XTypeSupporter& supporter) const;

    static bool isDebug();
    static void setDebug(bool on);

    // Stores a new heap object moved from object; the old value is destroyed first.
    // The category follows from the type (tree, array, link, else simple). One object is
    // allocated, so the single-object form is bound whatever isArray says.
    template <typename T>
    void setValMove(T&& object, bool isArray);
    // The same with a copy, always as a single object.
    template <typename T>
    void setObject(const T& object);

    // Takes over an already allocated object (single or array form).
    template <typename T>
    void adopt(T* object, bool isArray);

private:
    // Data-tree objects are kept as XObject addresses, everything else as itself.
    template <typename T>
    static void* storedAddress(T* object)
    {
        if constexpr (std::is_base_of<XObject, T>::value)
            return static_cast<XObject*>(object);
        else
            return object;
    }

    void setCountElements(unsigned int n);
    void releaseForStore(const char* debugText);

    QString type;
    void* data = nullptr;
    unsigned char category = XCategory::SIMPLE;
    XDestructor* destructor = nullptr;
    bool m_isObject = false;
};

template <typename T>
XDestructor* XDestructor::create(T* object, bool isArray)
{
    auto* d = new XDestructor;
    d->object = object;
    if (isArray) {
        d->destroy = [d]() {
            if (d->object == nullptr)
                return;
            if (flagDebug)
                logDestroy(true, XTypeName<T>::name());
            delete[] static_cast<T*>(d->object);
        };
    } else {
        d->destroy = [d]() {
            if (d->object == nullptr)
                return;
            if (flagDebug)
                logDestroy(false, XTypeName<T>::name());
            delete static_cast<T*>(d->object);
        };
    }
    return d;
}

template <typename T>
void XVal::adopt(T* object, bool isArray)
{
    releaseForStore("XVal::setValMove, destruc ????");
    data = storedAddress(object);
    m_isObject = std::is_base_of<XObject, T>::value;
    destructor = XDestructor::create<T>(object, isArray);
    type = XTypeName<T>::name();
    category = XTypeName<T>::category;
}

template <typename T>
void XVal::setValMove(T&& object, bool isArray)
{
    (void)isArray;
    using V = std::decay_t<T>;
    adopt<V>(new V(std::forward<T>(object)), false);
}

template <typename T>
void XVal::setObject(const T& object)
{
    releaseForStore("XVal::setObject, destruc ????");
    auto* copy = new T(object);
    data = storedAddress(copy);
    m_isObject = std::is_base_of<XObject, T>::value;
    destructor = XDestructor::create<T>(copy, false);
    type = XTypeName<T>::name();
    category = XTypeName<T>::category;
}

} // namespace orv

#endif
