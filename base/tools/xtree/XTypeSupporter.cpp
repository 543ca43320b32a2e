/*
 * Writes, reads and prints values by dispatching on their type name. Simple types go to a
 * process-wide table of functions, filled once when the first supporter is constructed; trees,
 * links and arrays are handled by the supporter itself with the help of its type set. Trees call
 * back into XTree::writeToStream, so nested values recurse between the two classes. What the write
 * methods emit must be matched field by field by the read methods, so both sides have to change
 * together.
 */
#include <orv/XTypeSupporter.h>

#include <orv/ArrayTools.h>
#include <orv/Log.h>
#include <orv/XDataStream.h>

#include <mutex>

namespace orv {

// ---- XFunctionMapper --------------------------------------------------------------------------------

XFunctionMapper::~XFunctionMapper() = default;

// Created on first use and shared by all supporters. This call does not register anything; the
// table is filled by the XTypeSupporter constructor.
XFunctionMapper& XFunctionMapper::instance()
{
    static XFunctionMapper mapper;
    return mapper;
}

// Returns null for an unknown name, which callers take as "not a simple type". The pointer leads
// into m_table, so use it at once rather than keep it across a later addEntry.
const XTypeFunctions* XFunctionMapper::find(const QString& name) const
{
    auto it = m_table.constFind(name);
    return it == m_table.constEnd() ? nullptr : &it.value();
}

// The first registration of a name wins; a later one is refused and changes nothing.
bool XFunctionMapper::addEntry(const QString& name, const XTypeFunctions& functions)
{
    if (m_table.contains(name)) {
        logError("XFunctionMapper::addFunction, function <$> already present", name);
        return false;
    }
    m_table.insert(name, functions);
    return true;
}

namespace {

void registerBasicFunctions()
{
    XFunctionMapper& m = XFunctionMapper::instance();
    m.addFunction<bool>();
    m.addFunction<qint8>();
    m.addFunction<quint8>();
    m.addFunction<qint16>();
    m.addFunction<quint16>();
    m.addFunction<qint32>();
    m.addFunction<quint32>();
    m.addFunction<qint64>();
    m.addFunction<quint64>();
    m.addFunction<float>();
    m.addFunction<double>();
    m.addFunction<Vector2>();
    m.addFunction<Vector3>();
    m.addFunction<Vector4>();
    m.addFunction<Matrix2>();
    m.addFunction<Matrix3>();
    m.addFunction<Matrix4>();
    m.addFunction<QString>();
    m.addFunction<QPoint>();
    m.addFunction<QPointF>();
    m.addFunction<QSize>();
    m.addFunction<QSizeF>();
    m.addFunction<QRect>();
    m.addFunction<QRectF>();
    m.addFunction<QMargins>();
    m.addFunction<QMarginsF>();
}

// std::once_flag has a constexpr constructor, so it is ready even if a supporter is constructed
// during the initialisation of another static object.
std::once_flag registrationDone;

} // namespace

// ---- XTypeSupporter ---------------------------------------------------------------------------------

XTypeSupporter::XTypeSupporter() : NameAble(QStringLiteral("Standard"))
{
    // Every default construction passes here, but only the first one registers. Without the guard,
    // a second supporter would try to add all 26 types again and log an error for each.
    std::call_once(registrationDone, registerBasicFunctions);
}

// Copying needs no registration, since the source can only exist after a default construction has
// done it.
XTypeSupporter::XTypeSupporter(const XTypeSupporter& other) = default;
XTypeSupporter& XTypeSupporter::operator=(const XTypeSupporter& other) = default;
XTypeSupporter::~XTypeSupporter() = default;

const XTypeSupporter& XTypeSupporter::basicTypes()
{
    // Allocated once and never deleted, so the reference stays valid even for code that runs while
    // static objects are being destroyed at exit.
    static const XTypeSupporter* standard = new XTypeSupporter;
    return *standard;
}

// The function table is asked first, so a name registered there counts as simple even if the type
// set also lists it as a tree or array. An unknown name gives 0.
unsigned char XTypeSupporter::kindOf(const QString& type) const
{
    if (XFunctionMapper::instance().contains(type))
        return XCategory::SIMPLE;
    if (typeSet.isTypeTree(type))
        return XCategory::TREE;
    if (typeSet.isTypeLink(type))
        return XCategory::LINK;
    if (typeSet.isTypeArray(type))
        return XCategory::ARRAY;
    return 0;
}

// ---- writing ----------------------------------------------------------------------------------------

bool XTypeSupporter::writeVal(XDataStream& stream, const XVal& value) const
{
    // The table comes first here as in readVal, so both sides choose the same branch for a name.
    // The type name of the value is not written here, while readVal receives it as a parameter.
    if (const XTypeFunctions* f = XFunctionMapper::instance().find(value.getType())) {
        f->write(stream, value);
        return stream.isOK();
    }
    if (value.isTree())
        return writeTree(stream, value);
    if (value.getType() == XLink::str_XLink) {
        auto* link = dynamic_cast<XLink*>(value.object());
        if (link == nullptr)
            return false;
        // The url is brought up to date from the pointer before it is written. A failure is only
        // logged: the url the link holds is written all the same and the value still counts as
        // written.
        if (!link->pointer_to_URL())
            logError("XTypeSupporter::writeVal, >>> LINK problem");
        return stream.write_UTF8_String(link->url());
    }
    if (value.isArray()) {
        const auto* array = dynamic_cast<const XTreeArray*>(value.object());
        if (array == nullptr)
            return false;
        // An array starts with its element type and count, followed by the elements. The type goes
        // out through the << operator and is read back with readQtString, not with readString as
        // urls are.
        stream << array->type();
        stream.writeCount(array->size());
        return stream.isOK() && writeArray(stream, *array);
    }
    return false;
}

bool XTypeSupporter::writeTree(XDataStream& stream, const XVal& value) const
{
    if (!typeSet.isTypeTree(value.getType()))
        return false;
    const auto* tree = dynamic_cast<const XTree*>(value.object());
    return tree != nullptr && tree->writeToStream(stream);
}

// Writes only the elements; writeVal has already written their type and count. The loops stop at
// the first element that fails, with the earlier ones already in the stream, so on false the whole
// output is unusable.
bool XTypeSupporter::writeArray(XDataStream& stream, const XTreeArray& array) const
{
    if (const XTypeFunctions* f = XFunctionMapper::instance().find(array.type()))
        return f->writeArray(stream, array);
    if (array.type().isEmpty()) {
        logError("XTypeSupporter::writeArray, NO TYPE ?");
        return false;
    }
    if (typeSet.isTypeTree(array.type())) {
        // Each element is written as its own entry count and entries, without a type name, because
        // the array header already names the type for all. A null element fails the array, since
        // there is no mark for a missing tree.
        for (quint64 i = 0; i < array.size(); ++i) {
            const XTree* t = array.treeAt(i);
            if (t == nullptr || !t->writeToStream(stream))
                return false;
        }
        return stream.isOK();
    }
    // The second test admits an array of type XLink with no elements even when isCategoryLink is
    // false. The loop then runs zero times and just the header stands in the stream.
    if (array.isCategoryLink() || (array.isType(XLink::str_XLink) && array.size() == 0)) {
        for (quint64 i = 0; i < array.size(); ++i) {
            XLink* l = array.linkAt(i);
            if (l == nullptr)
                return false;
            l->pointer_to_URL();
            if (!stream.write_UTF8_String(l->url()))
                return false;
        }
        return stream.isOK();
    }
    return false;
}

// ---- reading ----------------------------------------------------------------------------------------

bool XTypeSupporter::readVal(XDataStream& stream, const QString& type, XVal& value) const
{
    if (const XTypeFunctions* f = XFunctionMapper::instance().find(type))
        return f->read(stream, value);
    if (typeSet.isTypeTree(type))
        return readTree(stream, value, type);
    if (type == XLink::str_XLink) {
        const QString url = stream.readString();
        if (!stream.isOK())
            return false;
        // The link is created only after the stream has been checked, so a failed read leaves
        // value unchanged. It holds the url alone at this point; XTree::readFromDevice calls
        // URL_to_pointer once the whole tree is read.
        value.adopt<XLink>(new XLink(url), false);
        return true;
    }
    if (type == XTreeArray::str_XTreeArray) {
        const QString elementType = stream.readQtString();
        const quint64 count = stream.readCount();
        if (!stream.isOK())
            return false;
        if (count == 0)
            logDebug("XTypeSupporter::readVal, array of '$' countElements == 0", elementType);
        return readArray(stream, elementType, count, value);
    }
    return false;
}

// Only XTree itself is built here. Any other name that the type set lists as a tree gets past
// readVal but fails at this point, and readTreeArray draws the same line for elements.
bool XTypeSupporter::readTree(XDataStream& stream, XVal& value, const QString& type) const
{
    if (type != XTree::str_XTree)
        return false;
    return readTreeOf<XTree>(stream, value);
}

bool XTypeSupporter::readArray(XDataStream& stream, const QString& elementType, quint64 count, XVal& value) const
{
    if (const XTypeFunctions* f = XFunctionMapper::instance().find(elementType))
        return f->readArray(stream, value, count);
    if (elementType == XLink::str_XLink) {
        // a url is at least its 8-byte length
        if (!stream.canHold(count, 8)) {
            logError("XTypeSupporter::readArray, count $ of links does not fit the stream", count);
            stream.failRead();
            return false;
        }
        // The unique_ptr frees the links if a url cannot be read. Only when all are filled does
        // release() hand them to the array, which value then adopts.
        std::unique_ptr<XLink[]> links(new XLink[count]);
        for (quint64 i = 0; i < count; ++i) {
            links[i].setURL(stream.readString());
            if (!stream.isOK())
                return false;
        }
        auto* array = new XTreeArray;
        array->adoptArray<XLink>(links.release(), count);
        value.adopt<XTreeArray>(array, false);
        return true;
    }
    if (typeSet.isTypeTree(elementType))
        return readTreeArray(stream, elementType, value, count);
    return false;
}

bool XTypeSupporter::readTreeArray(XDataStream& stream, const QString& elementType, XVal& value, quint64 count) const
{
    if (elementType != XTypeSet::str_XTree)
        return false;
    return readTreeArrayOf<XTree>(stream, value, count);
}

// ---- texts ------------------------------------------------------------------------------------------

namespace {

// the array text of vectors and matrices; empty for any other element type
QString geometryText(const XTreeArray& array)
{
    const QString& t = array.type();
    if (t == XTypeSet::str_Vector2)
        return arrayText<Vector2>(array);
    if (t == XTypeSet::str_Vector3)
        return arrayText<Vector3>(array);
    if (t == XTypeSet::str_Vector4)
        return arrayText<Vector4>(array);
    if (t == XTypeSet::str_Matrix2)
        return arrayText<Matrix2>(array);
    if (t == XTypeSet::str_Matrix3)
        return arrayText<Matrix3>(array);
    if (t == XTypeSet::str_Matrix4)
        return arrayText<Matrix4>(array);
    return QString();
}

} // namespace

// The array test has to come first, because an array is an object too and the next check returns
// an empty text for objects. Trees and links therefore give an empty text, as do values without
// data.
QString XTypeSupporter::val_simpleType_as_String(const XVal& value) const
{
    if (const auto* array = dynamic_cast<const XTreeArray*>(value.object()))
        return arrayAsString(*array);
    if (value.object() || !value.hasData())
        return QString();
    if (const XTypeFunctions* f = XFunctionMapper::instance().find(value.getType()))
        return f->text(value);
    return QString();
}

// Covers only some element types. For others, such as uint8, int64 and uint64, it falls through to
// geometryText and returns an empty text, which arrayAsString and showArray take as a sign to try
// another way.
QString XTypeSupporter::toString(const XTreeArray& array) const
{
    const QString& t = array.type();
    if (t == XTypeSet::str_int8) {
        // fromRawData does not copy, so bytes is valid only while the array keeps its memory. A
        // null pointer is paired with length 0 so that nothing is read from it.
        const QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(array.getArray()),
                                                         array.getArray() ? int(array.size()) : 0);
        return ArrayTools::qByteArrayToString(bytes, 5, 5, false, true, false, 0, 0, QStringLiteral(","));
    }
    if (t == XTypeSet::str_bool)
        return arrayText<bool>(array);
    if (t == XTypeSet::str_int16)
        return arrayText<qint16>(array);
    if (t == XTypeSet::str_uint16)
        return arrayText<quint16>(array);
    if (t == XTypeSet::str_int32)
        return arrayText<qint32>(array);
    if (t == XTypeSet::str_uint32 || t == QLatin1String("uint") || t == QLatin1String("unsigned int"))
        return arrayText<quint32>(array);
    if (t == XTypeSet::str_float)
        return arrayText<float>(array);
    if (t == XTypeSet::str_double)
        return arrayText<double>(array);
    return geometryText(array);
}


// Logs the elements and returns true if the type is in one of the three lists. For the rest, such
// as QString or trees, only the type line is logged and the result is false.
bool XTypeSupporter::showArray(const XTreeArray& array, unsigned int indent) const
{
    const QString& t = array.type();
    logDebug(indent, "XTypeSupporter::showArray, ar.type() '$'", t);
    static const QStringList bytes{QStringLiteral("int8"),        QStringLiteral("uint8"),
                                   QStringLiteral("char"),        QStringLiteral("uchar"),
                                   QStringLiteral("signed char"), QStringLiteral("unsigned char")};
    static const QStringList numbers{QStringLiteral("bool"),   QStringLiteral("int16"),  QStringLiteral("uint16"),
                                     QStringLiteral("int32"),  QStringLiteral("uint32"), QStringLiteral("int64"),
                                     QStringLiteral("uint64"), QStringLiteral("float"),  QStringLiteral("double")};
    if (bytes.contains(t)) {
        const QByteArray raw(static_cast<const char*>(array.getArray()), array.getArray() ? int(array.size()) : 0);
        ArrayTools::show(indent, raw, 10, 40, 10);
        return true;
    }
    if (numbers.contains(t)) {
        QString text = toString(array);
        // toString has no case for 64-bit integers. A uint64 array comes back empty from it and is
        // then formatted here with arrayText<quint64>.
        if (text.isEmpty() && t == XTypeSet::str_int64)
            text = arrayText<qint64>(array);
        else if (text.isEmpty() && t == XTypeSet::str_uint64)
            text = arrayText<quint64>(array);
        logDebug(indent, text);
        return true;
    }
    static const QStringList geometry{XTypeSet::str_Vector2, XTypeSet::str_Vector3, XTypeSet::str_Vector4,
                                      XTypeSet::str_Matrix2, XTypeSet::str_Matrix3, XTypeSet::str_Matrix4};
    if (geometry.contains(t)) {
        logDebug(indent, geometryText(array));
        return true;
    }
    return false;
}

// An empty text means that toString does not cover the type, so the array's own extended form is
// used; a uint8 array, for example, takes this path.
QString XTypeSupporter::arrayAsString(const XTreeArray& array) const
{
    const QString text = toString(array);
    return text.isEmpty() ? array.toStringExtended(*this) : text;
}

} // namespace orv
