/*
 * Keeps the type names a tree can hold, sorted into three sets for simple, tree and array types,
 * and defines the shared name constants. The constructor fills the sets through _addType, which
 * picks the set by category number; the query methods then look names up. XTypeSupporter uses
 * these queries and constants to decide how a value is written and read. Links stand apart: their
 * name is compared directly and is in none of the sets filled here.
 */
#include <orv/XTypeSupporter.h>

#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/XPrint.h>

namespace orv {

const QString XTypeSet::str_bool = QStringLiteral("bool");
const QString XTypeSet::str_int8 = QStringLiteral("int8");
const QString XTypeSet::str_uint8 = QStringLiteral("uint8");
const QString XTypeSet::str_int16 = QStringLiteral("int16");
const QString XTypeSet::str_uint16 = QStringLiteral("uint16");
const QString XTypeSet::str_int32 = QStringLiteral("int32");
const QString XTypeSet::str_uint32 = QStringLiteral("uint32");
const QString XTypeSet::str_int64 = QStringLiteral("int64");
const QString XTypeSet::str_uint64 = QStringLiteral("uint64");
const QString XTypeSet::str_float = QStringLiteral("float");
const QString XTypeSet::str_double = QStringLiteral("double");
const QString XTypeSet::str_Vector2 = QStringLiteral("Vector2");
const QString XTypeSet::str_Vector3 = QStringLiteral("Vector3");
const QString XTypeSet::str_Vector4 = QStringLiteral("Vector4");
const QString XTypeSet::str_Matrix2 = QStringLiteral("Matrix2");
const QString XTypeSet::str_Matrix3 = QStringLiteral("Matrix3");
const QString XTypeSet::str_Matrix4 = QStringLiteral("Matrix4");
const QString XTypeSet::str_QString = QStringLiteral("QString");
const QString XTypeSet::str_QPoint = QStringLiteral("QPoint");
const QString XTypeSet::str_QPointF = QStringLiteral("QPointF");
const QString XTypeSet::str_QSize = QStringLiteral("QSize");
const QString XTypeSet::str_QSizeF = QStringLiteral("QSizeF");
const QString XTypeSet::str_QRect = QStringLiteral("QRect");
const QString XTypeSet::str_QRectF = QStringLiteral("QRectF");
const QString XTypeSet::str_QMargins = QStringLiteral("QMargins");
const QString XTypeSet::str_QMarginsF = QStringLiteral("QMarginsF");
const QString XTypeSet::str_XTree = QStringLiteral("XTree");
const QString XTypeSet::str_XTreeArray = QStringLiteral("XTreeArray");
const QString XTypeSet::str_XLink = QStringLiteral("XLink");

// The 26 simple names must match the types that registerBasicFunctions registers. A name listed
// only here would count as simple, yet XTypeSupporter would find no functions to read or write it.
XTypeSet::XTypeSet()
{
    // the simple names are those the shared mapper holds functions for
    for (const QString* name :
         {&str_bool,    &str_int8,    &str_uint8,    &str_int16,     &str_uint16,  &str_int32,   &str_uint32,
          &str_int64,   &str_uint64,  &str_float,    &str_double,    &str_Vector2, &str_Vector3, &str_Vector4,
          &str_Matrix2, &str_Matrix3, &str_Matrix4,  &str_QPoint,    &str_QPointF, &str_QRect,   &str_QRectF,
          &str_QSize,   &str_QSizeF,  &str_QMargins, &str_QMarginsF, &str_QString})
        _addType(*name, 0);
    _addType(XTree::str_XTree, 1);
    _addType(str_XTreeArray, 2);
}

// Category 1 is the tree set and 2 the array set. Every other number, not just 0, ends in the
// simple set, so a mistyped category raises no error.
std::set<QString>& XTypeSet::setOf(unsigned int category)
{
    if (category == 1)
        return m_tree;
    if (category == 2)
        return m_array;
    return m_simple;
}

// Returns true only if the name is new within its category. A duplicate leaves the set as it is
// and is reported on the console. The other two sets are not searched, so one name can be in
// several categories.
bool XTypeSet::_addType(const QString& name, unsigned int category)
{
    std::set<QString>& set = setOf(category);
    if (set.insert(name).second)
        return true;
    Logger::printToCout(xprintF("TypeSet::_addType,category:$, already contains '$'", category, name));
    Logger::printToCout(xprintF(" TypeSet::_addType,category:$, already contains '$'", category, name));
    Logger::printToCout(xprintF("  TypeSet::_addType,category:$, already contains '$'", category, name));
    return false;
}

// Link names are not covered: for XLink this returns false unless the name was added to a set, so
// callers that accept links must ask isTypeLink as well.
bool XTypeSet::contains(const QString& name) const
{
    return isTypeSimple(name) || isTypeTree(name) || isTypeArray(name);
}

bool XTypeSet::isTypeLink(const QString& name) const
{
    return name == XLink::str_XLink;
}

void XTypeSet::showTypes(unsigned int indent) const
{
    logDebug(indent, "TypeSet");
    // The title carries the placeholder for the set size, so with only the built-in names the
    // first heading reads "SIMPLE 26 types". Names are indented 4 further than their heading and
    // come in the sorted order of std::set.
    auto showSet = [indent](const char* title, const std::set<QString>& set) {
        logDebug(indent + 4, title, (unsigned long long)set.size());
        for (const QString& name : set)
            logDebug(indent + 8, name);
    };
    showSet("SIMPLE $ types", m_simple);
    logDebug(0u, "");
    showSet("TREE $ types", m_tree);
    logDebug(0u, "");
    showSet("ARRAY $ types", m_array);
    logDebug(indent, "~TypeSet");
}

} // namespace orv
