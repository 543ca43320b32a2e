#ifndef ORV_XTYPESUPPORTER_H
#define ORV_XTYPESUPPORTER_H

#include <orv/NameAble.h>
#include <orv/XTree.h>
#include <orv/XTreeArray.h>
#include <orv/XVal.h>
#include <orv/base_export.h>

#include <QHash>
#include <QString>

#include <set>

namespace orv {

class XDataStream;

// The registered type names by category: simple, tree and array types.
class ORV_BASE_EXPORT XTypeSet
{
public:
    static const QString str_bool, str_int8, str_uint8, str_int16, str_uint16, str_int32, str_uint32, str_int64,
        str_uint64, str_float, str_double, str_Vector2, str_Vector3, str_Vector4, str_Matrix2, str_Matrix3, str_Matrix4,
        str_QString, str_QPoint, str_QPointF, str_QSize, str_QSizeF, str_QRect, str_QRectF, str_QMargins, str_QMarginsF,
        str_XTree, str_XTreeArray, str_XLink;

    XTypeSet();

    bool contains(const QString& name) const;
    bool isTypeSimple(const QString& name) const { return m_simple.count(name) != 0; }
    bool isTypeTree(const QString& name) const { return m_tree.count(name) != 0; }
    bool isTypeArray(const QString& name) const { return m_array.count(name) != 0; }
    bool isTypeLink(const QString& name) const;
    void showTypes(unsigned int indent) const;
    size_t countSimple() const { return m_simple.size(); }

    // category 0 simple, 1 tree, 2 array; false when the name is already there
    bool _addType(const QString& name, unsigned int category);

private:
    std::set<QString>& setOf(unsigned int category);

    std::set<QString> m_simple;
    std::set<QString> m_tree;
    std::set<QString> m_array;
};

// The five functions of one registered simple type.
struct XTypeFunctions
{
    void (*write)(XDataStream&, const XVal&) = nullptr;
    bool (*read)(XDataStream&, XVal&) = nullptr;
    bool (*writeArray)(XDataStream&, const XTreeArray&) = nullptr;
    bool (*readArray)(XDataStream&, XVal&, quint64) = nullptr;
    QString (*text)(const XVal&) = nullptr;
    // smallest payload of one element written element by element (count checks)
    quint64 minElementBytes = 1;
    // bytes of one element in memory (raw blocks)
    quint64 elementSize = 1;
};

// The process-wide table of per-type functions, filled once by the first supporter.
struct ORV_BASE_EXPORT XFunctionMapper
{
    virtual ~XFunctionMapper();

    static XFunctionMapper& instance();
    const XTypeFunctions* find(const QString& name) const;
    bool contains(const QString& name) const { return m_table.contains(name); }
    int size() const { return m_table.size(); }

    template <typename T>
    void addFunction();

private:
    bool addEntry(const QString& name, const XTypeFunctions& functions);

    QHash<QString, XTypeFunctions> m_table;
};

// What every data-tree operation takes to write, read, show or print values.
class ORV_BASE_EXPORT XTypeSupporter : public NameAble
{
    friend class XDataStream;
    friend class XTree;
    friend class XVal;

public:
    XTypeSupporter();
    XTypeSupporter(const XTypeSupporter& other);
    XTypeSupporter& operator=(const XTypeSupporter& other);
    ~XTypeSupporter() override;

    static const XTypeSupporter& basicTypes();

    bool hasType(const QString& name) const { return typeSet.contains(name); }
    bool isSimpleType(const QString& name) const { return typeSet.isTypeSimple(name); }
    bool isTreeType(const QString& name) const { return typeSet.isTypeTree(name); }
    bool isArrayType(const QString& name) const { return typeSet.isTypeArray(name); }
    bool isLink(const QString& name) const { return typeSet.isTypeLink(name); }
    void showKnownTypes(unsigned int indent) const { typeSet.showTypes(indent); }
    const XTypeSet& types() const { return typeSet; }

    using NameAble::toString;

    // text of an array: the element text, or "type [count]" when there is none
    virtual QString arrayAsString(const XTreeArray& array) const;
    virtual bool showArray(const XTreeArray& array, unsigned int indent) const;
    virtual QString toString(const XTreeArray& array) const;

protected:
    virtual bool writeVal(XDataStream& stream, const XVal& value) const;
    virtual bool readVal(XDataStream& stream, const QString& type, XVal& value) const;
    virtual bool readTreeArray(XDataStream& stream, const QString& elementType, XVal& value, quint64 count) const;
    virtual QString val_simpleType_as_String(const XVal& value) const;
    virtual bool writeArray(XDataStream& stream, const XTreeArray& array) const;
    virtual bool readArray(XDataStream& stream, const QString& elementType, quint64 count, XVal& value) const;
    virtual bool writeTree(XDataStream& stream, const XVal& value) const;
    virtual bool readTree(XDataStream& stream, XVal& value, const QString& type) const;

    // The kind of a type name: its category byte, 0 when the supporter does not know it.
    unsigned char kindOf(const QString& type) const;

    // For supporters of record classes derived from XTree: the nested reads of T.
    template <typename T>
    bool readTreeOf(XDataStream& stream, XVal& value) const;
    template <typename T>
    bool readTreeArrayOf(XDataStream& stream, XVal& value, quint64 count) const;

    bool addTreeType(const QString& name) { return typeSet._addType(name, 1); }

    XTypeSet typeSet;
};

} // namespace orv

#include <orv/inline/XTypeFunctions_inline.h>

#endif
