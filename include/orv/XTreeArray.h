/*
 * Owns one block of equal elements behind a void pointer and remembers what is needed to name,
 * classify and destroy them. createArray() allocates a block and hands it to adoptArray(), which
 * drops the former contents, records type, destructor and category, and then links the children to
 * this parent. The other methods rely on those records, since the element type itself is known
 * only inside the two templates.
 */
#ifndef ORV_XTREEARRAY_H
#define ORV_XTREEARRAY_H

#include <orv/XObject.h>
#include <orv/XVal.h>
#include <orv/base_export.h>

#include <QString>

#include <type_traits>
#include <vector>

namespace orv {

// A forward declaration has to do here, because XTree.h includes this header.
class XTree;

// A contiguous block of elements of one type: simple values, trees or links.
class ORV_BASE_EXPORT XTreeArray : public XObject
{
public:
    static const QString str_XTreeArray;
    static QString staticTypeName() { return str_XTreeArray; }
    static constexpr unsigned char staticCategory = XCategory::ARRAY;

    XTreeArray();
    XTreeArray(XTreeArray&& other) noexcept;
    XTreeArray& operator=(XTreeArray&& other) noexcept;
    // A copy would make two owners of one m_storage.
    XTreeArray(const XTreeArray&) = delete;
    XTreeArray& operator=(const XTreeArray&) = delete;
    ~XTreeArray() override;

    QString toString(const XTypeSupporter& supporter) const override;
    // Gives the category of the elements, not the ARRAY of staticCategory: a filled array of trees
    // answers TREE.
    unsigned char category() const override { return m_category; }
    XTree* getTree(const QString& key) override;
    XObject* objectByKey(const QString& key) override;
    QString keyOf(const XObject* child) const override;
    void show(const XTypeSupporter& supporter, unsigned int indent, const QString& key, bool flagLink,
              qint64 index) const override;

    const QString& type() const { return m_type; }
    // Compares stream names, so a qint32 block matches "int32", not "int".
    bool isType(const QString& name) const { return m_type == name; }
    quint64 size() const { return m_count; }
    explicit operator bool() const { return m_count > 0; }
    void* getArray() { return m_storage; }
    const void* getArray() const { return m_storage; }
    // Changes the label only; it must still fit the stored elements, and the next adoptArray()
    // sets it anew.
    void setCategory(unsigned char c) { m_category = c; }
    bool isCategorySimple() const { return m_category == XCategory::SIMPLE; }
    bool isCategoryTree() const { return m_category == XCategory::TREE; }
    bool isCategoryArray() const { return m_category == XCategory::ARRAY; }
    bool isCategoryLink() const { return m_category == XCategory::LINK; }

    void setParentToChildren();

    QString toStringExtended(const XTypeSupporter& supporter) const;
    void showExtended(unsigned int indent, const QString& key, const XTypeSupporter& supporter) const;
    void showExtended(unsigned int indent, const XTypeSupporter& supporter) const;
    void showTrees(unsigned int indent, const QString& key, quint64 count, const XTypeSupporter& supporter) const;
    void toStreamTrees(XStringStream& stream, unsigned int indent, const QString& key, quint64 count,
                       const XTypeSupporter& supporter) const;
    void toStream_Extended(XStringStream& stream, unsigned int indent, const QString& key,
                           const XTypeSupporter& supporter) const;

    // Tree elements (addressed at the size of XTree) and link elements; null out of range.
    XTree* treeAt(quint64 index) const;
    XLink* linkAt(quint64 index) const;
    // The pointers lead into the block and go stale once it is replaced.
    std::vector<XTree*> getTreePointers() const;

    // n default-constructed elements of T (simple values, XTree, a record class or XLink).
    template <typename T>
    T* createArray(quint64 n);
    // Takes over storage allocated with new T[n].
    template <typename T>
    void adoptArray(T* storage, quint64 n);

protected:
    void _deleteContents();

private:
    // These fields describe one block and must change together.
    void* m_storage = nullptr;
    QString m_type;
    XDestructor* m_destructor = nullptr;
    quint64 m_count = 0;
    unsigned char m_category = XCategory::SIMPLE;
};

template <typename T>
void XTreeArray::adoptArray(T* storage, quint64 n)
{
    using Tree = std::conditional_t<sizeof(T) != 0, XTree, void>; // complete where instantiated
    // If XTree took 64 bytes and a record 72, element 1 would start at byte 72 but be looked up at
    // 64.
    static_assert(!std::is_base_of<Tree, T>::value || sizeof(T) == sizeof(Tree),
                  "tree array elements are addressed at the size of XTree: records add no members");
    // Comes first, while the fields still describe the old block; storage must therefore not be
    // the block already held.
    _deleteContents();
    m_storage = storage;
    m_count = n;
    m_type = XTypeName<T>::name();
    // Made here because T is known here; a void pointer cannot run element destructors.
    m_destructor = XDestructor::create<T>(storage, true);
    m_category = XCategory::SIMPLE;
    // An empty array stays SIMPLE even for trees, though its type name is kept.
    if (n > 0) {
        if (std::is_base_of<Tree, T>::value)
            m_category = XCategory::TREE;
        else if (std::is_same<XLink, T>::value)
            m_category = XCategory::LINK;
    }
    // Comes last, as the children can be found only once storage, count and category are set.
    setParentToChildren();
}

template <typename T>
T* XTreeArray::createArray(quint64 n)
{
    // The parentheses zero plain values: createArray<float>(3) starts as three 0.0f. Allocating
    // before adoptArray() keeps the old contents if new throws.
    T* storage = new T[n]();
    adoptArray<T>(storage, n);
    // The array keeps ownership, so the caller must not delete this pointer.
    return storage;
}

} // namespace orv

#endif
